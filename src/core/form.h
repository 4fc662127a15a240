#pragma once

#include <cstdint>
#include <random>

#include "displaylist.h"
#include "info.h"

class TCanvas;
struct TState;

// The rules of the main window, apart from its keys and mouse.

// Start values of everything, then the bodies with random start angles.
void FormCreate(TState& s, std::mt19937& random);
// The surface has a new size; the origin follows its middle until the first centre command.
void FormResize(TState& s, int32_t width, int32_t height);
// The first paint re-centres the origin and posts the about text; later paints do nothing.
// Returns whether this was the first paint (the window then maximises itself).
bool FormPaint(TState& s, TTime now);
// Days advanced by the next tick: DaysPerTick while running, 0 while paused.
double TickDays(const TState& s);
// One frame: the bodies advanced and projected, the days counted, ... In date mode the moment
// moves on and every body is placed for it; a range end met posts its message at `now`.
void StepFrame(TState& s, TTime now);
void StepFrame(TState& s);
// ... then painted, with the status line and the info message over them.
void PaintFrame(TCanvas& canvas, TState& s, TTime now);
// Records the frame PaintFrame paints from `s` at `now` (with its effects on the state, as a
// paint has them) into `out`. `previous` lends the text boxes it already measured.
void RecordFrame(TDisplayList& out, TState& s, TTime now, int32_t screenWidth, int32_t screenHeight,
                 const TTextMeasure& measure, const TDisplayList* previous = nullptr,
                 const TScaledTextMeasure* scaled = nullptr);
