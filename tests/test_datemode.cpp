// The date mode as the keys drive it (through HandleKey, as both layers deliver keys), the
// frame loop that moves its moment, the status line that shows it and the position table.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <string_view>

#include "datemode.h"
#include "ephemeris.h"
#include "form.h"
#include "frameloop.h"
#include "input.h"
#include "keyboard.h"
#include "state.h"
#include "status.h"

namespace {

using namespace std::chrono_literals;

const TTime T0 = TTime{} + 1000s;
// "Now" for the tests: 16. 12. 2026 04:52:30 UT, 05:52 in Prague.
double FixedNow() { return JdFromCivil({2026, 12, 16, 4, 52}) + 30.0 / 86400.0; }
// Central European Time all year: enough for the tests, and independent of the machine's zone.
int32_t Cet(double) { return 3600; }

TState Started() {
    TState s;
    std::mt19937 random(5);
    FormCreate(s, random);
    FormResize(s, 800, 600);
    s.DecimalSeparator = ",";
    s.Date.UtcOffset = Cet;
    s.Date.NowJd = FixedNow;
    return s;
}

TKeyInput Char(char32_t c) {
    const uint16_t vk = c >= U'a' && c <= U'z' ? static_cast<uint16_t>(c - U'a' + 'A') : 0;
    return {vk, c, 0};
}
const TKeyInput Enter{VK_RETURN, U'\r', 0};
const TKeyInput Backspace{VK_BACK, 8, 0};
const TKeyInput Escape{VK_ESCAPE, 0, 0};

void Type(TState& s, std::u32string_view keys) {
    for (char32_t c : keys) HandleKey(s, Char(c), T0);
}

std::string Message(const TState& s) { return InfoIsLive(s.Info, T0) ? s.Info.FInfoText : ""; }

double AngleOf(const TState& s, std::string_view name) {
    for (const TPlanet& p : s.Planets) {
        if (p.Name == name) return p.Angle;
    }
    for (const TMoon& m : s.Moons) {
        if (m.Name == name) return m.Angle;
    }
    return NAN;
}

TEST(DateMode, OffAtStartAndTTogglesIt) {
    TState s = Started();
    EXPECT_FALSE(s.Date.On);
    Type(s, U"t");
    EXPECT_TRUE(s.Date.On);
    EXPECT_EQ(Message(s), "Skutečné polohy: 16. 12. 2026 05:52");
    const double mars = AngleOf(s, "Mars");
    EXPECT_DOUBLE_EQ(mars, AngleOfLongitude(EclipticLongitudes(TtFromUt(FixedNow())).Planets[4]));
    Type(s, U"t");
    EXPECT_FALSE(s.Date.On);
    EXPECT_EQ(Message(s), "Schematický pohyb");
    // The bodies go on from where they stand, at their schematic speed.
    EXPECT_EQ(AngleOf(s, "Mars"), mars);
    StepFrame(s, T0);
    EXPECT_NEAR(AngleOf(s, "Mars"), mars + s.Planets[4].Speed, 1e-9);
}

TEST(DateMode, TheEntryReadsADateAndEnterSetsIt) {
    struct Case {
        const char* name;
        std::u32string typed;
        std::u32string backspacedThenTyped;
        const char* message;
        bool on;
    };
    const Case cases[] = {
        {"Czech form with a time", U"21. 12. 2020 17:14", U"",
         "Skutečné polohy: 21. 12. 2020 17:14", true},
        {"compact form", U"21.12.2020", U"", "Skutečné polohy: 21. 12. 2020 00:00", true},
        {"ISO form", U"2020-12-21", U"", "Skutečné polohy: 21. 12. 2020 00:00", true},
        {"a typo mended with Backspace", U"21.12.2021", U"0", "Skutečné polohy: 21. 12. 2020 00:00",
         true},
        {"empty: now", U"", U"", "Skutečné polohy: 16. 12. 2026 05:52", true},
        {"letters are not typed", U"2020-12-21xyz", U"", "Skutečné polohy: 21. 12. 2020 00:00",
         true},
        {"bad date", U"31. 2. 2020", U"", BadDateText.data(), false},
        {"outside the range", U"1. 1. 3001", U"", BadDateText.data(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TState s = Started();
        HandleKey(s, Char(U'd'), T0);
        ASSERT_TRUE(s.Date.Entry.Open);
        EXPECT_EQ(Message(s), "Datum: _");
        Type(s, c.typed);
        if (!c.backspacedThenTyped.empty()) {
            HandleKey(s, Backspace, T0);
            Type(s, c.backspacedThenTyped);
        }
        HandleKey(s, Enter, T0);
        EXPECT_FALSE(s.Date.Entry.Open);
        EXPECT_EQ(s.Date.On, c.on);
        EXPECT_EQ(Message(s), c.message);
    }
}

TEST(DateMode, TheOpenEntryTakesEveryKeyAndShowsWhatIsTyped) {
    TState s = Started();
    const std::string centre = s.CentreName;
    const double scale = s.View.ProjScale;
    HandleKey(s, Char(U'd'), T0);
    // Follow keys, zoom, digits of the facts and the space of the orbits all type or do nothing.
    Type(s, U"j+1. 1.");
    HandleKey(s, {VK_SPACE, U' ', 0}, T0);
    Type(s, U"2000");
    EXPECT_EQ(Message(s), "Datum: 1. 1. 2000_");
    EXPECT_EQ(s.CentreName, centre);
    EXPECT_EQ(s.View.ProjScale, scale);
    EXPECT_TRUE(s.ShowOrbits);
    HandleKey(s, Backspace, T0);
    EXPECT_EQ(Message(s), "Datum: 1. 1. 200_");
}

TEST(DateMode, EscapeOrDCancelsTheEntryOnly) {
    for (const TKeyInput& cancel : {Escape, Char(U'd')}) {
        TState s = Started();
        Type(s, U"t");
        const double moment = s.Date.MomentUt;
        s.View.ProjScale = 0.0002;
        HandleKey(s, Char(U'd'), T0);
        Type(s, U"1.1.2000");
        HandleKey(s, cancel, T0);
        EXPECT_FALSE(s.Date.Entry.Open);
        EXPECT_EQ(Message(s), "");
        // Esc resets the view only when no entry is open.
        EXPECT_EQ(s.View.ProjScale, 0.0002);
        EXPECT_TRUE(s.Date.On);
        EXPECT_EQ(s.Date.MomentUt, moment);
    }
}

TEST(DateMode, TicksMoveTheMomentAndPlaceTheBodies) {
    TState s = Started();
    Type(s, U"t");
    s.DaysPerTick = 2.5;
    const double start = s.Date.MomentUt;
    StepFrame(s, T0);
    EXPECT_DOUBLE_EQ(s.Date.MomentUt, start + 2.5);
    EXPECT_DOUBLE_EQ(AngleOf(s, "Měsíc"),
                     AngleOfLongitude(EclipticLongitudes(TtFromUt(start + 2.5)).Moons[0]));
    // Backwards, and not at all while paused.
    s.DaysPerTick = -1.0;
    StepFrame(s, T0);
    EXPECT_DOUBLE_EQ(s.Date.MomentUt, start + 1.5);
    s.Running = false;
    StepFrame(s, T0);
    EXPECT_DOUBLE_EQ(s.Date.MomentUt, start + 1.5);
    EXPECT_TRUE(MayRest(s, T0 + 10s));
}

TEST(DateMode, RunningPastARangeEndStopsThereAndPauses) {
    struct Case {
        const char* typed;
        double daysPerTick;
        TCivil shown;
        const char* message;
    };
    const Case cases[] = {
        {"30. 12. 3000",
         2.0,
         {3000, 12, 31, 23, 59},
         "Konec rozsahu dat 1. 1. 1000 – 31. 12. 3000: pohyb pozastaven"},
        {"1. 1. 1000 12:00",
         -1.0,
         {1000, 1, 1, 0, 0},
         "Začátek rozsahu dat 1. 1. 1000 – 31. 12. 3000: pohyb pozastaven"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TState s = Started();
        ASSERT_TRUE(StartDateModeAt(s, c.typed, T0));
        s.DaysPerTick = c.daysPerTick;
        StepFrame(s, T0);
        EXPECT_EQ(ShownCivil(s), c.shown);
        EXPECT_FALSE(s.Running);
        EXPECT_EQ(Message(s), c.message);
        // Resumed, it stops again at once.
        s.Running = true;
        StepFrame(s, T0);
        EXPECT_EQ(ShownCivil(s), c.shown);
        EXPECT_FALSE(s.Running);
    }
}

TEST(DateMode, StartDateModeAtTakesTheCommandLinesForms) {
    TState s = Started();
    EXPECT_FALSE(StartDateModeAt(s, "2020-12-21T25:00", T0));
    EXPECT_FALSE(s.Date.On);
    EXPECT_TRUE(StartDateModeAt(s, "2020-12-21T17:14", T0));
    EXPECT_EQ(ShownCivil(s), (TCivil{2020, 12, 21, 17, 14}));
    EXPECT_DOUBLE_EQ(*ParseDateArgument("2020-12-21T17:14", Cet),
                     JdFromCivil({2020, 12, 21, 16, 14}));
}

TEST(DateMode, TheStatusLineShowsTheDateInPlaceOfTheDays) {
    TState s = Started();
    EXPECT_NE(StatusText(s).find("uplynulo 0 dní"), std::string::npos);
    EXPECT_NE(StatusText(s).find("t – skutečné polohy · h – nápověda"), std::string::npos);
    ASSERT_TRUE(StartDateModeAt(s, "21. 12. 2020 17:14", T0));
    EXPECT_EQ(StatusText(s),
              "volný střed · 1,0 dne/snímek · 20,0 dne/s · 21. 12. 2020 17:14 · interval 50 ms · "
              "měřítko 0,0001330 · h – nápověda");
    // A tick that passes a minute changes the status key, so the frame is painted again.
    const TStatusKey before = StatusKeyOf(s);
    s.DaysPerTick = 1.0 / 1440.0;
    StepFrame(s, T0);
    EXPECT_FALSE(StatusKeyOf(s) == before);
    EXPECT_NE(StatusText(s).find("21. 12. 2020 17:15"), std::string::npos);
}

TEST(DateMode, HelpNamesTheNewKeys) {
    EXPECT_NE(HelpText.find("t skutečné polohy"), std::string_view::npos);
    EXPECT_NE(HelpText.find("d zadat datum"), std::string_view::npos);
    EXPECT_NE(HelpText.find("bez data jsou polohy a rychlosti těles schematické"),
              std::string_view::npos);
}

TEST(PositionTable, AHeaderThenEveryBodyWithTwoDecimals) {
    const double jd = UtFromLocal({2020, 12, 21, 17, 14}, Cet);
    const std::string table = PositionTable(jd, Cet, ",");
    const TSkyAngles a = EclipticLongitudes(TtFromUt(jd));
    EXPECT_EQ(table.substr(0, table.find('\n')),
              "Polohy těles 21. 12. 2020 17:14 (ekliptikální délka J2000 ve stupních)");
    size_t lines = 0;
    for (char c : table) lines += c == '\n';
    EXPECT_EQ(lines, 1u + (PlanetCount - 1) + MoonCount);
    // Six weeks after their heliocentric conjunction (2. 11. 2020) Jupiter leads Saturn by
    // under 3 degrees, both near 300.
    EXPECT_NE(table.find("\nJupiter: 305,"), std::string::npos);
    EXPECT_NE(table.find("\nSaturn: 30"), std::string::npos);
    EXPECT_GT(a.Planets[5] - a.Planets[6], 2.0);
    EXPECT_LT(a.Planets[5] - a.Planets[6], 3.5);
    EXPECT_NE(table.find("\nTriton: "), std::string::npos);
    // The separator given, nowhere a point below the header.
    EXPECT_EQ(table.find('.', table.find('\n')), std::string::npos);
}

}  // namespace
