#include "clipcanvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Counter-clockwise angle on the screen of the direction (dx, dy), in degrees [0, 360).
double ScreenAngle(double dx, double dy) {
    double a = std::atan2(-dy, dx) * 180.0 / std::numbers::pi;
    if (a < 0.0) a += 360.0;
    return a;
}

}  // namespace

TClippingCanvas::TClippingCanvas(int32_t width, int32_t height)
    : clip_{-ClipMargin, -ClipMargin, width + ClipMargin, height + ClipMargin} {}

void TClippingCanvas::SetPenColor(TColor color) {
    if (color == pen_) return;
    FlushLines();
    pen_ = color;
}

void TClippingCanvas::SetBrushColor(TColor color) { brush_ = color; }

void TClippingCanvas::SetBrushStyle(TBrushStyle style) {
    brushSolid_ = style == TBrushStyle::bsSolid;
}

void TClippingCanvas::SetFontColor(TColor color) { font_ = color; }

void TClippingCanvas::FlushLines() {
    if (!held_.empty()) {
        // A ring drawn whole is one polyline whose ends meet: its first and last segments join
        // there. Cut, they go out joined the same way, the last segment added where it was
        // left out as far from the clip rectangle.
        const TClipPoint start = held_.front();
        const bool closes = wholeLine_ && hasLast_ && last_.x == start.x && last_.y == start.y;
        if (closes && polyline_.size() >= 2) {
            polyline_.insert(polyline_.end(), held_.begin() + 1, held_.end());
        } else {
            if (closes && skipped_) held_.insert(held_.begin(), skippedFrom_);
            EmitPolyline(held_);
        }
        held_.clear();
    }
    if (polyline_.size() >= 2) EmitPolyline(polyline_);
    polyline_.clear();
    runFromMove_ = false;
}

void TClippingCanvas::CutRun() {
    if (runFromMove_ && held_.empty() && polyline_.size() >= 2) {
        held_.swap(polyline_);
        polyline_.clear();
        runFromMove_ = false;
        return;
    }
    if (polyline_.size() >= 2) EmitPolyline(polyline_);
    polyline_.clear();
    runFromMove_ = false;
}

void TClippingCanvas::EndLines() { FlushLines(); }

void TClippingCanvas::ClipTo(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    FlushLines();
    // A line's square cap reaches half a pixel past its end; a segment this far outside the
    // rectangle lights nothing in it.
    constexpr double Reach = 4.0;
    clipped_ = true;
    cut_ = {left - Reach, top - Reach, right + Reach, bottom + Reach};
    EmitClip(left, top, right, bottom);
}

void TClippingCanvas::Unclip() {
    FlushLines();
    clipped_ = false;
    EmitUnclip();
}

void TClippingCanvas::MoveTo(int64_t x, int64_t y) {
    // A run held from the last polyline goes out before another begins.
    if (!held_.empty()) FlushLines();
    penX_ = x;
    penY_ = y;
    atMove_ = true;
    wholeLine_ = true;
}

void TClippingCanvas::LineTo(int64_t x, int64_t y) {
    double x0 = static_cast<double>(penX_);
    double y0 = static_cast<double>(penY_);
    double x1 = static_cast<double>(x);
    double y1 = static_cast<double>(y);
    const bool startInside = clip_.Contains(x0, y0);
    const bool first = atMove_;
    penX_ = x;
    penY_ = y;
    atMove_ = false;
    // A segment within the surface is its own clipped part, on whole pixels already.
    const bool within = startInside && clip_.Contains(x1, y1);
    if (!within && !ClipSegment(clip_, x0, y0, x1, y1)) {
        FlushLines();
        wholeLine_ = false;
        hasLast_ = false;
        skipped_ = false;
        return;
    }
    // Whole pixels; the clipped values are small, so rounding is exact and safe to convert.
    const TClipPoint from =
        within ? TClipPoint{x0, y0} : TClipPoint{std::round(x0), std::round(y0)};
    const TClipPoint to = within ? TClipPoint{x1, y1} : TClipPoint{std::round(x1), std::round(y1)};
    // Whether the segment goes on from the last one, joined: drawn whole, a polyline goes out
    // in one piece only if every segment does.
    const bool joins = startInside && hasLast_ && last_.x == from.x && last_.y == from.y;
    if (!first && !joins) wholeLine_ = false;
    hasLast_ = true;
    last_ = to;
    // A polyline's end segment is drawn otherwise than the same segment between two others
    // (a square cap moves the whole line by half a pixel), so a run cut at the clip rectangle
    // begins and ends with a segment that lies wholly outside it, away from every pixel it
    // may change.
    if (cutLines_ && clipped_ &&
        (std::max(from.x, to.x) < cut_.left || std::min(from.x, to.x) > cut_.right ||
         std::max(from.y, to.y) < cut_.top || std::min(from.y, to.y) > cut_.bottom)) {
        if (joins && !polyline_.empty()) polyline_.push_back(to);
        CutRun();
        skipped_ = true;
        skippedFrom_ = from;
        skippedFirst_ = first;
        return;
    }
    // Joined segments go out as one polyline, which libraries draw far faster than lines.
    if (!(joins && !polyline_.empty())) {
        if (joins) {
            CutRun();
        } else {
            FlushLines();
        }
        // After a segment left out, the run begins with it.
        const bool afterSkipped = joins && skipped_;
        if (afterSkipped) polyline_.push_back(skippedFrom_);
        polyline_.push_back(from);
        runFromMove_ = afterSkipped ? skippedFirst_ : first;
    }
    polyline_.push_back(to);
    skipped_ = false;
}

