// The real positions against an independent oracle (ERFA's plan94 and moon98, through
// tests/ephemeris_oracle.py), at alignments that the oracle timed, and the moons' senses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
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

// Jupiter's moons against another theory: the mean longitudes of Lieske's E5 (Astronomy and
// Astrophysics Supplement 129, 205, 1998, as quoted in Meeus, "Astronomical Algorithms",
// ch. 44), t days from JD 2443000.5, counted from the equinox of B1950.0, 0.698 degrees (50
// years of general precession) behind J2000's. Mean against mean, so within the 1 degree that
// the equations of centre and the resonance terms, left out of both, may add.
TEST(Ephemeris, JupitersMoonsKeepTheMeanLongitudesOfE5) {
    struct Case {
        const char* name;
        double l0, rate;
    };
    const Case cases[] = {
        {"Io", 106.077187, 203.48895579033},
        {"Europa", 175.731615, 101.37472473479},
        {"Ganymed", 120.558829, 50.31760920702},
        {"Kallisto", 84.444587, 21.57107117668},
    };
    double worst = 0.0;
    for (double jd = JdFromCivil({1800, 1, 1, 0, 0}); jd < JdFromCivil({2100, 1, 1, 0, 0});
         jd += 1234.567) {
        const TSkyAngles a = EclipticLongitudes(jd);
        for (size_t k = 0; k < 4; ++k) {
            const Case& c = cases[k];
            SCOPED_TRACE(std::string(c.name) + " at JD " + std::to_string(jd));
            ASSERT_EQ(MoonConstants[k + 1].Name, c.name);
            const double e5 = c.l0 + c.rate * (jd - 2443000.5) + 0.698;
            const double error = std::fabs(Difference(a.Moons[k + 1], std::fmod(e5, 360.0)));
            EXPECT_LE(error, 1.0);
            worst = std::max(worst, error);
        }
    }
    std::printf("worst difference of Jupiter's moons from E5: %.3f deg\n", worst);
}

// No oracle for Saturn's, Uranus's, Neptune's and Pluto's moons is at hand; what is held is the
// sense of each orbit seen from the ecliptic's north and the period, both published facts: Uranus's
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
