// The calendar of the date mode: proleptic Gregorian days against ERFA's eraCal2jd, the
// Czech form of a moment, and the texts the date entry and --datum accept and refuse.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "calendar.h"

namespace {

TEST(Calendar, LeapYearsAndMonthLengths) {
    struct Case {
        int32_t year;
        bool leap;
    };
    // 1582 changes nothing: the rules hold before the reform too. 1900 is no leap year, 2000 is.
    const Case cases[] = {{1000, false}, {1200, true}, {1582, false}, {1600, true},
                          {1900, false}, {2000, true}, {2023, false}, {2024, true},
                          {2100, false}, {3000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(IsLeapYear(c.year), c.leap);
        EXPECT_EQ(DaysInMonth(c.year, 2), c.leap ? 29 : 28);
    }
    EXPECT_EQ(DaysInMonth(2021, 4), 30);
    EXPECT_EQ(DaysInMonth(2021, 12), 31);
}

TEST(Calendar, JulianDatesOfCivilDaysMatchErfa) {
    struct Case {
        TCivil civil;
        double jd;  // eraCal2jd, proleptic Gregorian
    };
    const Case cases[] = {
        {{1000, 1, 1, 0, 0}, 2086302.5},   {{1582, 10, 4, 0, 0}, 2299149.5},
        {{1582, 10, 15, 0, 0}, 2299160.5}, {{1900, 2, 28, 0, 0}, 2415078.5},
        {{1900, 3, 1, 0, 0}, 2415079.5},   {{1970, 1, 1, 0, 0}, 2440587.5},
        {{2000, 1, 1, 12, 0}, 2451545.0},  {{2000, 2, 29, 0, 0}, 2451603.5},
        {{2000, 3, 1, 0, 0}, 2451604.5},   {{2024, 2, 29, 18, 0}, 2460370.25},
        {{3000, 12, 31, 0, 0}, 2817151.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FormatCivil(c.civil));
        EXPECT_DOUBLE_EQ(JdFromCivil(c.civil), c.jd);
        EXPECT_EQ(CivilFromJd(c.jd), c.civil);
    }
}

TEST(Calendar, AMomentShowsTheMinuteInProgress) {
    const double jd = JdFromCivil({2020, 12, 21, 17, 14});
    EXPECT_EQ(CivilFromJd(jd + 59.9 / 86400.0), (TCivil{2020, 12, 21, 17, 14}));
    EXPECT_EQ(CivilFromJd(jd - 0.1 / 86400.0), (TCivil{2020, 12, 21, 17, 13}));
    // The last minute of a year rolls over into the next.
    EXPECT_EQ(CivilFromJd(JdFromCivil({2020, 12, 31, 23, 59}) + 60.0 / 86400.0),
              (TCivil{2021, 1, 1, 0, 0}));
}

TEST(Calendar, CzechFormOfAMoment) {
    EXPECT_EQ(FormatCivil({2020, 12, 21, 17, 14}), "21. 12. 2020 17:14");
    EXPECT_EQ(FormatCivil({2026, 12, 16, 5, 2}), "16. 12. 2026 05:02");
    EXPECT_EQ(FormatCivil({1000, 1, 1, 0, 0}), "1. 1. 1000 00:00");
}

TEST(Calendar, LocalTimeAddsTheZonesOffset) {
    // Prague in winter and in summer, as a fixed rule for the test.
    const TUtcOffset prague = [](double jdUt) -> int32_t {
        const TCivil c = CivilFromJd(jdUt);
        return c.Month >= 4 && c.Month <= 9 ? 7200 : 3600;
    };
    const double winter = JdFromCivil({2020, 12, 21, 16, 14});
    EXPECT_EQ(LocalCivil(winter, prague), (TCivil{2020, 12, 21, 17, 14}));
    EXPECT_DOUBLE_EQ(UtFromLocal({2020, 12, 21, 17, 14}, prague), winter);
    EXPECT_EQ(LocalCivil(JdFromCivil({2020, 6, 30, 22, 30}), prague), (TCivil{2020, 7, 1, 0, 30}));
    EXPECT_EQ(LocalCivil(winter, ZeroUtcOffset), CivilFromJd(winter));
}

#if !defined(__EMSCRIPTEN__)
// The default offset reads the platform's zone: pinned here to Prague through TZ.
TEST(Calendar, LocalUtcOffsetFollowsTheZonesRules) {
    const char* saved = std::getenv("TZ");
    const std::string previous = saved != nullptr ? saved : "";
    setenv("TZ", "Europe/Prague", 1);
    tzset();
    EXPECT_EQ(LocalUtcOffset(JdFromCivil({2020, 12, 21, 16, 14})), 3600);
    EXPECT_EQ(LocalUtcOffset(JdFromCivil({2020, 7, 1, 12, 0})), 7200);
    // Summer time began at 01:00 UT on 29. 3. 2020.
    EXPECT_EQ(LocalUtcOffset(JdFromCivil({2020, 3, 29, 0, 59})), 3600);
    EXPECT_EQ(LocalUtcOffset(JdFromCivil({2020, 3, 29, 1, 0})), 7200);
    // Past 2037 the rules go on (the page's 32-bit time_t cannot read the zone there), and
    // before 1902 the zone's offset of 1902 holds, in both builds alike.
    const struct {
        TCivil ut;
        int32_t offset;
    } far[] = {
        {{2050, 3, 27, 0, 59}, 3600}, {{2050, 3, 27, 1, 0}, 7200},   {{2999, 3, 31, 0, 59}, 3600},
        {{2999, 3, 31, 1, 0}, 7200},  {{3000, 12, 31, 23, 0}, 3600}, {{2100, 7, 1, 0, 0}, 7200},
        {{1000, 1, 1, 0, 0}, 3600},   {{1000, 7, 1, 0, 0}, 3600},    {{1901, 7, 1, 0, 0}, 3600},
    };
    for (const auto& row : far) {
        SCOPED_TRACE(FormatCivil(row.ut));
        EXPECT_EQ(LocalUtcOffset(JdFromCivil(row.ut)), row.offset);
    }
    EXPECT_EQ(LocalCivil(JdFromCivil({2020, 12, 21, 16, 14}), LocalUtcOffset),
              (TCivil{2020, 12, 21, 17, 14}));
    EXPECT_EQ(LocalCivil(UtFromLocal({2020, 7, 1, 0, 30}, LocalUtcOffset), LocalUtcOffset),
              (TCivil{2020, 7, 1, 0, 30}));
    // Summer time ended at 01:00 UT on 27. 10. 2024: 02:30 came twice, first at 00:30 UT;
    // it began at 01:00 UT on 31. 3. 2024, skipping 02:30, read as 01:30 UT (03:30 CEST).
    const struct {
        TCivil local, ut;
    } changes[] = {
        {{2024, 10, 27, 2, 30}, {2024, 10, 27, 0, 30}},
        {{2024, 10, 27, 3, 30}, {2024, 10, 27, 2, 30}},
        {{2024, 3, 31, 2, 30}, {2024, 3, 31, 1, 30}},
        {{2024, 3, 31, 3, 30}, {2024, 3, 31, 1, 30}},
    };
    for (const auto& row : changes) {
        SCOPED_TRACE(FormatCivil(row.local));
        EXPECT_NEAR(UtFromLocal(row.local, LocalUtcOffset), JdFromCivil(row.ut), 1e-8);
    }
    if (saved != nullptr) {
        setenv("TZ", previous.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}
#endif

TEST(Calendar, DateTextsAcceptedAndRefused) {
    struct Case {
        const char* text;
        std::optional<TCivil> want;
    };
    const Case cases[] = {
        {"21. 12. 2020", TCivil{2020, 12, 21, 0, 0}},
        {"21.12.2020", TCivil{2020, 12, 21, 0, 0}},
        {"2020-12-21", TCivil{2020, 12, 21, 0, 0}},
        {"21. 12. 2020 17:14", TCivil{2020, 12, 21, 17, 14}},
        {"21.12.2020 7:05", TCivil{2020, 12, 21, 7, 5}},
        {"2020-12-21 17:14", TCivil{2020, 12, 21, 17, 14}},
        {"2020-12-21T17:14", TCivil{2020, 12, 21, 17, 14}},
        {"  1. 1. 1000  ", TCivil{1000, 1, 1, 0, 0}},
        {"31. 12. 3000 23:59", TCivil{3000, 12, 31, 23, 59}},
        {"29. 2. 2000", TCivil{2000, 2, 29, 0, 0}},
        {"4. 10. 1582", TCivil{1582, 10, 4, 0, 0}},
        {"10. 10. 1582", TCivil{1582, 10, 10, 0, 0}},
        // Refused: outside the range, no such day or minute, other forms, stray text.
        {"31. 12. 999", std::nullopt},
        {"31. 12. 0999", std::nullopt},
        {"1. 1. 3001", std::nullopt},
        {"29. 2. 1900", std::nullopt},
        {"31. 4. 2021", std::nullopt},
        {"0. 1. 2021", std::nullopt},
        {"1. 13. 2021", std::nullopt},
        {"21. 12. 2020 24:00", std::nullopt},
        {"21. 12. 2020 17:60", std::nullopt},
        {"21. 12. 2020 17", std::nullopt},
        {"21. 12. 20", std::nullopt},
        {"2020-12-21T17", std::nullopt},
        {"2020-12-21T17:14 18:00", std::nullopt},
        {"2020-1-21", std::nullopt},
        {"12/21/2020", std::nullopt},
        {"21 12 2020", std::nullopt},
        {"dnes", std::nullopt},
        {"", std::nullopt},
        {"21. 12. 2020x", std::nullopt},
        {"121. 12. 2020", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseCivil(c.text), c.want);
    }
}

// A refused date says what is wrong with it, in the voice of the message corner.
TEST(Calendar, ARefusedDateSaysWhy) {
    struct Case {
        const char* text;
        std::string_view why;
    };
    constexpr int32_t Present = 2026;
    const Case cases[] = {
        {"29. 2. 1900", "1900 nebyl přestupný rok"},
        {"2100-02-29", "2100 nebude přestupný rok"},
        {"29. 2. 2026", "2026 není přestupný rok"},
        {"30. 2. 2024", "únor 2024 má 29 dní"},
        {"31.2.2021", "únor 2021 má 28 dní"},
        {"31. 4. 2021", "duben má 30 dní"},
        {"31. 9. 2021 12:00", "září má 30 dní"},
        {"32. 1. 2021", "leden má 31 dní"},
        {"21. 13. 2020", "měsíc 13 neexistuje"},
        {"2020-00-10", "měsíc 0 neexistuje"},
        {"0. 1. 2021", "den 0 neexistuje"},
        {"21. 12. 2020 24:00", "hodina 24 neexistuje"},
        {"2020-12-21T17:60", "minuta 60 neexistuje"},
        {"5. 5. 3001", "mimo rozsah 1. 1. 1000 – 31. 12. 3000"},
        {"31. 12. 0999 23:59", "mimo rozsah 1. 1. 1000 – 31. 12. 3000"},
        // A date of no accepted form gets the forms.
        {"dnes", BadDateText},
        {"21. 12. 20", BadDateText},
        {"", BadDateText},
        // A good one, nothing.
        {"29. 2. 2000", ""},
        {"31. 12. 3000 23:59", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DateRefusal(c.text, Present), c.why);
        EXPECT_EQ(ParseCivil(c.text).has_value(), c.why.empty());
    }
}

}  // namespace
