#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bodies.h"
#include "fit.h"
#include "mouse.h"
#include "form.h"
#include "frameloop.h"
#include "info.h"
#include "keyboard.h"
#include "lookup.h"
#include "state.h"
#include "view.h"

namespace {

using namespace std::chrono_literals;

const TTime T0 = TTime{} + 1000s;

// A window as it stands after start-up: a 801 x 601 surface, nothing followed yet.
class Keyboard : public ::testing::Test {
protected:
    void SetUp() override {
        std::mt19937 random(7);
        FormCreate(s, random);
        FormResize(s, 801, 601);
        s.DecimalSeparator = ",";
    }

    void Type(std::u32string_view keys) {
        for (char32_t k : keys) FormKeyPress(s, k, T0);
    }

    TState s;
};

// Lines joined as the info message joins them, each one ended by a line break.
std::string Lines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view l : lines) text.append(l).push_back(InfoLineBreak);
    return text;
}

// The text as it reads with another decimal separator; the facts hold no other commas.
std::string WithSeparator(std::string text, char separator) {
    for (char& c : text) {
        if (c == ',') c = separator;
    }
    return text;
}

TEST_F(Keyboard, FollowKeysSetTheCentreAndNameItInTheMessage) {
    struct Case {
        char32_t key;
        std::string_view name;
    };
    const Case cases[] = {
        {U's', "Slunce"}, {U'e', "Merkur"}, {U'v', "Venuše"}, {U'z', "Země"},
        {U'm', "Mars"},   {U'j', "Jupiter"}, {U'a', "Saturn"}, {U'u', "Uran"},
        {U'n', "Neptun"}, {U'p', "Pluto"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        const TView before = s.View;
        const uint64_t serial = s.Info.FInfoSerial;
        FormKeyPress(s, c.key, T0);
        EXPECT_EQ(s.CentreName, c.name);
        // The name must be one the follow rule can find.
        EXPECT_GE(FindPlanet(s, s.CentreName), 0);
        EXPECT_EQ(s.Info.FInfoText, std::string(c.name) + " do středu");
        EXPECT_EQ(s.Info.FInfoSerial, serial + 1);
        // The follow rule moves the origin at the next tick, not the key.
        EXPECT_EQ(s.View.OriginX, before.OriginX);
        EXPECT_EQ(s.View.OriginY, before.OriginY);
    }
}

TEST_F(Keyboard, FreeCentreStopsFollowingAndLeavesTheOriginWhereItIs) {
    Type(U"z");
    s.View.OriginX = 123;
    s.View.OriginY = -45;
    Type(U"x");
    EXPECT_EQ(s.CentreName, " ");
    EXPECT_EQ(s.Info.FInfoText, "Libovolný střed");
    EXPECT_EQ(s.View.OriginX, 123);
    EXPECT_EQ(s.View.OriginY, -45);
}

TEST_F(Keyboard, FactsOfPlanetsMoonsAndTheSunWithEitherSeparator) {
    struct Case {
        std::u32string_view keys;
        std::string text;  // written with a comma
    };
    const Case cases[] = {
        {U"z0", Lines({"Země", "Vzdálenost od Slunce: 149597850 km", "Průměr: 12756 km",
                       "Doba oběhu: 365,25 dní", "Sklon trajektorie: 0,00°",
                       "Poloha perhélia: 102,69°"})},
        // The Moon keeps kilometres and its real rate.
        {U"z1", Lines({"Měsíc", "Vzdálenost od planety: 384317 km", "Průměr: 3476 km",
                       "Doba oběhu: 27,32 dní", "Sklon trajektorie: 5,16°",
                       "Poloha perhélia: 318,15°"})},
        // The other moons store kilometres x 3.85 and a tenth of their rate.
        {U"j1", Lines({"Io", "Vzdálenost od planety: 421866 km", "Průměr: 3640 km",
                       "Doba oběhu: 1,77 dní", "Sklon trajektorie: 0,04°",
                       "Poloha perhélia: 83,90°"})},
        // Beyond the 32-bit range.
        {U"p0", Lines({"Pluto", "Vzdálenost od Slunce: 5927122950 km", "Průměr: 3000 km",
                       "Doba oběhu: 90739,13 dní", "Sklon trajektorie: 17,13°",
                       "Poloha perhélia: 224,42°"})},
        // The Sun does not move, so it has no period; its diameter is the real one, not the
        // drawing size's.
        {U"s0", Lines({"Slunce", "Vzdálenost od Slunce: 0 km", "Průměr: 1391400 km",
                       "Doba oběhu: —", "Sklon trajektorie: 0,00°",
                       "Poloha perhélia: 0,00°"})},
    };
    for (const char separator : {',', '.'}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(1, separator) + " " + c.text.substr(0, c.text.find('\r')));
            TState fresh = s;
            fresh.DecimalSeparator = std::string(1, separator);
            for (char32_t k : c.keys) FormKeyPress(fresh, k, T0);
            EXPECT_EQ(fresh.Info.FInfoText, WithSeparator(c.text, separator));
            EXPECT_TRUE(InfoIsLive(fresh.Info, T0));
        }
    }
}

