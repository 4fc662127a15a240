// The sky from a place against independent oracles (PyEphem and the Swiss Ephemeris, through
// tests/sky_oracle.py), the days without a rising or a setting, the places, and the table.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
                std::string(SkyBodyName(SkyBodies[static_cast<size_t>(row.Body)], TLanguage::Czech));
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
    for (const TSkyOracleRow& row : SkyOracleRows) {
        const TPlace place{row.Place, row.Latitude, row.Longitude};
        const TSkyBody body = SkyBodies[static_cast<size_t>(row.Body)];
        const THorizontal h = Horizontal(body, row.JdUt, place);
        (IsSun(row) ? sunAltitude : altitude).Add(h.Altitude - row.Altitude, row);
        (IsSun(row) ? sunAzimuth : azimuth).Add(AzimuthOnSky(h.Azimuth, row.Azimuth, row.Altitude), row);
        if (row.ApparentAltitude > 0.0) refracted.Add(h.ApparentAltitude - row.ApparentAltitude, row);
        sweAltitude.Add(h.Altitude - row.SweAltitude, row);
        sweAzimuth.Add(AzimuthOnSky(h.Azimuth, row.SweAzimuth, row.SweAltitude), row);
        if (!IsSun(row)) elongation.Add(Elongation(body, row.JdUt).Degrees - row.Elongation, row);
    }
    for (const TWorst* w : {&sunAltitude, &sunAzimuth, &altitude, &azimuth, &refracted,
                            &sweAltitude, &sweAzimuth, &elongation})
        w->Check();
}

