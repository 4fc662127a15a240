#include "qtcanvas.h"

#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QString>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// What lies this far outside the surface is never seen, however wide the pen.
constexpr double ClipMargin = 4.0;
// Largest deviation of a drawn arc from the true circle, in pixels.
constexpr double ArcTolerance = 0.25;
constexpr int MaxArcVertices = 4096;

struct TVec {
    double x;
    double y;
};

double Cross(TVec a, TVec b) { return a.x * b.y - a.y * b.x; }

// Liang-Barsky: clips the segment to the rectangle; false if nothing of it is left.
bool ClipSegment(const QRectF& r, double& x0, double& y0, double& x1, double& y1) {
    double t0 = 0.0;
    double t1 = 1.0;
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - r.left(), r.right() - x0, y0 - r.top(), r.bottom() - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
    }
    const double sx = x0;
    const double sy = y0;
    x0 = sx + t0 * dx;
    y0 = sy + t0 * dy;
    x1 = sx + t1 * dx;
    y1 = sy + t1 * dy;
    return true;
}

// Counter-clockwise angle on the screen of the direction (dx, dy), in degrees [0, 360).
double ScreenAngle(double dx, double dy) {
    double a = std::atan2(-dy, dx) * 180.0 / std::numbers::pi;
    if (a < 0.0) a += 360.0;
    return a;
}

// Convex hull of the points (Andrew's monotone chain), counter-clockwise in math orientation.
void ConvexHull(QVarLengthArray<QPointF, 256>& pts, QVarLengthArray<QPointF, 256>& hull) {
    hull.clear();
    if (pts.size() < 3) return;
    std::sort(pts.begin(), pts.end(), [](const QPointF& a, const QPointF& b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    });
    auto turn = [](const QPointF& o, const QPointF& a, const QPointF& b) {
        return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
    };
    hull.resize(2 * pts.size());
    qsizetype k = 0;
    for (qsizetype i = 0; i < pts.size(); ++i) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    for (qsizetype i = pts.size() - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    hull.resize(k - 1);
}

}  // namespace

TQtCanvas::TBox TQtCanvas::BoxOf(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    const double l = static_cast<double>(x1);
    const double t = static_cast<double>(y1);
    const double r = static_cast<double>(x2);
    const double b = static_cast<double>(y2);
    // A box given right to left or bottom to top still holds the same ellipse.
    return {(l + r) / 2.0, (t + b) / 2.0, std::fabs(r - l), std::fabs(b - t)};
}

QColor ToQColor(TColor color) {
    return QColor(static_cast<int>(RedOf(color)), static_cast<int>(GreenOf(color)),
                  static_cast<int>(BlueOf(color)));
}

TQtCanvas::TQtCanvas(QPainter& painter, QSize surface, QSize screen)
    : painter_(painter),
      clip_(-ClipMargin, -ClipMargin, surface.width() + 2 * ClipMargin,
            surface.height() + 2 * ClipMargin),
      screen_(screen),
      metrics_(painter.fontMetrics()) {}

TQtCanvas::~TQtCanvas() { FlushPolyline(); }

void TQtCanvas::SetPenColor(TColor color) {
    const QColor c = ToQColor(color);
    if (c == pen_) return;
    FlushPolyline();
    pen_ = c;
    stateDirty_ = true;
}

void TQtCanvas::SetBrushColor(TColor color) {
    brush_ = ToQColor(color);
    stateDirty_ = true;
}

void TQtCanvas::SetBrushStyle(TBrushStyle style) {
    brushSolid_ = style == TBrushStyle::bsSolid;
    stateDirty_ = true;
}

void TQtCanvas::SetFontColor(TColor color) { font_ = ToQColor(color); }

void TQtCanvas::ApplyPenAndBrush() {
    if (!stateDirty_) return;
    QPen pen(pen_, 1);
    pen.setCosmetic(true);
    painter_.setPen(pen);
    painter_.setBrush(brushSolid_ ? QBrush(brush_) : QBrush(Qt::NoBrush));
    stateDirty_ = false;
}

void TQtCanvas::FlushPolyline() {
    if (polyline_.size() >= 2) {
        ApplyPenAndBrush();
        painter_.drawPolyline(polyline_.constData(), static_cast<int>(polyline_.size()));
    }
    polyline_.clear();
}

void TQtCanvas::MoveTo(int64_t x, int64_t y) {
    penX_ = x;
    penY_ = y;
}

