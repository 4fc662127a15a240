// The real positions against an independent oracle (ERFA's plan94 and moon98, through
// tests/ephemeris_oracle.py), at alignments that the oracle timed, and the moons' senses.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <string_view>

#include "bodies.h"
#include "calendar.h"
#include "ephemeris.h"

namespace {

#include "ephemeris_oracle.inc"

double Difference(double a, double b) {
    const double d = std::fmod(a - b + 540.0, 360.0) - 180.0;
    return d < -180.0 ? d + 360.0 : d;
}

double LongitudeOf(const TSkyAngles& a, int body) {
    return body < 0 ? a.Moons[0] : a.Planets[static_cast<size_t>(body)];
}

// plan94 itself is good to 1.5 x its 1800-2050 error (under 0.03 degrees) over 1000-3000, and
// Standish's elements to 0.3 degrees (Saturn, 3000 BC - AD 3000) at worst, so the bounds hold
// what the approximate elements promise; the Moon's is the bound for the truncated series.
TEST(Ephemeris, LongitudesAgreeWithTheOracle) {
    struct Worst {
        double Error = 0.0;
        double JdTt = 0.0;
    };
    Worst planetsModern, planetsAncient, moon;
    for (const TOracleRow& row : OracleRows) {
        const double got = LongitudeOf(EclipticLongitudes(row.JdTt), row.Body);
        const double error = std::fabs(Difference(got, row.Longitude));
        const double bound = row.Body < 0 ? 0.5 : row.Modern ? 0.2 : 0.5;
        SCOPED_TRACE("JD " + std::to_string(row.JdTt) + ", body " + std::to_string(row.Body));
        EXPECT_LE(error, bound);
        Worst& w = row.Body < 0 ? moon : row.Modern ? planetsModern : planetsAncient;
        if (error > w.Error) w = {error, row.JdTt};
    }
    std::printf(
        "worst errors: planets 1800-2100 %.3f deg, planets 1000-3000 %.3f deg, Moon %.3f deg\n",
        planetsModern.Error, planetsAncient.Error, moon.Error);
}

TEST(Ephemeris, AlignmentsFallWhereTheOracleTimedThem) {
    for (const TOracleEvent& e : OracleEvents) {
        SCOPED_TRACE(e.Name);
        const TSkyAngles a = EclipticLongitudes(e.JdTt);
        const double separation = Difference(LongitudeOf(a, e.B), LongitudeOf(a, e.A));
        EXPECT_LE(std::fabs(Difference(separation, e.Separation)), e.B < 0 ? 0.5 : 0.2);
    }
}

// At the March equinox of 2024 (2024-03-20 03:06 UT, as published by the US Naval
// Observatory) the Sun stands at longitude 0 of the date, so the Earth at 180 of the date:
// 180 minus the precession since J2000 in the longitudes of J2000.
TEST(Ephemeris, TheEarthAtTheMarchEquinoxOf2024) {
    const double jdUt = JdFromCivil({2024, 3, 20, 3, 6});
    const double T = (TtFromUt(jdUt) - J2000Jd) / 36525.0;
    const double precession = 5028.796195 * T / 3600.0;
    EXPECT_NEAR(Difference(EclipticLongitudes(TtFromUt(jdUt)).Planets[3], 180.0 - precession), 0.0,
                0.02);
}

// The sense of each orbit seen from the ecliptic's north and the period, both published facts: Uranus's
// moons (the planet's rotation axis lies 98 degrees from its orbit's), Triton and Charon run
// clockwise, the rest counter-clockwise.
TEST(Ephemeris, MoonsCircleTheirPlanetsInTheirSenseAndPeriod) {
    struct Case {
        const char* name;
        int moon;
        double periodDays;  // sidereal, JPL Solar System Dynamics
        int sense;          // +1 counter-clockwise seen from the north
    };
    const Case cases[] = {
        {"Io", 1, 1.769, 1},       {"Europa", 2, 3.551, 1},    {"Ganymed", 3, 7.155, 1},
        {"Kallisto", 4, 16.69, 1}, {"Tethys", 5, 1.888, 1},    {"Dione", 6, 2.737, 1},
        {"Rhea", 7, 4.518, 1},     {"Titan", 8, 15.95, 1},     {"Ariel", 9, 2.520, -1},
        {"Charon", 10, 6.387, -1}, {"Umbriel", 11, 4.144, -1}, {"Titania", 12, 8.706, -1},
        {"Oberon", 13, 13.46, -1}, {"Triton", 14, 5.877, -1},
    };
    const double start = JdFromCivil({2020, 12, 21, 17, 14});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(MoonConstants[static_cast<size_t>(c.moon)].Name, c.name);
        // A twentieth of a period: far from any turning point of the projection.
        const double step = c.periodDays / 20.0;
        const double before = EclipticLongitudes(start).Moons[static_cast<size_t>(c.moon)];
        const double after = EclipticLongitudes(start + step).Moons[static_cast<size_t>(c.moon)];
        EXPECT_GT(c.sense * Difference(after, before), 0.0);
        const double turned =
            EclipticLongitudes(start + c.periodDays).Moons[static_cast<size_t>(c.moon)];
        EXPECT_LE(std::fabs(Difference(turned, before)), 5.0);
    }
}

TEST(Ephemeris, TheSunStaysAtZeroAndTheAnglesMirrorTheLongitudes) {
    const TSkyAngles a = EclipticLongitudes(J2000Jd);
    EXPECT_EQ(a.Planets[0], 0.0);
    EXPECT_EQ(AngleOfLongitude(0.0), 0.0);
    EXPECT_EQ(AngleOfLongitude(90.0), 90.0);
    EXPECT_EQ(AngleOfLongitude(-90.0), 270.0);
}

