/*
 * Turns the clipped primitives of TClippingCanvas into QPainter calls, or into direct pixel writes
 * where the painter draws plainly on a 32-bit image. The constructor decides whether direct writes
 * are possible, and each clip change then narrows the box they may touch or switches them off
 * until a later clip allows them. Polylines and ovals try that route first and fall back to the
 * painter. The pen and brush are handed to the painter only when a primitive needs them, and the
 * font is put back at the end.
 */
#include "qtcanvas.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <algorithm>
#include <cmath>

#include "replay.h"
#include "shapecache.h"
#include "textcache.h"

// The alpha stays at QColor's default of 255, so rgb() yields the opaque value that direct pixel
// writes need.
QColor ToQColor(TColor color) {
    return QColor(static_cast<int>(RedOf(color)), static_cast<int>(GreenOf(color)),
                  static_cast<int>(BlueOf(color)));
}

TQtCanvas::TQtCanvas(QPainter& painter, QSize surface, QSize screen)
    : TClippingCanvas(surface.width(), surface.height()),
      painter_(painter),
      screen_(screen),
      metrics_(painter.fontMetrics()),
      normalFont_(painter.font()) {
    // Aliased cosmetic lines: each segment lights its own pixels.
    CutLinesAtClip();
    FindLinePixels();
}

// Any check that fails returns with linePixels_ still false, which leaves the drawing to QPainter.
// The painter's state is read here, not at each line, so a transform, opacity or hint changed
// afterwards would go unnoticed.
void TQtCanvas::FindLinePixels() {
    linePixels_ = false;
    QPaintEngine* engine = painter_.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster) return;
    QPaintDevice* device = engine->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image) return;
    auto* image = static_cast<QImage*>(device);
    // Both formats store an opaque colour as 0xffRRGGBB, so it can be written without conversion.
    // The image must be detached because writing through constBits() skips copy-on-write and would
    // alter other images sharing the pixels.
    if ((image->format() != QImage::Format_RGB32 &&
         image->format() != QImage::Format_ARGB32_Premultiplied) ||
        image->devicePixelRatio() != 1.0 || !image->isDetached() ||
        image->width() > TLinePixels::MostSide || image->height() > TLinePixels::MostSide) {
        return;
    }
    const QTransform& t = painter_.deviceTransform();
    // Only a shift by whole pixels can be added to integer coordinates: dx = 3 passes, dx = 3.5
    // does not. The size limit keeps those sums within int.
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) ||
        t.dy() != std::floor(t.dy()) || std::abs(t.dx()) > 1 << 16 || std::abs(t.dy()) > 1 << 16) {
        return;
    }
    // Stored pixels are neither blended nor smoothed, and a clip already set on the painter would
    // not be known to clip_.
    if (painter_.testRenderHint(QPainter::Antialiasing) || painter_.opacity() != 1.0 ||
        painter_.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter_.hasClipping()) {
        return;
    }
    deviceOffset_ = QPoint(static_cast<int>(t.dx()), static_cast<int>(t.dy()));
    // The paint's region: one rectangle, or several, within which the clip rectangles lie.
    const QRegion system = engine->systemClip();
    deviceBox_ = image->rect();
    if (!system.isEmpty()) deviceBox_ &= system.boundingRect();
    // A single rectangle is already fully expressed by deviceBox_; only a region of several needs
    // the coverage test in ClipLinePixels.
    systemRegion_ = system.rectCount() > 1 ? system : QRegion();
    // Not bits(): that would count as a change of the image and drop its cached copies.
    pixels_.Bits = reinterpret_cast<uint32_t*>(const_cast<uchar*>(image->constBits()));
    pixels_.Stride = image->bytesPerLine() / 4;
    pixels_.Width = image->width();
    pixels_.Height = image->height();
    linePixels_ = true;
    ClipLinePixels();
}

void TQtCanvas::ClipLinePixels() {
    QRect box = deviceBox_;
    if (!clip_.isNull()) {
        box &= clip_.translated(deviceOffset_);
    } else if (!systemRegion_.isEmpty()) {
        box = QRect();  // a region of several rectangles: QPainter clips to it
    }
    if (!systemRegion_.isEmpty() && !box.isEmpty()) {
        // Within the region: its rectangles never overlap, so they cover the box when what
        // they hold of it adds up to all of it.
        int64_t held = 0;
        for (const QRect& r : systemRegion_) {
            if (r.top() > box.bottom()) break;  // banded from the top down
            const QRect part = r & box;
            if (!part.isEmpty()) held += int64_t{part.width()} * part.height();
        }
        // For a 10 by 10 box, parts of 10 by 4 and 10 by 5 hold 90 of 100 pixels, so some of the
        // box lies outside the region and QPainter has to clip.
        if (held != int64_t{box.width()} * box.height()) box = QRect();
    }
    usePixels_ = linePixels_ && !box.isEmpty();
    // QRect's right and bottom are inclusive, as TLinePixels expects, and a default QRect has
    // right = -1, which reads as empty there too.
    pixels_.Left = box.left();
    pixels_.Top = box.top();
    pixels_.Right = box.right();
    pixels_.Bottom = box.bottom();
}

