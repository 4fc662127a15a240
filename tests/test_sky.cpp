// The sky from a place against independent oracles (PyEphem and the Swiss Ephemeris, through
// tests/sky_oracle.py), the days without a rising or a setting, the places, and the table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "calendar.h"
#include "places.h"
#include "sky.h"

namespace {

#include "sky_oracle.inc"

double AngleDifference(double a, double b) {
    const double d = std::fmod(a - b + 540.0, 360.0) - 180.0;
    return d < -180.0 ? d + 360.0 : d;
}

// The largest error of a quantity and where it fell, printed for the record.
struct TWorst {
    TWorst(const char* what, double bound) : What(what), Bound(bound) {}
    const char* What;
    double Bound;
    double Error = 0.0;
    std::string Where;
    void Add(double error, const TSkyOracleRow& row) {
        if (std::fabs(error) <= Error) return;
        Error = std::fabs(error);
        Where = std::string(row.Place) + " JD " + std::to_string(row.JdUt) + " " +
                std::string(SkyBodyName(SkyBodies[static_cast<size_t>(row.Body)]));
    }
    void Check() const {
        std::printf("  %-34s %8.4f (bound %g) at %s\n", What, Error, Bound, Where.c_str());
        EXPECT_LE(Error, Bound) << What << " at " << Where;
    }
};

bool IsSun(const TSkyOracleRow& row) { return row.Body == 0; }

// The azimuth's error as an angle on the sky: near the zenith the azimuth itself swings.
double AzimuthOnSky(double got, double want, double altitude) {
    return AngleDifference(got, want) * std::cos(altitude * 3.14159265358979 / 180.0);
}

TEST(Sky, PlacesAgreeWithTheOracles) {
    TWorst sunAltitude{"Sun altitude (deg)", 0.1}, sunAzimuth{"Sun azimuth on the sky (deg)", 0.1};
    TWorst altitude{"Moon, planets altitude (deg)", 0.2},
        azimuth{"Moon, planets azimuth on the sky (deg)", 0.2};
    TWorst refracted{"refracted altitude above 0 (deg)", 0.2};
    TWorst sweAltitude{"altitude vs swetest (deg)", 0.2}, sweAzimuth{"azimuth vs swetest (deg)", 0.2};
    TWorst elongation{"elongation (deg)", 0.1};
    // Standish's elements leave Saturn's heliocentric longitude up to 0.1 degrees off over
    // 1900-2100 even with Jupiter's perturbations; its elongation carries that error whole.
    TWorst saturnElongation{"Saturn's elongation (deg)", 0.12};
    for (const TSkyOracleRow& row : SkyOracleRows) {
        const TPlace place{row.Place, row.Latitude, row.Longitude};
        const TSkyBody body = SkyBodies[static_cast<size_t>(row.Body)];
        const THorizontal h = Horizontal(body, row.JdUt, place);
        (IsSun(row) ? sunAltitude : altitude).Add(h.Altitude - row.Altitude, row);
        (IsSun(row) ? sunAzimuth : azimuth).Add(AzimuthOnSky(h.Azimuth, row.Azimuth, row.Altitude), row);
        if (row.ApparentAltitude > 0.0) refracted.Add(h.ApparentAltitude - row.ApparentAltitude, row);
        sweAltitude.Add(h.Altitude - row.SweAltitude, row);
        sweAzimuth.Add(AzimuthOnSky(h.Azimuth, row.SweAzimuth, row.SweAltitude), row);
        if (!IsSun(row) && body != TSkyBody::Saturn)
            elongation.Add(Elongation(body, row.JdUt).Degrees - row.Elongation, row);
        if (body == TSkyBody::Saturn)
            saturnElongation.Add(Elongation(body, row.JdUt).Degrees - row.Elongation, row);
    }
    for (const TWorst* w : {&sunAltitude, &sunAzimuth, &altitude, &azimuth, &refracted,
                            &sweAltitude, &sweAzimuth, &elongation, &saturnElongation})
        w->Check();
}

// Rising, culmination and setting in the UT day. An event that one side puts a minute before
// midnight and the other a minute after is the same event.
TEST(Sky, RisingAndSettingAgreeWithTheOracle) {
    TWorst sun{"Sun rise/transit/set (min)", 1.0}, others{"Moon, planets rise/transit/set (min)", 2.0};
    TWorst saturn{"Saturn rise/transit/set (min)", 2.5};
    int compared = 0;
    for (const TSkyOracleRow& row : SkyOracleRows) {
        const TPlace place{row.Place, row.Latitude, row.Longitude};
        const TSkyBody body = SkyBodies[static_cast<size_t>(row.Body)];
        const TRiseSet r = RiseTransitSet(body, row.JdUt, place, ZeroUtcOffset);
        // The same Saturn, low over Tromsø's horizon, rises and sets a little later or earlier.
        TWorst& worst = IsSun(row) ? sun : body == TSkyBody::Saturn ? saturn : others;
        const double start = std::floor(row.JdUt - 0.5) + 0.5;
        auto nearMidnight = [&](double jd) {
            return std::fabs(jd - start) < 3.0 / 1440.0 || std::fabs(jd - start - 1.0) < 3.0 / 1440.0;
        };
        auto compare = [&](const std::optional<double>& got, double want, const char* what) {
            SCOPED_TRACE(std::string(row.Place) + " " + std::to_string(row.JdUt) + " " +
                         std::string(SkyBodyName(body)) + " " + what);
            if (got && want != 0.0) {
                worst.Add((*got - want) * 1440.0, row);
                ++compared;
            } else if (got) {
                EXPECT_TRUE(nearMidnight(*got)) << "only here: " << *got;
            } else if (want != 0.0) {
                EXPECT_TRUE(nearMidnight(want)) << "only in the oracle: " << want;
            }
        };
        compare(r.Rise, row.Rise, "rise");
        compare(r.Transit, row.Transit, "transit");
        compare(r.Set, row.Set, "set");
        if (!r.Rise && !r.Set && row.Day != 0) {
            EXPECT_EQ(static_cast<int>(r.Day), row.Day) << row.Place << " " << row.JdUt;
        }
    }
    std::printf("  %d events compared\n", compared);
    sun.Check();
    others.Check();
    saturn.Check();
}

TEST(Sky, MoonPhasesAgreeWithTheOracle) {
    double lit = 0.0, newMoon = 0.0, fullMoon = 0.0;
    for (const TPhaseOracleRow& row : PhaseOracleRows) {
        const TMoonPhase p = MoonPhase(row.JdUt);
        lit = std::max(lit, std::fabs(p.LitFraction - row.LitFraction));
        newMoon = std::max(newMoon, std::fabs(p.NextNewMoon - row.NextNewMoon) * 1440.0);
        fullMoon = std::max(fullMoon, std::fabs(p.NextFullMoon - row.NextFullMoon) * 1440.0);
        EXPECT_GE(p.AgeDays, 0.0);
        EXPECT_LT(p.AgeDays, 29.9);
    }
    std::printf("  lit fraction %.4f, new moon %.2f min, full moon %.2f min\n", lit, newMoon,
                fullMoon);
    EXPECT_LE(lit, 0.01);
    EXPECT_LE(newMoon, 5.0);
    EXPECT_LE(fullMoon, 5.0);
}

}  // namespace
