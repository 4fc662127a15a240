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
    // The moment asked for waits there, and the status line says so.
    EXPECT_FALSE(s.Running);
    EXPECT_NE(StatusText(s).find("pozastaveno · 16. 12. 2026 05:52"), std::string::npos);
    StepFrame(s, T0);
    EXPECT_EQ(ShownCivil(s), (TCivil{2026, 12, 16, 5, 52}));
    const double mars = AngleOf(s, "Mars");
    EXPECT_DOUBLE_EQ(mars, AngleOfLongitude(EclipticLongitudes(TtFromUt(FixedNow())).Planets[4]));
    Type(s, U"t");
    EXPECT_FALSE(s.Date.On);
    EXPECT_EQ(Message(s), "Schematický pohyb");
    // The bodies go on from where they stand, at their schematic speed, running as before.
    EXPECT_TRUE(s.Running);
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
        // A typed date waits there.
        EXPECT_FALSE(s.Running);
    }
}

// A refused date keeps the entry open with what was typed, says why under it, and can be
// mended there.
TEST(DateMode, ARefusedDateStaysInTheEntryWithTheReason) {
    struct Case {
        std::u32string typed;
        const char* why;
        std::u32string mend;  // Backspaces, then typed
        size_t backspaces;
        const char* set;
    };
    const Case cases[] = {
        {U"29. 2. 1900", "1900 nebyl přestupný rok", U"2000", 4, "29. 2. 2000 00:00"},
        {U"31. 4. 2021", "duben má 30 dní", U"30. 4. 2021", 11, "30. 4. 2021 00:00"},
        {U"5. 5. 3001", "mimo rozsah 1. 1. 1000 – 31. 12. 3000", U"0", 1, "5. 5. 3000 00:00"},
        {U"21. 13. 2020", "měsíc 13 neexistuje", U"2. 2020", 7, "21. 12. 2020 00:00"},
        {U"21/12/2020", BadDateText.data(), U"", 10, "16. 12. 2026 05:52"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.why));
        TState s = Started();
        HandleKey(s, Char(U'd'), T0);
        Type(s, c.typed);
        HandleKey(s, Enter, T0);
        EXPECT_TRUE(s.Date.Entry.Open);
        EXPECT_FALSE(s.Date.On);
        std::string typed;  // the entry takes no slash
        for (char32_t k : c.typed) {
            if (k != U'/') typed.push_back(static_cast<char>(k));
        }
        EXPECT_EQ(Message(s), "Datum: " + typed + "_\r" + c.why);
        // Still there long after: the entry waits for the user.
        EXPECT_TRUE(InfoIsLive(s.Info, T0 + 10min));
        for (size_t i = 0; i < c.backspaces; ++i) HandleKey(s, Backspace, T0);
        Type(s, c.mend);
        HandleKey(s, Enter, T0);
        EXPECT_FALSE(s.Date.Entry.Open);
        EXPECT_EQ(Message(s), std::string("Skutečné polohy: ") + c.set);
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
    s.Running = true;  // run on by a double click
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
        s.Running = true;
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
              "volný střed · pozastaveno · 21. 12. 2020 17:14 · interval 50 ms · "
              "měřítko 0,0001330 · h – nápověda");
    s.Running = true;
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

// The real-time rate: the moment runs with the clock the ticks come by, whatever the days per
// tick; a pause is not made up for; the timer never rests while it runs.
TEST(DateMode, RealTimeRunsWithTheClock) {
    TState s = Started();
    s.DaysPerTick = 0.0;
    Type(s, U"r");
    ASSERT_TRUE(s.Date.On);
    EXPECT_TRUE(s.Running);
    EXPECT_EQ(Message(s), "Reálný čas: 16. 12. 2026 05:52");
    EXPECT_NE(StatusText(s).find("volný střed · reálný čas · 16. 12. 2026 05:52"),
              std::string::npos);
    const double start = s.Date.MomentUt;
    const auto daysAfter = [&](TClock::duration d) {
        StepFrame(s, T0 + d);
        return (s.Date.MomentUt - start) * 86400.0;  // in seconds
    };
    EXPECT_NEAR(daysAfter(0s), 0.0, 1e-3);
    EXPECT_NEAR(daysAfter(50ms), 0.05, 1e-3);
    EXPECT_NEAR(daysAfter(90s), 90.0, 1e-3);
    EXPECT_FALSE(MayRest(s, T0 + 1h));
    EXPECT_EQ(ShownCivil(s), (TCivil{2026, 12, 16, 5, 54}));
    // Paused by a double click for an hour, then run on: it goes on from where it stood.
    s.Running = false;
    EXPECT_NEAR(daysAfter(30min), 90.0, 1e-3);
    s.Running = true;
    EXPECT_NEAR(daysAfter(90min), 90.0, 1e-3);
    EXPECT_NEAR(daysAfter(91min), 150.0, 1e-3);
    // r again pauses.
    Type(s, U"r");
    EXPECT_FALSE(s.Running);
    EXPECT_EQ(Message(s), "Reálný čas vypnut: pohyb pozastaven");
    EXPECT_NEAR(daysAfter(2h), 150.0, 1e-3);
    // A rate of days per tick takes the place of real time.
    Type(s, U"r");
    HandleKey(s, {VK_HOME, 0, 0}, T0);
    EXPECT_FALSE(s.Date.RealTime);
    EXPECT_NE(StatusText(s).find("0,1 dne/snímek"), std::string::npos);
    // Back to the schematic motion, and r's real time is gone with the date mode.
    Type(s, U"rt");
    EXPECT_FALSE(s.Date.RealTime);
    EXPECT_EQ(StatusText(s).find("reálný čas"), std::string::npos);
}

