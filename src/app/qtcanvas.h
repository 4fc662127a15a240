#pragma once

#include <QColor>
#include <QFontMetrics>
#include <QPoint>
#include <QRectF>
#include <QVarLengthArray>
#include <vector>

#include "canvas.h"
#include "clip.h"
#include "displaylist.h"

class QPainter;

// The drawing canvas on a QPainter.
//
// Shapes may come with coordinates anywhere in the 64-bit range: at extreme zoom a disc can be
// millions of pixels wide. QPainter draws such arcs slowly and, from its Bezier segments,
// visibly wrong, so nothing that large reaches it: lines are clipped to the surface in
// doubles, shapes off the surface are skipped, and a disc or half disc much larger than the
// surface is drawn as the polygon of its part that falls on the surface (the geometry is the
// core's, clip.h, shared with the web page's canvas).
class TQtCanvas : public TCanvas {
public:
    // `surface` is the painted area in logical pixels; `screen` the size of the screen.
    TQtCanvas(QPainter& painter, QSize surface, QSize screen);
    ~TQtCanvas() override;
    TQtCanvas(const TQtCanvas&) = delete;
    TQtCanvas& operator=(const TQtCanvas&) = delete;

    void SetPenColor(TColor color) override;
    void SetBrushColor(TColor color) override;
    void SetBrushStyle(TBrushStyle style) override;
    void SetFontColor(TColor color) override;
    void MoveTo(int64_t x, int64_t y) override;
    void LineTo(int64_t x, int64_t y) override;
    void Rectangle(int64_t x1, int64_t y1, int64_t x2, int64_t y2) override;
    void Ellipse(int64_t x1, int64_t y1, int64_t x2, int64_t y2) override;
    void Pie(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3, int64_t y3, int64_t x4,
             int64_t y4) override;
    void EndLines() override;
    void ClipTo(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void Unclip() override;
    void TextOut(int64_t x, int64_t y, std::string_view text) override;
    int64_t TextWidth(std::string_view text) const override;
    int64_t TextHeight() const override;
    int32_t ScreenWidth() const override;
    int32_t ScreenHeight() const override;

    // Discs with a radius above this many pixels take the polygon path.
    static constexpr double HugeRadius = 4096.0;

private:
    void FlushPolyline();
    void ApplyPenAndBrush();
    // Centre and size of the ellipse inscribed in a bounding box.
    struct TBox {
        double cx;
        double cy;
        double w;
        double h;
    };
    static TBox BoxOf(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
    // An ellipse (full = true) or its wedge from angle `start` through `span` degrees
    // counter-clockwise on the screen.
    void DrawOval(const TBox& box, bool full, double start, double span);
    // A disc (full = true) or the wedge from angle `start` through `span` degrees
    // counter-clockwise on the screen, of a circle given in doubles.
    void DrawRound(double cx, double cy, double r, bool full, double start, double span);
    void DrawHugeRound(double cx, double cy, double r, bool full, double start, double span);

    TClipRect ClipRect() const;

    QPainter& painter_;
    QRectF clip_;  // the surface grown by a small margin: what lies outside is never seen
    QSize screen_;
    QColor pen_{Qt::black};
    QColor brush_{Qt::white};
    bool brushSolid_ = true;
    QColor font_{Qt::black};
    bool stateDirty_ = true;
    int64_t penX_ = 0;
    int64_t penY_ = 0;
    QVarLengthArray<QPoint, 64> polyline_;
    QFontMetrics metrics_;
    std::vector<TClipPoint> hull_;  // the visible part of a huge disc
    QVarLengthArray<QPointF, 256> polygon_;
};

// QColor of a TColor.
QColor ToQColor(TColor color);

// The extent of one line of text in the font of `metrics`, as the Qt canvas draws it: the
// advance box and the glyphs' ink, with room for antialiasing.
TTextExtent MeasureText(const QFontMetrics& metrics, std::string_view text);

// Paints a recorded frame: everything, or just the damaged rectangles (ReplayDamage).
void ReplayDisplayList(QPainter& painter, const TDisplayList& list, const TDamage& damage);
