#include "linepixels.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

// The arithmetic follows Qt's cosmetic stroker (qcosmeticstroker.cpp, Qt 6.4): points in
// 26.6 fixed point, a segment walked along its longer axis one pixel at a time with the other
// coordinate in 16.16, half a pixel added at a polyline's ends (its square caps), and at each
// joint the pixel both segments would light drawn once, or the pixel between them that neither
// lights drawn too. tests/widget/test_linepixels.cpp compares the pixels with QPainter's.

namespace {

enum TDirection : int {
    NoDirection = 0,
    TopToBottom = 0x1,
    BottomToTop = 0x2,
    LeftToRight = 0x4,
    RightToLeft = 0x8,
    VerticalMask = 0x3,
    HorizontalMask = 0xc,
};

enum TCaps : int { NoCaps = 0, CapBegin = 0x1, CapEnd = 0x2 };

struct TPixel {
    int x;
    int y;
};

// a / b in 16.16 fixed point, rounded toward zero.
int FixedDiv(int a, int b) { return static_cast<int>((int64_t{a} * 65536) / b); }

// 26.6 fixed point, cut toward zero.
int Fixed(double v) { return static_cast<int>(v * 64.0); }

int SwapCaps(int caps) { return ((caps & CapBegin) << 1) | ((caps & CapEnd) >> 1); }

// Half a pixel more at a capped end.
void CapAdjust(int caps, int& from, int& to, int& minor, int inc) {
    if (caps & CapBegin) {
        from -= 32;
        minor -= inc >> 1;
    }
    if (caps & CapEnd) to += 32;
}

class TStroker {
public:
    TStroker(const TLinePixels& target, uint32_t color) : t_(target), color_(color) {}

    // The last pixel of the segment that closes a ring and the way it runs, so the ring's
    // first segment meets it as any other joint.
    void LastPointOf(double rx1, double ry1, double rx2, double ry2);
    // Draws a segment, its ends in pixels.
    void Segment(double rx1, double ry1, double rx2, double ry2, int caps);

private:
    // Cuts the segment to a pixel around the image, in doubles; true when nothing is left.
    // A cut end is no joint.
    bool ClipLine(double& x1, double& y1, double& x2, double& y2);
    // Pixels (minor >> 16, major) for major in [from, to), minor stepping by inc, or the
    // transpose; only those within the box.
    void RunVertical(int x, int y, int ys, int xinc);
    void RunHorizontal(int x, int xs, int y, int yinc);

    const TLinePixels& t_;
    uint32_t color_;
    TPixel lastPixel_{INT_MIN, INT_MIN};
    int lastDir_ = NoDirection;
    bool lastAxisAligned_ = false;