void TQtCanvas::LineTo(int64_t x, int64_t y) {
    double x0 = static_cast<double>(penX_);
    double y0 = static_cast<double>(penY_);
    double x1 = static_cast<double>(x);
    double y1 = static_cast<double>(y);
    const bool startInside = clip_.contains(x0, y0);
    penX_ = x;
    penY_ = y;
    if (!ClipSegment(clip_, x0, y0, x1, y1)) {
        FlushPolyline();
        return;
    }
    const QPoint from(static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)));
    const QPoint to(static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1)));
    // Joined segments go out as one polyline, which QPainter draws far faster than lines.
    if (!(startInside && !polyline_.isEmpty() && polyline_.back() == from)) {
        FlushPolyline();
        polyline_.append(from);
    }
    polyline_.append(to);
}

void TQtCanvas::Rectangle(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    FlushPolyline();
    const QRectF rect = QRectF(QPointF(static_cast<double>(std::min(x1, x2)),
                                       static_cast<double>(std::min(y1, y2))),
                               QPointF(static_cast<double>(std::max(x1, x2)),
                                       static_cast<double>(std::max(y1, y2))))
                            .intersected(clip_);
    if (rect.isEmpty()) return;
    if (brushSolid_ && pen_ == brush_) {
        painter_.fillRect(rect.toAlignedRect(), brush_);
        return;
    }
    ApplyPenAndBrush();
    painter_.drawRect(rect.adjusted(0, 0, -1, -1));
}

void TQtCanvas::Ellipse(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    FlushPolyline();
    DrawOval(BoxOf(x1, y1, x2, y2), true, 0.0, 360.0);
}

void TQtCanvas::Pie(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3, int64_t y3,
                    int64_t x4, int64_t y4) {
    FlushPolyline();
    const TBox box = BoxOf(x1, y1, x2, y2);
    const double start =
        ScreenAngle(static_cast<double>(x3) - box.cx, static_cast<double>(y3) - box.cy);
    const double end =
        ScreenAngle(static_cast<double>(x4) - box.cx, static_cast<double>(y4) - box.cy);
    double span = end - start;
    if (span <= 0.0) span += 360.0;  // the same radius twice gives the whole ellipse
    DrawOval(box, false, start, span);
}

void TQtCanvas::DrawOval(const TBox& box, bool full, double start, double span) {
    if (box.w == 0.0 || box.h == 0.0) return;
    if (box.w == box.h) {
        DrawRound(box.cx, box.cy, box.w / 2.0, full, start, span);
        return;
    }
    const QRectF rect(box.cx - box.w / 2.0, box.cy - box.h / 2.0, box.w - 1.0, box.h - 1.0);
    if (!rect.intersects(clip_) || std::max(box.w, box.h) > 2 * HugeRadius) return;
    ApplyPenAndBrush();
    if (full) {
        painter_.drawEllipse(rect);
    } else {
        painter_.drawPie(rect, static_cast<int>(std::lround(start * 16)),
                         static_cast<int>(std::lround(span * 16)));
    }
}

void TQtCanvas::DrawRound(double cx, double cy, double r, bool full, double start, double span) {
    const QRectF box(cx - r, cy - r, 2 * r, 2 * r);
    if (!box.intersects(clip_)) return;
    if (r > HugeRadius && (full || span <= 180.0)) {
        DrawHugeRound(cx, cy, r, full, start, span);
        return;
    }
    if (r > HugeRadius) return;  // a wedge wider than half a disc is never painted this large
    ApplyPenAndBrush();
    const QRectF rect(cx - r, cy - r, std::max(2 * r - 1.0, 1.0), std::max(2 * r - 1.0, 1.0));
    if (full) {
        painter_.drawEllipse(rect);
    } else {
        painter_.drawPie(rect, static_cast<int>(std::lround(start * 16)),
                         static_cast<int>(std::lround(span * 16)));
    }
}

