#pragma once

#include <cstdint>

#include "clock.h"

struct TState;

// The facts the "0" to "9" keys and a click on a body post: name, distance, diameter, period,
// inclination and perihelion, six lines in the user's decimal separator.

// The facts of the followed planet (or the Sun); nothing while none is followed.
void ShowPlanetFacts(TState& s, TTime now);
// The facts of the n-th moon (from 1, in table order) of the followed planet; nothing while
// none is followed or it has fewer moons.
void ShowMoonFacts(TState& s, int32_t n, TTime now);
