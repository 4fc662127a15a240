#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRectF>
#include <cstdint>
#include <vector>

class QPainter;

// Discs and half discs of the size planets and moons have, rasterised once and copied onto the
// surface after that: QPainter fills a pie as a path of Bezier arcs, flattened and scan-converted
// at every draw, where a copy of its pixels costs a fraction. Aliased shapes whose box starts on
// a whole pixel light the same pixels wherever they are drawn, so the copy is the shape's
// pixels; every pixel of the image is either the shape's colour, opaque, or transparent, and
// copying an opaque pixel over another gives exactly the source.
class TShapeCache {
public:
    // The largest box, in pixels each way, whose shape is kept (the Sun's at the start scale is
    // 186); larger ones are drawn afresh. Copying even the largest whole costs less than
    // filling its path (150 000 instructions against 220 000 for the Sun's half disc).
    static constexpr double MaxSize = 400.0;

    // Draws the ellipse (`full`) or the pie of `rect` as `painter` would with a
    // cosmetic one-pixel `pen` and a solid `brush` (or none), from the cache; false, drawing
    // nothing, where the copy would not be the same pixels (an antialiased or scaling painter,
    // a box off the pixel grid or too large, a shape over the paint device's edge: QPainter's
    // stroker cuts its outline there and starts the cut lines a pixel otherwise), so the caller
    // draws it itself. A clip cuts the copy as it cuts the shape's spans.
    bool Draw(QPainter& painter, const QRectF& rect, bool full, int start16, int span16, QColor pen,
              QColor brush, bool solid);

    // How many shapes are kept.
    size_t Kept() const { return shapes_.size(); }

private:
    struct TShape {
        double W = 0.0;
        double H = 0.0;
        bool Full = false;
        int Start16 = 0;
        int Span16 = 0;
        QRgb Pen = 0;
        QRgb Brush = 0;
        bool Solid = false;
        QImage Image;
    };

    const TShape& Find(const QRectF& rect, bool full, int start16, int span16, QColor pen,
                       QColor brush, bool solid);

    // Enough for every planet and moon in both halves several times over; all are forgotten
    // when either bound is passed (a zoom makes new sizes).
    static constexpr size_t MaxShapes = 96;
    static constexpr qsizetype MaxBytes = qsizetype{4} << 20;
    qsizetype bytes_ = 0;
    std::vector<TShape> shapes_;
    size_t last_ = 0;  // where the last lookup hit: a frame draws the same shapes in turn
};
