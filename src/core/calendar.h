#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "language.h"

// Civil dates and moments for the date mode.
//
// A moment is a Julian Date: days and fractions since noon UT of 1 January 4713 BC of the
// Julian calendar. Dates are proleptic Gregorian (the Gregorian rules are applied before
// 1582 too, as ISO 8601 does), so 4. 10. 1582 is followed by 5. 10. 1582, not by 15. 10.
// The program holds moments in UT and shows and reads them in local time: a TUtcOffset
// tells how far local time is ahead of UT at a moment.

// A day of the calendar and a time of day, to the minute.
struct TCivil {
    int32_t Year = 2000;
    int32_t Month = 1;  // 1 to 12
    int32_t Day = 1;    // 1 to the month's length
    int32_t Hour = 0;
    int32_t Minute = 0;
    friend bool operator==(const TCivil&, const TCivil&) = default;
};

// The range the date mode accepts and runs in, both ends included, in local time.
constexpr TCivil FirstCivil{1000, 1, 1, 0, 0};
constexpr TCivil LastCivil{3000, 12, 31, 23, 59};

// The Julian Date of 1970-01-01 00:00 UT, where the system clock counts from.
constexpr double UnixEpochJd = 2440587.5;
// The Julian Date of the standard epoch J2000.0, 2000-01-01 12:00 TT.
constexpr double J2000Jd = 2451545.0;
// The Julian century, the unit of time of the theories of motion.
constexpr double DaysPerCentury = 36525.0;

bool IsLeapYear(int32_t year);
int32_t DaysInMonth(int32_t year, int32_t month);
// Whether the fields name a real day and minute of the calendar (any year).
bool IsValidCivil(const TCivil& c);
// Days from 1970-01-01 to the given day (negative before it).
int64_t DaysFromCivil(int32_t year, int32_t month, int32_t day);
// The Julian Date of a civil date and time read as UT, and back. CivilFromJd keeps the
// minute in progress (it rounds down), so a moment is never shown ahead of itself.
double JdFromCivil(const TCivil& c);
TCivil CivilFromJd(double jd);

// How many seconds local time is ahead of UT at the moment jdUt (3600 in Prague in winter).
using TUtcOffset = int32_t (*)(double jdUt);
// The platform's zone, through std::localtime, the way both the desktop's C library and the
// browser's runtime know it.
int32_t LocalUtcOffset(double jdUt);
// UT itself, for tests and for places without a zone.
int32_t ZeroUtcOffset(double jdUt);
// The local civil time of a UT moment, and the UT moment of a local civil time: a time that
// the zone repeats is its first occurrence, and one that it skips is read with the offset in
// force just before it (02:30 on the morning summer time begins is 03:30 of summer time).
TCivil LocalCivil(double jdUt, TUtcOffset offset);
double UtFromLocal(const TCivil& local, TUtcOffset offset);

// "21. 12. 2020 17:14": day and month without leading zeros, the time with them.
std::string FormatCivil(const TCivil& c);
// The same appended to `out`, without allocating once `out` has room.
void AppendCivil(std::string& out, const TCivil& c);

// What a date text says: the civil date and time it names, or why it is refused.
// Accepted: "21. 12. 2020", "21.12.2020", "2020-12-21", each optionally followed by a space
// and a time "17:14" (the ISO form also by "T17:14"); a date without a time is midnight.
// Spaces around the text and after the dots are free. The date has to lie between FirstCivil
// and LastCivil.
std::optional<TCivil> ParseCivil(std::string_view text);
// The one line that answers a date text of none of the accepted forms ("Neplatné datum: "
// and the accepted forms), and the accepted forms alone ("zadejte …"); BadDateText is the
// Czech line.
std::string BadDateTextIn(TLanguage language);
std::string_view DateFormsText(TLanguage language);
extern const std::string_view BadDateText;
// Why a date text is refused, as a line of the message corner, or nothing for a date that
// ParseCivil takes: BadDateText for a text of no accepted form, else what is wrong with its
// fields ("měsíc 13 neexistuje", "duben má 30 dní", "1900 nebyl přestupný rok", "mimo rozsah
// 1. 1. 1000 – 31. 12. 3000"). A 29 February of a common year is told in the tense that the
// year of the present, `presentYear`, gives it.
std::string DateRefusal(std::string_view text, int32_t presentYear,
                        TLanguage language = TLanguage::Czech);
