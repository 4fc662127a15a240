#include "pixelrect.h"

#include <algorithm>

namespace {

// Coordinates are clamped this far outside the surface before any sum, so nothing overflows.
constexpr int64_t Guard = 64;

int64_t Clamp(int64_t v, int64_t lo, int64_t hi) { return std::min(std::max(v, lo), hi); }

}  // namespace

TPixelRect United(const TPixelRect& a, const TPixelRect& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
            std::max(a.Bottom, b.Bottom)};
}

TPixelRect BoxWithin(int64_t l, int64_t t, int64_t r, int64_t b, int64_t margin, int32_t width,
                     int32_t height) {
    const int64_t w = width;
    const int64_t h = height;
    l = Clamp(l, -Guard, w + Guard);
    r = Clamp(r, -Guard, w + Guard);
    t = Clamp(t, -Guard, h + Guard);
    b = Clamp(b, -Guard, h + Guard);
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    TPixelRect box;
    box.Left = static_cast<int32_t>(Clamp(l - margin, 0, w));
    box.Right = static_cast<int32_t>(Clamp(r + margin + 1, 0, w));
    box.Top = static_cast<int32_t>(Clamp(t - margin, 0, h));
    box.Bottom = static_cast<int32_t>(Clamp(b + margin + 1, 0, h));
    if (box.Empty()) return {};
    return box;
}

TPixelRect SegmentBox(TDrawPoint a, TDrawPoint b, int32_t width, int32_t height) {
    return BoxWithin(a.x, a.y, b.x, b.y, ShapeMargin, width, height);
}
