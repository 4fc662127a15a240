/*
 * Draws aliased ellipses and pies by writing stored runs of pixels, so that a repeated shape need
 * not be rasterised again. Draw refuses the boxes it cannot reproduce, then gets the shape from
 * Find; for a new one, Rasterise paints it in two grey levels and cuts each row into runs.
 * WriteRuns fills those runs with the colours of the moment inside the clip. Position and colours
 * are no part of a stored shape, so one entry serves equal shapes at different whole-pixel
 * positions.
 */
#include "shapecache.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace {

// The margin of transparent pixels around a shape's box: the outline is drawn on the box's
// right and bottom edge, and the rasteriser may light a pixel past it.
constexpr int Margin = 2;
// Two grey levels that tell the outline's pixels from the fill's.
constexpr int PenMark = 255;
constexpr int BrushMark = 128;

bool Whole(double v) { return v == std::floor(v); }

}  // namespace

bool TShapeCache::Draw(const TLinePixels& pixels, QPoint offset, const QRectF& rect, bool full,
                       int start16, int span16, QColor pen, QColor brush, bool solid) {
    // The test is negated so that a NaN width or height, which fails every comparison, is refused
    // too.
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
    // Must stay the same sum as in Rasterise, whose image this box stands for. A width of 10 gives
    // 15 columns: 2 of margin, 10 of box, 1 for the outline on the right edge, 2 of margin.
    const int w = static_cast<int>(std::ceil(rect.width())) + 2 * Margin + 1;
    const int h = static_cast<int>(std::ceil(rect.height())) + 2 * Margin + 1;
    const QRect box(static_cast<int>(rect.x()) - Margin, static_cast<int>(rect.y()) - Margin, w, h);
    if (!QRect(0, 0, pixels.Width, pixels.Height).contains(box.translated(offset))) return false;
    // The reference points into shapes_ and holds only until the next Find, which may clear or
    // grow the vector.
    const TShape& shape = Find(rect, full, start16, span16, solid);
    if (shape.RowStart.empty()) return false;
    // Opaque, as the painter's source-over leaves them.
    WriteRuns(shape, pixels, box.topLeft() + offset, pen.rgb(), brush.rgb());
    return true;
}

// Searches in a ring from the entry after the last hit, so shapes asked for in the same order are
// found at the first comparison. With 3 shapes and last_ at 3, the search starts at index 0.
const TShapeCache::TShape& TShapeCache::Find(const QRectF& rect, bool full, int start16, int span16,
                                             bool solid) {
    // An ellipse has no use for the angles; zeroing them keeps equal ellipses from taking several
    // entries.
    if (full) start16 = span16 = 0;
    auto same = [&](const TShape& s) {
        return s.W == rect.width() && s.H == rect.height() && s.Full == full &&
               s.Start16 == start16 && s.Span16 == span16 && s.Solid == solid;
    };
    for (size_t n = 0; n < shapes_.size(); ++n) {
        const size_t k = (last_ + n) % shapes_.size();
        if (same(shapes_[k])) {
            last_ = k + 1;
            return shapes_[k];
        }
    }
    // Tested before the new shape is added, so bytes_ may pass MaxBytes by one shape until the
    // next miss.
    if (shapes_.size() >= MaxShapes || bytes_ > MaxBytes) {
        shapes_.clear();
        bytes_ = 0;
    }
    TShape shape;
    shape.W = rect.width();
    shape.H = rect.height();
    shape.Full = full;
    shape.Start16 = start16;
    shape.Span16 = span16;
    shape.Solid = solid;
    Rasterise(shape);
    bytes_ += shape.Runs.size() * sizeof(TRun) + shape.RowStart.size() * sizeof(uint32_t);
    shapes_.push_back(std::move(shape));
    last_ = shapes_.size();
    return shapes_.back();
}

void TShapeCache::Rasterise(TShape& shape) {
    const int w = static_cast<int>(std::ceil(shape.W)) + 2 * Margin + 1;
    const int h = static_cast<int>(std::ceil(shape.H)) + 2 * Margin + 1;
    // A byte a pixel: the rasteriser lights the same pixels on any format, and the shape must
    // lie wholly on its image (cut at the image's edge, the outline would start otherwise).
    QImage image(w, h, QImage::Format_Grayscale8);
    image.fill(0);
    {
        // The inner block ends the painter before the image's rows are read.
        QPainter p(&image);
        QPen pen(QColor(PenMark, PenMark, PenMark), 1);
        pen.setCosmetic(true);
        p.setPen(pen);
        p.setBrush(shape.Solid ? QBrush(QColor(BrushMark, BrushMark, BrushMark))
                               : QBrush(Qt::NoBrush));
        const QRectF at(Margin, Margin, shape.W, shape.H);
        if (shape.Full) {
            p.drawEllipse(at);
        } else {
            p.drawPie(at, shape.Start16, shape.Span16);
        }
    }
    // RowStart gets h + 1 entries, the last closing the final row; an empty row repeats the value
    // before it.
    for (int y = 0; y < h; ++y) {
        shape.RowStart.push_back(static_cast<uint32_t>(shape.Runs.size()));
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < w;) {
            const uchar c = row[x];
            if (c == 0) {
                ++x;
                continue;
            }
            // Another grey belongs to neither pen nor brush. The emptied entry is still stored, so
            // Draw refuses this shape without rasterising it again.
            if (c != PenMark && c != BrushMark) {
                shape.Runs.clear();
                shape.RowStart.clear();
                return;
            }
            // A row 0 0 255 128 128 255 0 gives the runs [2, 3) pen, [3, 5) fill and [5, 6) pen.
            const int left = x;
            while (x < w && row[x] == c) ++x;
            shape.Runs.push_back({left, x, c == BrushMark});
        }
    }
    shape.RowStart.push_back(static_cast<uint32_t>(shape.Runs.size()));
}

void TShapeCache::WriteRuns(const TShape& shape, const TLinePixels& pixels, QPoint at, uint32_t pen,
                            uint32_t brush) {
    const int rows = static_cast<int>(shape.RowStart.size()) - 1;
    // Bottom and Right are inclusive. With at.y() 10, Top 12, Bottom 20 and 15 rows, rows 2 to 10
    // are written.
    const int first = std::max(0, pixels.Top - at.y());
    const int last = std::min(rows - 1, pixels.Bottom - at.y());
    for (int r = first; r <= last; ++r) {
        uint32_t* row = pixels.Bits + int64_t{at.y() + r} * pixels.Stride;
        for (uint32_t k = shape.RowStart[r]; k < shape.RowStart[r + 1]; ++k) {
            const TRun& run = shape.Runs[k];
            const int left = std::max(at.x() + run.Left, pixels.Left);
            const int right = std::min(at.x() + run.Right, pixels.Right + 1);
            if (left < right) std::fill(row + left, row + right, run.Fill ? brush : pen);
        }
    }
}
