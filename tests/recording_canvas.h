#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"

// A canvas that records every call, so tests can check what was drawn, in which order and
// with which pen, brush and font.
class RecordingCanvas : public TCanvas {
public:
    enum class Op { PenColor, BrushColor, BrushStyle, FontColor, MoveTo, LineTo, Rectangle,
                    Ellipse, Pie, TextOut };

    struct Call {
        Op op;
        std::vector<int64_t> args;  // coordinates, or the colour / style as a number
        std::string text;           // TextOut only
        // Pen, brush and font colours in force when the call was made.
        TColor pen = 0;
        TColor brush = 0;
        TBrushStyle brushStyle = TBrushStyle::bsSolid;
        TColor font = 0;
    };

    explicit RecordingCanvas(int32_t screenWidth = 1920, int32_t screenHeight = 1080)
        : screenWidth_(screenWidth), screenHeight_(screenHeight) {}

    std::vector<Call> calls;

    // The calls of one kind, in order.
    std::vector<Call> Only(Op op) const {
        std::vector<Call> out;
        for (const Call& c : calls) {
            if (c.op == op) out.push_back(c);
        }
        return out;
    }

    void SetPenColor(TColor color) override {
        pen_ = color;
        Add(Op::PenColor, {color});
    }
    void SetBrushColor(TColor color) override {
        brush_ = color;
        Add(Op::BrushColor, {color});
    }
    void SetBrushStyle(TBrushStyle style) override {
        style_ = style;
        Add(Op::BrushStyle, {static_cast<int64_t>(style)});
    }
    void SetFontColor(TColor color) override {
        font_ = color;
        Add(Op::FontColor, {color});
    }
    void MoveTo(int64_t x, int64_t y) override { Add(Op::MoveTo, {x, y}); }
    void LineTo(int64_t x, int64_t y) override { Add(Op::LineTo, {x, y}); }
    void Rectangle(int64_t x1, int64_t y1, int64_t x2, int64_t y2) override {
        Add(Op::Rectangle, {x1, y1, x2, y2});
    }
    void Ellipse(int64_t x1, int64_t y1, int64_t x2, int64_t y2) override {
        Add(Op::Ellipse, {x1, y1, x2, y2});
    }
    void Pie(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3, int64_t y3, int64_t x4,
             int64_t y4) override {
        Add(Op::Pie, {x1, y1, x2, y2, x3, y3, x4, y4});
    }
    void TextOut(int64_t x, int64_t y, std::string_view text) override {
        Add(Op::TextOut, {x, y}, text);
    }
    int32_t ScreenWidth() const override { return screenWidth_; }
    int32_t ScreenHeight() const override { return screenHeight_; }

private:
    void Add(Op op, std::vector<int64_t> args, std::string_view text = {}) {
        calls.push_back({op, std::move(args), std::string(text), pen_, brush_, style_, font_});
    }

    int32_t screenWidth_;
    int32_t screenHeight_;
    TColor pen_ = 0;
    TColor brush_ = 0;
    TBrushStyle style_ = TBrushStyle::bsSolid;
    TColor font_ = 0;
};
