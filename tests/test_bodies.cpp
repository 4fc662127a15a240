/*
 * Checks the motion of the bodies from angle to pixel: normalising an angle, placing a body on its
 * orbit, projecting it through the view matrix, and moving the view's origin to keep a chosen
 * planet centred. Many cases begin with Started, which runs FormCreate on a fixed seed, then step
 * the whole tables or one planet and compare with literals or with the same helpers called
 * directly. Planets have to be stepped before moons, because a moon's orbit centre is its parent's
 * new position. The later cases cover start-up, resizing, the first paint and the days a tick
 * advances.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

#include "bodies.h"
#include "form.h"
#include "info.h"
#include "state.h"
#include "trans3d.h"
#include "view.h"

using namespace std::chrono_literals;

namespace {

constexpr uint32_t Seed = 20240607;

// A state as the window has it right after creation, with a fixed generator.
struct Started {
    // Has its seed before the constructor body runs, so FormCreate draws the same start angles in
    // every test.
    std::mt19937 random{Seed};
    TState s;
    Started() { FormCreate(s, random); }
};

// Projection reads the matrix and not these three fields, so the matrix has to be rebuilt after
// they change; otherwise positions would still use the old view.
void SetView(TState& s, double scale, double length, double angle) {
    s.View.ProjScale = scale;
    s.View.ProjLength = length;
    s.View.ProjAngle = angle;
    RebuildViewMatrix(s.View);
}

// The reference points into the table passed in and is good only as long as that table. An unknown
// name throws, so a misspelt one fails the test instead of returning some other moon.
const TMoon& MoonNamed(const TMoonTable& moons, std::string_view name) {
    for (const TMoon& m : moons)
        if (m.Name == name) return m;
    throw std::invalid_argument(std::string(name));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// NormalizeAngle and OrbitPoint

TEST(NormalizeAngle, Table) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double x;
        double expected;
    };
    // The range is closed at both ends, so 0 and 360 both stay as they are. Turns are taken off
    // only above 360 and added only below 0: 720 stops at 360, while -720 goes through -360 and
    // stops at 0.
    const Case cases[] = {
        {0.0, 0.0},
        {-0.0, 0.0},
        {360.0, 360.0},
        {360.5, 0.5},
        {720.0, 360.0},
        {-0.5, 359.5},
        {-360.0, 0.0},
        {-720.0, 0.0},
        {123.25, 123.25},
        {-1e-300, 360.0},  // too small to survive the addition of a turn
        // Far beyond a few turns the remainder is taken first, so the loops stay short.
        {1000000.25, 280.25},
        {-1000000.25, 79.75},
        // Non-finite angles would never leave the loops.
        {std::numeric_limits<double>::quiet_NaN(), 0.0},
        {inf, 0.0},
        {-inf, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x = " << c.x);
        EXPECT_EQ(NormalizeAngle(c.x), c.expected);
    }
}

TEST(NormalizeAngle, HugeAnglesLandInRange) {
    // Only the range is checked, because near 1e300 neighbouring doubles lie far more than a turn
    // apart and the exact remainder says little. The last two values are 64 turns and half a
    // degree either way.
    for (const double x : {1e300, -1e300, 1.7e308, -4.2e19, 360.0 * 64 + 0.5, -360.0 * 64 - 0.5}) {
        SCOPED_TRACE(testing::Message() << "x = " << x);
        const double r = NormalizeAngle(x);
        EXPECT_GE(r, 0.0);
        EXPECT_LE(r, 360.0);
    }
}

TEST(OrbitPoint, Examples) {
    struct Case {
        const char* what;
        TPoint3 centre;
        int32_t distance;
        double angle, inclination, perihelion;
        TPoint3 expected;
    };
    // The offsets are x = distance * cos(angle) and y = distance * sin(angle), both rounded. The
    // height is tan(inclination) * (x * cos(perihelion) + y * sin(perihelion)), and the centre is
    // added last. Merkur at 0 has x = 1158187 and y = 0, so its height is about 1158187 * 0.12286
    // * 0.2211 = 31459. With the centre at (-5, 7, 1000) the same offsets give (1158182, 7,
    // 32459).
    const Case cases[] = {
        {"Merkur at 0", {0, 0, 0}, 1158187, 0, 7.0045, 77.2278, {1158187, 0, 31459}},
        {"Merkur at 90", {0, 0, 0}, 1158187, 90, 7.0045, 77.2278, {0, 1158187, 138779}},
        {"Merkur at 0, moved centre",
         {-5, 7, 1000},
         1158187,
         0,
         7.0045,
         77.2278,
         {1158182, 7, 32459}},
        {"Země at 45", {0, 0, 0}, 2991957, 45, 0, 102.6888, {2115633, 2115633, 0}},
        {"distance 0", {11, -22, 33}, 0, 123.4, 45.6, 78.9, {11, -22, 33}},
        // The height comes from the rounded offsets 866 and 500: the exact cos 30 x 1000
        // would give 49615 with a tangent this steep.
        {"rounded offsets", {0, 0, 0}, 1000, 30, 89, 0, {866, 500, 49613}},
        {"negative tangent", {0, 0, 0}, 1000, 0, 135, 0, {1000, 0, -1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OrbitPoint(c.centre, c.distance, c.angle, c.inclination, c.perihelion),
                  c.expected);
    }
}

// ---------------------------------------------------------------------------------------------
// The built-in tables

TEST(Tables, PlanetsInOrder) {
    struct Row {
        std::string_view name;
        int32_t distance;
        TColor color;
    };
    // The order is part of the data: moons refer to their parent by index in this table, 3 for
    // Země and 5 for Jupiter, so a moved row would hand moons to another planet.
    const Row rows[PlanetCount] = {
        {"Slunce", 0, clYellow},         {"Merkur", 1158187, clOlive},
        {"Venuše", 2164173, clMaroon},   {"Země", 2991957, clBlue},
        {"Mars", 4558816, clRed},        {"Jupiter", 15565868, clPurple},
        {"Saturn", 28603771, clNavy},    {"Uran", 57701065, clGreen},
        {"Neptun", 90552548, clAqua},    {"Pluto", 118542459, clTeal},
    };
    for (int i = 0; i < PlanetCount; ++i) {
        SCOPED_TRACE(testing::Message() << "planet " << i);
        const TPlanet& p = PlanetConstants[static_cast<size_t>(i)];
        EXPECT_EQ(p.Name, rows[i].name);
        EXPECT_EQ(p.Distance, rows[i].distance);
        EXPECT_EQ(p.Color, rows[i].color);
        EXPECT_GT(p.Size, 0);
    }
    // With distance and speed 0 the Sun's position doesn't depend on its angle or on the time
    // step.
    const TPlanet& sun = PlanetConstants[0];
    EXPECT_EQ(sun.Size, 696265);
    EXPECT_EQ(sun.Speed, 0.0);
    EXPECT_EQ(sun.Inclination, 0.0);
    // Země has no inclination, so its orbit lies in the plane of height 0, whatever its
    // perihelion.
    EXPECT_EQ(PlanetConstants[3].Inclination, 0.0);
    EXPECT_EQ(PlanetConstants[1].Speed, 4.092282679541443);
    EXPECT_EQ(PlanetConstants[9].Inclination, 17.1318);
    EXPECT_EQ(PlanetConstants[9].Perihelion, 224.4219);
}

TEST(Tables, MoonsInOrderWithTheirParents) {
    struct Row {
        std::string_view name;
        int32_t parent;
    };
    // The rows are not grouped by parent: Charon, at index 10, stands among the moons of Uran but
    // belongs to planet 9. The order also decides which start angle each moon draws.
    const Row rows[MoonCount] = {
        {"Měsíc", 3},  {"Io", 5},      {"Europa", 5},  {"Ganymed", 5}, {"Kallisto", 5},
        {"Tethys", 6}, {"Dione", 6},   {"Rhea", 6},    {"Titan", 6},   {"Ariel", 7},
        {"Charon", 9}, {"Umbriel", 7}, {"Titania", 7}, {"Oberon", 7},  {"Triton", 8},
    };
    for (int i = 0; i < MoonCount; ++i) {
        SCOPED_TRACE(testing::Message() << "moon " << i);
        const TMoon& m = MoonConstants[static_cast<size_t>(i)];
        EXPECT_EQ(m.Name, rows[i].name);
        EXPECT_EQ(m.Parent, rows[i].parent);
        // Only the first moon, Měsíc, is silver; the other fourteen are gray.
        EXPECT_EQ(m.Color, i == 0 ? clSilver : clGray);
    }
    EXPECT_EQ(MoonConstants[0].Distance, 384317);
    EXPECT_EQ(MoonConstants[4].Distance, 7248929);
    EXPECT_EQ(MoonConstants[0].Speed, 13.176195007686113);
    // Charon and Triton circle the wrong way round: their tangents are negative.
    EXPECT_LT(std::tan(DegToRad(MoonConstants[10].Inclination)), 0.0);
    EXPECT_LT(std::tan(DegToRad(MoonConstants[14].Inclination)), 0.0);
}

// ---------------------------------------------------------------------------------------------
// Steps

TEST(Steps, SunStaysAtTheOriginForAnyDt) {
    Started f;
    // The steps run one after another on the same state, so an error left by one step would still
    // show after the next.
    for (const double dt : {0.0, 1.0, -3.5, 1e6, -1e9}) {
        SCOPED_TRACE(testing::Message() << "Dt = " << dt);
        StepBodies(f.s, f.s.Planets, f.s.Moons, dt);
        const TPlanet& sun = f.s.Planets[0];
        EXPECT_EQ(sun.Position, (TPoint3{0, 0, 0}));
        // The Sun is the centre point for every body, so its own offset and its centre offset have
        // to agree.
        EXPECT_EQ(sun.Projected.X, sun.Projected.CentreX);
        EXPECT_EQ(sun.Projected.Y, sun.Projected.CentreY);
    }
}

TEST(Steps, CentrePointIsTheSunsOffsetForEveryBody) {
    Started f;
    StepBodies(f.s, f.s.Planets, f.s.Moons, 1.0);
    for (const TPlanet& p : f.s.Planets) {
        SCOPED_TRACE(p.Name);
        EXPECT_EQ(p.Projected.CentreX, 0);
        EXPECT_EQ(p.Projected.CentreY, 0);
    }
    for (const TMoon& m : f.s.Moons) {
        SCOPED_TRACE(m.Name);
        EXPECT_EQ(m.Projected.CentreX, 0);
        EXPECT_EQ(m.Projected.CentreY, 0);
        // The parent's own offset would be a different point.
        const TProjected& parent = f.s.Planets[static_cast<size_t>(m.Parent)].Projected;
        // Makes sure the parent stands away from the Sun on screen. If its offset were zero too,
        // the checks above could not tell the two centres apart.
        EXPECT_NE((TOffset{parent.X, parent.Y}), TOffset{});
    }

    // A view with a translation moves the Sun's pixel off zero; every body must follow it and
    // none may take its parent's or its own orbit centre instead.
    f.s.View.ViewMatrix[3][0] = 7.0;
    // Row 3 of the matrix is added to each projected point, so the Sun at (0, 0, 0) lands on (7,
    // -9). The three view values stay as they are, and the matrix must not be rebuilt here or the
    // shift would be lost.
    f.s.View.ViewMatrix[3][1] = -9.0;
    StepBodies(f.s, f.s.Planets, f.s.Moons, 0.0);
    for (const TPlanet& p : f.s.Planets) {
        SCOPED_TRACE(p.Name);
        EXPECT_EQ(p.Projected.CentreX, 7);
        EXPECT_EQ(p.Projected.CentreY, -9);
    }
    for (const TMoon& m : f.s.Moons) {
        SCOPED_TRACE(m.Name);
        EXPECT_EQ(m.Projected.CentreX, 7);
        EXPECT_EQ(m.Projected.CentreY, -9);
    }
}

TEST(Steps, MoonCirclesItsParentsNewPosition) {
    Started f;
    // A copy, because the step writes the new positions into the same table.
    const TPlanetTable before = f.s.Planets;
    StepBodies(f.s, f.s.Planets, f.s.Moons, 10.0);
    for (const TMoon& m : f.s.Moons) {
        SCOPED_TRACE(m.Name);
        const TPlanet& parent = f.s.Planets[static_cast<size_t>(m.Parent)];
        // The parent must really have moved; otherwise a moon placed around the old position would
        // pass as well.
        ASSERT_NE(parent.Position, before[static_cast<size_t>(m.Parent)].Position);
        EXPECT_EQ(m.OrbitCentre, parent.Position);
        // Recomputed from the moon's stored angle, which the step has already advanced, so
        // position and angle have to belong to the same moment.
        EXPECT_EQ(m.Position,
                  OrbitPoint(parent.Position, m.Distance, m.Angle, m.Inclination, m.Perihelion));
        EXPECT_EQ(m.Projected.X, ProjectPoint(f.s.View, m.Position).dx);
        EXPECT_EQ(m.Projected.Y, ProjectPoint(f.s.View, m.Position).dy);
    }
}

TEST(Steps, DtZeroKeepsAnglesButProjectsAgain) {
    Started f;
    const TPlanetTable planets = f.s.Planets;
    const TMoonTable moons = f.s.Moons;

    // A paused frame after a zoom and a hand-moved Earth: the Moon must come along and every
    // disc must take the new scale.
    SetView(f.s, 0.0002, 0.5, 90.0);
    // The angle is changed by hand, so Position is out of date until the next step derives it
    // again.
    f.s.Planets[3].Angle = NormalizeAngle(f.s.Planets[3].Angle + 90.0);
    const double earthAngle = f.s.Planets[3].Angle;
    StepBodies(f.s, f.s.Planets, f.s.Moons, 0.0);

    for (int i = 0; i < PlanetCount; ++i) {
        const TPlanet& p = f.s.Planets[static_cast<size_t>(i)];
        SCOPED_TRACE(p.Name);
        EXPECT_EQ(p.Angle, i == 3 ? earthAngle : planets[static_cast<size_t>(i)].Angle);
        // The radius is the size times the scale, rounded: the Sun's 696265 * 0.0002 = 139.253
        // gives 139.
        EXPECT_EQ(p.Projected.Radius, RoundToInt32(p.Size * 0.0002));
        EXPECT_EQ(p.Projected.X, ProjectPoint(f.s.View, p.Position).dx);
        EXPECT_EQ(p.Projected.Y, ProjectPoint(f.s.View, p.Position).dy);
    }
    for (int i = 0; i < MoonCount; ++i) {
        const TMoon& m = f.s.Moons[static_cast<size_t>(i)];
        SCOPED_TRACE(m.Name);
        EXPECT_EQ(m.Angle, moons[static_cast<size_t>(i)].Angle);
        EXPECT_EQ(m.Projected.Radius, RoundToInt32(m.Size * 0.0002));
    }
    EXPECT_NE(f.s.Planets[3].Position, planets[3].Position);
    // The Moon keeps its angle and still moves, because its orbit centre is taken from its parent
    // again in each step.
    EXPECT_EQ(f.s.Moons[0].OrbitCentre, f.s.Planets[3].Position);
    EXPECT_NE(f.s.Moons[0].Position, moons[0].Position);
    // Bodies whose parent did not move stay where they were.
    EXPECT_EQ(f.s.Moons[1].Position, moons[1].Position);
}

TEST(Steps, NegativeDtMovesBackwardsAndKeepsAnglesInRange) {
    Started f;
    TPlanet merkur = PlanetConstants[1];
    merkur.Angle = 10.0;
    StepPlanet(f.s, merkur, -1.0);
    // One day back from 10 at about 4.0923 degrees a day leaves 5.9077, still in range, so no turn
    // is added.
    EXPECT_DOUBLE_EQ(merkur.Angle, 10.0 - merkur.Speed);
    StepPlanet(f.s, merkur, -2.0);
    // Two more days back reach about -2.2768, below zero, so one turn is added and the angle
    // becomes about 357.7232.
    EXPECT_DOUBLE_EQ(merkur.Angle, 10.0 - 3.0 * merkur.Speed + 360.0);

    for (const double dt : {-1.0, -0.1, -2.0, -1000.0, -123456.7}) {
        SCOPED_TRACE(testing::Message() << "Dt = " << dt);
        // Twenty steps build on each other, and each time step starts from the angles the previous
        // one left, so the range has to hold over a long run and not just from a fresh start.
        for (int tick = 0; tick < 20; ++tick) StepBodies(f.s, f.s.Planets, f.s.Moons, dt);
        for (const TPlanet& p : f.s.Planets) {
            EXPECT_GE(p.Angle, 0.0) << p.Name;
            EXPECT_LE(p.Angle, 360.0) << p.Name;
        }
        for (const TMoon& m : f.s.Moons) {
            EXPECT_GE(m.Angle, 0.0) << m.Name;
            EXPECT_LE(m.Angle, 360.0) << m.Name;
        }
    }
}

TEST(Steps, StartAngle360StaysAndSitsWhereZeroWould) {
    Started f;
    TPlanet at360 = PlanetConstants[1];
    at360.Angle = 360.0;
    TPlanet at0 = PlanetConstants[1];
    at0.Angle = 0.0;
    StepPlanet(f.s, at360, 0.0);
    StepPlanet(f.s, at0, 0.0);
    // A step of zero must not fold 360 to 0, since both ends of the range are valid.
    EXPECT_EQ(at360.Angle, 360.0);
    // The sine of 360 degrees is not exactly zero in floating point, but the offsets are rounded
    // to whole numbers, so both angles give the same point.
    EXPECT_EQ(at360.Position, at0.Position);
}

// ---------------------------------------------------------------------------------------------
// The follow rule

TEST(Follow, OriginPutsTheFollowedPlanetInTheMiddle) {
    // With s = 1, L = 0.5, A = 90 a body at rest on (80, 150, 0) projects to (150, -40).
    struct Case {
        const char* centreName;
        int planet;
        int32_t width, height;
        int32_t originX, originY;
    };
    constexpr int32_t keptX = 1234;
    constexpr int32_t keptY = -567;
    const Case cases[] = {
        {"Jupiter", 5, 1024, 700, 362, 390},
        {"Jupiter", 5, 1025, 701, 362, 390},
        {"Slunce", 0, 801, 600, 400, 300},
        {"Slunce", 0, 0, 0, 0, 0},
        // No match: an empty or free centre, another case, a prefix, a trailing space.
        {"", 5, 1024, 700, keptX, keptY},
        {" ", 5, 1024, 700, keptX, keptY},
        {"jupiter", 5, 1024, 700, keptX, keptY},
        {"Jup", 5, 1024, 700, keptX, keptY},
        {"Jupiter ", 5, 1024, 700, keptX, keptY},
        {"Saturn", 5, 1024, 700, keptX, keptY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.centreName << "\" " << c.width << 'x'
                                        << c.height);
        TState s;
        SetView(s, 1.0, 0.5, 90.0);
        s.CentreName = c.centreName;
        s.SurfaceWidth = c.width;
        s.SurfaceHeight = c.height;
        // Values that none of the centred cases produce, so an origin that was left alone can be
        // told from one that was computed.
        s.View.OriginX = keptX;
        s.View.OriginY = keptY;
        TPlanet p = PlanetConstants[static_cast<size_t>(c.planet)];
        // With distance 0 the planet sits on its orbit centre whatever its angle, which puts it on
        // the chosen point.
        p.Distance = 0;
        p.OrbitCentre = c.planet == 0 ? TPoint3{} : TPoint3{80, 150, 0};
        // The step takes the whole state because it both reads the view and moves its origin when
        // the planet's name equals CentreName.
        StepPlanet(s, p, 0.0);
        EXPECT_EQ(s.View.OriginX, c.originX);
        EXPECT_EQ(s.View.OriginY, c.originY);
    }
}

TEST(Follow, EveryTickRecentresTheFollowedPlanetOnly) {
    Started f;
    f.s.SurfaceWidth = 801;
    f.s.SurfaceHeight = 601;

    f.s.CentreName = "Slunce";
    f.s.View.OriginX = 5;  // a pan, undone at the next step
    StepBodies(f.s, f.s.Planets, f.s.Moons, 0.0);
    EXPECT_EQ(f.s.View.OriginX, 400);
    EXPECT_EQ(f.s.View.OriginY, 300);

    f.s.CentreName = "Země";
    // The planet's offset changes with its motion, so the origin has to change by the opposite
    // amount: their sum stays at 801 / 2 = 400 and 601 / 2 = 300.
    for (const double dt : {0.0, 1.0, 25.0}) {
        StepBodies(f.s, f.s.Planets, f.s.Moons, dt);
        const TProjected& earth = f.s.Planets[3].Projected;
        EXPECT_EQ(f.s.View.OriginX + earth.X, 400);
        EXPECT_EQ(f.s.View.OriginY + earth.Y, 300);
    }

    // Moons are never followed, whatever their name.
    for (const std::string_view name : {"Měsíc", " ", ""}) {
        SCOPED_TRACE(name);
        f.s.CentreName = name;
        // Away from the centre at (400, 300), so any recentring would show.
        f.s.View.OriginX = -17;
        f.s.View.OriginY = 23;
        StepBodies(f.s, f.s.Planets, f.s.Moons, 3.0);
        EXPECT_EQ(f.s.View.OriginX, -17);
        EXPECT_EQ(f.s.View.OriginY, 23);
    }
}

// ---------------------------------------------------------------------------------------------
// Start-up

TEST(Init, DrawsTwentyFiveStartAnglesPlanetsFirst) {
    std::mt19937 random{Seed};
    // A second generator with the same seed repeats the draws in the expected order: ten planets,
    // then fifteen moons.
    std::mt19937 reference{Seed};
    TState s;
    FormCreate(s, random);

    for (int i = 0; i < PlanetCount; ++i) {
        SCOPED_TRACE(testing::Message() << "planet " << i);
        EXPECT_EQ(s.Planets[static_cast<size_t>(i)].Angle, RandomStartAngle(reference));
    }
    for (int i = 0; i < MoonCount; ++i) {
        SCOPED_TRACE(testing::Message() << "moon " << i);
        EXPECT_EQ(s.Moons[static_cast<size_t>(i)].Angle, RandomStartAngle(reference));
    }
    // No further draws were taken.
    EXPECT_EQ(random, reference);
}

TEST(Init, StartAnglesAreWholeDegreesFromZeroTo360) {
    std::mt19937 random{Seed};
    double lowest = 1000.0;
    double highest = -1000.0;
    // There are 361 possible angles, so 50000 draws give each about 138 hits, and both ends are
    // practically certain to appear.
    for (int i = 0; i < 50000; ++i) {
        const double a = RandomStartAngle(random);
        ASSERT_EQ(a, std::floor(a));
        lowest = std::min(lowest, a);
        highest = std::max(highest, a);
    }
    EXPECT_EQ(lowest, 0.0);
    EXPECT_EQ(highest, 360.0);
}

// The same seed starts the bodies at the same angles on every build and standard library.
TEST(Init, StartAnglesOfAFixedSeedArePinned) {
    // The standard fixes the output of mt19937 but not the method of
    // std::uniform_int_distribution. A change to how the draw becomes an angle can therefore alter
    // these numbers, and with them every seeded start.
    std::mt19937 random{42};
    for (const double expected : {243.0, 184.0, 353.0, 14.0, 230.0, 147.0, 91.0, 310.0}) {
        EXPECT_EQ(RandomStartAngle(random), expected);
    }
}

TEST(Init, StartAnglesAreUniform) {
    std::mt19937 random{Seed};
    constexpr int PerAngle = 1000;
    // 361 slots, because 360 is drawn as a value of its own beside 0.
    std::array<int, 361> counts{};
    for (int i = 0; i < 361 * PerAngle; ++i) ++counts[static_cast<size_t>(RandomStartAngle(random))];
    // Chi-square with 360 degrees of freedom: mean 360, standard deviation about 27.
    double chiSquare = 0.0;
    for (const int c : counts) chiSquare += double(c - PerAngle) * (c - PerAngle) / PerAngle;
    // The accepted band is 360 plus or minus 162, so 198 to 522. The upper limit catches angles
    // that are favoured, the lower one counts too even to be random. With a fixed seed the outcome
    // is the same in each run.
    EXPECT_LT(chiSquare, 360.0 + 6 * 27.0);
    EXPECT_GT(chiSquare, 360.0 - 6 * 27.0);
}

TEST(Init, BodiesArePlacedAndProjectedOnce) {
    Started f;
    for (int i = 0; i < PlanetCount; ++i) {
        const TPlanet& p = f.s.Planets[static_cast<size_t>(i)];
        const TPlanet& c = PlanetConstants[static_cast<size_t>(i)];
        SCOPED_TRACE(p.Name);
        EXPECT_EQ(p.Name, c.Name);
        EXPECT_EQ(p.Distance, c.Distance);
        EXPECT_EQ(p.Speed, c.Speed);
        EXPECT_EQ(p.Size, c.Size);
        EXPECT_EQ(p.OrbitCentre, f.s.SunPosition);
        // Repeats the placement from the stored fields, so angle, position and projection must
        // already agree before any tick has run.
        EXPECT_EQ(p.Position,
                  OrbitPoint(p.OrbitCentre, p.Distance, p.Angle, p.Inclination, p.Perihelion));
        EXPECT_EQ(p.Projected, ProjectBody(f.s.View, p.Position, f.s.SunPosition, p.Size));
    }
    for (int i = 0; i < MoonCount; ++i) {
        const TMoon& m = f.s.Moons[static_cast<size_t>(i)];
        SCOPED_TRACE(m.Name);
        EXPECT_EQ(m.Parent, MoonConstants[static_cast<size_t>(i)].Parent);
        // Planets are placed before moons at start-up too; otherwise this centre would be a
        // position from before the parent was placed.
        EXPECT_EQ(m.OrbitCentre, f.s.Planets[static_cast<size_t>(m.Parent)].Position);
        EXPECT_EQ(m.Position,
                  OrbitPoint(m.OrbitCentre, m.Distance, m.Angle, m.Inclination, m.Perihelion));
        EXPECT_EQ(m.Projected, ProjectBody(f.s.View, m.Position, f.s.SunPosition, m.Size));
    }
    // Looked up by name, because Charon's neighbours in the table circle planet 7 and not Pluto.
    EXPECT_EQ(MoonNamed(f.s.Moons, "Charon").OrbitCentre, f.s.Planets[9].Position);
}

TEST(FormCreate, SetsEveryStartValue) {
    std::mt19937 random{Seed};
    TState s;
    // Leftovers everywhere, so each start value has to be written.
    s.CentreName = "Jupiter";
    s.DaysPerTick = -4.0;
    s.Running = false;
    s.ShowOrbits = false;
    s.FFirstPaint = false;
    // Rebuilds the matrix as well, so a matrix left over from the old view would be noticed.
    SetView(s, 3.0, -1.0, 17.0);
    s.DrawOrder = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    s.Drag.Dragging = true;
    const TTime t0{};
    SetInfo(s.Info, "stale", t0);

    FormCreate(s, random);

    EXPECT_EQ(s.CentreName, "");
    EXPECT_EQ(s.DaysPerTick, 1.0);
    EXPECT_TRUE(s.Running);
    EXPECT_TRUE(s.ShowOrbits);
    EXPECT_TRUE(s.FFirstPaint);
    EXPECT_EQ(s.View.ProjLength, 0.5);
    EXPECT_EQ(s.View.ProjAngle, 90.0);
    EXPECT_EQ(s.View.ProjScale, 0.000133);
    TMatrix4 expected;
    BuildViewMatrix(expected, 0.000133, 0.5, 90.0);
    // The matrix is compared in full with one built from the start values, as right fields alone
    // would not show that it was rebuilt.
    EXPECT_EQ(s.View.ViewMatrix, expected);
    EXPECT_EQ(s.DrawOrder, (std::array<int32_t, PlanetCount>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_FALSE(s.Drag.Dragging);
    // Asked at the very time the stale message was posted, when it would still be live if it had
    // been left in place.
    EXPECT_FALSE(InfoIsLive(s.Info, t0));
    EXPECT_FALSE(InfoIsLive(s.Info, t0 + 1s));
    // The bodies were projected through the start view, not the leftover one.
    EXPECT_EQ(s.Planets[5].Projected.Radius, RoundToInt32(1285164 * 0.000133));
}

TEST(FormResize, RecentresOnlyBeforeTheFirstCentreCommand) {
    struct Case {
        const char* centreName;
        int32_t originX, originY;
    };
    // An empty name means that no centre has been chosen yet, and only then is the origin moved,
    // to 1023 / 2 = 511 and 767 / 2 = 383. A single space is the free centre: nothing is followed,
    // but the user's origin is kept.
    const Case cases[] = {
        {"", 511, 383},
        {" ", 10, 20},
        {"Slunce", 10, 20},
        {"Země", 10, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.centreName << '"');
        TState s;
        s.CentreName = c.centreName;
        s.View.OriginX = 10;
        s.View.OriginY = 20;
        FormResize(s, 1023, 767);
        EXPECT_EQ(s.View.OriginX, c.originX);
        EXPECT_EQ(s.View.OriginY, c.originY);
        // The follow rule needs the new size whether or not the origin moved.
        EXPECT_EQ(s.SurfaceWidth, 1023);
        EXPECT_EQ(s.SurfaceHeight, 767);
    }
}

TEST(FormPaint, FirstPaintRecentresAndPostsTheAboutTextOnce) {
    Started f;
    FormResize(f.s, 800, 600);
    // Written straight into the state, past FormResize, so the origin still belongs to 800 x 600
    // and the first paint itself has to move it to (960, 540).
    f.s.SurfaceWidth = 1920;  // the maximised size arrives before the first paint
    f.s.SurfaceHeight = 1080;
    const TTime t0 = TTime{} + 100s;

    EXPECT_TRUE(FormPaint(f.s, t0));
    EXPECT_FALSE(f.s.FFirstPaint);
    EXPECT_EQ(f.s.View.OriginX, 960);
    EXPECT_EQ(f.s.View.OriginY, 540);
    EXPECT_EQ(f.s.Info.FInfoText, AboutText);
    EXPECT_TRUE(InfoIsLive(f.s.Info, t0));
    // The message lives for five seconds with the end excluded: still shown at 4999 ms, gone at
    // 5000 ms.
    EXPECT_TRUE(InfoIsLive(f.s.Info, t0 + 4999ms));
    EXPECT_FALSE(InfoIsLive(f.s.Info, t0 + 5s));
    // Posting the same text again would leave FInfoText unchanged, so the serial is what tells a
    // second post from none.
    const uint64_t serial = f.s.Info.FInfoSerial;

    // Later paints change nothing: no re-centring, no new message.
    f.s.View.OriginX = 3;
    f.s.View.OriginY = 4;
    EXPECT_FALSE(FormPaint(f.s, t0 + 10s));
    EXPECT_EQ(f.s.View.OriginX, 3);
    EXPECT_EQ(f.s.View.OriginY, 4);
    EXPECT_EQ(f.s.Info.FInfoSerial, serial);
    EXPECT_FALSE(InfoIsLive(f.s.Info, t0 + 10s));
}

TEST(Tick, DaysPerTickOnlyWhileRunning) {
    struct Case {
        bool running;
        double daysPerTick;
        double expected;
    };
    // A paused state yields 0 days but keeps DaysPerTick, so the speed is still there when it runs
    // again. Negative values pass through and run time backwards, and large ones are not capped.
    const Case cases[] = {
        {true, 1.0, 1.0},   {false, 1.0, 0.0},   {true, 0.0, 0.0},
        {true, -2.5, -2.5}, {false, -2.5, 0.0},  {true, 1e9, 1e9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "running " << c.running << ", " << c.daysPerTick);
        TState s;
        s.Running = c.running;
        s.DaysPerTick = c.daysPerTick;
        EXPECT_EQ(TickDays(s), c.expected);
    }
}

TEST(Tick, StepFrameAdvancesByTheTicksDays) {
    Started f;
    f.s.DaysPerTick = 2.0;
    const double before = f.s.Planets[1].Angle;
    StepFrame(f.s);
    // Two days a tick turn Merkur by twice its daily speed, about 8.18 degrees. The expected value
    // is normalised as well, since the start angle may lie close to a full turn.
    EXPECT_DOUBLE_EQ(f.s.Planets[1].Angle, NormalizeAngle(before + 2.0 * f.s.Planets[1].Speed));

    f.s.Running = false;
    // Taken after the running step, so the comparison covers the paused step alone.
    const TPlanetTable paused = f.s.Planets;
    SetView(f.s, 0.0003, 0.5, 90.0);
    StepFrame(f.s);
    for (int i = 0; i < PlanetCount; ++i) {
        SCOPED_TRACE(f.s.Planets[static_cast<size_t>(i)].Name);
        EXPECT_EQ(f.s.Planets[static_cast<size_t>(i)].Angle, paused[static_cast<size_t>(i)].Angle);
    }
    // Paused frames still show a zoom.
    EXPECT_NE(f.s.Planets[5].Projected, paused[5].Projected);
}