void TQtCanvas::DrawHugeRound(double cx, double cy, double r, bool full, double start,
                              double span) {
    // The shape and the clip rectangle are both convex, so their intersection is the convex
    // hull of: the rectangle's corners inside the shape, the arc where it runs inside the
    // rectangle (finely sampled), and the radii clipped to the rectangle.
    const double rad = std::numbers::pi / 180.0;
    const TVec ds{std::cos(start * rad), std::sin(start * rad)};
    const TVec de{std::cos((start + span) * rad), std::sin((start + span) * rad)};
    // In math orientation (y up) relative to the centre.
    auto inWedge = [&](TVec u) { return full || (Cross(ds, u) >= 0.0 && Cross(u, de) >= 0.0); };
    auto onCircle = [&](double a) { return QPointF(cx + r * std::cos(a), cy - r * std::sin(a)); };

    QVarLengthArray<QPointF, 256> pts;
    const QPointF corners[4] = {clip_.topLeft(), clip_.topRight(), clip_.bottomLeft(),
                                clip_.bottomRight()};
    for (const QPointF& c : corners) {
        const double dx = c.x() - cx;
        const double dy = c.y() - cy;
        if (std::hypot(dx, dy) <= r && inWedge({dx, -dy})) pts.append(c);
    }

    // Angles (radians, math orientation) where the circle crosses the rectangle's edges.
    QVarLengthArray<double, 16> cuts;
    auto addCut = [&](double dx, double dy) {  // screen offsets of a point on the circle
        double a = std::atan2(-dy, dx);
        if (a < 0) a += 2 * std::numbers::pi;
        cuts.append(a);
    };
    for (double x : {clip_.left(), clip_.right()}) {
        const double dx = x - cx;
        if (std::fabs(dx) > r) continue;
        const double dy = std::sqrt((r - dx) * (r + dx));
        addCut(dx, dy);
        addCut(dx, -dy);
    }
    for (double y : {clip_.top(), clip_.bottom()}) {
        const double dy = y - cy;
        if (std::fabs(dy) > r) continue;
        const double dx = std::sqrt((r - dy) * (r + dy));
        addCut(dx, dy);
        addCut(-dx, dy);
    }
    if (!full) {
        cuts.append(std::atan2(ds.y, ds.x) < 0 ? std::atan2(ds.y, ds.x) + 2 * std::numbers::pi
                                               : std::atan2(ds.y, ds.x));
        cuts.append(std::atan2(de.y, de.x) < 0 ? std::atan2(de.y, de.x) + 2 * std::numbers::pi
                                               : std::atan2(de.y, de.x));
    }
    if (cuts.isEmpty()) cuts.append(0.0);
    std::sort(cuts.begin(), cuts.end());

    // The angle of a chord whose sagitta is ArcTolerance. The textbook 2·acos(1 − t/r) cancels
    // to 0 beyond r ≈ 1e15 (the 64-bit coordinates allow 9e18); this form stays positive.
    const double step = 4.0 * std::asin(std::sqrt(ArcTolerance / (2.0 * r)));
    for (qsizetype i = 0; i < cuts.size(); ++i) {
        const double a = cuts[i];
        const double b = i + 1 < cuts.size() ? cuts[i + 1] : cuts[0] + 2 * std::numbers::pi;
        if (b <= a && cuts.size() > 1) continue;
        const double mid = (a + b) / 2.0;
        const TVec m{std::cos(mid), std::sin(mid)};
        if (!clip_.contains(onCircle(mid)) || !inWedge(m)) continue;
        // Clamped as a double: converting a value beyond int's range would be undefined.
        const double wanted = std::ceil((b - a) / step);
        const int n =
            wanted < MaxArcVertices ? std::max(1, static_cast<int>(wanted)) : MaxArcVertices;
        for (int k = 0; k <= n; ++k) pts.append(onCircle(a + (b - a) * k / n));
    }

    if (!full) {
        for (TVec d : {ds, de}) {
            double x0 = cx;
            double y0 = cy;
            double x1 = cx + r * d.x;
            double y1 = cy - r * d.y;
            if (ClipSegment(clip_, x0, y0, x1, y1)) {
                pts.append(QPointF(x0, y0));
                pts.append(QPointF(x1, y1));
            }
        }
    }

    QVarLengthArray<QPointF, 256> hull;
    ConvexHull(pts, hull);
    if (hull.size() < 3) return;
    ApplyPenAndBrush();
    painter_.drawPolygon(hull.constData(), static_cast<int>(hull.size()));
}

void TQtCanvas::TextOut(int64_t x, int64_t y, std::string_view text) {
    FlushPolyline();
    if (text.empty()) return;
    const double top = static_cast<double>(y);
    const double left = static_cast<double>(x);
    // The font metrics are asked only for text that starts above or left of the surface:
    // measuring a line costs about as much as shaping it.
    if (top > clip_.bottom() || left > clip_.right() ||
        (top < clip_.top() && top + metrics_.height() < clip_.top())) {
        return;
    }
    const QString line = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (left < clip_.left() && left + metrics_.horizontalAdvance(line) < clip_.left()) return;
    painter_.setPen(font_);
    stateDirty_ = true;
    painter_.drawText(QPointF(left, top + metrics_.ascent()), line);
}

int32_t TQtCanvas::ScreenWidth() const { return screen_.width(); }

int32_t TQtCanvas::ScreenHeight() const { return screen_.height(); }
