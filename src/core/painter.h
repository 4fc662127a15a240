#pragma once

#include <cstdint>

#include "bodies.h"

class TCanvas;
struct TState;

// One frame of the scene, back to front: black background, the Sun's first half, then for
// each planet by decreasing world x its orbit, first half, moons and second half, and last
// the Sun's second half. Which half comes first depends on the sign of ProjLength.
void PaintScene(TCanvas& canvas, TState& s, const TPlanetTable& planets, const TMoonTable& moons);
// Bubble sort of DrawOrder[1..9] by world x, largest first; at most 8 passes, stops after a
// pass without a swap, never swaps equal keys.
void SortDrawOrder(TState& s);
// The body's orbit as 30 segments of 12 degrees, or nothing while the orbits are hidden.
void DrawOrbit(TCanvas& canvas, const TState& s, const TPlanet& body);
// The lower (screen y >= centre) or upper half of the body's disc.
void DrawHalfDisc(TCanvas& canvas, const TState& s, const TPlanet& body, bool lower);
// The moon's orbit, then its disc.
void DrawMoon(TCanvas& canvas, const TState& s, const TMoon& moon);
// Every moon of planet p, in table order.
void DrawMoonsOf(TCanvas& canvas, const TState& s, int32_t p, const TMoonTable& moons);
