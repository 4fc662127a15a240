#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "bodies.h"
#include "hittest.h"

class TCanvas;
struct TState;

// Name labels beside the discs, with the labels key on. They never overlap: they are placed
// one by one in order of priority (the followed body, the Sun, the planets from the largest,
// then the moons from the largest), and a label that would overlap one already placed is left
// out, as is the label of a body hidden behind another disc (the followed body's label is
// kept while it fits). A label stands wholly on the free surface, clear of the page's
// controls and above the status line: right of its disc, or left of it at the right edge,
// moved in from the top or bottom edge; one that fits nowhere beside its disc is left out,
// never cut. Each stands on a black backing. Zoomed far out, where the inner planets crowd the
// Sun, only the Sun's label
// and the followed body's remain.

struct TLabel {
    TBodyRef Body;
    // The rectangle the text covers, in surface pixels: [X, X + Width) x [Y, Y + Height).
    int64_t X = 0;
    int64_t Y = 0;
    int64_t Width = 0;
    int64_t Height = 0;
};

struct TLabels {
    std::array<TLabel, PlanetCount + MoonCount> Items{};
    size_t Count = 0;
};

// The labels that the scene as last projected gets, in order of priority. Allocates nothing.
TLabels PlaceLabels(const TState& s, const TCanvas& canvas);
// Whether two label rectangles share a pixel.
bool Overlap(const TLabel& a, const TLabel& b);
// Draws the placed labels, in the body's colour (white for the colours too dark on black).
void PaintLabels(TCanvas& canvas, const TState& s);