TEST_F(Keyboard, SunFactsChangeNothingButTheMessage) {
    Type(U"s");
    const TState before = s;
    Type(U"0");
    EXPECT_EQ(s.CentreName, before.CentreName);
    EXPECT_EQ(s.View.ViewMatrix, before.View.ViewMatrix);
    EXPECT_EQ(s.View.OriginX, before.View.OriginX);
    EXPECT_EQ(s.DaysPerTick, before.DaysPerTick);
    EXPECT_EQ(s.Running, before.Running);
    EXPECT_EQ(s.Planets[0].Angle, before.Planets[0].Angle);
    EXPECT_EQ(s.Info.FInfoSerial, before.Info.FInfoSerial + 1);
}

TEST_F(Keyboard, MoonKeysCountTheFollowedPlanetsMoonsInTableOrder) {
    struct Case {
        char32_t planet;
        std::vector<std::string_view> moons;
    };
    const Case cases[] = {
        {U'z', {"Měsíc"}},
        {U'j', {"Io", "Europa", "Ganymed", "Kallisto"}},
        {U'a', {"Tethys", "Dione", "Rhea", "Titan"}},
        // Charon stands between Ariel and Umbriel in the table and must be skipped.
        {U'u', {"Ariel", "Umbriel", "Titania", "Oberon"}},
        {U'n', {"Triton"}},
        {U'p', {"Charon"}},
    };
    for (const Case& c : cases) {
        FormKeyPress(s, c.planet, T0);
        for (size_t n = 1; n <= c.moons.size(); ++n) {
            SCOPED_TRACE(s.CentreName + " " + std::to_string(n));
            FormKeyPress(s, static_cast<char32_t>(U'0' + n), T0);
            EXPECT_EQ(s.Info.FInfoText.substr(0, s.Info.FInfoText.find(InfoLineBreak)),
                      c.moons[n - 1]);
        }
    }
}

TEST_F(Keyboard, FactsKeysThatDoNotApplyPostNothing) {
    struct Case {
        std::u32string_view follow;  // keys typed before the digits
        std::u32string_view digits;
    };
    const Case cases[] = {
        {U"", U"0123456789"},    // nothing followed yet
        {U"zx", U"0123456789"},  // free centre
        {U"z\x1b", U"0123456789"},  // after the reset
        {U"z", U"23456789"},     // Země has one moon
        {U"u", U"56789"},        // Uran has four
        {U"p", U"23456789"},
        {U"s", U"123456789"},    // no moons at all
        {U"e", U"123456789"},
        {U"v", U"123456789"},
        {U"m", U"123456789"},
    };
    for (const Case& c : cases) {
        TState fresh = s;
        for (char32_t k : c.follow) FormKeyPress(fresh, k, T0);
        const uint64_t serial = fresh.Info.FInfoSerial;
        const std::string text = fresh.Info.FInfoText;
        for (char32_t d : c.digits) {
            SCOPED_TRACE("'" + fresh.CentreName + "' digit " + std::to_string(d - U'0'));
            FormKeyPress(fresh, d, T0);
            EXPECT_EQ(fresh.Info.FInfoSerial, serial);
            EXPECT_EQ(fresh.Info.FInfoText, text);
        }
    }
}

