// Hit testing of the painted discs, and the click that selects a body.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>

#include "click.h"
#include "form.h"
#include "hittest.h"
#include "keyboard.h"
#include "mouse.h"
#include "state.h"

namespace {

using namespace std::chrono_literals;
using K = TBodyRef::TKind;

const TTime T0 = TTime{} + 1h;
constexpr TBodyRef None{};
constexpr TBodyRef Planet(int32_t i) { return {K::Planet, i}; }
constexpr TBodyRef Moon(int32_t i) { return {K::Moon, i}; }

// A hand-made scene: every body far off the surface, then a few placed where a case wants
// them. The origin is the surface's top left corner.
class Scene : public ::testing::Test {
public:
    void SetUp() override {
        std::mt19937 random(3);
        FormCreate(s, random);
        FormResize(s, 800, 600);
        s.View.OriginX = 0;
        s.View.OriginY = 0;
        for (auto& p : s.Planets) p.Projected = {0, 0, -10000, -10000, 1};
        for (auto& m : s.Moons) m.Projected = {0, 0, -10000, -10000, 1};
    }
    static void Put(TPlanet& b, int32_t x, int32_t y, int32_t r) { b.Projected = {0, 0, x, y, r}; }

    TState s;
};

TEST_F(Scene, TheFrontMostDiscUnderThePointWins) {
    // The Sun at (400, 300), r 50. Jupiter (5) over its middle; Saturn (6) beside it,
    // overlapping Jupiter; Io (moon 1, of Jupiter) on Jupiter's lower edge and Europa (2) on
    // its upper edge.
    Put(s.Planets[0], 400, 300, 50);
    Put(s.Planets[5], 400, 300, 20);
    Put(s.Planets[6], 425, 300, 10);
    Put(s.Moons[1], 400, 318, 3);
    Put(s.Moons[2], 400, 282, 3);
    s.DrawOrder = {0, 1, 2, 3, 4, 7, 8, 9, 5, 6};  // Saturn is painted after Jupiter

    struct Case {
        const char* name;
        double length;  // the sign decides which halves come first
        int64_t x, y;
        TBodyRef want;
    };
    const Case cases[] = {
        {"empty space", 0.5, 100, 100, None},
        {"the Sun's rim", 0.5, 400, 345, Planet(0)},
        // Lower halves first: the Sun's upper half is painted last, over everything.
        {"Jupiter's lower half over the Sun's lower half", 0.5, 400, 310, Planet(5)},
        {"the Sun's upper half over Jupiter", 0.5, 400, 290, Planet(0)},
        {"upper halves first: Jupiter over the Sun's upper half", -0.5, 400, 290, Planet(5)},
        {"upper halves first: the Sun's lower half over Jupiter", -0.5, 400, 310, Planet(0)},
        {"Saturn, painted later, over Jupiter", 0.5, 418, 305, Planet(6)},
        {"Saturn beyond the Sun's rim", 0.5, 434, 301, Planet(6)},
        // A moon is painted between its planet's halves.
        {"Io over Jupiter's first (lower) half", 0.5, 400, 319, Moon(1)},
        {"Europa under Jupiter's second (upper) half", 0.5, 400, 282, Planet(0)},
        {"Europa's top, outside Jupiter and outside the Sun's upper half", 0.5, 400, 280, Planet(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.View.ProjLength = c.length;
        EXPECT_EQ(BodyAt(s, c.x, c.y), c.want);
    }
}

TEST_F(Scene, NegativeRadiusTurnsTheHalvesOver) {
    // At a negative scale the wedge the painter calls "lower" is drawn above the centre.
    Put(s.Planets[0], 400, 300, -50);
    Put(s.Planets[3], 400, 300, -20);
    s.View.ProjLength = 0.5;
    EXPECT_EQ(BodyAt(s, 400, 310), Planet(0));
    EXPECT_EQ(BodyAt(s, 400, 290), Planet(3));
}

TEST_F(Scene, SmallDiscsCanBeHitFromAFewPixelsAway) {
    Put(s.Planets[3], 200, 200, 1);
    Put(s.Moons[0], 206, 200, 0);
    struct Case {
        int64_t x, y;
        TBodyRef at, near;
    };
    const Case cases[] = {
        {200, 200, Planet(3), Planet(3)},
        {203, 200, None, Planet(3)},            // 2 px from the Earth's edge, 3 from the Moon
        {204, 200, None, Moon(0)},              // nearer the Moon
        {206, 200 + HitSlack + 1, None, None},  // beyond the slack
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        EXPECT_EQ(BodyAt(s, c.x, c.y), c.at);
        EXPECT_EQ(BodyNear(s, c.x, c.y), c.near);
    }
}

TEST_F(Scene, FarAwayPointsAndHugeDiscsStayExact) {
    Put(s.Planets[0], 400, 300, 2000000000);
    EXPECT_EQ(BodyAt(s, -1000000000, 300), Planet(0));
    EXPECT_EQ(BodyAt(s, INT64_C(3000000000), INT64_C(3000000000)), None);
}

// The click machine, fed as a platform feeds it. `Press`/`Release` are at the Earth unless
// told otherwise.
class Click : public Scene {
public:
    void SetUp() override {
        Scene::SetUp();
        Put(s.Planets[3], 200, 200, 10);   // the Earth
        Put(s.Planets[5], 500, 300, 30);   // Jupiter
        Put(s.Moons[2], 560, 300, 4);      // Europa, Jupiter's second moon
    }
    void Press(int32_t x = 200, int32_t y = 200, TMouseButton b = TMouseButton::mbLeft,
               TPress press = TPress::Single) {
        PressOnSurface(s, b, x, y, press);
    }
    void Move(int32_t x, int32_t y) { MoveOnSurface(s, x, y, now); }
    void Release(int32_t x = 200, int32_t y = 200) {
        ReleaseOnSurface(s, TMouseButton::mbLeft, x, y, now, Interval);
    }
    // What the keys do to a copy of the state as it was before the click.
    TState Typed(const TState& before, std::u32string_view keys) {
        TState t = before;
        for (char32_t k : keys) FormKeyPress(t, k, now);
        return t;
    }

    static constexpr auto Interval = 400ms;
    TTime now = T0;
};

TEST_F(Click, ABodyIsSelectedOnceTheDoubleClickIntervalHasPassed) {
    struct Case {
        const char* name;
        int32_t x, y;
        std::u32string_view keys;
    };
    const Case cases[] = {
        {"a planet: its letter and 0", 203, 198, U"z0"},
        {"a moon: its planet's letter and the moon's digit", 561, 301, U"j2"},
        {"the Sun", 5000, 5000, U"s0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.keys == U"s0") Put(s.Planets[0], 5000, 5000, 5);
        const TState before = s;
        Press(c.x, c.y);
        Release(c.x + 1, c.y - 1);
        EXPECT_FALSE(ClickDue(s, now + Interval - 1ms));
        EXPECT_EQ(s.CentreName, before.CentreName) << "nothing before the interval is over";
        EXPECT_TRUE(ClickDue(s, now + Interval));
        const TState want = Typed(before, c.keys);
        EXPECT_EQ(s.CentreName, want.CentreName);
        EXPECT_EQ(s.Info.FInfoText, want.Info.FInfoText);
        EXPECT_FALSE(ClickDue(s, now + 2 * Interval)) << "a click acts once";
    }
}

TEST_F(Click, WhatIsNoClick) {
    struct Case {
        const char* name;
        void (*events)(Click&);
    };
    const Case cases[] = {
        {"empty space", [](Click& c) { c.Press(50, 50); c.Release(50, 50); }},
        {"released too far away", [](Click& c) { c.Press(); c.Release(200 + ClickSlop + 1, 200); }},
        {"dragged away and back",
         [](Click& c) { c.Press(); c.Move(260, 200); c.Move(200, 200); c.Release(); }},
        {"the right button", [](Click& c) {
             c.Press(200, 200, TMouseButton::mbRight);
             c.Release();
         }},
        {"a double click", [](Click& c) {
             c.Press();
             c.Release();
             pbPlochaDblClick(c.s);
             c.Press(200, 200, TMouseButton::mbLeft, TPress::SecondOfDouble);
             c.Release();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const TState before = s;
        c.events(*this);
        EXPECT_FALSE(ClickDue(s, now + 10 * Interval));
        EXPECT_EQ(s.CentreName, before.CentreName);
        EXPECT_EQ(s.Info.FInfoText.find("Vzdálenost"), std::string::npos) << "no facts";
    }
}

// The drag of the same press and release goes on as before: a click still starts and ends a
// left drag, and a drag across a body turns the view and selects nothing.
TEST_F(Click, DragsAreUnchanged) {
    Press();
    EXPECT_TRUE(s.Drag.Dragging);
    Release();
    EXPECT_FALSE(s.Drag.Dragging);

    SetUp();
    const double angle = s.View.ProjAngle;
    Press();
    Move(240, 200);
    Release(240, 200);
    EXPECT_NE(s.View.ProjAngle, angle);
    EXPECT_FALSE(s.Click.Pending);
}

// A double click pauses only; after it the next single click selects again.
TEST_F(Click, ADoubleClickPausesOnlyAndLeavesLaterClicksAlone) {
    Press();
    Release();
    pbPlochaDblClick(s);
    Press(200, 200, TMouseButton::mbLeft, TPress::SecondOfDouble);
    Release();
    EXPECT_FALSE(s.Running);
    EXPECT_FALSE(ClickDue(s, now + Interval));
    now += 1s;
    Press(500, 300);
    Release(500, 300);
    EXPECT_TRUE(ClickDue(s, now + Interval));
    EXPECT_EQ(s.CentreName, "Jupiter");
    EXPECT_FALSE(s.Running) << "a click does not resume";
}

}  // namespace
