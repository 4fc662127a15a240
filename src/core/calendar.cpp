#include "calendar.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <string>

#include "catalogue.h"

namespace {

constexpr int32_t SecondsPerDay = 86400;

// Reads the digits at `pos` into `value`: at least `minDigits`, at most `maxDigits`.
bool ReadNumber(std::string_view text, size_t& pos, size_t minDigits, size_t maxDigits,
                int32_t& value) {
    size_t n = 0;
    int32_t v = 0;
    while (pos + n < text.size() && n < maxDigits && text[pos + n] >= '0' && text[pos + n] <= '9') {
        v = v * 10 + (text[pos + n] - '0');
        ++n;
    }
    if (n < minDigits) return false;
    // A longer run of digits than the field allows is no number of this field.
    if (pos + n < text.size() && text[pos + n] >= '0' && text[pos + n] <= '9') return false;
    pos += n;
    value = v;
    return true;
}

bool Accept(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

void SkipSpaces(std::string_view text, size_t& pos) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
}

bool Before(const TCivil& a, const TCivil& b) {
    if (a.Year != b.Year) return a.Year < b.Year;
    if (a.Month != b.Month) return a.Month < b.Month;
    if (a.Day != b.Day) return a.Day < b.Day;
    if (a.Hour != b.Hour) return a.Hour < b.Hour;
    return a.Minute < b.Minute;
}

void AppendTwoDigits(std::string& out, int32_t v) {
    out.push_back(static_cast<char>('0' + v / 10));
    out.push_back(static_cast<char>('0' + v % 10));
}

}  // namespace

std::string_view DateFormsText(TLanguage language) {
    return Tr(language,
              "zadejte 21. 12. 2020, 21.12.2020 nebo 2020-12-21, případně s časem 17:14, od "
              "1. 1. 1000 do 31. 12. 3000");
}

std::string BadDateTextIn(TLanguage language) {
    return Tr(language, "Neplatné datum: %1", DateFormsText(language));
}

namespace {

const std::string& CzechBadDate() {
    static const std::string text = BadDateTextIn(TLanguage::Czech);
    return text;
}

}  // namespace

const std::string_view BadDateText = CzechBadDate();

bool IsLeapYear(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int32_t DaysInMonth(int32_t year, int32_t month) {
    static constexpr int32_t Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeapYear(year)) return 29;
    return Days[month - 1];
}

bool IsValidCivil(const TCivil& c) {
    return c.Month >= 1 && c.Month <= 12 && c.Day >= 1 && c.Day <= DaysInMonth(c.Year, c.Month) &&
           c.Hour >= 0 && c.Hour <= 23 && c.Minute >= 0 && c.Minute <= 59;
}

