#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calendar.h"
#include "info.h"

struct TState;

// The date mode: the bodies stand where they really are at a moment that the ticks move on.
// Off at start; the bodies then move at their schematic speeds from random angles.
//
//   schematic --t, or Enter on a good date--> dated, paused (the moment set, every Angle from
//       it; the motion waits there until the user runs it on)
//   schematic --r--> dated at the present, in real time
//   dated --t--> schematic (the bodies go on from where they stand, running or paused as they
//       were before the date mode)
//   dated --r--> in real time: a tick moves the moment by the wall-clock time since the last
//   in real time --r--> paused;  --a change of the days per tick--> at that rate
//   dated --a step key--> the moment an hour, a day, a week or a month on or back
//   dated --a tick--> the moment moves by the tick's days; past a range end: held there, paused
//
// The date entry, in the message corner, over either of them:
//
//   closed --d--> open, empty
//   open --a character of a date--> open, the character added;  --Backspace--> the last removed
//   open --Enter, a good date or nothing--> closed, dated at that moment (nothing: now)
//   open --Enter, anything else--> open, the text kept, the reason shown under it
//   open --Esc or d--> closed, nothing else changed
//
// While the entry is open every key goes to it.
struct TDateEntry {
    bool Open = false;
    std::string Text;
};

// The system clock as a Julian Date of UT.
double SystemNowJd();

struct TDateMode {
    bool On = false;
    double MomentUt = J2000Jd;  // the Julian Date (UT) shown, while On
    // The moment runs with the wall clock (while the motion runs), whatever the days per tick.
    bool RealTime = false;
    // When the last tick in real time came; none after a pause, so a pause is not made up for.
    std::optional<TTime> RealTimeTick;
    // Whether the motion ran when the date mode began: the schematic motion goes back to that.
    bool RunningBefore = true;
    TDateEntry Entry;
    // The platform's zone and clock; tests put fixed ones in.
    TUtcOffset UtcOffset = LocalUtcOffset;
    double (*NowJd)() = SystemNowJd;
};

// Keys of the entry besides the characters.
constexpr uint16_t VK_BACK = 8;
constexpr uint16_t VK_RETURN = 13;

// How long the open entry stays in the message corner without a key.
constexpr std::chrono::hours DateEntryLifetime{1};
// The longest text the entry takes.
constexpr size_t DateEntryLimit = 24;

// The first and the last moment of the range (1. 1. 1000 00:00 and 31. 12. 3000 23:59 local).
double FirstMomentUt(TUtcOffset offset);
double LastMomentUt(TUtcOffset offset);

// A date as the desktop's --datum and the page's ?datum= give it: "2020-12-21" or
// "2020-12-21T17:14" (and the entry's forms too), local time, as a UT Julian Date; nothing
// for anything else, which is to be answered with BadDateText.
std::optional<double> ParseDateArgument(std::string_view text, TUtcOffset offset);

// Date mode on at the UT moment jdUt (held within the range), paused there, every body placed,
// and "Skutečné polohy: 21. 12. 2020 17:14" posted.
void StartDateMode(TState& s, double jdUt, TTime now);
// Starts the date mode at a --datum or ?datum= text; false, and nothing changed, when the text
// is no date.
bool StartDateModeAt(TState& s, std::string_view text, TTime now);
// Back to the schematic motion from where the bodies stand: "Schematický pohyb".
void StopDateMode(TState& s, TTime now);
// The key "t": on at the present moment, or off.
void ToggleDateMode(TState& s, TTime now);
// The key "d": opens the entry.
void OpenDateEntry(TState& s, TTime now);
// A key while the entry is open: the virtual-key code and the character it typed.
void DateEntryKey(TState& s, uint16_t virtualKey, char32_t character, TTime now);
// The key "r": the real-time rate on (the date mode starting at the present if it is off), or,
// while it runs, off and the motion paused.
void ToggleRealTime(TState& s, TTime now);
// Whether the moment is running with the wall clock now.
bool RealTimeRunning(const TState& s);
// The steps of the moment that keys and menu take in date mode. A day, a week and a month keep
// the local time of day; a month keeps the day of the month, or takes the month's last day.
enum class TDateStep { Hour, Day, Week, Month };
void StepDate(TState& s, TDateStep step, int32_t direction, TTime now);
// The days a tick at `now` moves the moment in date mode: the wall-clock time since the last
// tick in real time, else the tick's days.
double DateTickDays(TState& s, TTime now);
// One tick in date mode: the moment moves by `days`, held at a range end (the motion then
// pauses, with a message), and every body is placed for it.
void AdvanceDate(TState& s, double days, TTime now);

// The local civil time of the moment shown.
TCivil ShownCivil(const TState& s);
