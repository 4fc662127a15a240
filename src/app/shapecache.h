#pragma once

#include <QColor>
#include <QPoint>
#include <QRectF>
#include <cstdint>
#include <vector>

#include "linepixels.h"

// Discs and half discs rasterised once and written as runs of pixels after that: QPainter fills
// a pie as a path of Bezier arcs, flattened and scan-converted at every draw, and the sky's
// disc, a thousand pixels across, in every rectangle repainted over it. Aliased shapes whose
// box starts on a whole pixel light the same pixels wherever they are drawn, and which pixels
// are the outline's and which the fill's does not depend on the colours; so a shape is kept as
// its rows' runs of outline and of fill, and written in the colours of the moment, cut to the
// clip.
class TShapeCache {
public:
    // The largest box, in pixels each way, whose shape is kept (the sky's disc on a large
    // screen); larger ones are drawn afresh. A shape is rasterised once on an image of a byte
    // a pixel, let go when its runs are taken (at most 4 MB).
    static constexpr double MaxSize = 2048.0;

    // Draws the ellipse (`full`) or the pie of `rect` into `pixels` (the image being painted,
    // its box the clip, `offset` where the painter's (0, 0) lies in it) as an aliased QPainter
    // moved by whole pixels would with a cosmetic one-pixel `pen` and a solid `brush` (or
    // none), from the cache; false, drawing nothing, where the runs would not be the same
    // pixels (a box off the pixel grid or too large, a shape over the image's edge: QPainter's
    // stroker cuts its outline there and starts the cut lines a pixel otherwise), so the caller
    // draws it itself. The caller has found the painter fit to have its pixels written.
    bool Draw(const TLinePixels& pixels, QPoint offset, const QRectF& rect, bool full, int start16,
              int span16, QColor pen, QColor brush, bool solid);

    // How many shapes are kept.
    size_t Kept() const { return shapes_.size(); }

private:
    struct TRun {
        int32_t Left;
        int32_t Right;  // exclusive
        bool Fill;      // the brush's pixels, else the pen's
    };
    struct TShape {
        double W = 0.0;
        double H = 0.0;
        bool Full = false;
        int Start16 = 0;
        int Span16 = 0;
        bool Solid = false;
        // Row r's runs are Runs[RowStart[r] .. RowStart[r + 1]), from the box's corner less
        // the margin. Empty for a shape whose pixels are not all of one colour or the other
        // (it is then drawn afresh).
        std::vector<TRun> Runs;
        std::vector<uint32_t> RowStart;
    };

    const TShape& Find(const QRectF& rect, bool full, int start16, int span16, bool solid);
    static void Rasterise(TShape& shape);
    static void WriteRuns(const TShape& shape, const TLinePixels& pixels, QPoint at, uint32_t pen,
                          uint32_t brush);

    // Enough for every planet and moon in both halves several times over; all are forgotten
    // when either bound is passed (a zoom makes new sizes).
    static constexpr size_t MaxShapes = 96;
    static constexpr size_t MaxBytes = size_t{4} << 20;
    size_t bytes_ = 0;
    std::vector<TShape> shapes_;
    size_t last_ = 0;  // where the last lookup hit: a frame draws the same shapes in turn
};
