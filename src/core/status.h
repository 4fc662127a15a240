#pragma once

#include <cstdint>
#include <string>

#include "color.h"
#include "language.h"
#include "wrap.h"

class TCanvas;
struct TState;

// The status line at the bottom left of the surface: what is in the middle, how fast the
// motion runs, the simulated time since start, the drawing interval, the scale and the help
// key. Its text is rebuilt only when one of the values it shows changes, so painting it
// allocates nothing.

// Dim enough not to compete with the bodies, bright enough to read on black (contrast 6:1).
constexpr TColor clStatus = RGBColor(0x8C, 0x8C, 0x8C);

// Everything the status text is made of; two equal keys give the same text.
struct TStatusKey {
    int32_t Centre = -1;  // the followed planet's index, or -1
    bool Running = true;
    bool RealTime = false;  // the moment runs with the wall clock
    double DaysPerTick = 0.0;
    uint32_t Interval = 0;
    int64_t ElapsedDays = 0;
    double ProjScale = 0.0;
    // In date mode the local date and time take the place of the elapsed days.
    bool DateMode = false;
    int64_t DateMinute = 0;  // whole local minutes since 1970
    bool MenuHint = false;
    TLanguage Language = TLanguage::Czech;
    friend bool operator==(const TStatusKey&, const TStatusKey&) = default;
};

struct TStatusLine {
    bool Shown = true;
    // The platform opens the menu of commands on a right click: the hint says so after the
    // help key's.
    bool MenuHint = false;
    // Simulated days since start, summed over the ticks; negative after running backwards.
    double ElapsedDays = 0.0;
    // The text for Key and Separator, empty until first painted, and its parts before and
    // after the elapsed days (or the date), which change only with a command: a tick that
    // passes a day or a minute rewrites the text in place.
    TStatusKey Key;
    std::string Separator;
    std::string Head;
    std::string Middle;
    std::string Tail;
    std::string Text;
    // Where the last layout put the line (LayOutStatus): the top of its first row (the bottom
    // of the free surface while it is hidden or has no room), its rows (0: not drawn), and
    // whether it is one row drawn in parts, with the parts' advances. The middle is drawn in
    // three parts of its own: through the digit before its last, the last digit, and the rest
    // ("uplynulo 123", "4", " dní"), so a tick that passes a day shapes and repaints one digit.
    int64_t Top = 0;
    int64_t Rows = 0;
    bool InParts = false;
    int64_t HeadAdvance = -1;
    int64_t MiddleAdvance = -1;
    int64_t MiddleHeadAdvance = -1;
    int64_t MiddleDigitAdvance = -1;
    // A line too long for one row wraps its head, its day count (or date) and its tail each
    // on rows of their own, so a passing day lays out the middle alone.
    TWrappedLine HeadRows;
    TWrappedLine MiddleRows;
    TWrappedLine TailRows;
};

TStatusKey StatusKeyOf(const TState& s);
// The status text of the state as it stands.
std::string StatusText(const TState& s);
// The whole days of a day count, towards zero, saturated to 64 bits; NaN gives 0.
int64_t WholeDays(double days);
// "uplynul 1 den", "uplynuly 2 dny", "uplynulo 5 dní": verb and noun agree with the number.
std::string ElapsedText(int64_t days, TLanguage language = TLanguage::Czech);
// Rebuilds the text if the state moved on and lays the line out at the bottom of the free
// surface (clear of the page's controls). A line that would need more than half of the
// surface's height is not drawn: nothing of it would be readable, and the message needs room.
void LayOutStatus(TCanvas& canvas, TState& s);
// Draws the line as LayOutStatus laid it out.
void DrawStatus(TCanvas& canvas, const TState& s);
// Both.
void PaintStatus(TCanvas& canvas, TState& s);