// Rising, culmination and setting in the UT day. An event that one side puts a minute before
// midnight and the other a minute after is the same event.
TEST(Sky, RisingAndSettingAgreeWithTheOracle) {
    TWorst sun{"Sun rise/transit/set (min)", 1.0}, others{"Moon, planets rise/transit/set (min)", 2.0};
    int compared = 0;
    for (const TSkyOracleRow& row : SkyOracleRows) {
        const TPlace place{row.Place, row.Latitude, row.Longitude};
        const TSkyBody body = SkyBodies[static_cast<size_t>(row.Body)];
        const TRiseSet r = RiseTransitSet(body, row.JdUt, place, ZeroUtcOffset);
        TWorst& worst = IsSun(row) ? sun : others;
        const double start = std::floor(row.JdUt - 0.5) + 0.5;
        auto nearMidnight = [&](double jd) {
            return std::fabs(jd - start) < 3.0 / 1440.0 || std::fabs(jd - start - 1.0) < 3.0 / 1440.0;
        };
        auto compare = [&](const std::optional<double>& got, double want, const char* what) {
            SCOPED_TRACE(std::string(row.Place) + " " + std::to_string(row.JdUt) + " " +
                         std::string(SkyBodyName(body, TLanguage::Czech)) + " " + what);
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
}

// The days searched are kept: asked again, in any order and after other days, places and
// bodies have pushed them out or not, every answer is the one the search gave first.
TEST(Sky, RisingAndSettingAskedAgainAreTheSame) {
    const auto ask = [](const TSkyOracleRow& row) {
        const TPlace place{row.Place, row.Latitude, row.Longitude};
        return RiseTransitSet(SkyBodies[static_cast<size_t>(row.Body)], row.JdUt, place,
                              ZeroUtcOffset);
    };
    const auto same = [](const std::optional<double>& a, const std::optional<double>& b) {
        return a.has_value() == b.has_value() && (!a || std::memcmp(&*a, &*b, sizeof(double)) == 0);
    };
    const size_t n = std::size(SkyOracleRows);
    ASSERT_GT(n, 64u);
    std::vector<TRiseSet> first;
    for (const TSkyOracleRow& row : SkyOracleRows) first.push_back(ask(row));
    // Backwards, the last ones are found at once and the first long gone; then the first few
    // again, interleaved with a row of another body, day or place each time.
    std::vector<size_t> order;
    for (size_t i = n; i-- > 0;) order.push_back(i);
    for (size_t i = 0; i < 40; ++i) {
        order.push_back(i);
        order.push_back(n - 1 - i);
    }
    for (const size_t i : order) {
        const TRiseSet again = ask(SkyOracleRows[i]);
        EXPECT_TRUE(same(again.Rise, first[i].Rise) && same(again.Transit, first[i].Transit) &&
                    same(again.Set, first[i].Set) && again.Day == first[i].Day)
            << SkyOracleRows[i].Place << " " << SkyOracleRows[i].JdUt << " row " << i;
    }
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

namespace {

// Days without a rising or a setting, and a setting before the rising: the first of each in
// the UT day, "—" where there is none.
TEST(Sky, DaysWithoutARisingOrASetting) {
    const TPlace tromso = *ParsePlace("Tromsø");
    const TPlace praha = DefaultPlace();
    const TPlace pole{"", 89.9, 0.0};
    struct TCase {
        const char* Name;
        TSkyBody Body;
        const char* Date;  // UT
        const TPlace* Place;
        TSkyDay Day;
        bool Rise, Set;
        bool SetBeforeRise;
    };
    const TCase cases[] = {
        {"the polar night", TSkyBody::Sun, "2023-12-21", &tromso, TSkyDay::NeverUp, false, false, false},
        {"the polar day", TSkyBody::Sun, "2023-06-21", &tromso, TSkyDay::AlwaysUp, false, false, false},
        // PyEphem: the Sun rises at 03:57 UT and stays up (the polar day begins).
        {"the Sun at the pole in March rises once", TSkyBody::Sun, "2024-03-18", &pole,
         TSkyDay::RisesOrSets, true, false, false},
        {"an ordinary day", TSkyBody::Sun, "2023-03-21", &praha, TSkyDay::RisesOrSets, true, true, false},
        {"the full Moon sets in the morning and rises in the evening", TSkyBody::Moon,
         "2024-01-25", &praha, TSkyDay::RisesOrSets, true, true, true},
        // PyEphem: it sets at 09:12 UT, rises next at 00:29 the next day.
        {"the Moon skips a rising once a month", TSkyBody::Moon, "2024-02-02", &praha,
         TSkyDay::RisesOrSets, false, true, false},
        {"the full Moon of the polar night never sets", TSkyBody::Moon, "2023-12-27", &tromso,
         TSkyDay::AlwaysUp, false, false, false},
        {"the midsummer full Moon never rises in Tromsø", TSkyBody::Moon, "2024-06-21", &tromso,
         TSkyDay::NeverUp, false, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const double jd = UtFromLocal(*ParseCivil(c.Date), ZeroUtcOffset) + 0.5;
        const TRiseSet r = RiseTransitSet(c.Body, jd, *c.Place, ZeroUtcOffset);
        EXPECT_EQ(r.Day, c.Day);
        EXPECT_EQ(r.Rise.has_value(), c.Rise);
        EXPECT_EQ(r.Set.has_value(), c.Set);
        EXPECT_TRUE(r.Transit.has_value());
        if (r.Rise && r.Set) {
            EXPECT_EQ(*r.Set < *r.Rise, c.SetBeforeRise);
        }
    }
}

TEST(Sky, PlacesAreTownsOrCoordinates) {
    struct TCase {
        const char* Text;
        std::optional<TPlace> Place;
    };
    const TCase cases[] = {
        {"Praha", TPlace{"Praha", 50.0875, 14.4214}},
        {"  brno ", TPlace{"Brno", 49.19, 16.61}},
        {"CESKE BUDEJOVICE", TPlace{"České Budějovice", 48.97, 14.47}},
        {"ústí nad labem", TPlace{"Ústí nad Labem", 50.66, 14.03}},
        {"kosice", TPlace{"Košice", 48.72, 21.26}},
        {"tromso", TPlace{"Tromsø", 69.65, 18.96}},
        {"49.19,16.61", TPlace{"49,19° s. š., 16,61° v. d.", 49.19, 16.61}},
        {"-33.87, 151.21", TPlace{"33,87° j. š., 151,21° v. d.", -33.87, 151.21}},
        {"0,-78.5", TPlace{"0° s. š., 78,5° z. d.", 0.0, -78.5}},
        {"90,180", TPlace{"90° s. š., 180° v. d.", 90.0, 180.0}},
        {"", std::nullopt},
        {"Brnoo", std::nullopt},
        {"90.1,0", std::nullopt},
        {"0,180.5", std::nullopt},
        {"49,19,16,61", std::nullopt},
        {"49.19;16.61", std::nullopt},
        {"1e2,3", std::nullopt},
        {"nan,0", std::nullopt},
        {",", std::nullopt},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(ParsePlace(c.Text), c.Place);
    }
    EXPECT_EQ(DefaultPlace(), *ParsePlace("Praha"));
    EXPECT_GE(Towns().size(), 35u);
}

TEST(Sky, TheTableIsTabSeparatedWithTheLocalesSeparator) {
    const double jd = UtFromLocal(*ParseCivil("2020-12-21T17:14"), ZeroUtcOffset);
    const std::string table = SkyTable(jd, DefaultPlace(), ZeroUtcOffset, ",", TLanguage::Czech);
    EXPECT_EQ(table.substr(0, table.find('\n')),
              "Obloha – Praha (50,0875° s. š., 14,4214° v. d.), 21. 12. 2020 17:14 místního času");
    std::vector<std::string> lines;
    for (size_t start = 0; start < table.size();) {
        const size_t end = table.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        lines.push_back(table.substr(start, end - start));
        start = end + 1;
    }
    ASSERT_EQ(lines.size(), 2u + SkyBodyCount);
    EXPECT_EQ(lines[1], "těleso\tvýška\tazimut\tvýchod\tkulminace\tzápad\telongace\tviditelnost");
    for (size_t k = 0; k < SkyBodyCount; ++k) {
        const std::string& line = lines[k + 2];
        SCOPED_TRACE(line);
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 7);
        EXPECT_EQ(line.rfind(SkyBodyName(SkyBodies[k], TLanguage::Czech), 0), 0u);
        EXPECT_EQ(line.find('.'), std::string::npos);
    }
    // PyEphem's first oracle row, rounded: the Sun 19.8 below the horizon in the west-south-west,
    // the Moon 33.2 high in the south, 87.0 east of the Sun.
    EXPECT_EQ(lines[2].substr(0, lines[2].rfind('\t')), "Slunce\t-19,8\t256,8\t06:58\t11:00\t15:02\t—");
    EXPECT_EQ(lines[3].rfind("Měsíc\t33,2\t184,8\t", 0), 0u);
    EXPECT_NE(lines[3].find("\t87,0\tvečer na západě"), std::string::npos);
    // A place given by its coordinates is named by them, with the table's separator.
    const std::string free = SkyTable(jd, *ParsePlace("49.19,16.61"), ZeroUtcOffset, ".", TLanguage::Czech);
    EXPECT_EQ(free.substr(0, free.find('\n')),
              "Obloha – 49.19° s. š., 16.61° v. d., 21. 12. 2020 17:14 místního času");
}

// The desktop's --obloha, the core under node (the web preset runs this test there too) and the
// page all give this one table, through the address's date and place texts; Prague's winter
// time is an hour ahead of UT all day.
int32_t PragueWinterOffset(double) { return 3600; }

TEST(Sky, TheSkyTableOfAMomentIsTheCommittedOne) {
    const std::string_view expected =
#include "sky_table.inc"
        ;
    const TSkyTableAnswer answer =
        SkyTableFor("2020-12-21T17:14", "Brno", 0.0, PragueWinterOffset, ",", TLanguage::Czech);
    EXPECT_TRUE(answer.Ok);
    EXPECT_EQ(answer.Text, expected);
}

// The azimuth never reads 360: a body a hair west of north is at 0.
TEST(Sky, AnAzimuthJustWestOfNorthIsZero) {
    const TPlace tromso = *ParsePlace("Tromsø");
    const double start = UtFromLocal(*ParseCivil("2023-06-21"), ZeroUtcOffset);
    // The midnight Sun passes the north once a day; find the minute it does.
    double best = start;
    double bestDistance = 360.0;
    for (int minute = 0; minute < 1440; ++minute) {
        const double jd = start + minute / 1440.0;
        const double az = Horizontal(TSkyBody::Sun, jd, tromso).Azimuth;
        const double distance = std::min(az, 360.0 - az);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = jd;
        }
    }
    for (double s = -60.0; s <= 60.0; s += 6.0) {
        const std::string table = SkyTable(best + s / 86400.0, tromso, ZeroUtcOffset, ".", TLanguage::Czech);
        const size_t sun = table.find("Slunce\t");
        const std::string line = table.substr(sun, table.find('\n', sun) - sun);
        EXPECT_EQ(line.find("\t360.0\t"), std::string::npos) << line;
    }
}

}  // namespace
