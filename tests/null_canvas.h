/*
 * Gives every TCanvas drawing call an empty body, so painting code can run in full while its
 * output is dropped.
 */
#pragma once

#include <cstdint>
#include <string_view>

#include "canvas.h"

// Draws nothing: the cheapest way to run the painter. Derive to look at single calls.
class NullCanvas : public TCanvas {
public:
    void SetPenColor(TColor) override {}
    void SetBrushColor(TColor) override {}
    void SetBrushStyle(TBrushStyle) override {}
    void SetFontColor(TColor) override {}
    void MoveTo(int64_t, int64_t) override {}
    void LineTo(int64_t, int64_t) override {}
    void Rectangle(int64_t, int64_t, int64_t, int64_t) override {}
    void Ellipse(int64_t, int64_t, int64_t, int64_t) override {}
    void Pie(int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t) override {}
    void TextOut(int64_t, int64_t, std::string_view) override {}
    // The size calls must return something, so the screen is a fixed 1920 by 1080 whatever surface
    // a test sets.
    int32_t ScreenWidth() const override { return 1920; }
    int32_t ScreenHeight() const override { return 1080; }
};
