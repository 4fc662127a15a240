#include "webcanvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// What lies this far outside the surface is never seen, however wide the pen.
constexpr double ClipMargin = 4.0;
// Text is never wider than this many pixels a byte at 11 pixels, nor taller than a line.
constexpr double MaxAdvancePerByte = 12.0;
constexpr double LineHeight = 16.0;

// Counter-clockwise angle on the screen of the direction (dx, dy), in degrees [0, 360).
double ScreenAngle(double dx, double dy) {
    double a = std::atan2(-dy, dx) * 180.0 / std::numbers::pi;
    if (a < 0.0) a += 360.0;
    return a;
}

}  // namespace

TWebCanvas::TWebCanvas(TWebCommands& out, int32_t width, int32_t height, int32_t screenWidth,
                       int32_t screenHeight)
    : out_(out),
      clip_{-ClipMargin, -ClipMargin, width + ClipMargin, height + ClipMargin},
      screenWidth_(screenWidth),
      screenHeight_(screenHeight) {}

TWebCanvas::~TWebCanvas() { FlushPolyline(); }

void TWebCanvas::SetPenColor(TColor color) {
    if (color == pen_) return;
    FlushPolyline();
    pen_ = color;
}

void TWebCanvas::SetBrushColor(TColor color) { brush_ = color; }

void TWebCanvas::SetBrushStyle(TBrushStyle style) { brushSolid_ = style == TBrushStyle::bsSolid; }

void TWebCanvas::SetFontColor(TColor color) { font_ = color; }

void TWebCanvas::FlushPolyline() {
    if (polyline_.size() >= 4) {
        out_.ops.insert(out_.ops.end(),
                        {TWebCommands::opPolyline, double(pen_), double(polyline_.size() / 2)});
        out_.ops.insert(out_.ops.end(), polyline_.begin(), polyline_.end());
    }
    polyline_.clear();
}

void TWebCanvas::MoveTo(int64_t x, int64_t y) {
    penX_ = x;
    penY_ = y;
}

void TWebCanvas::LineTo(int64_t x, int64_t y) {
    double x0 = static_cast<double>(penX_);
    double y0 = static_cast<double>(penY_);
    double x1 = static_cast<double>(x);
    double y1 = static_cast<double>(y);
    const bool startInside = clip_.Contains(x0, y0);
    penX_ = x;
    penY_ = y;
    if (!ClipSegment(clip_, x0, y0, x1, y1)) {
        FlushPolyline();
        return;
    }
    // Whole pixels, as on the desktop; the clipped values are small, so rounding is safe.
    x0 = std::round(x0);
    y0 = std::round(y0);
    x1 = std::round(x1);
    y1 = std::round(y1);
    // Joined segments go out as one polyline: one path for the browser instead of many.
    const size_t n = polyline_.size();
    if (!(startInside && n >= 2 && polyline_[n - 2] == x0 && polyline_[n - 1] == y0)) {
        FlushPolyline();
        polyline_.insert(polyline_.end(), {x0, y0});
    }
    polyline_.insert(polyline_.end(), {x1, y1});
}

void TWebCanvas::Rectangle(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    FlushPolyline();
    const double l = std::max(static_cast<double>(std::min(x1, x2)), clip_.left);
    const double t = std::max(static_cast<double>(std::min(y1, y2)), clip_.top);
    const double r = std::min(static_cast<double>(std::max(x1, x2)), clip_.right);
    const double b = std::min(static_cast<double>(std::max(y1, y2)), clip_.bottom);
    if (r <= l || b <= t) return;
    out_.ops.insert(out_.ops.end(),
                    {TWebCommands::opRect, double(pen_), Brush(), l, t, r - l, b - t});
}

void TWebCanvas::Ellipse(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    FlushPolyline();
    const double l = static_cast<double>(x1);
    const double t = static_cast<double>(y1);
    const double r = static_cast<double>(x2);
    const double b = static_cast<double>(y2);
    DrawOval((l + r) / 2.0, (t + b) / 2.0, std::fabs(r - l), std::fabs(b - t), true, 0.0, 360.0);
}

void TWebCanvas::Pie(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3, int64_t y3,
                     int64_t x4, int64_t y4) {
    FlushPolyline();
    const double l = static_cast<double>(x1);
    const double t = static_cast<double>(y1);
    const double r = static_cast<double>(x2);
    const double b = static_cast<double>(y2);
    const double cx = (l + r) / 2.0;
    const double cy = (t + b) / 2.0;
    const double start = ScreenAngle(static_cast<double>(x3) - cx, static_cast<double>(y3) - cy);
    const double end = ScreenAngle(static_cast<double>(x4) - cx, static_cast<double>(y4) - cy);
    double span = end - start;
    if (span <= 0.0) span += 360.0;  // the same radius twice gives the whole ellipse
    DrawOval(cx, cy, std::fabs(r - l), std::fabs(b - t), false, start, span);
}

void TWebCanvas::DrawOval(double cx, double cy, double w, double h, bool full, double start,
                          double span) {
    if (w == 0.0 || h == 0.0) return;
    // Off the surface: nothing to draw.
    if (cx + w / 2 < clip_.left || cx - w / 2 > clip_.right || cy + h / 2 < clip_.top ||
        cy - h / 2 > clip_.bottom) {
        return;
    }
    if (std::max(w, h) > 2 * HugeRadius) {
        if (w != h) return;  // only the discs of the bodies ever grow this large
        ClippedRoundPolygon(clip_, cx, cy, w / 2, full, start, span, polygon_);
        if (polygon_.size() < 3) return;
        out_.ops.insert(out_.ops.end(),
                        {TWebCommands::opPolygon, double(pen_), Brush(), double(polygon_.size())});
        for (const TClipPoint& p : polygon_) out_.ops.insert(out_.ops.end(), {p.x, p.y});
        return;
    }
    out_.ops.insert(out_.ops.end(), {TWebCommands::opOval, double(pen_), Brush(), cx, cy, w / 2,
                                     h / 2, full ? 1.0 : 0.0, start, span});
}

void TWebCanvas::TextOut(int64_t x, int64_t y, std::string_view text) {
    FlushPolyline();
    if (text.empty()) return;
    const double left = static_cast<double>(x);
    const double top = static_cast<double>(y);
    if (top > clip_.bottom || left > clip_.right || top + LineHeight < clip_.top ||
        left + MaxAdvancePerByte * static_cast<double>(text.size()) < clip_.left) {
        return;
    }
    out_.ops.insert(out_.ops.end(), {TWebCommands::opText, double(font_), left, top,
                                     double(out_.text.size()), double(text.size())});
    out_.text += text;
}

void TWebCanvas::ClipTo(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    FlushPolyline();
    out_.ops.insert(out_.ops.end(), {TWebCommands::opClip, double(left), double(top),
                                     double(right) - left, double(bottom) - top});
}

void TWebCanvas::Unclip() {
    FlushPolyline();
    out_.ops.push_back(TWebCommands::opUnclip);
}