TEST_F(Keyboard, OtherCharactersDoNothing) {
    // Upper case (Caps Lock), the blank that Space types, and characters whose codes equal
    // the virtual keys of the other handler.
    const std::u32string_view keys = U"SEVZMJAUNPXHLFI !\"#$.\r\tžŽ\x01";
    Type(U"z");
    s.View.ViewMatrix[0][0] = 42.0;  // a stale matrix shows any rebuild
    const TState before = s;
    for (char32_t k : keys) {
        SCOPED_TRACE(static_cast<uint32_t>(k));
        FormKeyPress(s, k, T0);
        EXPECT_EQ(s.CentreName, "Země");
        EXPECT_EQ(s.Info.FInfoSerial, before.Info.FInfoSerial);
        EXPECT_EQ(s.DaysPerTick, before.DaysPerTick);
        EXPECT_EQ(s.Interval, before.Interval);
        EXPECT_EQ(s.ShowOrbits, before.ShowOrbits);
        EXPECT_EQ(s.ShowLabels, before.ShowLabels);
        EXPECT_EQ(s.View.ViewMatrix, before.View.ViewMatrix);
    }
}

TEST_F(Keyboard, OtherVirtualKeysDoNothing) {
    // Esc and the letters are characters; F11 belongs to the window.
    const uint16_t keys[] = {0, 8, 13, 27, 48, 65, 83, 90, 37, 38, 39, 40, 113, 122, 0xFFFF};
    const TState before = s;
    for (uint16_t k : keys) {
        SCOPED_TRACE(k);
        FormKeyDown(s, k, T0);
        EXPECT_EQ(s.Info.FInfoSerial, before.Info.FInfoSerial);
        EXPECT_EQ(s.CentreName, before.CentreName);
        EXPECT_EQ(s.DaysPerTick, before.DaysPerTick);
        EXPECT_EQ(s.Interval, before.Interval);
        EXPECT_EQ(s.ShowOrbits, before.ShowOrbits);
        EXPECT_EQ(s.View.ProjScale, before.View.ProjScale);
    }
}

TEST(FindBodies, PlanetsByExactName) {
    TState s;
    s.Planets = PlanetConstants;
    struct Case {
        std::string_view name;
        int32_t index;
    };
    const Case cases[] = {
        {"Slunce", 0}, {"Země", 3},  {"Pluto", 9}, {"země", -1}, {"ZEMĚ", -1},
        {"Zem", -1},   {"Země ", -1}, {"", -1},     {" ", -1},    {"Měsíc", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(FindPlanet(s, c.name), c.index);
    }
}

TEST(FindBodies, TheFollowedPlanetIsTheCentreNamesPlanet) {
    TState s;
    s.Planets = PlanetConstants;
    struct Case {
        std::string_view centre;
        int32_t index;
    };
    const Case cases[] = {
        {"", -1}, {" ", -1}, {"Slunce", 0}, {"Země", 3}, {"Pluto", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.centre));
        s.CentreName = c.centre;
        EXPECT_EQ(FollowedPlanet(s), c.index);
        EXPECT_EQ(FollowsABody(s), c.index >= 0);
    }
}

TEST(FindBodies, MoonsCountFromOneInTableOrder) {
    TState s;
    s.Planets = PlanetConstants;
    s.Moons = MoonConstants;
    struct Case {
        std::string_view planet;
        int32_t n;
        int32_t index;
    };
    const Case cases[] = {
        {"Země", 1, 0},     {"Země", 2, -1},   {"Jupiter", 1, 1},  {"Jupiter", 4, 4},
        {"Uran", 1, 9},     {"Uran", 2, 11},   {"Uran", 3, 12},    {"Uran", 4, 13},
        {"Uran", 5, -1},    {"Pluto", 1, 10},  {"Neptun", 1, 14},  {"Uran", 0, -1},
        {"Uran", -1, -1},   {"Mars", 1, -1},   {"Slunce", 1, -1},  {"Měsíc", 1, -1},
        {"", 1, -1},        {" ", 1, -1},      {"uran", 1, -1},
        {"Jupiter", std::numeric_limits<int32_t>::max(), -1},
        {"Jupiter", std::numeric_limits<int32_t>::min(), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.planet) + " " + std::to_string(c.n));
        EXPECT_EQ(FindMoon(s, c.planet, c.n), c.index);
    }
}

