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

// Counter-clockwise angle on the screen of the direction (dx, dy), in degrees [0, 360).
double ScreenAngle(double dx, double dy) {
    double a = std::atan2(-dy, dx) * 180.0 / std::numbers::pi;
    if (a < 0.0) a += 360.0;
    return a;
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
    const QColor c = ToQColor(color);
    if (c == brush_) return;
    brush_ = c;
    stateDirty_ = true;
}

void TQtCanvas::SetBrushStyle(TBrushStyle style) {
    const bool solid = style == TBrushStyle::bsSolid;
    if (solid == brushSolid_) return;
    brushSolid_ = solid;
    stateDirty_ = true;
}

void TQtCanvas::EndLines() { FlushPolyline(); }

void TQtCanvas::ClipTo(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    FlushPolyline();
    painter_.setClipRect(QRect(left, top, right - left, bottom - top));
}

void TQtCanvas::Unclip() {
    FlushPolyline();
    painter_.setClipping(false);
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
    if (!ClipSegment(ClipRect(), x0, y0, x1, y1)) {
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
    const QRectF rect =
        QRectF(
            QPointF(static_cast<double>(std::min(x1, x2)), static_cast<double>(std::min(y1, y2))),
            QPointF(static_cast<double>(std::max(x1, x2)), static_cast<double>(std::max(y1, y2))))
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
    ClippedRoundPolygon(ClipRect(), cx, cy, r, full, start, span, hull_);
    if (hull_.size() < 3) return;
    polygon_.clear();
    for (const TClipPoint& p : hull_) polygon_.append(QPointF(p.x, p.y));
    ApplyPenAndBrush();
    painter_.drawPolygon(polygon_.constData(), static_cast<int>(polygon_.size()));
}

TClipRect TQtCanvas::ClipRect() const {
    return {clip_.left(), clip_.top(), clip_.right(), clip_.bottom()};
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

int64_t TQtCanvas::TextWidth(std::string_view text) const {
    return metrics_.horizontalAdvance(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

int64_t TQtCanvas::TextHeight() const { return metrics_.height(); }

int32_t TQtCanvas::ScreenWidth() const { return screen_.width(); }

int32_t TQtCanvas::ScreenHeight() const { return screen_.height(); }

TTextExtent MeasureText(const QFontMetrics& metrics, std::string_view text) {
    const QString line = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    QRect r(0, 0, metrics.horizontalAdvance(line), metrics.height());
    r = r.united(metrics.boundingRect(line).translated(0, metrics.ascent()));
    // Antialiased glyph edges and hinting may reach a pixel past the ink box.
    constexpr int Slack = 2;
    return {r.left() - Slack, r.top() - Slack, r.right() + Slack, r.bottom() + Slack};
}

void ReplayDisplayList(QPainter& painter, const TDisplayList& list, const TDamage& damage) {
    TQtCanvas canvas(painter, QSize(list.Basis.Width, list.Basis.Height), QSize());
    ReplayDamage(canvas, list, damage);
}
