#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "displaylist.h"
#include "pixelrect.h"

// Damage tracking: two display lists diffed entry by entry give the rectangles outside of
// which every pixel sees the same operations in the same order, so repainting just those
// rectangles (replay.h) leaves the surface as a full repaint would.

// What has to be repainted to turn the surface showing one list into the next. When the next
// list is the shown one moved by a whole number of pixels (a followed body moves the origin),
// the surface's pixels are moved first: the pixel at (x, y) goes to (x + ScrollX, y + ScrollY),
// and Rects then name what the move did not bring right, the strips that came into view
// included.
struct TDamage {
    bool Everything = false;
    std::vector<TPixelRect> Rects;  // within the surface, at most MaxRects, when not Everything
    int32_t ScrollX = 0;
    int32_t ScrollY = 0;

    // The boxes before merging, and the merging's storage; kept only to reuse it.
    std::vector<TPixelRect> Boxes;
    TRectScratch Scratch;

    bool None() const { return !Everything && Rects.empty(); }
    bool Scrolls() const { return ScrollX != 0 || ScrollY != 0; }
    void Clear() {
        Everything = false;
        ScrollX = 0;
        ScrollY = 0;
        Rects.clear();
        Boxes.clear();
    }
};

struct TDamageOptions {
    // More rectangles than this are merged into fewer, larger ones: at most 24 by merging,
    // this many for boxes along lines fitted to a grid (FitRects).
    size_t MaxRects = 160;
    // Damage above this share of the surface repaints everything.
    double EverythingShare = 0.5;
    // Whether a list moved by a whole number of pixels may be diffed as a move of the surface;
    // without it the entries of a moved origin are compared where they are (InPlace), or
    // everything is repainted.
    bool Scroll = true;
    bool InPlace = true;
};

// The damage between the list on the surface and the next; `shown` == nullptr when the surface
// holds nothing known. When only the origin moved and options.Scroll, the lists are diffed
// with the shown one moved by the origin's step and the damage asks for that scroll; when
// anything else of the basis changed, Everything (no diff is made then). Reuses the storage of
// `damage`.
void ComputeDamage(const TDisplayList* shown, const TDisplayList& next, TDamage& damage,
                   const TDamageOptions& options = {});

// Adds the pixel boxes an entry can touch: its box, or for a long polyline the boxes of runs of
// its segments, so a ring is not taken for the whole area it encloses; `alongLines`, of pieces
// along its long segments (a followed body's frame diffed in place, fitted to a grid).
void AddEntryBoxes(const TDisplayList& list, const TDrawEntry& e, std::vector<TPixelRect>& out,
                   bool alongLines = false);

// Adds the pixel boxes the segment from a to b can touch on a surface of width x height: one box,
// or for a long segment the boxes of pieces along it, each apart.
void AddSegmentBoxes(TDrawPoint a, TDrawPoint b, int32_t width, int32_t height,
                     std::vector<TPixelRect>& out);

// Whether entry `i` of `shown`, moved by (dx, dy), draws what entry `j` of `next` draws.
bool SameEntryMoved(const TDisplayList& shown, size_t i, const TDisplayList& next, size_t j,
                    int32_t dx, int32_t dy);