    bool Clipped() {
        lastPixel_.x = INT_MIN;
        return true;
    }
};

// a / b rounded down and up, b > 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// The steps k in [0, count) at which the 16.16 value f + k * inc lies on the pixels lo .. hi:
// [first, last], empty when last < first.
struct TSteps {
    int64_t first;
    int64_t last;
};
TSteps StepsWithin(int64_t f, int64_t inc, int64_t count, int32_t lo, int32_t hi) {
    const int64_t low = int64_t{lo} * 65536;             // f >> 16 >= lo
    const int64_t high = (int64_t{hi} + 1) * 65536 - 1;  // f >> 16 <= hi
    TSteps k{0, count - 1};
    if (inc > 0) {
        k.first = std::max(k.first, CeilDiv(low - f, inc));
        k.last = std::min(k.last, FloorDiv(high - f, inc));
    } else if (inc < 0) {
        k.first = std::max(k.first, CeilDiv(f - high, -inc));
        k.last = std::min(k.last, FloorDiv(f - low, -inc));
    } else if (f < low || f > high) {
        k.last = -1;
    }
    return k;
}

void TStroker::RunVertical(int x, int y, int ys, int xinc) {
    const int from = std::max(y, t_.Top);
    const int to = std::min(ys, t_.Bottom + 1);
    if (from >= to) return;
    // The minor coordinate after the rows skipped, as stepping would reach it.
    const int64_t fx = int64_t{x} + int64_t{from - y} * xinc;
    const TSteps k = StepsWithin(fx, xinc, to - from, t_.Left, t_.Right);
    int64_t f = fx + k.first * xinc;
    uint32_t* p = t_.Bits + (from + k.first) * t_.Stride;
    for (int64_t n = k.first; n <= k.last; ++n, f += xinc, p += t_.Stride) p[f >> 16] = color_;
}

void TStroker::RunHorizontal(int x, int xs, int y, int yinc) {
    const int from = std::max(x, t_.Left);
    const int to = std::min(xs, t_.Right + 1);
    if (from >= to) return;
    const int64_t fy = int64_t{y} + int64_t{from - x} * yinc;
    const TSteps k = StepsWithin(fy, yinc, to - from, t_.Top, t_.Bottom);
    int64_t f = fy + k.first * yinc;
    uint32_t* p = t_.Bits + from + k.first;
    for (int64_t n = k.first; n <= k.last; ++n, f += yinc, ++p) p[(f >> 16) * t_.Stride] = color_;
}

bool TStroker::ClipLine(double& x1, double& y1, double& x2, double& y2) {
    const double xmin = -1.0;
    const double xmax = t_.Width + 1.0;
    const double ymin = -1.0;
    const double ymax = t_.Height + 1.0;
    if (x1 < xmin) {
        if (x2 <= xmin) return Clipped();
        y1 += (y2 - y1) / (x2 - x1) * (xmin - x1);
        x1 = xmin;
    } else if (x1 > xmax) {
        if (x2 >= xmax) return Clipped();
        y1 += (y2 - y1) / (x2 - x1) * (xmax - x1);
        x1 = xmax;
    }
    if (x2 < xmin) {
        lastPixel_.x = INT_MIN;
        y2 += (y2 - y1) / (x2 - x1) * (xmin - x2);
        x2 = xmin;
    } else if (x2 > xmax) {
        lastPixel_.x = INT_MIN;
        y2 += (y2 - y1) / (x2 - x1) * (xmax - x2);
        x2 = xmax;
    }
    if (y1 < ymin) {
        if (y2 <= ymin) return Clipped();
        x1 += (x2 - x1) / (y2 - y1) * (ymin - y1);
        y1 = ymin;
    } else if (y1 > ymax) {
        if (y2 >= ymax) return Clipped();
        x1 += (x2 - x1) / (y2 - y1) * (ymax - y1);
        y1 = ymax;
    }
    if (y2 < ymin) {
        lastPixel_.x = INT_MIN;
        x2 += (x2 - x1) / (y2 - y1) * (ymin - y2);
        y2 = ymin;
    } else if (y2 > ymax) {
        lastPixel_.x = INT_MIN;
        x2 += (x2 - x1) / (y2 - y1) * (ymax - y2);
        y2 = ymax;
    }
    return false;
}

void TStroker::LastPointOf(double rx1, double ry1, double rx2, double ry2) {
    lastPixel_ = {INT_MIN, INT_MIN};
    if (ClipLine(rx1, ry1, rx2, ry2)) return;
    int x1 = Fixed(rx1);
    int y1 = Fixed(ry1);
    int x2 = Fixed(rx2);
    int y2 = Fixed(ry2);
    const int dx = std::abs(x2 - x1);
    const int dy = std::abs(y2 - y1);
    if (dx < dy) {
        bool swapped = false;
        if (y1 > y2) {
            swapped = true;
            std::swap(y1, y2);
            std::swap(x1, x2);
        }
        const int xinc = FixedDiv(x2 - x1, y2 - y1);
        int x = x1 * 1024;
        const int y = (y1 + 32) >> 6;
        const int ys = (y2 + 32) >> 6;
        const int round = xinc > 0 ? 32 : 0;
        if (y != ys) {
            x += (((y * 64) + round - y1) * xinc) >> 6;
            if (swapped) {
                lastPixel_ = {x >> 16, y};
                lastDir_ = BottomToTop;
            } else {
                lastPixel_ = {(x + (ys - y - 1) * xinc) >> 16, ys - 1};
                lastDir_ = TopToBottom;
            }
            lastAxisAligned_ = std::abs(xinc) < (1 << 14);
        }
    } else {
        if (dx == 0) return;
        bool swapped = false;
        if (x1 > x2) {
            swapped = true;
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        const int yinc = FixedDiv(y2 - y1, x2 - x1);
        int y = y1 * 1024;
        const int x = (x1 + 32) >> 6;
        const int xs = (x2 + 32) >> 6;
        const int round = yinc > 0 ? 32 : 0;
        if (x != xs) {
            y += (((x * 64) + round - x1) * yinc) >> 6;
            if (swapped) {
                lastPixel_ = {x, y >> 16};
                lastDir_ = RightToLeft;
            } else {
                lastPixel_ = {xs - 1, (y + (xs - x - 1) * yinc) >> 16};
                lastDir_ = LeftToRight;
            }
            lastAxisAligned_ = std::abs(yinc) < (1 << 14);
        }
    }
}

void TStroker::Segment(double rx1, double ry1, double rx2, double ry2, int caps) {
    if (ClipLine(rx1, ry1, rx2, ry2)) return;
    int x1 = Fixed(rx1);
    int y1 = Fixed(ry1);
    int x2 = Fixed(rx2);
    int y2 = Fixed(ry2);
    const int dx = std::abs(x2 - x1);
    const int dy = std::abs(y2 - y1);
    TPixel last = lastPixel_;
    if (dx < dy) {
        int dir = TopToBottom;
        bool swapped = false;
        if (y1 > y2) {
            swapped = true;
            std::swap(y1, y2);
            std::swap(x1, x2);
            caps = SwapCaps(caps);
            dir = BottomToTop;
        }
        const int xinc = FixedDiv(x2 - x1, y2 - y1);
        int x = x1 * 1024;
        if ((lastDir_ ^ VerticalMask) == dir) caps |= swapped ? CapEnd : CapBegin;
        CapAdjust(caps, y1, y2, x, xinc);
        int y = (y1 + 32) >> 6;
        int ys = (y2 + 32) >> 6;
        const int round = xinc > 0 ? 32 : 0;
        // A cap that rounded away from the last segment's pixel is rounded back.
        if ((caps & CapBegin) && lastPixel_.y == y + 1) ++y;
        if (y != ys) {
            x += (((y * 64) + round - y1) * xinc) >> 6;
            TPixel first{x >> 16, y};
            last = {(x + (ys - y - 1) * xinc) >> 16, ys - 1};
            if (swapped) std::swap(first, last);
            const bool axisAligned = std::abs(xinc) < (1 << 14);
            if (lastPixel_.x > INT_MIN) {
                if (first.x == lastPixel_.x && first.y == lastPixel_.y) {
                    // The joint's pixel is the last segment's already.
                    if (swapped) {
                        --ys;
                    } else {
                        ++y;
                        x += xinc;
                    }
                } else if (lastDir_ != dir &&
                           (((axisAligned && lastAxisAligned_) && lastPixel_.x != first.x &&
                             lastPixel_.y != first.y) ||
                            (std::abs(lastPixel_.x - first.x) > 1 ||
                             std::abs(lastPixel_.y - first.y) > 1))) {
                    // A gap at the joint: one more pixel.
                    if (swapped) {
                        ++ys;
                    } else {
                        --y;
                        x -= xinc;
                    }
                } else if (lastDir_ == dir && std::abs(lastPixel_.x - first.x) <= 1 &&
                           std::abs(lastPixel_.y - first.y) > 1) {
                    // Going on the same way after a jump: half a step across.
                    x += xinc >> 1;
                    last.x = swapped ? x >> 16 : (x + (ys - y - 1) * xinc) >> 16;
                }
            }
            lastDir_ = dir;
            lastAxisAligned_ = axisAligned;
            // At least one pixel, also where the joint's pixel was taken off.
            RunVertical(x, y, std::max(ys, y + 1), xinc);
        }
    } else {
        if (dx == 0) return;
        int dir = LeftToRight;
        bool swapped = false;
        if (x1 > x2) {
            swapped = true;
            std::swap(x1, x2);
            std::swap(y1, y2);
            caps = SwapCaps(caps);
            dir = RightToLeft;
        }
        const int yinc = FixedDiv(y2 - y1, x2 - x1);
        int y = y1 * 1024;
        if ((lastDir_ ^ HorizontalMask) == dir) caps |= swapped ? CapEnd : CapBegin;
        CapAdjust(caps, x1, x2, y, yinc);
        int x = (x1 + 32) >> 6;
        int xs = (x2 + 32) >> 6;
        const int round = yinc > 0 ? 32 : 0;
        if ((caps & CapBegin) && lastPixel_.x == x + 1) ++x;
        if (x != xs) {
            y += (((x * 64) + round - x1) * yinc) >> 6;
            TPixel first{x, y >> 16};
            last = {xs - 1, (y + (xs - x - 1) * yinc) >> 16};
            if (swapped) std::swap(first, last);
            const bool axisAligned = std::abs(yinc) < (1 << 14);
            if (lastPixel_.x > INT_MIN) {
                if (first.x == lastPixel_.x && first.y == lastPixel_.y) {
                    if (swapped) {
                        --xs;
                    } else {
                        ++x;
                        y += yinc;
                    }
                } else if (lastDir_ != dir &&
                           (((axisAligned && lastAxisAligned_) && lastPixel_.x != first.x &&
                             lastPixel_.y != first.y) ||
                            (std::abs(lastPixel_.x - first.x) > 1 ||
                             std::abs(lastPixel_.y - first.y) > 1))) {
                    if (swapped) {
                        ++xs;
                    } else {
                        --x;
                        y -= yinc;
                    }
                } else if (lastDir_ == dir && std::abs(lastPixel_.x - first.x) <= 1 &&
                           std::abs(lastPixel_.y - first.y) > 1) {
                    y += yinc >> 1;
                    last.y = swapped ? y >> 16 : (y + (xs - x - 1) * yinc) >> 16;
                }
            }
            lastDir_ = dir;
            lastAxisAligned_ = axisAligned;
            RunHorizontal(x, std::max(xs, x + 1), y, yinc);
        }
    }
    lastPixel_ = last;
}

}  // namespace

void DrawLinePixels(const TLinePixels& target, const TLinePoint* points, int count,
                    uint32_t color) {
    if (count < 2) return;
    TStroker stroker(target, color);
    const auto real = [](int32_t v) { return static_cast<double>(v); };
    const TLinePoint first = points[0];
    const TLinePoint end = points[count - 1];
    const bool closed = first.x == end.x && first.y == end.y;
    if (closed) {
        const TLinePoint before = points[count - 2];
        stroker.LastPointOf(real(before.x), real(before.y), real(end.x), real(end.y));
    }
    int caps = closed ? NoCaps : CapBegin;
    TLinePoint p = first;
    for (int i = 1; i < count; ++i) {
        const TLinePoint p2 = points[i];
        if (!closed && i == count - 1) caps |= CapEnd;
        // (Qt passes over a point whose segment lit nothing and was shorter than a pixel; on
        // whole pixels only a repeated point is, and from there the next starts the same.)
        stroker.Segment(real(p.x), real(p.y), real(p2.x), real(p2.y), caps);
        p = p2;
        caps = NoCaps;
    }
}
