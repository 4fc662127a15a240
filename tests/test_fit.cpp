// "Everything in view" on the real table of bodies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "bodies.h"
#include "fit.h"
#include "form.h"
#include "format.h"
#include "keyboard.h"
#include "lookup.h"
#include "state.h"
#include "view.h"

namespace {

// A fixed moment for the key presses and fits, so the times passed in are the same on every run.
const TTime T0 = TTime{} + std::chrono::hours(1);

// The box starts inside out, so the first point sets all four sides; that is why each side has its
// own min or max with no else between them. With no point added it stays inverted, left greater
// than right.
struct TBox {
    int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
    void Add(int64_t x, int64_t y) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
};

// Where the orbits of what is in view fall on the surface, point by point around each orbit.
TBox OrbitsOnSurface(const TState& s) {
    TBox box;
    // Samples one orbit at each whole degree around the given centre and adds where each point
    // lands on the surface.
    auto orbit = [&](const TPlanet& b, TPoint3 centre) {
        for (int a = 0; a < 360; ++a) {
            const TOffset o = ProjectPoint(
                s.View, OrbitPoint(centre, b.Distance, a, b.Inclination, b.Perihelion));
            // The origin is widened to 64 bits before the offset is added, so the sum cannot
            // overflow 32 bits.
            box.Add(int64_t{s.View.OriginX} + o.dx, int64_t{s.View.OriginY} + o.dy);
        }
    };
    // A name shorter than three characters is not looked up and counts as -1. Both -1 and index 0,
    // the Sun, lead to the branch that measures the planets' orbits around the Sun.
    const int32_t p = s.CentreName.size() >= 3 ? FindPlanet(s, s.CentreName) : -1;
    if (p > 0) {
        for (const TMoon& m : s.Moons) {
            if (m.Parent == p) orbit(m, s.Planets[static_cast<size_t>(p)].Position);
        }
    } else {
        for (size_t i = 1; i < PlanetCount; ++i) orbit(s.Planets[i], s.SunPosition);
    }
    return box;
}

TEST(Fit, EveryOrbitInViewFitsTheSurfaceSnugly) {
    struct Case {
        const char* name;
        std::u32string_view keys;
        int32_t width, height;
        double angle, length, scale;
    };
    // The keys pick the centre, and the other fields put the view in a known state. The scale is
    // only a starting value: the fit has to replace its size, and just its sign must survive.
    const Case cases[] = {
        {"start view, all planets", U"", 800, 600, 90, 0.5, 0.000133},
        {"zoomed in, panned, free centre", U"x", 1280, 800, 90, 0.5, 0.01},
        {"turned and flattened", U"", 1920, 1080, 33, -0.9, 0.0000001},
        {"the Sun followed, a tall window", U"s", 600, 1000, 200, 1.0, 0.000133},
        {"upside down", U"", 800, 600, 90, 0.5, -0.000133},
        {"Jupiter and its four moons", U"j", 800, 600, 90, 0.5, 0.000133},
        {"Saturn, turned", U"a", 1280, 800, 300, -0.3, 0.00001},
        {"Neptune: Triton's steep orbit", U"n", 800, 600, 45, 0.8, 0.000133},
        {"Pluto and Charon", U"p", 800, 600, 90, 0.5, 0.000133},
        {"the Earth and the Moon", U"z", 800, 600, 90, 0.5, 0.000133},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TState s;
        std::mt19937 random(9);
        FormCreate(s, random);
        FormResize(s, c.width, c.height);
        // Keys go in before the view fields are written, so the angle, length, scale and
        // horizontal origin of the case win over anything a key press did to them.
        for (char32_t k : c.keys) FormKeyPress(s, k, T0);
        s.View.ProjAngle = c.angle;
        s.View.ProjLength = c.length;
        s.View.ProjScale = c.scale;
        s.View.OriginX = 17;  // as a pan would leave it
        // The fields above were assigned directly, so the matrix must be rebuilt from them.
        RebuildViewMatrix(s.View);
        const std::string centre = s.CentreName;

        FitView(s, T0);
        StepBodies(s, s.Planets, s.Moons, 0.0);  // the follow rule places the origin
        EXPECT_EQ(s.CentreName, centre);
        EXPECT_EQ(s.View.ProjAngle, c.angle);
        EXPECT_EQ(s.View.ProjLength, c.length);
        // Only the sign is compared, because the size of the scale is what the fit changes; an
        // upside-down view has to stay upside down.
        EXPECT_EQ(std::signbit(s.View.ProjScale), std::signbit(c.scale));
        EXPECT_EQ(s.Info.FInfoText, "Měřítko: " + FloatToStrF(s.View.ProjScale, 7, "."));

        const TBox box = OrbitsOnSurface(s);
        // Inside the margins, give or take a pixel of rounding...
        EXPECT_GE(box.left, FitMarginX - 1);
        EXPECT_LE(box.right, c.width - FitMarginX + 1);
        EXPECT_GE(box.top, FitMarginY - 1);
        EXPECT_LE(box.bottom, c.height - FitMarginY + 1);
        // ... and touching them along one axis.
        const int64_t slackX = std::min(box.left - FitMarginX, c.width - FitMarginX - box.right);
        // Each slack is the smaller of the two gaps on its axis. Gaps of 0 and 1 across and 60 and
        // 61 down give slacks of 0 and 60, and the minimum of 0 passes. A picture drawn too small
        // leaves large gaps on both axes and fails.
        const int64_t slackY = std::min(box.top - FitMarginY, c.height - FitMarginY - box.bottom);
        EXPECT_LE(std::min(slackX, slackY), 2);
    }
}

// A planet without moons is shown close: its disc a sixth of the shorter half side.
TEST(Fit, APlanetWithoutMoonsGetsACloseUp) {
    for (const char32_t key : {U'e', U'v', U'm'}) {
        // The cast makes the trace show the key as a number, 101 for e.
        SCOPED_TRACE(static_cast<uint32_t>(key));
        TState s;
        std::mt19937 random(9);
        FormCreate(s, random);
        FormResize(s, 800, 600);
        FormKeyPress(s, key, T0);
        FitView(s, T0);
        StepBodies(s, s.Planets, s.Moons, 0.0);
        const TPlanet& p = s.Planets[static_cast<size_t>(FindPlanet(s, s.CentreName))];
        // On a surface 800 by 600, 300 is half the height, and the margin comes off before the
        // division by six. One pixel of tolerance covers the rounding of the radius.
        EXPECT_NEAR(static_cast<double>(p.Projected.Radius), (300 - FitMarginY) / 6.0, 1.0);
        // The disc's centre must fall exactly in the middle of the 800 pixels of width.
        EXPECT_EQ(s.View.OriginX + p.Projected.X, 400);
    }
}

TEST(Fit, ASurfaceTooSmallKeepsTheScale) {
    TState s;
    std::mt19937 random(9);
    FormCreate(s, random);
    // A height of 0 leaves no room between the margins, so no scale could fit. The scale expected
    // below is the one the form starts with, and the message is still written.
    FormResize(s, 30, 0);
    FitView(s, T0);
    EXPECT_EQ(s.View.ProjScale, 0.000133);
    EXPECT_EQ(s.Info.FInfoText, "Měřítko: 0.0001330");
}

}  // namespace