TEST_F(Keyboard, ResetRestoresTheDefaultViewAndKeepsMotionAndOrbits) {
    Type(U"z");
    s.DaysPerTick = -7.5;
    s.Interval = 120;
    s.View.ProjLength = -0.3;
    s.View.ProjAngle = 12.0;
    s.View.ProjScale = 0.25;
    s.View.OriginX = -999;
    s.View.OriginY = 4444;
    RebuildViewMatrix(s.View);
    s.Running = false;
    s.ShowOrbits = false;

    FormKeyPress(s, KeyEscape, T0);

    EXPECT_EQ(s.DaysPerTick, 1.0);
    EXPECT_EQ(s.Interval, 50u);
    EXPECT_EQ(s.View.ProjLength, 0.5);
    EXPECT_EQ(s.View.ProjAngle, 90.0);
    EXPECT_EQ(s.View.ProjScale, 0.0001);  // not the start value
    EXPECT_EQ(s.CentreName, " ");
    EXPECT_EQ(s.View.OriginX, 400);  // 801 div 2
    EXPECT_EQ(s.View.OriginY, 300);
    TMatrix4 expected;
    BuildViewMatrix(expected, 0.0001, 0.5, 90.0);
    EXPECT_EQ(s.View.ViewMatrix, expected);
    EXPECT_EQ(s.Info.FInfoText, "Výchozí pozice");
    EXPECT_FALSE(s.Running);
    EXPECT_FALSE(s.ShowOrbits);
}

TEST_F(Keyboard, PageUpStopsAtFiveMillisecondsAndStillReports) {
    for (uint32_t expected = 45; expected >= 5; expected -= 5) {
        FormKeyDown(s, VK_PRIOR, T0);
        EXPECT_EQ(s.Interval, expected);
        EXPECT_EQ(s.Info.FInfoText, "Rychlost vykreslování: " + std::to_string(expected) + " ms");
    }
    for (int i = 0; i < 3; ++i) {
        const uint64_t serial = s.Info.FInfoSerial;
        FormKeyDown(s, VK_PRIOR, T0);
        EXPECT_EQ(s.Interval, 5u);
        EXPECT_EQ(s.Info.FInfoText, "Rychlost vykreslování: 5 ms");
        EXPECT_EQ(s.Info.FInfoSerial, serial + 1);
    }
}

TEST_F(Keyboard, PageDownLengthensTheIntervalUpToTheLargestItCanHold) {
    FormKeyDown(s, VK_NEXT, T0);
    EXPECT_EQ(s.Interval, 55u);
    EXPECT_EQ(s.Info.FInfoText, "Rychlost vykreslování: 55 ms");

    // Steps of five from 50 end exactly at the top of the range.
    constexpr uint32_t top = std::numeric_limits<uint32_t>::max();
    s.Interval = top - 5;
    FormKeyDown(s, VK_NEXT, T0);
    EXPECT_EQ(s.Interval, top);
    FormKeyDown(s, VK_NEXT, T0);
    EXPECT_EQ(s.Interval, top);
    EXPECT_EQ(s.Info.FInfoText, "Rychlost vykreslování: 4294967295 ms");
}

TEST_F(Keyboard, DaysPerTickKeys) {
    struct Case {
        std::vector<uint16_t> keys;
        std::string_view shown;  // the value in the last message, with a comma
    };
    const Case cases[] = {
        {{VK_HOME}, "1,1"},
        {{VK_END}, "0,9"},
        {{VK_INSERT}, "3,0"},
        {{VK_DELETE}, "-1,0"},
        {{VK_DELETE, VK_DELETE, VK_INSERT, VK_END}, "-1,1"},
        // Tenths do not add up to exactly zero, yet no minus may show.
        {std::vector<uint16_t>(10, VK_END), "0,0"},
        {std::vector<uint16_t>(11, VK_END), "-0,1"},
        {[] {
             std::vector<uint16_t> k(11, VK_HOME);
             k[0] = VK_DELETE;
             return k;
         }(),
         "0,0"},
    };
    for (const char separator : {',', '.'}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(1, separator) + " " + std::string(c.shown));
            TState fresh = s;
            fresh.DecimalSeparator = std::string(1, separator);
            for (uint16_t k : c.keys) FormKeyDown(fresh, k, T0);
            EXPECT_EQ(fresh.Info.FInfoText,
                      "Rychlost pohybu: " + WithSeparator(std::string(c.shown), separator) +
                          " [dny]");
            EXPECT_EQ(fresh.Info.FInfoSerial, s.Info.FInfoSerial + c.keys.size());
        }
    }
}

