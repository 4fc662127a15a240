#pragma once

#include <cstdint>

// Rectangles of surface pixels and the boxes primitives can touch, for damage tracking.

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

// The smallest rectangle holding both (an empty one holds nothing).
TPixelRect United(const TPixelRect& a, const TPixelRect& b);

// A point of a recorded primitive, in the canvas's 64-bit pixel coordinates.
struct TDrawPoint {
    int64_t x = 0;
    int64_t y = 0;
    friend bool operator==(const TDrawPoint&, const TDrawPoint&) = default;
};

// Pixels a shape's outline or a line can reach beyond its geometry: the pen's width, and the
// rounding of the Qt canvas (a line's ends to whole pixels, an ellipse's box one pixel short).
constexpr int64_t ShapeMargin = 1;

// [l, r] x [t, b] (inclusive pixel coordinates, any order and size, anywhere in the 64-bit
// range) grown by `margin`, within a surface of width x height; empty when nothing is left.
TPixelRect BoxWithin(int64_t l, int64_t t, int64_t r, int64_t b, int64_t margin, int32_t width,
                     int32_t height);

// The pixels of a surface of width x height that the line from a to b can touch, the pen's
// width included; empty when it cannot touch any.
TPixelRect SegmentBox(TDrawPoint a, TDrawPoint b, int32_t width, int32_t height);