int64_t DaysFromCivil(int32_t year, int32_t month, int32_t day) {
    // Counted in 400-year eras from 1 March of year 0, which put the leap day at the end of
    // the counted year (H. Hinnant, "chrono-Compatible Low-Level Date Algorithms").
    const int64_t y = int64_t{year} - (month <= 2 ? 1 : 0);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t mp = (month + 9) % 12;
    const int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

double JdFromCivil(const TCivil& c) {
    return UnixEpochJd + static_cast<double>(DaysFromCivil(c.Year, c.Month, c.Day)) +
           (c.Hour * 60 + c.Minute) / 1440.0;
}

TCivil CivilFromJd(double jd) {
    // Whole minutes since 1970 first, so that the date and the time agree on where a day ends.
    const double minutes = std::floor((jd - UnixEpochJd) * 1440.0 + 1e-6);
    const int64_t m = static_cast<int64_t>(minutes);
    const int64_t days = (m >= 0 ? m : m - 1439) / 1440;
    const int64_t minuteOfDay = m - days * 1440;
    // The inverse of DaysFromCivil, from the same source.
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    TCivil c;
    c.Day = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
    c.Month = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
    c.Year = static_cast<int32_t>(yoe + era * 400 + (c.Month <= 2 ? 1 : 0));
    c.Hour = static_cast<int32_t>(minuteOfDay / 60);
    c.Minute = static_cast<int32_t>(minuteOfDay % 60);
    return c;
}

namespace {

// The zone is read only from 1902 to 2037, which a 32-bit time_t reaches too (the page's
// runtime has one): a later moment is read in a year of 2010–2037 that begins on the same day
// of the week and has the same length, so rules such as "the last Sunday of March" fall on the
// same days; an earlier one at the start of 1902. Both builds then see the same offsets.
double ZoneReadableSeconds(double seconds) {
    const auto days = static_cast<int64_t>(std::floor(seconds / SecondsPerDay));
    const int32_t year = CivilFromJd(UnixEpochJd + static_cast<double>(days)).Year;
    if (year < 1902) return static_cast<double>(DaysFromCivil(1902, 1, 1)) * SecondsPerDay;
    if (year <= 2037) return seconds;
    const auto weekday = [](int64_t d) { return ((d % 7) + 7) % 7; };
    const int64_t first = DaysFromCivil(year, 1, 1);
    for (int32_t y = 2010; y <= 2037; ++y) {
        const int64_t start = DaysFromCivil(y, 1, 1);
        if (IsLeapYear(y) == IsLeapYear(year) && weekday(start) == weekday(first)) {
            return seconds + static_cast<double>(start - first) * SecondsPerDay;
        }
    }
    return seconds;  // not reached: 28 years of 2010–2037 hold every kind of year
}

}  // namespace

int32_t LocalUtcOffset(double jdUt) {
    // To the nearest second: a Julian Date of a whole minute lies a hair off it in binary, and
    // the zone's changes fall on whole minutes.
    const double seconds = ZoneReadableSeconds(std::round((jdUt - UnixEpochJd) * SecondsPerDay));
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    const std::tm* got = std::localtime(&t);
    if (got == nullptr) return 0;
    local = *got;
    // The local fields read as if they were UT, minus the moment itself.
    const TCivil c{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                   local.tm_min};
    const int64_t asUt = DaysFromCivil(c.Year, c.Month, c.Day) * SecondsPerDay +
                         int64_t{c.Hour} * 3600 + int64_t{c.Minute} * 60 + local.tm_sec;
    return static_cast<int32_t>(asUt - static_cast<int64_t>(seconds));
}

int32_t ZeroUtcOffset(double) { return 0; }

TCivil LocalCivil(double jdUt, TUtcOffset offset) {
    return CivilFromJd(jdUt + offset(jdUt) / double{SecondsPerDay});
}

double UtFromLocal(const TCivil& local, TUtcOffset offset) {
    const double asUt = JdFromCivil(local);
    // The offsets in force a day before and a day after the reading (a zone changes its offset
    // far less often) are the only ones the reading can mean. An offset fits when the moment
    // it gives has that offset; of a repeated time both fit and the earlier moment is taken,
    // and a skipped time, which none fits, is read with the offset in force before it.
    const int32_t before = offset(asUt - 1.0);
    const int32_t candidates[] = {before, offset(asUt), offset(asUt + 1.0)};
    double best = asUt - before / double{SecondsPerDay};
    bool found = false;
    for (const int32_t o : candidates) {
        const double ut = asUt - o / double{SecondsPerDay};
        if (offset(ut) == o && (!found || ut < best)) {
            best = ut;
            found = true;
        }
    }
    return best;
}

void AppendCivil(std::string& out, const TCivil& c) {
    char number[16];
    for (const int32_t part : {c.Day, c.Month}) {
        out.append(number, std::to_chars(number, number + sizeof number, part).ptr).append(". ");
    }
    out.append(number, std::to_chars(number, number + sizeof number, c.Year).ptr).push_back(' ');
    AppendTwoDigits(out, c.Hour);
    out.push_back(':');
    AppendTwoDigits(out, c.Minute);
}

std::string FormatCivil(const TCivil& c) {
    std::string out;
    AppendCivil(out, c);
    return out;
}

namespace {

// The fields a date text names, read by its form alone: nothing when the text has none of the
// accepted forms; the fields may still name no day of the calendar.
std::optional<TCivil> ReadCivil(std::string_view text) {
    size_t pos = 0;
    SkipSpaces(text, pos);
    TCivil c;
    bool timed = false;
    size_t probe = pos;
    int32_t first = 0;
    if (!ReadNumber(text, probe, 1, 4, first)) return std::nullopt;
    if (probe < text.size() && text[probe] == '-') {
        // 2020-12-21
        if (probe - pos != 4) return std::nullopt;
        c.Year = first;
        pos = probe + 1;
        if (!ReadNumber(text, pos, 2, 2, c.Month) || !Accept(text, pos, '-') ||
            !ReadNumber(text, pos, 2, 2, c.Day)) {
            return std::nullopt;
        }
        if (pos < text.size() && text[pos] == 'T') {
            ++pos;
            if (!ReadNumber(text, pos, 2, 2, c.Hour) || !Accept(text, pos, ':') ||
                !ReadNumber(text, pos, 2, 2, c.Minute)) {
                return std::nullopt;
            }
            timed = true;
        }
    } else {
        // 21. 12. 2020 or 21.12.2020
        if (probe - pos > 2) return std::nullopt;
        c.Day = first;
        pos = probe;
        if (!Accept(text, pos, '.')) return std::nullopt;
        SkipSpaces(text, pos);
        if (!ReadNumber(text, pos, 1, 2, c.Month) || !Accept(text, pos, '.')) return std::nullopt;
        SkipSpaces(text, pos);
        if (!ReadNumber(text, pos, 4, 4, c.Year)) return std::nullopt;
    }
    const size_t beforeSpaces = pos;
    SkipSpaces(text, pos);
    if (!timed && pos < text.size() && pos > beforeSpaces) {
        if (!ReadNumber(text, pos, 1, 2, c.Hour) || !Accept(text, pos, ':') ||
            !ReadNumber(text, pos, 2, 2, c.Minute)) {
            return std::nullopt;
        }
        SkipSpaces(text, pos);
    }
    if (pos != text.size()) return std::nullopt;
    return c;
}

// Translators: a month's name as it stands alone: "leden má 31 dní".
constexpr TText MonthNames[] = {N_("leden"),  N_("únor"),   N_("březen"),   N_("duben"),
                                N_("květen"), N_("červen"), N_("červenec"), N_("srpen"),
                                N_("září"),   N_("říjen"),  N_("listopad"), N_("prosinec")};

// What is wrong with the fields, or nothing.
std::string Refusal(const TCivil& c, int32_t presentYear, TLanguage l) {
    const auto number = [](int32_t v) { return std::to_string(v); };
    if (c.Month < 1 || c.Month > 12) return Tr(l, "měsíc %1 neexistuje", number(c.Month));
    if (c.Day < 1) return Tr(l, "den %1 neexistuje", number(c.Day));
    if (c.Day > DaysInMonth(c.Year, c.Month)) {
        const std::string year = number(c.Year);
        if (c.Month == 2 && c.Day == 29) {
            if (c.Year < presentYear) return Tr(l, "%1 nebyl přestupný rok", year);
            if (c.Year > presentYear) return Tr(l, "%1 nebude přestupný rok", year);
            return Tr(l, "%1 není přestupný rok", year);
        }
        const std::string days = number(DaysInMonth(c.Year, c.Month));
        // February's length depends on the year, so the year is named.
        if (c.Month == 2) return Tr(l, "únor %1 má %2 dní", year, days);
        return Tr(l, "%1 má %2 dní", Tr(l, MonthNames[c.Month - 1]), days);
    }
    if (c.Hour > 23) return Tr(l, "hodina %1 neexistuje", number(c.Hour));
    if (c.Minute > 59) return Tr(l, "minuta %1 neexistuje", number(c.Minute));
    if (Before(c, FirstCivil) || Before(LastCivil, c)) {
        return std::string(Tr(l, "mimo rozsah 1. 1. 1000 – 31. 12. 3000"));
    }
    return {};
}

}  // namespace

std::optional<TCivil> ParseCivil(std::string_view text) {
    const std::optional<TCivil> c = ReadCivil(text);
    if (!c || !IsValidCivil(*c) || Before(*c, FirstCivil) || Before(LastCivil, *c)) {
        return std::nullopt;
    }
    return c;
}

std::string DateRefusal(std::string_view text, int32_t presentYear, TLanguage language) {
    const std::optional<TCivil> c = ReadCivil(text);
    if (!c) return BadDateTextIn(language);
    return Refusal(*c, presentYear, language);
}