// The steps of the moment keep the local time of day and the day of the month where they can.
TEST(DateMode, StepsByAnHourADayAWeekAndAMonth) {
    struct Case {
        const char* from;
        std::u32string_view keys;
        TCivil to;
    };
    const Case cases[] = {
        {"31. 1. 2021 17:14", U".", {2021, 1, 31, 18, 14}},
        {"31. 1. 2021 17:14", U",", {2021, 1, 31, 16, 14}},
        {"31. 1. 2021 23:30", U".", {2021, 2, 1, 0, 30}},
        {"31. 1. 2021 17:14", U">", {2021, 2, 1, 17, 14}},
        {"31. 1. 2021 17:14", U"<", {2021, 1, 30, 17, 14}},
        {"31. 1. 2021 17:14", U"]", {2021, 2, 7, 17, 14}},
        {"31. 1. 2021 17:14", U"[", {2021, 1, 24, 17, 14}},
        {"31. 1. 2021 17:14", U"}", {2021, 2, 28, 17, 14}},
        {"31. 1. 2024 17:14", U"}", {2024, 2, 29, 17, 14}},
        {"15. 1. 2021 17:14", U"{", {2020, 12, 15, 17, 14}},
        {"31. 3. 2021 17:14", U"{}", {2021, 3, 28, 17, 14}},
        {"1. 1. 2021 00:00", U"}}}}}}}}}}}}", {2022, 1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + std::string(c.keys.begin(), c.keys.end()));
        TState s = Started();
        ASSERT_TRUE(StartDateModeAt(s, c.from, T0));
        Type(s, c.keys);
        EXPECT_EQ(ShownCivil(s), c.to);
        EXPECT_EQ(Message(s), "Skutečné polohy: " + FormatCivil(c.to));
        EXPECT_DOUBLE_EQ(AngleOf(s, "Měsíc"),
                         AngleOfLongitude(EclipticLongitudes(TtFromUt(s.Date.MomentUt)).Moons[0]));
        EXPECT_FALSE(s.Running);
    }
}

// Where the zone's offset changes, a day is 23 or 25 hours: the time of day stays.
int32_t CetWithSummer(double jdUt) {
    // Summer time from 28. 3. 2021 01:00 UT.
    return jdUt < JdFromCivil({2021, 3, 28, 1, 0}) ? 3600 : 7200;
}

TEST(DateMode, ADayStepKeepsTheTimeOfDayOverAChangeOfTheZone) {
    TState s = Started();
    s.Date.UtcOffset = CetWithSummer;
    ASSERT_TRUE(StartDateModeAt(s, "27. 3. 2021 12:00", T0));
    const double before = s.Date.MomentUt;
    Type(s, U">");
    EXPECT_EQ(ShownCivil(s), (TCivil{2021, 3, 28, 12, 0}));
    EXPECT_NEAR((s.Date.MomentUt - before) * 24.0, 23.0, 1e-6);
}

TEST(DateMode, StepsStopAtTheRangeEndsAndDoNothingInTheSchematicMotion) {
    TState s = Started();
    const double mars = AngleOf(s, "Mars");
    const uint64_t serial = s.Info.FInfoSerial;
    Type(s, U",.<>[]{}");
    EXPECT_FALSE(s.Date.On);
    EXPECT_EQ(AngleOf(s, "Mars"), mars);
    EXPECT_EQ(s.Info.FInfoSerial, serial);
    EXPECT_TRUE(s.Running);

    ASSERT_TRUE(StartDateModeAt(s, "20. 12. 3000 12:00", T0));
    Type(s, U"}");
    EXPECT_EQ(ShownCivil(s), (TCivil{3000, 12, 31, 23, 59}));
    EXPECT_EQ(Message(s), "Konec rozsahu dat 1. 1. 1000 – 31. 12. 3000: pohyb pozastaven");
    ASSERT_TRUE(StartDateModeAt(s, "1. 1. 1000 05:00", T0));
    Type(s, U"[");
    EXPECT_EQ(ShownCivil(s), (TCivil{1000, 1, 1, 0, 0}));
    EXPECT_EQ(Message(s), "Začátek rozsahu dat 1. 1. 1000 – 31. 12. 3000: pohyb pozastaven");
}

// The date mode pauses the motion; leaving it brings back the motion as it was before.
TEST(DateMode, LeavingTheDateModeRunsAsBefore) {
    for (const bool running : {true, false}) {
        SCOPED_TRACE(running);
        TState s = Started();
        s.Running = running;
        Type(s, U"t");
        EXPECT_FALSE(s.Running);
        s.Running = true;  // run on in the date mode
        HandleKey(s, Char(U'd'), T0);
        Type(s, U"1. 1. 2000");
        HandleKey(s, Enter, T0);
        EXPECT_FALSE(s.Running);
        Type(s, U"t");
        EXPECT_EQ(s.Running, running);
    }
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
