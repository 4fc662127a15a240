// What is drawn far zoomed in: a followed planet in the middle of the surface and each of its
// moons at the exact projection of its offset, however large the offsets from the Sun grow.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <random>
#include <string>

#include "form.h"
#include "keyboard.h"
#include "recording_canvas.h"
#include "state.h"

namespace {

using Op = RecordingCanvas::Op;

constexpr int32_t Width = 801;
constexpr int32_t Height = 600;

// The exact screen offset of a world displacement under the view, without any rounding.
void ExactOffset(const TView& v, TPoint3 d, long double& x, long double& y) {
    const long double p[3] = {static_cast<long double>(d.x), static_cast<long double>(d.y),
                              static_cast<long double>(d.z)};
    x = 0;
    y = 0;
    for (size_t k = 0; k < 3; ++k) {
        x += p[k] * v.ViewMatrix[k][0];
        y += p[k] * v.ViewMatrix[k][1];
    }
}

// Centre of the box of a Pie or Ellipse call.
void BoxCentre(const RecordingCanvas::Call& c, long double& x, long double& y) {
    x = (static_cast<long double>(c.args[0]) + static_cast<long double>(c.args[2])) / 2;
    y = (static_cast<long double>(c.args[1]) + static_cast<long double>(c.args[3])) / 2;
}

TEST(HighZoom, FollowedPlanetInTheMiddleAndItsMoonAtTheExactOffset) {
    struct Pair {
        char32_t key;  // follows the planet
        size_t planet;
        size_t moon;
    };
    const Pair pairs[] = {{U'z', 3, 0}, {U'j', 5, 1}, {U'j', 5, 4}, {U'a', 6, 8},
                          {U'u', 7, 13}, {U'n', 8, 14}, {U'p', 9, 10}};
    // From the start scale up to the wheel's limit; 51.5454757 is Esc and 138 notches in.
    const double scales[] = {0.000133, 0.01, 1.0, 20.0, 51.54547570, 140.0, 1000.0, -1000.0};
    const double turns[] = {0.0, 37.5, 90.0, 233.0};

    const TTime now = TTime{} + std::chrono::hours(1);
    for (const Pair& pair : pairs) {
        for (const double scale : scales) {
            for (const double turn : turns) {
                for (int moonAngle = 0; moonAngle < 360; moonAngle += 45) {
                    TState s;
                    std::mt19937 random(7);
                    FormCreate(s, random);
                    FormResize(s, Width, Height);
                    FormKeyPress(s, pair.key, now);
                    s.View.ProjScale = scale;
                    s.View.ProjAngle = turn;
                    RebuildViewMatrix(s.View);
                    // Colours that tell the two bodies from everything else.
                    s.Planets[pair.planet].Color = 0x010101;
                    s.Moons[pair.moon].Color = 0x020202;
                    s.Moons[pair.moon].Angle = moonAngle;
                    s.Planets[pair.planet].Angle = 17.0 + moonAngle;
                    StepBodies(s, s.Planets, s.Moons, 0.0);

                    RecordingCanvas canvas;
                    PaintFrame(canvas, s, now);

                    SCOPED_TRACE(testing::Message()
                                 << s.Planets[pair.planet].Name << " / "
                                 << s.Moons[pair.moon].Name << " scale " << scale << " turn "
                                 << turn << " moon at " << moonAngle);
                    const RecordingCanvas::Call* pie = nullptr;
                    const RecordingCanvas::Call* disc = nullptr;
                    for (const auto& c : canvas.calls) {
                        if (c.op == Op::Pie && c.brush == 0x010101 && !pie) pie = &c;
                        if (c.op == Op::Ellipse && c.brush == 0x020202) disc = &c;
                    }
                    ASSERT_NE(pie, nullptr);
                    ASSERT_NE(disc, nullptr);

                    long double px, py, mx, my, ex, ey;
                    BoxCentre(*pie, px, py);
                    BoxCentre(*disc, mx, my);
                    EXPECT_EQ(px, Width / 2);
                    EXPECT_EQ(py, Height / 2);
                    const TPoint3 p = s.Planets[pair.planet].Position;
                    const TPoint3 m = s.Moons[pair.moon].Position;
                    ExactOffset(s.View, {m.x - p.x, m.y - p.y, m.z - p.z}, ex, ey);
                    EXPECT_LE(std::fabs(mx - px - ex), 1.0L) << "drawn " << (mx - px)
                                                             << " exact " << ex;
                    EXPECT_LE(std::fabs(my - py - ey), 1.0L) << "drawn " << (my - py)
                                                             << " exact " << ey;
                }
            }
        }
    }
}

}  // namespace