// Pending lines are flushed here because the base destructor could no longer reach this class's
// Emit overrides.
TQtCanvas::~TQtCanvas() {
    FlushLines();
    if (TextScale() != 1.0) painter_.setFont(normalFont_);
}

// pixelSize() is -1 for a font set in points, hence the two branches. Pixel sizes round to whole
// numbers: 13 at 1.5 gives 20, while 9 points gives 13.5.
QFont ScaledFont(const QFont& normal, double scale) {
    if (scale == 1.0) return normal;
    QFont font(normal);
    if (normal.pixelSize() > 0) {
        font.setPixelSize(qRound(normal.pixelSize() * scale));
    } else {
        font.setPointSizeF(normal.pointSizeF() * scale);
    }
    return font;
}

void TQtCanvas::SetTextScale(double scale) {
    if (scale == TextScale()) return;
    TClippingCanvas::SetTextScale(scale);
    // Scaling starts from normalFont_ each time, so 1.5 followed by 2 gives 2, not 3. The metrics
    // must be read after the font is set.
    painter_.setFont(ScaledFont(normalFont_, scale));
    metrics_ = painter_.fontMetrics();
}

// QPainter sees only the red, green and blue of a colour, so colours that differ elsewhere
// are the same pen and must not break a joined line.
void TQtCanvas::SetPenColor(TColor color) { TClippingCanvas::SetPenColor(color & 0xFFFFFF); }

// Masked like the pen, so that EmitRect's comparison of pen and brush sees equal colours as equal.
void TQtCanvas::SetBrushColor(TColor color) { TClippingCanvas::SetBrushColor(color & 0xFFFFFF); }

void TQtCanvas::ApplyPenAndBrush() {
    const QColor pen = ToQColor(Pen());
    const QColor brush = ToQColor(Brush());
    if (!stateDirty_ && pen == appliedPen_ && brush == appliedBrush_ &&
        BrushSolid() == appliedSolid_) {
        return;
    }
    QPen qpen(pen, 1);
    qpen.setCosmetic(true);
    painter_.setPen(qpen);
    painter_.setBrush(BrushSolid() ? QBrush(brush) : QBrush(Qt::NoBrush));
    appliedPen_ = pen;
    appliedBrush_ = brush;
    appliedSolid_ = BrushSolid();
    stateDirty_ = false;
}

void TQtCanvas::EmitPolyline(const std::vector<TClipPoint>& points) {
    if (usePixels_) {
        // The points lie within a few pixels of the surface, on whole pixels.
        linePoints_.clear();
        for (const TClipPoint& p : points) {
            linePoints_.append({static_cast<int32_t>(p.x) + deviceOffset_.x(),
                                static_cast<int32_t>(p.y) + deviceOffset_.y()});
        }
        DrawLinePixels(pixels_, linePoints_.constData(), static_cast<int>(linePoints_.size()),
                       ToQColor(Pen()).rgb());
        return;
    }
    polyline_.clear();
    for (const TClipPoint& p : points) {
        polyline_.append(QPoint(static_cast<int>(p.x), static_cast<int>(p.y)));
    }
    ApplyPenAndBrush();
    painter_.drawPolyline(polyline_.constData(), static_cast<int>(polyline_.size()));
}

// The right and bottom edges are exclusive. From (10, 20) to (15, 24) the fill covers 5 by 4
// pixels; the outline is drawn as 4 by 3, since the one-pixel pen adds a column and a row.
void TQtCanvas::EmitRect(double l, double t, double r, double b) {
    const QRectF rect(QPointF(l, t), QPointF(r, b));
    if (BrushSolid() && Pen() == Brush()) {
        painter_.fillRect(rect.toAlignedRect(), ToQColor(Brush()));
        return;
    }
    ApplyPenAndBrush();
    painter_.drawRect(rect.adjusted(0, 0, -1, -1));
}

bool TQtCanvas::OvalReachesSurface(const TOval& oval) const {
    const TClipRect& c = Clip();
    const QRectF clip(QPointF(c.left, c.top), QPointF(c.right, c.bottom));
    // A circle is tested with its full width, not the width less one: at w = 1 that would be zero,
    // and QRectF reports no intersection for an empty rectangle although EmitOval still draws a
    // dot.
    if (oval.w == oval.h) {
        const double r = oval.w / 2.0;
        return QRectF(oval.cx - r, oval.cy - r, 2 * r, 2 * r).intersects(clip);
    }
    return QRectF(oval.cx - oval.w / 2.0, oval.cy - oval.h / 2.0, oval.w - 1.0, oval.h - 1.0)
        .intersects(clip);
}

