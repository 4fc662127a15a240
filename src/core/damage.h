#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "displaylist.h"
#include "pixelrect.h"

// Damage tracking: two display lists diffed entry by entry give the rectangles outside of
// which every pixel sees the same operations in the same order, so repainting just those
// rectangles leaves the surface as a full repaint would.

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

    // The boxes before merging; kept only to reuse their storage.
    std::vector<TPixelRect> Boxes;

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
    // More rectangles than this are merged into fewer, larger ones.
    size_t MaxRects = 24;
    // Damage above this share of the surface repaints everything.
    double EverythingShare = 0.5;
    // Whether a list moved by a whole number of pixels may be diffed as a move of the surface;
    // without it a moved origin repaints everything.
    bool Scroll = true;
};

// The damage between the list on the surface and the next; `shown` == nullptr when the surface
// holds nothing known. When only the origin moved (and options.Scroll), the lists are diffed
// with the shown one moved by the origin's step and the damage asks for that scroll; when
// anything else of the basis changed, Everything (no diff is made then). Reuses the storage of
// `damage`.
void ComputeDamage(const TDisplayList* shown, const TDisplayList& next, TDamage& damage,
                   const TDamageOptions& options = {});

// Adds the pixel boxes an entry can touch: its box, or for a long polyline the boxes of runs of
// its segments, so a ring is not taken for the whole area it encloses.
void AddEntryBoxes(const TDisplayList& list, const TDrawEntry& e, std::vector<TPixelRect>& out);

// Merges the rectangles in place: overlapping or nearly touching ones first, then the pair
// that wastes the least area until at most `maxRects` are left.
void MergeRects(std::vector<TPixelRect>& rects, size_t maxRects);

// Whether entry `i` of `shown`, moved by (dx, dy), draws what entry `j` of `next` draws.
bool SameEntryMoved(const TDisplayList& shown, size_t i, const TDisplayList& next, size_t j,
                    int32_t dx, int32_t dy);

// `r` moved by (dx, dy) and cut to a surface of width x height; empty when nothing is left.
TPixelRect MovedWithin(const TPixelRect& r, int32_t dx, int32_t dy, int32_t width, int32_t height);

// Whether the union of `rects` covers `box` completely.
bool RectsCover(std::span<const TPixelRect> rects, const TPixelRect& box);

// Draws what `damage` names: every entry, or for each rectangle, clipped to it, the entries
// that reach it. Each rectangle on its own: a clip to their whole union would make a painter
// test every stroked pixel against it, which costs more than painting everything.
void ReplayDamage(TCanvas& canvas, const TDisplayList& list, const TDamage& damage);

// The same for a canvas that draws unclipped into a surface of its own and shows only the
// damaged rectangles: every rectangle is named first (ClipTo, Unclip: the canvas gathers them),
// then each entry that touches any of them is replayed once, in the list's order, then Unclip
// shows them. A pixel of a rectangle sees every entry that can touch it, once and in order, as
// in a full repaint; an entry's pixels outside the rectangles are never shown.
void ReplayDamageOnce(TCanvas& canvas, const TDisplayList& list, const TDamage& damage);
