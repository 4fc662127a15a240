#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "canvas.h"
#include "clip.h"

// A canvas that hands its backend only what a graphics library draws quickly and right.
//
// Shapes may come with coordinates anywhere in the 64-bit range: at extreme zoom a disc can
// be millions of pixels wide, and libraries draw such arcs slowly and, from their Bezier
// segments, visibly wrong. So lines are clipped to the surface in doubles and rounded to whole
// pixels, joined segments are gathered into one polyline, shapes and text off the surface are
// skipped, and a disc or half disc much larger than the surface becomes the polygon of its
// part that falls on the surface. A backend (the desktop's QPainter, the web page's command
// list) derives from this and only turns the emitted primitives into its own calls; the pen,
// brush and font colours live here and are read by the backend when it emits.
class TClippingCanvas : public TCanvas {
public:
    // What lies this far outside the surface is never seen, however wide the pen.
    static constexpr double ClipMargin = 4.0;
    // Discs with a radius above this many pixels take the polygon path.
    static constexpr double HugeRadius = 4096.0;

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
    void TextOut(int64_t x, int64_t y, std::string_view text) override;
    void TextOutShifted(int64_t x, int64_t y, int32_t sixtyFourths, std::string_view text) override;
    void ClipTo(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void Unclip() override;

protected:
    // The ellipse inscribed in a box: its centre and full width and height, and for a wedge
    // the angle it starts at and its span, in degrees counter-clockwise on the screen.
    struct TOval {
        double cx;
        double cy;
        double w;
        double h;
        bool full;
        double start;
        double span;
    };

    // `width` and `height` are the painted surface in pixels.
    TClippingCanvas(int32_t width, int32_t height);

    // Sends the polyline being joined to the backend. The backend's destructor calls it:
    // the base cannot reach the backend's emitters from its own destructor.
    void FlushLines();

    const TClipRect& Clip() const { return clip_; }
    // For a backend whose one-pixel lines light the same pixels drawn joined or apart (no
    // antialiasing, no joins) but for a polyline's end segments: while a clip rectangle is
    // set, the segments of a polyline that lie well away from it are not sent, and the
    // polyline goes out in the runs between them, each with one such segment at either end.
    void CutLinesAtClip() { cutLines_ = true; }
    TColor Pen() const { return pen_; }
    TColor Brush() const { return brush_; }
    bool BrushSolid() const { return brushSolid_; }
    TColor Font() const { return font_; }

    // Joined one-pixel lines in the pen colour through at least two points on whole pixels.
    virtual void EmitPolyline(const std::vector<TClipPoint>& points) = 0;
    // The rectangle of the pixels l .. r - 1 by t .. b - 1, already cut to the clip rectangle,
    // outlined with the pen and filled with the brush.
    virtual void EmitRect(double l, double t, double r, double b) = 0;
    // An ellipse or wedge that reaches the surface and is at most 2 * HugeRadius wide.
    virtual void EmitOval(const TOval& oval) = 0;
    // The visible part of a huge disc or half disc: at least three points.
    virtual void EmitPolygon(const std::vector<TClipPoint>& points) = 0;
    // A line of text at least partly on the clip rectangle, in the font colour.
    virtual void EmitText(double left, double top, std::string_view text) = 0;

    // Draw only in the pixels l .. r - 1 by t .. b - 1 until EmitUnclip.
    virtual void EmitClip(int32_t l, int32_t t, int32_t r, int32_t b) = 0;
    virtual void EmitUnclip() = 0;

    // Whether the ellipse inscribed in the box of `oval` may show on the surface. The default
    // keeps any box that touches the clip rectangle.
    virtual bool OvalReachesSurface(const TOval& oval) const;
    // How far right of and below its corner a line of text may reach, to skip text that lies
    // wholly above or left of the surface. The defaults are the measured width and height.
    virtual double TextReachX(std::string_view text) const;
    virtual double TextReachY() const;

private:
    void DrawOval(const TOval& oval);

    TClipRect clip_;  // the surface grown by ClipMargin
    bool cutLines_ = false;
    bool clipped_ = false;
    TClipRect cut_;   // the clip rectangle grown by the reach of a line's end
    TColor pen_ = clBlack;
    TColor brush_ = clWhite;
    bool brushSolid_ = true;
    TColor font_ = clBlack;
    int64_t penX_ = 0;
    int64_t penY_ = 0;
    std::vector<TClipPoint> polyline_;  // the line being joined
    // Cutting a polyline at the clip rectangle: a ring drawn whole goes out as one polyline
    // whose ends meet, which a backend draws without caps there; cut, its first run is held
    // until its last is known, and the two go out joined where the whole ring would have.
    std::vector<TClipPoint> held_;  // the first run of the polyline being drawn, when cut
    bool atMove_ = false;           // no segment drawn since MoveTo
    bool runFromMove_ = false;      // the run being joined starts where the pen moved to
    bool wholeLine_ = false;        // drawn whole, the polyline would go out in one piece
    bool hasLast_ = false;          // the last segment reached the surface:
    TClipPoint last_{};             // where it ended, in whole pixels
    bool skipped_ = false;          // the last segment lay far from the clip rectangle:
    TClipPoint skippedFrom_{};      // where it began,
    bool skippedFirst_ = false;     // and whether it was the first since MoveTo
    void CutRun();
    std::vector<TClipPoint> polygon_;   // the visible part of a huge disc
};
