/*
 * Turns typed dates, the clock, steps and ticks into one UT moment, and sets the bodies' angles
 * from it. What comes in as local civil time is converted with the state's UtcOffset, checked
 * against the range, stored in MomentUt and passed to SetAnglesFromDate. Starting the mode always
 * pauses the motion, so real time is switched on only after that. On each tick DateTickDays gives
 * the days to move and AdvanceDate applies them, pausing the motion when the moment would leave
 * the range.
 */
#include "datemode.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "bodies.h"
#include "catalogue.h"
#include "ephemeris.h"
#include "form.h"
#include "keyboard.h"
#include "state.h"

namespace {

constexpr double SecondsPerDay = 86400.0;

bool IsDateCharacter(char32_t c) {
    return (c >= U'0' && c <= U'9') || c == U'.' || c == U' ' || c == U'-' || c == U':' ||
           c == U'T';
}

void ShowEntry(TState& s, TTime now) {
    SetInfo(s.Info, Tr(s.Language, "Datum: %1_", s.Date.Entry.Text), now, DateEntryLifetime);
}

void CloseEntry(TState& s) {
    s.Date.Entry.Open = false;
    s.Date.Entry.Text.clear();
}

int32_t PresentYear(const TState& s) { return LocalCivil(s.Date.NowJd(), s.Date.UtcOffset).Year; }

// An entry that is empty or only spaces means the present moment. A refused text leaves the entry
// open, and the next key's ShowEntry replaces the reason.
void CommitEntry(TState& s, TTime now) {
    const std::string& text = s.Date.Entry.Text;
    if (text.find_first_not_of(' ') == std::string::npos) {
        CloseEntry(s);
        StartDateMode(s, s.Date.NowJd(), now);
        return;
    }
    const std::optional<TCivil> c = ParseCivil(text);
    if (!c) {
        // The text stays for correction, the reason under it until the next key.
        SetInfo(s.Info,
                Tr(s.Language, "Datum: %1_", text) + InfoLineBreak +
                    DateRefusal(text, PresentYear(s), s.Language),
                now, DateEntryLifetime);
        return;
    }
    // `text` refers to the entry's own string, which this empties; the parsed value in `c` is
    // separate and is still good below.
    CloseEntry(s);
    StartDateMode(s, UtFromLocal(*c, s.Date.UtcOffset), now);
}

void ShowMoment(TState& s, TTime now) {
    SetInfo(s.Info, Tr(s.Language, "Skutečné polohy: %1", FormatCivil(ShownCivil(s))), now);
}

}  // namespace

double SystemNowJd() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // The clock counts seconds from the Unix epoch, so 43200 s after it gives UnixEpochJd + 0.5.
    return UnixEpochJd + std::chrono::duration<double>(since).count() / SecondsPerDay;
}

double FirstMomentUt(TUtcOffset offset) { return UtFromLocal(FirstCivil, offset); }

double LastMomentUt(TUtcOffset offset) {
    // The whole last minute belongs to the range.
    return UtFromLocal(LastCivil, offset) + 59.0 / SecondsPerDay;
}

std::optional<double> ParseDateArgument(std::string_view text, TUtcOffset offset) {
    const std::optional<TCivil> c = ParseCivil(text);
    if (!c) return std::nullopt;
    return UtFromLocal(*c, offset);
}

void StartDateMode(TState& s, double jdUt, TTime now) {
    const TUtcOffset offset = s.Date.UtcOffset;
    // Saved only on the way in from the schematic motion and before Running is cleared. A second
    // date given while the mode is on would otherwise record the pause as the state to go back to.
    if (!s.Date.On) s.Date.RunningBefore = s.Running;
    s.Date.On = true;
    // The moment asked for is what the user wants to see: it waits there.
    s.Running = false;
    s.Date.RealTime = false;
    // A moment outside the range is moved to the nearer end without a message of its own; the date
    // posted below shows the result.
    s.Date.MomentUt = std::clamp(jdUt, FirstMomentUt(offset), LastMomentUt(offset));
    SetAnglesFromDate(s, s.Date.MomentUt);
    ShowMoment(s, now);
}

bool StartDateModeAt(TState& s, std::string_view text, TTime now) {
    const std::optional<double> jd = ParseDateArgument(text, s.Date.UtcOffset);
    if (!jd) return false;
    StartDateMode(s, *jd, now);
    return true;
}

void StopDateMode(TState& s, TTime now) {
    s.Date.On = false;
    s.Date.RealTime = false;
    s.Running = s.Date.RunningBefore;
    SetInfo(s.Info, std::string(Tr(s.Language, "Schematický pohyb")), now);
}

void ToggleDateMode(TState& s, TTime now) {
    if (s.Date.On) {
        StopDateMode(s, now);
    } else {
        StartDateMode(s, s.Date.NowJd(), now);
    }
}

void OpenDateEntry(TState& s, TTime now) {
    s.Date.Entry.Open = true;
    s.Date.Entry.Text.clear();
    ShowEntry(s, now);
}

