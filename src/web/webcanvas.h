#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"
#include "clip.h"

// The drawing commands of one frame, in the form the page's script replays onto the HTML
// canvas: one array of doubles (opcode, then its operands) and the UTF-8 of every text.
// The script reads both straight out of the WebAssembly memory, once per frame.
struct TWebCommands {
    enum TOp : int {
        opPolyline = 1,  // pen, n, then n points: joined one-pixel lines
        opRect = 2,      // pen, brush (-1: none), x, y, w, h: the pixels x .. x + w - 1
        opOval = 3,      // pen, brush, cx, cy, rx, ry, full, start, span (degrees, ccw)
        opPolygon = 4,   // pen, brush, n, then n points
        opText = 5,      // colour, x, top, offset and length in the text
        opClip = 6,      // x, y, w, h: draw only there until opUnclip
        opUnclip = 7,
    };
    std::vector<double> ops;
    std::string text;

    void Clear() {
        ops.clear();
        text.clear();
    }
};

// The canvas of the web page. Like the desktop's, it hands the graphics library nothing it
// would draw slowly or wrongly: lines are clipped to the surface, shapes off it are skipped,
// and discs much larger than it become the polygon of their visible part.
class TWebCanvas : public TCanvas {
public:
    // `width` and `height` are the surface in CSS pixels; the screen's size is what the
    // browser reports for it.
    TWebCanvas(TWebCommands& out, int32_t width, int32_t height, int32_t screenWidth,
               int32_t screenHeight);
    ~TWebCanvas() override;
    TWebCanvas(const TWebCanvas&) = delete;
    TWebCanvas& operator=(const TWebCanvas&) = delete;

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
    void TextOut(int64_t x, int64_t y, std::string_view text) override;
    void ClipTo(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void Unclip() override;
    int32_t ScreenWidth() const override { return screenWidth_; }
    int32_t ScreenHeight() const override { return screenHeight_; }

    // Discs with a radius above this many pixels take the polygon path.
    static constexpr double HugeRadius = 4096.0;

private:
    void FlushPolyline();
    double Brush() const { return brushSolid_ ? double(brush_) : -1.0; }
    void DrawOval(double cx, double cy, double w, double h, bool full, double start, double span);

    TWebCommands& out_;
    TClipRect clip_;  // the surface grown by a small margin: what lies outside is never seen
    int32_t screenWidth_;
    int32_t screenHeight_;
    TColor pen_ = clBlack;
    TColor brush_ = clWhite;
    bool brushSolid_ = true;
    TColor font_ = clBlack;
    int64_t penX_ = 0;
    int64_t penY_ = 0;
    std::vector<double> polyline_;  // x, y pairs of the line being joined
    std::vector<TClipPoint> polygon_;
};
