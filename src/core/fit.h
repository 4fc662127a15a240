#pragma once

#include "info.h"

struct TState;

// "Everything in view": the scale at which the outermost orbit of what is in view fits the
// surface, keeping the turn and length of the projection. With a planet followed that is
// its moons' orbits, or for a planet without moons a close-up with its disc a sixth of the
// surface's half height; otherwise the orbits of all planets around the Sun. The sign of the
// scale is kept (a picture turned upside down stays so); from a scale of zero it is positive.

// Pixels left free at the left and right edges, and at the top and bottom (where the status
// line is).
constexpr int64_t FitMarginX = 20;
constexpr int64_t FitMarginY = 30;

// The scale described above for the surface of the state, or its present scale where the
// surface is too small to fit anything.
double FitScale(const TState& s);
// Sets that scale, with no body followed also brings the Sun to the middle of the surface,
// and posts the scale message.
void FitView(TState& s, TTime now);
