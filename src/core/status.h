#pragma once

#include <cstdint>
#include <string>

#include "color.h"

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
};

TStatusKey StatusKeyOf(const TState& s);
// The status text of the state as it stands.
std::string StatusText(const TState& s);
// The whole days of a day count, towards zero, saturated to 64 bits; NaN gives 0.
int64_t WholeDays(double days);
// "uplynul 1 den", "uplynuly 2 dny", "uplynulo 5 dní": verb and noun agree with the number.
std::string ElapsedText(int64_t days);
// Draws the status line while it is shown, rebuilding its text if the state moved on.
void PaintStatus(TCanvas& canvas, TState& s);
