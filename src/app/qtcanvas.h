#pragma once

#include <QColor>
#include <QFontMetrics>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QVarLengthArray>
#include <string_view>
#include <vector>

#include "clipcanvas.h"
#include "damage.h"
#include "displaylist.h"
#include "linepixels.h"

class QPainter;
class TGlyphCache;
class TShapeCache;

// The drawing canvas on a QPainter. The clipping and joining are the core's
// (TClippingCanvas); this turns the clipped primitives into QPainter calls.
class TQtCanvas : public TClippingCanvas {
public:
    // `surface` is the painted area in logical pixels; `screen` the size of the screen.
    TQtCanvas(QPainter& painter, QSize surface, QSize screen);
    ~TQtCanvas() override;
    TQtCanvas(const TQtCanvas&) = delete;
    TQtCanvas& operator=(const TQtCanvas&) = delete;

    void SetPenColor(TColor color) override;
    void SetBrushColor(TColor color) override;
    // Text at another size is drawn in the painter's font scaled (ScaledFont).
    void SetTextScale(double scale) override;
    int64_t TextWidth(std::string_view text) const override;
    int64_t TextHeight() const override;
    int32_t ScreenWidth() const override;
    int32_t ScreenHeight() const override;
    // Text laid out once and kept there, in place of laying it out at every draw.
    void SetGlyphCache(TGlyphCache* glyphs) { glyphs_ = glyphs; }
    // Discs and half discs copied from images rasterised once, in place of rasterised afresh.
    void SetShapeCache(TShapeCache* shapes) { shapes_ = shapes; }

protected:
    void EmitPolyline(const std::vector<TClipPoint>& points) override;
    void EmitRect(double l, double t, double r, double b) override;
    void EmitOval(const TOval& oval) override;
    void EmitPolygon(const std::vector<TClipPoint>& points) override;
    void EmitText(double left, double top, std::string_view text) override;
    void EmitClip(int32_t l, int32_t t, int32_t r, int32_t b) override;
    void EmitUnclip() override;
    // QPainter's own rule: a box touching the surface only at its edge is not drawn, and an
    // ellipse's box is a pixel narrower and lower than the ellipse.
    bool OvalReachesSurface(const TOval& oval) const override;

private:
    void ApplyPenAndBrush();
    // Where lines can be written straight into the image being painted (DrawLinePixels):
    // Qt's raster engine on a 32-bit image of one device pixel per pixel, moved by whole
    // pixels, aliased, opaque source-over, under no clip but the canvas's own rectangle
    // within the paint's region. Lines then light the pixels QPainter would.
    void FindLinePixels();
    void ClipLinePixels();

    QPainter& painter_;
    QSize screen_;
    // The painter's pen and brush are set only when they differ from what was last set.
    bool stateDirty_ = true;
    QColor appliedPen_;
    QColor appliedBrush_;
    bool appliedSolid_ = true;
    QVarLengthArray<QPoint, 64> polyline_;
    QFontMetrics metrics_;
    QFont normalFont_;  // the painter's font as it came, the normal text size
    QVarLengthArray<QPointF, 256> polygon_;
    TGlyphCache* glyphs_ = nullptr;
    TShapeCache* shapes_ = nullptr;
    QRect clip_;               // the clip rectangle set, empty for none
    bool linePixels_ = false;  // the painter allows it
    bool usePixels_ = false;   // and the clip: lines go into pixels_
    QRegion systemRegion_;     // the paint's region when it has several rectangles
    TLinePixels pixels_;
    QPoint deviceOffset_;  // where the surface's (0, 0) lies in the image
    QRect deviceBox_;      // the pixels of the image that the paint may touch
    QVarLengthArray<TLinePoint, 64> linePoints_;
};

// The font at `scale` times the size of `normal`, in whole pixels for a font sized in pixels:
// what the Qt canvas draws with and what the text is measured in.
QFont ScaledFont(const QFont& normal, double scale);

// QColor of a TColor.
QColor ToQColor(TColor color);

// The extent of one line of text in the font of `metrics`, as the Qt canvas draws it: the
// advance box and the glyphs' ink, with room for antialiasing, and the layout's advance in 64ths
// of a pixel.
TTextExtent MeasureText(const QFontMetrics& metrics, std::string_view text);

// Paints a recorded frame: everything, or just the damaged rectangles (ReplayDamage); text
// from `glyphs` and discs from `shapes` when given (the same pixels as drawn afresh).
void ReplayDisplayList(QPainter& painter, const TDisplayList& list, const TDamage& damage,
                       TGlyphCache* glyphs = nullptr, TShapeCache* shapes = nullptr);
