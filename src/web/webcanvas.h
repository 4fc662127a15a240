#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "clipcanvas.h"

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
        opTextScale = 8,  // scale: the text from here on, at this multiple of the normal size
    };
    std::vector<double> ops;
    std::string text;

    void Clear() {
        ops.clear();
        text.clear();
    }
};

// The canvas of the web page. Like the desktop's, it hands the browser nothing it would draw
// slowly or wrongly: the clipping is the core's (TClippingCanvas), and this writes the
// clipped primitives as commands.
class TWebCanvas : public TClippingCanvas {
public:
    // `width` and `height` are the surface in CSS pixels; the screen's size is what the
    // browser reports for it.
    TWebCanvas(TWebCommands& out, int32_t width, int32_t height, int32_t screenWidth,
               int32_t screenHeight);
    ~TWebCanvas() override;
    TWebCanvas(const TWebCanvas&) = delete;
    TWebCanvas& operator=(const TWebCanvas&) = delete;

    // Runs of lines stay joined across their ends here: the browser strokes one path.
    void EndLines() override {}
    void SetTextScale(double scale) override;
    int32_t ScreenWidth() const override { return screenWidth_; }
    int32_t ScreenHeight() const override { return screenHeight_; }

protected:
    void EmitPolyline(const std::vector<TClipPoint>& points) override;
    void EmitRect(double l, double t, double r, double b) override;
    void EmitOval(const TOval& oval) override;
    void EmitPolygon(const std::vector<TClipPoint>& points) override;
    void EmitText(double left, double top, std::string_view text) override;
    void EmitClip(int32_t l, int32_t t, int32_t r, int32_t b) override;
    void EmitUnclip() override;
    // The page's script measures no text, so text is skipped by generous bounds instead.
    double TextReachX(std::string_view text) const override;
    double TextReachY() const override;

private:
    double BrushOperand() const { return BrushSolid() ? double(Brush()) : -1.0; }

    TWebCommands& out_;
    int32_t screenWidth_;
    int32_t screenHeight_;
};