void TQtCanvas::EmitOval(const TOval& oval) {
    QRectF rect;
    if (oval.w == oval.h) {
        // A disc as wide as its box in pixels, and never thinner than one.
        const double r = oval.w / 2.0;
        // The pen adds the pixel taken off here: w = 10 gives d = 9, and w = 1 gives 1 instead of
        // 0.
        const double d = std::max(2 * r - 1.0, 1.0);
        rect = QRectF(oval.cx - r, oval.cy - r, d, d);
    } else {
        rect = QRectF(oval.cx - oval.w / 2.0, oval.cy - oval.h / 2.0, oval.w - 1.0, oval.h - 1.0);
    }
    // Qt takes pie angles in sixteenths of a degree, so 90 degrees becomes 1440.
    const int start16 = oval.full ? 0 : static_cast<int>(std::lround(oval.start * 16));
    const int span16 = oval.full ? 0 : static_cast<int>(std::lround(oval.span * 16));
    if (shapes_ != nullptr && usePixels_ &&
        shapes_->Draw(pixels_, deviceOffset_, rect, oval.full, start16, span16, ToQColor(Pen()),
                      ToQColor(Brush()), BrushSolid())) {
        return;
    }
    ApplyPenAndBrush();
    if (oval.full) {
        painter_.drawEllipse(rect);
    } else {
        painter_.drawPie(rect, start16, span16);
    }
}

void TQtCanvas::EmitPolygon(const std::vector<TClipPoint>& points) {
    polygon_.clear();
    // Polygon corners keep their fractions, unlike polyline points, which are cut to whole pixels.
    for (const TClipPoint& p : points) polygon_.append(QPointF(p.x, p.y));
    ApplyPenAndBrush();
    painter_.drawPolygon(polygon_.constData(), static_cast<int>(polygon_.size()));
}

void TQtCanvas::EmitText(double left, double top, std::string_view text) {
    painter_.setPen(ToQColor(Font()));
    // The text colour has replaced the pen behind ApplyPenAndBrush's back; without this mark the
    // next shape could be outlined in it.
    stateDirty_ = true;
    if (const TLaidText* laid = glyphs_ ? glyphs_->Find(text, painter_.font()) : nullptr) {
        DrawLaidText(painter_, QPointF(left, top), *laid, clip_);
        return;
    }
    const QString line = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // drawText places the baseline, so the ascent is added to reach it from the top.
    painter_.drawText(QPointF(left, top + metrics_.ascent()), line);
}

int64_t TQtCanvas::TextWidth(std::string_view text) const {
    return metrics_.horizontalAdvance(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

int64_t TQtCanvas::TextHeight() const { return metrics_.height(); }

int32_t TQtCanvas::ScreenWidth() const { return screen_.width(); }

int32_t TQtCanvas::ScreenHeight() const { return screen_.height(); }

// Extents are relative to the top left of the line, with inclusive right and bottom. An advance of
// 10.5 pixels is 672 sixty-fourths, and (672 + 32) >> 6 gives 11, so the line box ends at 10 and
// the returned right edge is at least 12. The ink is united in because glyphs may overhang their
// advance.
TTextExtent MeasureText(const QFontMetrics& metrics, std::string_view text) {
    const QString line = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // The layout's advance is a sum of 64ths of a pixel; QFontMetrics rounds it halves up.
    const auto advance =
        static_cast<int32_t>(std::lround(QFontMetricsF(metrics).horizontalAdvance(line) * 64.0));
    const int whole = (advance + 32) >> 6;
    const QRect ink = metrics.boundingRect(line).translated(0, metrics.ascent());
    const QRect r = QRect(0, 0, whole, metrics.height()).united(ink);
    // Antialiased glyph edges and hinting may reach a pixel past the ink box.
    constexpr int Slack = 2;
    constexpr int InkSlack = 1;
    return {r.left() - Slack,           r.top() - Slack,          r.right() + Slack,
            r.bottom() + Slack,         advance,                  ink.left() - InkSlack,
            ink.top() - InkSlack,       ink.right() + InkSlack,   ink.bottom() + InkSlack};
}

void TQtCanvas::EmitClip(int32_t l, int32_t t, int32_t r, int32_t b) {
    // clip_ has to be set before ClipLinePixels, which reads it.
    clip_ = QRect(l, t, r - l, b - t);
    painter_.setClipRect(clip_);
    if (linePixels_) ClipLinePixels();
}

// Direct writes return to the whole device box, or stop if the paint region has several
// rectangles.
void TQtCanvas::EmitUnclip() {
    clip_ = QRect();
    painter_.setClipping(false);
    if (linePixels_) ClipLinePixels();
}

// Either cache may be null; text or ovals then go through the painter. The local canvas flushes
// its last lines and restores the font as it goes out of scope.
void ReplayDisplayList(QPainter& painter, const TDisplayList& list, const TDamage& damage,
                       TGlyphCache* glyphs, TShapeCache* shapes) {
    TQtCanvas canvas(painter, QSize(list.Basis.Width, list.Basis.Height), QSize());
    canvas.SetGlyphCache(glyphs);
    canvas.SetShapeCache(shapes);
    ReplayDamage(canvas, list, damage);
}