void TClippingCanvas::Rectangle(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    FlushLines();
    const double l = std::max(static_cast<double>(std::min(x1, x2)), clip_.left);
    const double t = std::max(static_cast<double>(std::min(y1, y2)), clip_.top);
    const double r = std::min(static_cast<double>(std::max(x1, x2)), clip_.right);
    const double b = std::min(static_cast<double>(std::max(y1, y2)), clip_.bottom);
    if (r <= l || b <= t) return;
    EmitRect(l, t, r, b);
}

void TClippingCanvas::Ellipse(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    FlushLines();
    const double l = static_cast<double>(x1);
    const double t = static_cast<double>(y1);
    const double r = static_cast<double>(x2);
    const double b = static_cast<double>(y2);
    // A box given right to left or bottom to top still holds the same ellipse.
    DrawOval({(l + r) / 2.0, (t + b) / 2.0, std::fabs(r - l), std::fabs(b - t), true, 0.0, 360.0});
}

void TClippingCanvas::Pie(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3, int64_t y3,
                          int64_t x4, int64_t y4) {
    FlushLines();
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
    DrawOval({cx, cy, std::fabs(r - l), std::fabs(b - t), false, start, span});
}

void TClippingCanvas::DrawOval(const TOval& oval) {
    if (oval.w == 0.0 || oval.h == 0.0) return;
    if (!OvalReachesSurface(oval)) return;
    if (std::max(oval.w, oval.h) > 2 * HugeRadius) {
        // Only the discs of the bodies ever grow this large, and a wedge wider than half a
        // disc is never painted this large: ClippedRoundPolygon leaves it empty.
        if (oval.w != oval.h) return;
        ClippedRoundPolygon(clip_, oval.cx, oval.cy, oval.w / 2, oval.full, oval.start, oval.span,
                            polygon_);
        if (polygon_.size() >= 3) EmitPolygon(polygon_);
        return;
    }
    EmitOval(oval);
}

bool TClippingCanvas::OvalReachesSurface(const TOval& oval) const {
    return !(oval.cx + oval.w / 2 < clip_.left || oval.cx - oval.w / 2 > clip_.right ||
             oval.cy + oval.h / 2 < clip_.top || oval.cy - oval.h / 2 > clip_.bottom);
}

double TClippingCanvas::TextReachX(std::string_view text) const {
    return static_cast<double>(TextWidth(text));
}

double TClippingCanvas::TextReachY() const { return static_cast<double>(TextHeight()); }

void TClippingCanvas::TextOut(int64_t x, int64_t y, std::string_view text) {
    TextOutShifted(x, y, 0, text);
}

void TClippingCanvas::TextOutShifted(int64_t x, int64_t y, int32_t sixtyFourths,
                                     std::string_view text) {
    FlushLines();
    if (text.empty()) return;
    // A 64th is exact in a double, and so is its sum with any coordinate that can reach the
    // surface.
    const double left = static_cast<double>(x) + std::clamp(sixtyFourths, 0, 63) / 64.0;
    const double top = static_cast<double>(y);
    if (top > clip_.bottom || left > clip_.right || top + TextReachY() < clip_.top) return;
    // The width is asked only for text that starts left of the surface: measuring a line
    // costs about as much as shaping it.
    if (left < clip_.left && left + TextReachX(text) < clip_.left) return;
    EmitText(left, top, text);
}