// Around the Earth's crossing of 0 (2020-09-22 near 20:15 UT) the table never rounds a
// longitude up to 360.00: minute by minute, every line is in [0.00, 359.99].
TEST(Ephemeris, ThePositionTableNeverPrints360) {
    const double start = JdFromCivil({2020, 9, 22, 19, 0});
    bool sawZero = false;
    for (int minute = 0; minute < 180; ++minute) {
        const std::string table = PositionTable(start + minute / 1440.0, ZeroUtcOffset, ".");
        SCOPED_TRACE(table);
        EXPECT_EQ(table.find(" 360.00"), std::string::npos);
        sawZero = sawZero || table.find("Země: 0.00\n") != std::string::npos;
    }
    EXPECT_TRUE(sawZero);
}

// The desktop's --poloha, the core under node (the web preset runs this test there too) and the
// page all give this one table for the same moment.
TEST(Ephemeris, ThePositionTableOfAMomentIsTheCommittedOne) {
    const std::string_view expected =
#include "position_table.inc"
        ;
    const double moment = UtFromLocal({2020, 12, 21, 17, 14}, ZeroUtcOffset);
    EXPECT_EQ(PositionTable(moment, ZeroUtcOffset, "."), expected);
}

}  // namespace

namespace {

#include "moons_oracle.inc"

// The orbital phase error of a moon's longitude: the program's direction, projected on the
// ecliptic, taken back into the moon's true orbit plane, and the angle it makes there with
// the true direction, positive along the moon's motion. A steep orbit does not magnify it.
double PhaseError(const TMoonOracleRow& row, double longitude) {
    const double c = std::cos(longitude * std::numbers::pi / 180.0);
    const double s = std::sin(longitude * std::numbers::pi / 180.0);
    const double z = -(row.PoleX * c + row.PoleY * s) / row.PoleZ;
    const double px = c, py = s, pz = z;
    // (true x lifted) . pole, and true . lifted
    const double cx = row.Y * pz - row.Z * py;
    const double cy = row.Z * px - row.X * pz;
    const double cz = row.X * py - row.Y * px;
    const double sine = cx * row.PoleX + cy * row.PoleY + cz * row.PoleZ;
    const double cosine = row.X * px + row.Y * py + row.Z * pz;
    return std::atan2(sine, cosine) * 180.0 / std::numbers::pi;
}

// Each moon against the JPL satellite ephemerides (tests/moons_oracle.py) over the span of
// its file: the largest orbital phase error, and its drift, the slope of a straight line
// fitted to the errors, in degrees per century. The goals are 1 degree for Jupiter's moons,
// 2 for the others, and 0.3 a century; each bound holds the moon a little above what its
// theory achieves, so a change that loses accuracy shows. Umbriel's drift (GUST86's mean
// motion, fitted to the observations up to 1986) does not meet the goal yet and is held where
// it is.
TEST(Ephemeris, MoonsAgreeWithTheJplSatelliteEphemerides) {
    struct TBound {
        double Phase, Drift;
    };
    std::array<TBound, MoonCount> bounds{};
    bounds[1] = {0.10, 0.05};   // Io
    bounds[2] = {0.30, 0.05};   // Europa
    bounds[3] = {0.25, 0.05};   // Ganymed
    bounds[4] = {0.12, 0.05};   // Kallisto
    bounds[5] = {0.17, 0.10};   // Tethys
    bounds[6] = {0.17, 0.10};   // Dione
    bounds[7] = {0.15, 0.10};   // Rhea
    bounds[8] = {0.23, 0.12};   // Titan
    bounds[9] = {1.00, 0.30};   // Ariel
    bounds[10] = {1.75, 0.20};  // Charon
    bounds[11] = {1.10, 0.45};  // Umbriel
    bounds[12] = {0.40, 0.15};  // Titania
    bounds[13] = {0.40, 0.12};  // Oberon
    bounds[14] = {0.26, 0.05};  // Triton
    struct TFit {
        double Worst = 0.0, N = 0.0, St = 0.0, Se = 0.0, Stt = 0.0, Ste = 0.0;
    };
    std::array<TFit, MoonCount> fits{};
    for (const TMoonOracleRow& row : MoonOracleRows) {
        const auto k = static_cast<size_t>(row.Moon);
        const double error = PhaseError(row, EclipticLongitudes(row.JdTt).Moons[k]);
        SCOPED_TRACE(std::string(MoonConstants[k].Name) + " at JD " + std::to_string(row.JdTt));
        EXPECT_LE(std::fabs(error), bounds[k].Phase);
        TFit& f = fits[k];
        const double t = (row.JdTt - J2000Jd) / 36525.0;
        f.Worst = std::max(f.Worst, std::fabs(error));
        f.N += 1.0;
        f.St += t;
        f.Se += error;
        f.Stt += t * t;
        f.Ste += t * error;
    }
    for (size_t k = 1; k < MoonCount; ++k) {
        const TFit& f = fits[k];
        const double drift = (f.N * f.Ste - f.St * f.Se) / (f.N * f.Stt - f.St * f.St);
        SCOPED_TRACE(MoonConstants[k].Name);
        EXPECT_LE(std::fabs(drift), bounds[k].Drift);
        std::printf("%-9s worst %.3f deg, drift %+.3f deg/century\n",
                    std::string(MoonConstants[k].Name).c_str(), f.Worst, drift);
    }
}

}  // namespace