void DateEntryKey(TState& s, uint16_t virtualKey, char32_t character, TTime now) {
    if (virtualKey == VK_RETURN || character == U'\r' || character == U'\n') {
        CommitEntry(s, now);
        return;
    }
    if (virtualKey == VK_ESCAPE || character == KeyEscape || character == U'd') {
        CloseEntry(s);
        SetInfo(s.Info, {}, now);
        return;
    }
    std::string& text = s.Date.Entry.Text;
    if (virtualKey == VK_BACK || character == 8 || character == 0x7F) {
        // IsDateCharacter lets only ASCII in, so one byte is one character here and the cast below
        // loses nothing.
        if (!text.empty()) text.pop_back();
    } else if (IsDateCharacter(character) && text.size() < DateEntryLimit) {
        text.push_back(static_cast<char>(character));
    }
    // Reached for ignored keys too, so they also renew the message's lifetime.
    ShowEntry(s, now);
}

bool RealTimeRunning(const TState& s) { return s.Date.On && s.Date.RealTime && s.Running; }

void ToggleRealTime(TState& s, TTime now) {
    if (RealTimeRunning(s)) {
        s.Date.RealTime = false;
        s.Running = false;
        SetInfo(s.Info, std::string(Tr(s.Language, "Reálný čas vypnut: pohyb pozastaven")), now);
        return;
    }
    // Must come before the lines below, because StartDateMode clears both RealTime and Running.
    // With the mode already on, the moment shown is kept and real time runs on from there.
    if (!s.Date.On) StartDateMode(s, s.Date.NowJd(), now);
    s.Date.RealTime = true;
    // Without a previous tick the first one moves the moment by 0 days.
    s.Date.RealTimeTick.reset();
    s.Running = true;
    SetInfo(s.Info, Tr(s.Language, "Reálný čas: %1", FormatCivil(ShownCivil(s))), now);
}

void StepDate(TState& s, TDateStep step, int32_t direction, TTime now) {
    if (!s.Date.On) return;
    const int32_t sign = direction < 0 ? -1 : 1;
    // An hour is elapsed time, not a calendar step; a direction of 0 counts as forward.
    double days = sign / 24.0;
    if (step != TDateStep::Hour) {
        // Counted on the local calendar, so the time of day stays through a change of the
        // zone's offset; the seconds of the moment stay too.
        const TCivil from = ShownCivil(s);
        TCivil to = from;
        if (step == TDateStep::Month) {
            // Months counted from year 0 carry over the year: January 2021 back one is 2021 * 12 +
            // 0 - 1 = 24251, which gives year 2020 and month 11 + 1 = 12.
            const int32_t months = from.Year * 12 + (from.Month - 1) + sign;
            to.Year = months / 12;
            to.Month = months % 12 + 1;
            // 31 January forward one month becomes 28 or 29 February.
            to.Day = std::min(from.Day, DaysInMonth(to.Year, to.Month));
        } else {
            const int64_t shift = step == TDateStep::Week ? 7 : 1;
            const int64_t day = DaysFromCivil(from.Year, from.Month, from.Day) + sign * shift;
            const TCivil date = CivilFromJd(UnixEpochJd + static_cast<double>(day));
            to.Year = date.Year;
            to.Month = date.Month;
            to.Day = date.Day;
        }
        // The difference of two converted times is 23/24 or 25/24 of a day when a one-hour change
        // of the offset lies between them.
        days = UtFromLocal(to, s.Date.UtcOffset) - UtFromLocal(from, s.Date.UtcOffset);
    }
    const double next = s.Date.MomentUt + days;
    const TUtcOffset offset = s.Date.UtcOffset;
    if (next > LastMomentUt(offset) || next < FirstMomentUt(offset)) {
        // AdvanceDate makes the same range test on the same sum, so it takes its held branch;
        // returning here keeps ShowMoment from replacing its message.
        AdvanceDate(s, days, now);  // held at the range's end, which it says
        return;
    }
    s.Date.MomentUt = next;
    SetAnglesFromDate(s, s.Date.MomentUt);
    ShowMoment(s, now);
}

double DateTickDays(TState& s, TTime now) {
    if (!RealTimeRunning(s)) {
        s.Date.RealTimeTick.reset();
        return TickDays(s);
    }
    // Stores this tick and yields the one before. A clock that went back counts as no time passed,
    // and the next tick is measured from the new reading.
    const std::optional<TTime> last = std::exchange(s.Date.RealTimeTick, now);
    if (!last || now < *last) return 0.0;
    return std::chrono::duration<double>(now - *last).count() / SecondsPerDay;
}

void AdvanceDate(TState& s, double days, TTime now) {
    const TUtcOffset offset = s.Date.UtcOffset;
    const double first = FirstMomentUt(offset);
    const double last = LastMomentUt(offset);
    // NaN would fail both range comparisons below and be stored as the moment, so it counts as no
    // movement.
    const double next = s.Date.MomentUt + (std::isnan(days) ? 0.0 : days);
    if (next > last || next < first) {
        s.Date.MomentUt = next > last ? last : first;
        // RealTime stays set, but RealTimeRunning is false once the motion stops, so the next
        // DateTickDays drops the stored tick.
        s.Running = false;
        SetInfo(
            s.Info,
            std::string(next > last
                            ? Tr(s.Language,
                                 "Konec rozsahu dat 1. 1. 1000 – 31. 12. 3000: pohyb pozastaven")
                            : Tr(s.Language,
                                 "Začátek rozsahu dat 1. 1. 1000 – 31. 12. 3000: "
                                 "pohyb pozastaven")),
            now);
    } else {
        s.Date.MomentUt = next;
    }
    // Done for a held moment as well, so the bodies stand exactly at the range's end.
    SetAnglesFromDate(s, s.Date.MomentUt);
}

TCivil ShownCivil(const TState& s) { return LocalCivil(s.Date.MomentUt, s.Date.UtcOffset); }
