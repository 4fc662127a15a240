/*
 * Drives the painter against a RecordingCanvas, which keeps the calls with their arguments and the
 * pen, brush and brush style in force, and compares those records with expectations worked out
 * here. The Scene fixture prepares a state in which colour identifies the body, and its Layers
 * method folds raw calls into short strings, so a whole frame compares as one list. The tests
 * after it look at single drawing functions down to exact coordinates, then at the sort that fills
 * DrawOrder. Tests with real bodies build the view matrix, then the planets, then the moons, from
 * a fixed seed, so a failure repeats.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "painter.h"
#include "recording_canvas.h"
#include "state.h"

namespace {

using Op = RecordingCanvas::Op;
using Order = std::array<int32_t, PlanetCount>;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// A scene whose bodies are told apart by colour alone: planet p has colour 0x010000 + p and
// moon m 0x020000 + m, none of them black or the orbit grey.
class Scene : public ::testing::Test {
protected:
    // Painting order that the x positions below ask for; planet 4 has no moons.
    static constexpr std::array<int32_t, 9> kOrder{4, 9, 1, 7, 2, 6, 3, 8, 5};
    // Parents interleaved, so that painting a planet's moons means picking them out of the
    // table in table order.
    static constexpr std::array<int32_t, MoonCount> kParents{5, 2, 5, 9, 2, 5, 3, 9,
                                                            7, 5, 2, 3, 7, 9, 5};

    // Starts from a fresh TState and an empty name table, so a test may call it again between
    // cases and carry nothing over.
    void SetUp() override {
        s = TState{};
        names.clear();
        s.SurfaceWidth = 1280;
        s.SurfaceHeight = 720;
        s.View.OriginX = 640;
        s.View.OriginY = 360;
        RebuildViewMatrix(s.View);
        s.Planets = PlanetConstants;
        s.Moons = MoonConstants;
        for (int32_t p = 0; p < PlanetCount; ++p) {
            TPlanet& planet = s.Planets[static_cast<size_t>(p)];
            planet.Color = 0x010000 + static_cast<TColor>(p);
            // The last three values are X, Y and Radius relative to the view's origin: planet 9
            // lies at (170, -43) with radius 13. The radius is at least 4, which Layers needs,
            // because a pie of radius 0 has equal end points and its half could not be told.
            planet.Projected = {0, 0, 30 * p - 100, 20 - 7 * p, 4 + p};
            names[planet.Color] = std::string(planet.Name);
        }
        // A larger x is painted earlier, so x falls with rank: planet 4 gets 9000, planet 9 gets
        // 8000, and planet 5, last in kOrder, gets 1000.
        for (size_t rank = 0; rank < kOrder.size(); ++rank) {
            s.Planets[static_cast<size_t>(kOrder[rank])].Position.x =
                1000 * (9 - static_cast<int32_t>(rank));
        }
        s.Planets[0].Position.x = kMax;  // the Sun takes no part in the sort
        for (int32_t m = 0; m < MoonCount; ++m) {
            TMoon& moon = s.Moons[static_cast<size_t>(m)];
            moon.Color = 0x020000 + static_cast<TColor>(m);
            moon.Parent = kParents[static_cast<size_t>(m)];
            moon.Projected = {0, 0, 11 * m, -5 * m, 2};
            names[moon.Color] = std::string(moon.Name);
        }
    }

    // An unknown colour gives "?" instead of failing here, so it shows up in the compared list at
    // the place where it was painted.
    std::string NameOf(TColor c) const {
        const auto it = names.find(c);
        return it == names.end() ? "?" : it->second;
    }

    // The frame as a list of layers, back to front: "clear", "orbit", "lower <name>",
    // "upper <name>", "moon <name>", "label <text>". Also checks that every disc is outlined
    // and filled in one colour.
    std::vector<std::string> Layers(const RecordingCanvas& canvas) const {
        std::vector<std::string> out;
        // True while inside a run of MoveTo and LineTo calls, so that the sixty calls of one ring
        // add a single "orbit" entry.
        bool inLine = false;
        for (const auto& c : canvas.calls) {
            const bool line = c.op == Op::MoveTo || c.op == Op::LineTo;
            // A run is judged by the pen of its first call; a colour other than clOrbit yields
            // "line?", which no expected list contains.
            if (line && !inLine) out.push_back(c.pen == clOrbit ? "orbit" : "line?");
            // Setting the pen colour does not end a run, while other calls do. Two rings with
            // nothing painted between them would therefore merge into one entry; in the expected
            // order a disc or half disc always separates them.
            if (c.op != Op::PenColor) inLine = line;
            if (c.op == Op::Pie || c.op == Op::Ellipse) {
                EXPECT_EQ(c.brush, c.pen);
                EXPECT_EQ(c.brushStyle, TBrushStyle::bsSolid);
            }
            switch (c.op) {
                case Op::Rectangle: out.push_back("clear"); break;
                case Op::Pie:
                    // The arguments from index 4 on are the two end points of the pie. A start x
                    // left of the end x means the lower half, the reverse the upper one, as the
                    // DrawHalfDisc test spells out.
                    out.push_back((c.args[4] < c.args[6] ? "lower " : "upper ") + NameOf(c.pen));
                    break;
                case Op::Ellipse: out.push_back("moon " + NameOf(c.pen)); break;
                case Op::TextOut: out.push_back("label " + c.text); break;
                default: break;
            }
        }
        return out;
    }

    TState s;
    // Colour to body name, filled by SetUp and read through NameOf; it works only while each
    // colour belongs to one body.
    std::map<TColor, std::string> names;
};

// The sign of ProjLength decides which half of each planet lies behind its moons. The expected
// list is built from kOrder and kParents: planet 5, for example, gives its first half, then moons
// 0, 2, 5, 9 and 14, then its second half. The Sun's two halves enclose all the other bodies.
TEST_F(Scene, PaintsBackToFrontWithMoonsBetweenTheHalves) {
    struct Case {
        double projLength;
        bool showOrbits;
        bool lowerFirst;
    };
    // Zero counts as lower half first, and so does -0.0, which compares equal to 0.0; a test of
    // the sign bit instead of the value would fail the third case.
    const Case cases[] = {
        {0.5, true, true},   {0.0, true, true},   {-0.0, true, true},
        {1.0, false, true},  {-0.25, true, false}, {-1.0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ProjLength " << c.projLength << " orbits "
                                        << c.showOrbits);
        // Painting leaves DrawOrder sorted in the state. Without a new start, the later cases
        // would begin from the right answer and would not exercise the sort.
        SetUp();
        s.View.ProjLength = c.projLength;
        // The matrix is derived from the view's settings, so it has to be rebuilt after ProjLength
        // changes.
        RebuildViewMatrix(s.View);
        s.ShowOrbits = c.showOrbits;

        const std::string first = c.lowerFirst ? "lower " : "upper ";
        const std::string second = c.lowerFirst ? "upper " : "lower ";
        std::vector<std::string> want{"clear", first + "Slunce"};
        for (const int32_t p : kOrder) {
            if (c.showOrbits) want.push_back("orbit");
            want.push_back(first + std::string(PlanetConstants[static_cast<size_t>(p)].Name));
            for (int32_t m = 0; m < MoonCount; ++m) {
                if (kParents[static_cast<size_t>(m)] != p) continue;
                if (c.showOrbits) want.push_back("orbit");
                want.push_back("moon " + std::string(MoonConstants[static_cast<size_t>(m)].Name));
            }
            want.push_back(second + std::string(PlanetConstants[static_cast<size_t>(p)].Name));
        }
        want.push_back(second + "Slunce");

        RecordingCanvas canvas;
        PaintScene(canvas, s, s.Planets, s.Moons);
        EXPECT_EQ(Layers(canvas), want);
        // The sorted order must also be left in the state, with the Sun at index 0.
        EXPECT_EQ(s.DrawOrder, (Order{0, 4, 9, 1, 7, 2, 6, 3, 8, 5}));
    }
}

TEST_F(Scene, LabelsOnlyWhenSwitchedOnAndOnTopOfEverything) {
    RecordingCanvas plain;
    PaintScene(plain, s, s.Planets, s.Moons);
    EXPECT_TRUE(plain.Only(Op::TextOut).empty());

    s.ShowLabels = true;
    RecordingCanvas labelled;
    PaintScene(labelled, s, s.Planets, s.Moons);
    // The frame without labels serves as the measure: the calls past its length in the labelled
    // frame are taken to be the labels. Only the count is used, so the test relies on labels
    // adding nothing earlier.
    const size_t shapes = plain.calls.size();
    ASSERT_GT(labelled.calls.size(), shapes);
    // The scene is painted as without labels, and the labels come after all of it, each on
    // its black backing.
    for (size_t i = shapes; i < labelled.calls.size(); ++i) {
        const auto& c = labelled.calls[i];
        // A backing is a rectangle with black pen and black brush, together with the calls that
        // set those colours.
        const bool backing =
            ((c.op == Op::PenColor || c.op == Op::BrushColor) && c.args[0] == clBlack) ||
            (c.op == Op::Rectangle && c.pen == clBlack && c.brush == clBlack);
        EXPECT_TRUE(c.op == Op::TextOut || c.op == Op::FontColor || c.op == Op::BrushStyle ||
                    backing);
    }
    const auto texts = labelled.Only(Op::TextOut);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].text, "Slunce");  // nothing is followed: the Sun comes first

    // Clear brush, so the scene shows between the letters, and beside the disc, not on it.
    for (const auto& c : texts) {
        EXPECT_EQ(c.brushStyle, TBrushStyle::bsClear);
        const TPlanet* body = nullptr;
        for (const TPlanet& p : s.Planets) {
            if (p.Name == c.text) body = &p;
        }
        for (const TMoon& m : s.Moons) {
            if (m.Name == c.text) body = &m;
        }
        ASSERT_NE(body, nullptr) << c.text;
        // The text must start strictly right of the disc's right edge, which is origin plus
        // projected X plus radius; for planet 0 that is 640 - 100 + 4 = 544.
        EXPECT_GT(c.args[0], s.View.OriginX + body->Projected.X + body->Projected.Radius)
            << c.text;
    }
}

TEST(PaintScene, ClearsTheLargerOfScreenAndSurfaceInBlack) {
    struct Case {
        int32_t screenW, screenH, surfaceW, surfaceH;
        int64_t w, h;
    };
    // Width and height are chosen separately: a 1000x2000 screen with a 3000x500 surface must
    // clear 3000x2000, a size that neither of them has.
    const Case cases[] = {
        {1920, 1080, 1280, 700, 1920, 1080},   // a window smaller than the screen
        {1280, 720, 2560, 1440, 2560, 1440},   // a surface larger than the screen
        {1000, 2000, 3000, 500, 3000, 2000},   // larger in one direction each
        {800, 600, 0, 0, 800, 600},            // before the first resize
    };
    std::mt19937 random(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "surface " << c.surfaceW << "x" << c.surfaceH);
        TState s;
        RebuildViewMatrix(s.View);
        s.SurfaceWidth = c.surfaceW;
        s.SurfaceHeight = c.surfaceH;
        s.Planets = InitPlanets(s, random);
        s.Moons = InitMoons(s, random);
        RecordingCanvas canvas(c.screenW, c.screenH);
        PaintScene(canvas, s, s.Planets, s.Moons);

        // Colour and style settings may come in any number before the clearing, so the search
        // skips them and stops at the first call that draws.
        const auto first = std::find_if(canvas.calls.begin(), canvas.calls.end(), [](auto& k) {
            return k.op != Op::PenColor && k.op != Op::BrushColor && k.op != Op::BrushStyle;
        });
        ASSERT_NE(first, canvas.calls.end());
        EXPECT_EQ(first->op, Op::Rectangle);
        EXPECT_EQ(first->args, (std::vector<int64_t>{0, 0, c.w, c.h}));
        EXPECT_EQ(first->pen, clBlack);
        EXPECT_EQ(first->brush, clBlack);
        EXPECT_EQ(first->brushStyle, TBrushStyle::bsSolid);
        // Labels are off here, so their backings add no rectangles and the clearing is the only
        // one.
        EXPECT_EQ(canvas.Only(Op::Rectangle).size(), 1u);
    }
}

TEST(PaintScene, RealBodiesInTheirOwnColoursAndGreyRings) {
    TState s;
    RebuildViewMatrix(s.View);
    std::mt19937 random(11);
    s.Planets = InitPlanets(s, random);
    s.Moons = InitMoons(s, random);
    RecordingCanvas canvas;
    PaintScene(canvas, s, s.Planets, s.Moons);

    // Counts are kept per colour and not per body, so the totals stay right even if two bodies
    // share a colour. A planet, the Sun included, adds two pies, one for each half.
    std::map<TColor, int> pies;
    for (const auto& c : canvas.Only(Op::Pie)) ++pies[c.pen];
    std::map<TColor, int> wantPies;
    for (const TPlanet& p : PlanetConstants) wantPies[p.Color] += 2;
    EXPECT_EQ(pies, wantPies);

    std::map<TColor, int> discs;
    for (const auto& c : canvas.Only(Op::Ellipse)) ++discs[c.pen];
    std::map<TColor, int> wantDiscs;
    for (const TMoon& m : MoonConstants) ++wantDiscs[m.Color];
    EXPECT_EQ(discs, wantDiscs);

    // Nine planet rings and fifteen moon rings; the Sun has none.
    const auto lines = canvas.Only(Op::LineTo);
    // 24 rings of 30 segments make 720 LineTo calls.
    EXPECT_EQ(lines.size(), 30u * (PlanetCount - 1 + MoonCount));
    // The grey is written out as a number, so a change of the clOrbit constant is noticed here,
    // while the other tests follow the constant.
    for (const auto& c : lines) EXPECT_EQ(c.pen, TColor{0x4E4E4E});
}

// Screen point of a body, from the view's origin.
std::vector<int64_t> ScreenPoint(const TState& s, const TPlanet& body) {
    // Both origins are widened before the addition, so the sum cannot overflow 32 bits and has the
    // type of the recorded arguments.
    return {int64_t{s.View.OriginX} + body.Projected.X, int64_t{s.View.OriginY} + body.Projected.Y};
}

// A ring has a vertex at every multiple of 12 degrees, so a body placed on such an angle must
// coincide exactly with one of them. The view is turned and tilted, with a negative ProjLength, so
// that a dropped or swapped term of the projection would show.
TEST(DrawOrbit, ThirtyClosedSegmentsThroughTheBodyAtEveryTwelfthDegree) {
    TState s;
    s.View.ProjAngle = 30.0;
    s.View.ProjLength = -0.7;
    s.View.OriginX = 400;
    s.View.OriginY = 300;
    RebuildViewMatrix(s.View);
    std::mt19937 random(3);
    s.Planets = InitPlanets(s, random);
    s.Moons = InitMoons(s, random);

    struct Body {
        // Selects the table that index refers to: s.Moons when true, s.Planets otherwise.
        bool moon;
        size_t index;
    };
    // Charon's steep inclination lifts its ring far out of the planets' plane.
    const Body bodies[] = {{false, 1}, {false, 9}, {true, 0}, {true, 10}};
    const double angles[] = {0.0, 12.0, 96.0, 180.0, 348.0, 360.0};
    for (const Body& b : bodies) {
        for (const double angle : angles) {
            // A reference into the state, not a copy, so the angle set below is the one StepBodies
            // works from.
            TPlanet& body =
                b.moon ? static_cast<TPlanet&>(s.Moons[b.index]) : s.Planets[b.index];
            SCOPED_TRACE(testing::Message() << body.Name << " at " << angle);
            body.Angle = angle;
            // The check against ScreenPoint needs Projected to match the angle just set; a step of
            // 0.0 refreshes it without moving the bodies on.
            StepBodies(s, s.Planets, s.Moons, 0.0);

            RecordingCanvas canvas;
            DrawOrbit(canvas, s, body);
            std::vector<std::vector<int64_t>> moves, lineEnds;
            for (const auto& c : canvas.calls) {
                if (c.op == Op::PenColor) continue;
                ASSERT_EQ(c.pen, clOrbit);
                ASSERT_TRUE(c.op == Op::MoveTo || c.op == Op::LineTo);
                (c.op == Op::MoveTo ? moves : lineEnds).push_back(c.args);
                // After a MoveTo there is one more move than line ends, after a LineTo the counts
                // are equal. Checked at each call, this forces strict pairs, so moves[i] and
                // lineEnds[i] belong to the same segment.
                ASSERT_EQ(moves.size(), lineEnds.size() + (c.op == Op::MoveTo ? 1 : 0));
            }
            ASSERT_EQ(moves.size(), 30u);
            ASSERT_EQ(lineEnds.size(), 30u);
            // Each segment starts where the one before it ended, so the separate pairs form an
            // unbroken line.
            for (size_t i = 1; i < 30; ++i) EXPECT_EQ(moves[i], lineEnds[i - 1]) << i;
            EXPECT_EQ(lineEnds[29], moves[0]) << "vertex 360 closes the ring";

            // Angle 96 falls on vertex 8 and 348 on vertex 29; 360 gives 30, which the remainder
            // brings back to vertex 0.
            const size_t k = static_cast<size_t>(angle / 12.0) % 30;
            EXPECT_EQ(moves[k], ScreenPoint(s, body));
        }
    }

    // A moon's ring is centred on its planet: opposite vertices are symmetric about it.
    RecordingCanvas canvas;
    DrawOrbit(canvas, s, s.Moons[0]);
    const auto moves = canvas.Only(Op::MoveTo);
    ASSERT_EQ(moves.size(), 30u);
    const auto earth = ScreenPoint(s, s.Planets[3]);
    for (size_t i = 0; i < 15; ++i) {
        for (size_t axis = 0; axis < 2; ++axis) {
            // Vertices i and i + 15 are 180 degrees apart, so their sum should be twice the
            // centre. With whole pixels it can miss slightly: a centre at 100 with vertices at 130
            // and 71 gives 1. Four roundings of at most half a pixel add up to no more than 2.
            const int64_t off = moves[i].args[axis] + moves[i + 15].args[axis] - 2 * earth[axis];
            EXPECT_LE(off < 0 ? -off : off, 2) << "vertex " << i << " axis " << axis;
        }
    }
}

TEST(DrawOrbit, NothingWhileOrbitsAreHidden) {
    TState s;
    RebuildViewMatrix(s.View);
    std::mt19937 random(5);
    s.Planets = InitPlanets(s, random);
    s.Moons = InitMoons(s, random);
    s.ShowOrbits = false;

    RecordingCanvas canvas;
    DrawOrbit(canvas, s, s.Planets[5]);
    DrawOrbit(canvas, s, s.Moons[3]);
    // Not even a pen colour may be set while orbits are hidden. The canvas being empty also means
    // that the counts below come from PaintScene alone.
    EXPECT_TRUE(canvas.calls.empty());

    PaintScene(canvas, s, s.Planets, s.Moons);
    EXPECT_TRUE(canvas.Only(Op::MoveTo).empty());
    EXPECT_TRUE(canvas.Only(Op::LineTo).empty());
    EXPECT_EQ(canvas.Only(Op::Pie).size(), 2u * PlanetCount);
    EXPECT_EQ(canvas.Only(Op::Ellipse).size(), size_t{MoonCount});
}

// One input shared by the half disc and moon tests: a view origin and a projected body, with the
// centre and radius they must give on the screen.
struct DiscCase {
    const char* name;
    int32_t originX, originY;
    TProjected projected;
    int64_t cx, cy, r;  // the disc on the screen
};

// The centre is origin plus projection, so "plain" gives 400 - 20 = 380 and 300 + 35 = 335.
// Negative results are expected as they are, with no clipping to the surface.
const DiscCase kDiscCases[] = {
    {"plain", 400, 300, {0, 0, -20, 35, 7}, 380, 335, 7},
    {"left of and above the surface", 10, 20, {0, 0, -500, -900, 3}, -490, -880, 3},
    {"zero radius", 0, 0, {0, 0, 5, 6, 0}, 5, 6, 0},
    // 32-bit sums that only fit in 64 bits.
    {"far out", kMax, kMin, {0, 0, kMax, kMin, kMax}, 2 * int64_t{kMax}, 2 * int64_t{kMin},
     kMax},
};

TEST(DrawHalfDisc, PieOverTheDiscFromLeftToRightOrBack) {
    for (const DiscCase& c : kDiscCases) {
        for (const bool lower : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (lower ? " lower" : " upper"));
            TState s;
            s.View.OriginX = c.originX;
            s.View.OriginY = c.originY;
            // Only Projected is replaced; the colour stays that of the table, which is the red
            // checked below.
            TPlanet body = PlanetConstants[4];
            body.Projected = c.projected;

            RecordingCanvas canvas;
            DrawHalfDisc(canvas, s, body, lower);
            const auto pies = canvas.Only(Op::Pie);
            ASSERT_EQ(pies.size(), 1u);
            // Counter-clockwise from the first radius to the second: left to right runs
            // through the bottom half, right to left through the top.
            const int64_t left = c.cx - c.r, right = c.cx + c.r;
            const int64_t from = lower ? left : right, to = lower ? right : left;
            // The bounding box comes first, then the start and end points, both at the height of
            // the centre. For the lower half of "plain" that is 373, 328, 387, 342, then 373, 335
            // and 387, 335. With radius 0 both halves give the same arguments.
            EXPECT_EQ(pies[0].args, (std::vector<int64_t>{c.cx - c.r, c.cy - c.r, c.cx + c.r,
                                                          c.cy + c.r, from, c.cy, to, c.cy}));
            EXPECT_EQ(pies[0].pen, clRed);
            EXPECT_EQ(pies[0].brush, clRed);
            EXPECT_EQ(pies[0].brushStyle, TBrushStyle::bsSolid);
        }
    }
}

TEST(DrawMoon, FullDiscInTheMoonsColour) {
    for (const DiscCase& c : kDiscCases) {
        SCOPED_TRACE(c.name);
        TState s;
        s.View.OriginX = c.originX;
        s.View.OriginY = c.originY;
        // With orbits hidden no ring is drawn, so the state needs no planets for the moon to
        // circle.
        s.ShowOrbits = false;
        TMoon moon = MoonConstants[0];
        moon.Projected = c.projected;

        RecordingCanvas canvas;
        DrawMoon(canvas, s, moon);
        const auto discs = canvas.Only(Op::Ellipse);
        ASSERT_EQ(discs.size(), 1u);
        EXPECT_EQ(discs[0].args,
                  (std::vector<int64_t>{c.cx - c.r, c.cy - c.r, c.cx + c.r, c.cy + c.r}));
        EXPECT_EQ(discs[0].pen, clSilver);
        EXPECT_EQ(discs[0].brush, clSilver);
        EXPECT_EQ(discs[0].brushStyle, TBrushStyle::bsSolid);
    }
}

// DrawOrder with the given world x per planet index, sorted once.
Order Sorted(const std::array<int32_t, PlanetCount>& keys, const Order& start) {
    TState s;
    // Position.x is the only key set; the other fields of the planets keep their defaults.
    for (size_t p = 0; p < PlanetCount; ++p) s.Planets[p].Position.x = keys[p];
    s.DrawOrder = start;
    // Called once on purpose: a sort that needs several frames to settle would fail the tests
    // below.
    SortDrawOrder(s);
    return s.DrawOrder;
}

TEST(SortDrawOrder, CasesByKeys) {
    struct Case {
        const char* name;
        std::array<int32_t, PlanetCount> keys;  // by planet index, the Sun first
        Order start, want;
    };
    const Order identity{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Keys descend from index 1 on, and index 0 stays in front whatever its key. In "ties among
    // others" the nines give 5, 9, the fives 2, 4, 7, the ones 1, 3, 6 and the zero 8. In the
    // extreme case -kMax is one above kMin, so planet 9 precedes 1, 5 and 8; comparing by
    // subtraction would overflow there.
    const Case cases[] = {
        {"increasing keys take all 8 passes and end reversed",
         {0, 10, 20, 30, 40, 50, 60, 70, 80, 90}, identity, {0, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {"the largest key last climbs one place per pass",
         {0, 80, 70, 60, 50, 40, 30, 20, 10, 90}, identity, {0, 9, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"already in order stays",
         {0, 5, 90, 1, 70, -3, 40, 30, 8, 60}, {0, 2, 4, 9, 6, 7, 8, 1, 3, 5},
         {0, 2, 4, 9, 6, 7, 8, 1, 3, 5}},
        {"equal keys keep the previous order", {0, 7, 7, 7, 7, 7, 7, 7, 7, 7},
         {0, 9, 3, 8, 1, 7, 2, 6, 4, 5}, {0, 9, 3, 8, 1, 7, 2, 6, 4, 5}},
        {"ties among others", {0, 1, 5, 1, 5, 9, 1, 5, 0, 9}, identity,
         {0, 5, 9, 2, 4, 7, 1, 3, 6, 8}},
        {"extreme keys, the Sun's the largest of all",
         {kMax, kMin, kMax, 0, -1, kMin, 1, kMax, kMin, -kMax}, identity,
         {0, 2, 7, 6, 3, 4, 9, 1, 5, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Sorted(c.keys, c.start), c.want);
    }
}

TEST(SortDrawOrder, OneCallOrdersAnyStartStably) {
    std::mt19937 random(2024);
    for (int trial = 0; trial < 500; ++trial) {
        // Half the trials draw from a narrow range, so there are many ties.
        const int32_t spread = trial % 2 == 0 ? 3 : kMax;
        std::uniform_int_distribution<int32_t> key(-spread, spread);
        std::array<int32_t, PlanetCount> keys{};
        for (int32_t& k : keys) k = key(random);
        Order start{};
        std::iota(start.begin(), start.end(), 0);
        // The shuffle begins after the Sun, which has to stay at index 0. As the start is not in
        // index order, ties are seen to follow the previous order and not the planet number.
        std::shuffle(start.begin() + 1, start.end(), random);

        Order want = start;
        // The library's stable sort serves as the reference. Strictly greater means that equal
        // keys count as neither before nor after each other, so they keep their places from start.
        std::stable_sort(want.begin() + 1, want.end(), [&](int32_t a, int32_t b) {
            return keys[static_cast<size_t>(a)] > keys[static_cast<size_t>(b)];
        });
        ASSERT_EQ(Sorted(keys, start), want) << "trial " << trial;
    }
}

}  // namespace
