// A moon's ring, projected from its centre and its offsets, against its vertices projected one
// by one.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "painter.h"
#include "recording_canvas.h"
#include "state.h"

namespace {

using Op = RecordingCanvas::Op;

}  // namespace

// A moon's ring is projected from its centre and its offsets projected once per view: every
// vertex must still be exactly ProjectPoint of OrbitPointAt, whatever the view (a zoom that puts
// the vertices past 32 bits included) and wherever the planet stands (near the 32-bit edge,
// where a vertex saturates, included).
TEST(DrawOrbit, AMoonsRingIsItsVerticesProjectedOneByOne) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> angle(0.0, 360.0);
    std::uniform_real_distribution<double> length(-1.0, 1.0);
    std::uniform_int_distribution<int32_t> place(-2'000'000'000, 2'000'000'000);
    const double scales[] = {0.000133, -0.0021, 0.37, 1.0, 1000.0};
    TState s;
    s.Planets = InitPlanets(s, random);
    s.Moons = InitMoons(s, random);
    for (const double scale : scales) {
        for (int view = 0; view < 12; ++view) {
            s.View.ProjAngle = angle(random);
            s.View.ProjLength = length(random);
            s.View.ProjScale = scale;
            s.View.OriginX = 960;
            s.View.OriginY = 540;
            RebuildViewMatrix(s.View);
            for (int step = 0; step < 6; ++step) {
                for (TMoon& moon : s.Moons) {
                    moon.OrbitCentre = {place(random), place(random), place(random) / 100};
                    if (step == 5) moon.OrbitCentre.x = 2'147'483'000;  // vertices saturate
                    SCOPED_TRACE(testing::Message() << moon.Name << " scale " << scale << " view "
                                                    << view << " step " << step);
                    RecordingCanvas canvas;
                    DrawOrbit(canvas, s, moon);
                    const auto moves = canvas.Only(Op::MoveTo);
                    ASSERT_EQ(moves.size(), 30u);
                    const TOrbitTilt tilt = OrbitTiltOf(moon.Inclination, moon.Perihelion);
                    for (size_t i = 0; i < 30; ++i) {
                        const double a = DegToRad(12.0 * static_cast<double>(i));
                        const TOffset v =
                            ProjectPoint(s.View, OrbitPointAt(moon.OrbitCentre, moon.Distance,
                                                              std::cos(a), std::sin(a), tilt));
                        const std::vector<int64_t> expected = {
                            AddSaturated(AddSaturated(s.View.OriginX, moon.Projected.CentreX),
                                         v.dx),
                            AddSaturated(AddSaturated(s.View.OriginY, moon.Projected.CentreY),
                                         v.dy)};
                        ASSERT_EQ(moves[i].args, expected) << "vertex " << i;
                    }
                }
            }
        }
    }
}
