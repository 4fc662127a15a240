#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Rectangles of surface pixels and the boxes primitives can touch, for damage tracking: the
// arithmetic the recorder, the diff and the presenter share.

// A rectangle of surface pixels, half-open: [Left, Right) x [Top, Bottom).
struct TPixelRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    bool Empty() const { return Right <= Left || Bottom <= Top; }
    int64_t Area() const { return Empty() ? 0 : int64_t{Right - Left} * int64_t{Bottom - Top}; }
    bool Intersects(const TPixelRect& o) const {
        return Left < o.Right && o.Left < Right && Top < o.Bottom && o.Top < Bottom;
    }
    friend bool operator==(const TPixelRect&, const TPixelRect&) = default;
};

// A point of a recorded primitive, in the canvas's 64-bit pixel coordinates.
struct TDrawPoint {
    int64_t x = 0;
    int64_t y = 0;
    friend bool operator==(const TDrawPoint&, const TDrawPoint&) = default;
};

// `v` within [lo, hi], for lo <= hi.
inline int64_t Clamp(int64_t v, int64_t lo, int64_t hi) { return std::min(std::max(v, lo), hi); }

// Coordinates are clamped this far out before a margin, an extent or a step is added, so no sum
// overflows; what lies there is far outside any surface either way.
constexpr int64_t CoordinateReach = int64_t{1} << 40;
inline int64_t WithinReach(int64_t v) { return Clamp(v, -CoordinateReach, CoordinateReach); }

// Pixels a shape's outline or a line can reach beyond its geometry: the pen's width, and the
// rounding of the Qt canvas (a line's ends to whole pixels, an ellipse's box one pixel short).
constexpr int64_t ShapeMargin = 1;

// Two boxes become one when that adds at most this many pixels: a rectangle more to replay
// costs more than a few hundred pixels painted twice.
constexpr int64_t MergeSlack = 2048;

// The smallest rectangle holding both (an empty one holds nothing).
TPixelRect United(const TPixelRect& a, const TPixelRect& b);

// [l, r] x [t, b] (inclusive pixel coordinates, any order and size, anywhere in the 64-bit
// range) grown by `margin`, within a surface of width x height; empty when nothing is left.
TPixelRect BoxWithin(int64_t l, int64_t t, int64_t r, int64_t b, int64_t margin, int32_t width,
                     int32_t height);

// The pixels of a surface of width x height that the line from a to b can touch, the pen's
// width included; empty when it cannot touch any.
TPixelRect SegmentBox(TDrawPoint a, TDrawPoint b, int32_t width, int32_t height);

// `r` moved by (dx, dy) and cut to a surface of width x height; empty when nothing is left.
TPixelRect MovedWithin(const TPixelRect& r, int32_t dx, int32_t dy, int32_t width, int32_t height);

// Merges the rectangles in place: overlapping or nearly touching ones first, then the pair
// that wastes the least area until at most `maxRects` are left.
void MergeRects(std::vector<TPixelRect>& rects, size_t maxRects);

// Storage FitRects and TileRects reuse from call to call.
struct TRectScratch {
    std::vector<TPixelRect> Merged;
    std::vector<TPixelRect> Tiles;
    std::vector<TPixelRect> Cells;
    std::vector<TPixelRect> Tight;
};

// The cells of a grid of `cell` x `cell` pixels on a surface of width x height that the boxes
// touch, as rectangles: each row's runs of touched cells, cut where one rectangle would repaint
// far more than two, a run carried down while the next row has the same run and
// joining costs less, each shrunk to the box of what the boxes put in its cells. They cover
// every box, lie on the surface and do not overlap.
void TileRects(std::span<const TPixelRect> boxes, int32_t width, int32_t height, int64_t cell,
               std::vector<TPixelRect>& out, TRectScratch& scratch);

// Turns boxes on a surface of width x height into at most `maxRects` rectangles that cover
// them, whichever of two ways leaves less to repaint, a rectangle counted as MergeSlack pixels:
// a few boxes merged (MergeRects), or the cells of a grid the boxes touch (TileRects), which
// keeps boxes scattered along lines from becoming the box they span.
void FitRects(std::vector<TPixelRect>& rects, int32_t width, int32_t height, size_t maxRects,
              TRectScratch& scratch);

// Whether the union of `rects` covers `box` completely.
bool RectsCover(std::span<const TPixelRect> rects, const TPixelRect& box);
