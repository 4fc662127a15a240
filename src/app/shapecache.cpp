/*
 * Draws discs and pies by copying kept images of them. Draw first makes sure a copy would light
 * the same pixels as direct drawing, then Find looks the shape up by size, angles and colours,
 * rasterising it if it is new. A refusal leaves the painter untouched.
 */
#include "shapecache.h"

#include <QPainter>
#include <QPen>
#include <cmath>

namespace {

// The margin of transparent pixels around a shape in its image: the outline is drawn on the
// box's right and bottom edge, and the rasteriser may light a pixel past it.
constexpr int Margin = 2;

bool Whole(double v) { return v == std::floor(v); }

}  // namespace

bool TShapeCache::Draw(QPainter& painter, const QRectF& rect, bool full, int start16, int span16,
                       QColor pen, QColor brush, bool solid) {
    if (painter.testRenderHint(QPainter::Antialiasing)) return false;
    if (painter.compositionMode() != QPainter::CompositionMode_SourceOver) return false;
    const QTransform& device = painter.deviceTransform();
    // Only a shift by whole pixels keeps the copy one to one; scaling or rotating would resample
    // it.
    if (device.type() > QTransform::TxTranslate || !Whole(device.dx()) || !Whole(device.dy())) {
        return false;
    }
    // Written as a negated test so that a NaN size is refused too.
    if (!(rect.width() >= 0.0 && rect.height() >= 0.0 && rect.width() <= MaxSize &&
          rect.height() <= MaxSize)) {
        return false;
    }
    // Within this range a double holds every sum below exactly.
    constexpr double Reach = 1 << 24;
    if (!(std::abs(rect.x()) < Reach && std::abs(rect.y()) < Reach) || !Whole(rect.x()) ||
        !Whole(rect.y())) {
        return false;
    }
    // A box 9 wide lights 10 pixels with its outline, so the image is 14: those 10 and the margin
    // on both sides. Find must size its image the same way.
    const int w = static_cast<int>(std::ceil(rect.width())) + 2 * Margin + 1;
    const int h = static_cast<int>(std::ceil(rect.height())) + 2 * Margin + 1;
    const QRect image(static_cast<int>(rect.x()) - Margin, static_cast<int>(rect.y()) - Margin, w,
                      h);
    const QPaintDevice* target = painter.device();
    // The whole image, margin included, must lie on the device after the painter's shift.
    if (target == nullptr || !QRect(0, 0, target->width(), target->height())
                                  .contains(image.translated(static_cast<int>(device.dx()),
                                                             static_cast<int>(device.dy())))) {
        return false;
    }
    // The reference holds only until the next Find, which may clear or regrow the vector.
    const TShape& shape = Find(rect, full, start16, span16, pen, brush, solid);
    painter.drawImage(image.topLeft(), shape.Image);
    return true;
}

const TShapeCache::TShape& TShapeCache::Find(const QRectF& rect, bool full, int start16, int span16,
                                             QColor pen, QColor brush, bool solid) {
    const QRgb penRgb = pen.rgba();
    // Values that do not affect the picture are zeroed, so that equal pictures share one entry.
    const QRgb brushRgb = solid ? brush.rgba() : 0;
    if (full) start16 = span16 = 0;
    auto same = [&](const TShape& s) {
        return s.W == rect.width() && s.H == rect.height() && s.Full == full &&
               s.Start16 == start16 && s.Span16 == span16 && s.Pen == penRgb &&
               s.Brush == brushRgb && s.Solid == solid;
    };
    // The search starts just after the last hit, so shapes drawn in the same order as before match
    // at the first comparison. last_ may equal the size; the remainder wraps it.
    for (size_t n = 0; n < shapes_.size(); ++n) {
        const size_t k = (last_ + n) % shapes_.size();
        if (same(shapes_[k])) {
            last_ = k + 1;
            return shapes_[k];
        }
    }
    // Checked before adding, so the bytes may pass their bound by one shape until the next miss.
    if (shapes_.size() >= MaxShapes || bytes_ > MaxBytes) {
        shapes_.clear();
        bytes_ = 0;
    }
    TShape shape{rect.width(), rect.height(), full, start16, span16, penRgb, brushRgb, solid, {}};
    const int w = static_cast<int>(std::ceil(rect.width())) + 2 * Margin + 1;
    const int h = static_cast<int>(std::ceil(rect.height())) + 2 * Margin + 1;
    shape.Image = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
    shape.Image.fill(Qt::transparent);
    {
        // The inner block ends this painter before the image is moved into the vector.
        QPainter p(&shape.Image);
        QPen qpen(pen, 1);
        qpen.setCosmetic(true);
        p.setPen(qpen);
        p.setBrush(solid ? QBrush(brush) : QBrush(Qt::NoBrush));
        const QRectF at(Margin, Margin, rect.width(), rect.height());
        if (full) {
            p.drawEllipse(at);
        } else {
            p.drawPie(at, start16, span16);
        }
    }
    bytes_ += shape.Image.sizeInBytes();
    shapes_.push_back(std::move(shape));
    last_ = shapes_.size();
    return shapes_.back();
}