TEST_F(Keyboard, DaysPerTickHasNoBounds) {
    for (int i = 0; i < 5; ++i) FormKeyDown(s, VK_DELETE, T0);
    EXPECT_DOUBLE_EQ(s.DaysPerTick, -9.0);
    EXPECT_EQ(s.Info.FInfoText, "Rychlost pohybu: -9,0 [dny]");
    s.DaysPerTick = 1e9;
    FormKeyDown(s, VK_INSERT, T0);
    EXPECT_EQ(s.Info.FInfoText, "Rychlost pohybu: 1000000002,0 [dny]");
}

// Sums of tenths drift off the grid in binary (ten End presses left 1.4e-16); every step lands
// back on a whole number of tenths, so a speed shown as 0,0 stops the bodies and lets the
// timer rest once the message has gone.
TEST_F(Keyboard, DaysPerTickKeysLandOnWholeTenthsAndAShownZeroRests) {
    struct Run {
        uint16_t key;
        int count;
    };
    struct Case {
        std::string_view name;
        bool reset;  // Esc first
        std::vector<Run> runs;
    };
    const Case cases[] = {
        {"Esc, End x10", true, {{VK_END, 10}}},
        {"Delete, Home x10", false, {{VK_DELETE, 1}, {VK_HOME, 10}}},
        {"End x25, Insert, End x5", false, {{VK_END, 25}, {VK_INSERT, 1}, {VK_END, 5}}},
        {"Home x7, End x17", true, {{VK_HOME, 7}, {VK_END, 17}}},
        {"Insert x5000, End x100010", false, {{VK_INSERT, 5000}, {VK_END, 100010}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        TState t = s;
        if (c.reset) FormKeyPress(t, KeyEscape, T0);
        for (const Run& r : c.runs) {
            for (int i = 0; i < r.count; ++i) FormKeyDown(t, r.key, T0);
        }
        EXPECT_EQ(t.DaysPerTick, 0.0);
        EXPECT_FALSE(std::signbit(t.DaysPerTick));
        EXPECT_EQ(t.Info.FInfoText, "Rychlost pohybu: 0,0 [dny]");
        EXPECT_EQ(TickDays(t), 0.0);
        EXPECT_TRUE(MayRest(t, T0 + InfoLifetime + 1s));
    }
}

// Values too large to hold tenths are left as the plain sum gives them: finite, and a
// number.
TEST_F(Keyboard, DaysPerTickBeyondTheTenthsKeepsThePlainSum) {
    struct Case {
        double start;
        uint16_t key;
        double change;
    };
    const double big = std::numeric_limits<double>::max();
    const Case cases[] = {
        {1e15, VK_HOME, 0.1},  {-1e15, VK_END, -0.1},   {1e300, VK_INSERT, 2.0},
        {big, VK_INSERT, 2.0}, {-big, VK_DELETE, -2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        TState t = s;
        t.DaysPerTick = c.start;
        FormKeyDown(t, c.key, T0);
        EXPECT_TRUE(std::isfinite(t.DaysPerTick));
        EXPECT_EQ(t.DaysPerTick, c.start + c.change);
    }
}

TEST_F(Keyboard, SpaceTogglesTheOrbitsSilently) {
    const uint64_t serial = s.Info.FInfoSerial;
    FormKeyDown(s, VK_SPACE, T0);
    EXPECT_FALSE(s.ShowOrbits);
    FormKeyDown(s, VK_SPACE, T0);
    EXPECT_TRUE(s.ShowOrbits);
    EXPECT_EQ(s.Info.FInfoSerial, serial);
}

TEST_F(Keyboard, F1PostsTheAboutText) {
    FormKeyDown(s, VK_F1, T0);
    EXPECT_EQ(s.Info.FInfoText, AboutText);
    EXPECT_TRUE(InfoIsLive(s.Info, T0 + 4s));
    EXPECT_FALSE(InfoIsLive(s.Info, T0 + 5s));
}

TEST_F(Keyboard, HelpStaysUpLongerThanOtherMessages) {
    for (char32_t key : {U'h', U'?'}) {
        SCOPED_TRACE(static_cast<uint32_t>(key));
        TState fresh = s;
        FormKeyPress(fresh, key, T0);
        EXPECT_EQ(fresh.Info.FInfoText, HelpText);
        EXPECT_TRUE(InfoIsLive(fresh.Info, T0 + 14s));
        EXPECT_FALSE(InfoIsLive(fresh.Info, T0 + 15s));
        // The next message has the usual lifetime again.
        FormKeyPress(fresh, U'z', T0 + 1s);
        EXPECT_FALSE(InfoIsLive(fresh.Info, T0 + 6s));
    }
}

// "+" and "-" are one notch of the wheel in and out, "f" fits: the same state and message as
// the wheel and the fit themselves.
TEST_F(Keyboard, ZoomAndFitKeysDoWhatTheWheelAndTheFitDo) {
    struct Case {
        char32_t key;
        void (*same)(TState&, TTime);
    };
    const Case cases[] = {
        {U'+', [](TState& st, TTime t) { pbPlochaMouseWheel(st, 1.0, t); }},
        {U'-', [](TState& st, TTime t) { pbPlochaMouseWheel(st, -1.0, t); }},
        {U'f', [](TState& st, TTime t) { FitView(st, t); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<uint32_t>(c.key));
        for (std::u32string_view before : {U"", U"j", U"x"}) {
            TState keyed = s;
            for (char32_t k : before) FormKeyPress(keyed, k, T0);
            TState direct = keyed;
            FormKeyPress(keyed, c.key, T0);
            c.same(direct, T0);
            EXPECT_NE(keyed.View.ProjScale, s.View.ProjScale);
            EXPECT_EQ(keyed.View.ProjScale, direct.View.ProjScale);
            EXPECT_EQ(keyed.View.ViewMatrix, direct.View.ViewMatrix);
            EXPECT_EQ(keyed.View.OriginX, direct.View.OriginX);
            EXPECT_EQ(keyed.Info.FInfoText, direct.Info.FInfoText);
            EXPECT_EQ(keyed.Info.FInfoText.rfind("Měřítko: ", 0), 0u);
            EXPECT_EQ(keyed.CentreName, direct.CentreName);
        }
    }
}

// The key help names the body of every follow letter and lists the keys added to the
// program, in lines short enough for an 800 x 600 window.
TEST_F(Keyboard, HelpNamesEveryBodyAndEveryKey) {
    const std::string help(HelpText);
    for (const char* entry : {"s Slunce", "e Merkur", "v Venuše", "z Země", "m Mars", "j Jupiter",
                              "a Saturn", "u Uran", "n Neptun", "p Pluto", "x volný střed",
                              "f vše v záběru", "i stavový řádek", "l popisky", "Ctrl+S",
                              "Ctrl+C", "+ / -", "F11", "F1", "Esc", "Home", "Insert",
                              "Page Up", "Mezerník", "dvojklik", "klik na těleso", "kolečko"}) {
        EXPECT_NE(help.find(entry), std::string::npos) << entry;
    }
    size_t lines = 1;
    size_t longest = 0;
    size_t length = 0;
    for (size_t i = 0; i <= help.size(); ++i) {
        if (i == help.size() || help[i] == InfoLineBreak) {
            longest = std::max(longest, length);
            length = 0;
            if (i < help.size()) ++lines;
        } else if ((static_cast<unsigned char>(help[i]) & 0xC0) != 0x80) {
            ++length;  // characters, not bytes
        }
    }
    // Lines 15 pixels apart from y = 10, clear of the status line at the bottom of 600 pixels;
    // at most about 6 pixels a character across 780 pixels.
    EXPECT_LE(10 + 15 * lines, 600u - 30u);
    EXPECT_LE(longest * 6, 780u);
}

TEST_F(Keyboard, LabelKeyTogglesTheLabels) {
    const bool initial = s.ShowLabels;
    Type(U"l");
    EXPECT_NE(s.ShowLabels, initial);
    EXPECT_EQ(s.Info.FInfoText, s.ShowLabels ? "Popisky zapnuty" : "Popisky vypnuty");
    Type(U"l");
    EXPECT_EQ(s.ShowLabels, initial);
    EXPECT_EQ(s.Info.FInfoText, s.ShowLabels ? "Popisky zapnuty" : "Popisky vypnuty");
}

}  // namespace
