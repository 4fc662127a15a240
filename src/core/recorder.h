#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "canvas.h"
#include "displaylist.h"

// A canvas that records instead of drawing. Chained lines (each starting where the last one
// ended, in one pen colour) become one polyline entry, as the Qt canvas draws them. Text is
// measured only when it differs from the text of the same entry of `previous`.
class TRecordingCanvas : public TCanvas {
public:
    TRecordingCanvas(TDisplayList& out, int32_t width, int32_t height, int32_t screenWidth,
                     int32_t screenHeight, const TTextMeasure& measure,
                     const TDisplayList* previous = nullptr,
                     const TScaledTextMeasure* scaled = nullptr);
    ~TRecordingCanvas() override;
    TRecordingCanvas(const TRecordingCanvas&) = delete;
    TRecordingCanvas& operator=(const TRecordingCanvas&) = delete;

    // Completes the last entry; the list is whole after this (or the canvas's end).
    void Finish();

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
    void TextOutShifted(int64_t x, int64_t y, int32_t sixtyFourths, std::string_view text) override;
    int32_t ScreenWidth() const override { return screenWidth_; }
    int32_t ScreenHeight() const override { return screenHeight_; }
    // Labels are placed by the width the platform's font gives them.
    int64_t TextWidth(std::string_view text) const override { return Measure(text).Right; }
    int64_t TextAdvance(std::string_view text) const override { return Measure(text).Advance; }

private:
    TTextExtent Measure(std::string_view text) const;
    TTextExtent MeasureAnew(std::string_view text, double scale) const;
    TDrawEntry& Add(TDrawKind kind);
    void Shape(TDrawKind kind, const int64_t* coords, int count);

    TDisplayList& out_;
    int32_t width_;
    int32_t height_;
    int32_t screenWidth_;
    int32_t screenHeight_;
    const TTextMeasure& measure_;
    const TDisplayList* previous_;
    const TScaledTextMeasure* scaled_;
    TColor pen_ = clBlack;
    TColor brush_ = clWhite;
    TBrushStyle style_ = TBrushStyle::bsSolid;
    TColor font_ = clBlack;
    TDrawPoint penPos_;
    bool chainOpen_ = false;  // the last entry is a polyline that the next line may extend
    // The text measured last: a line that is wrapped is asked for its width before it is
    // drawn, and measuring costs about as much as drawing. Kept in place, so recording a frame
    // allocates nothing.
    mutable char lastText_[192] = {};
    mutable size_t lastLength_ = 0;
    mutable double lastScale_ = 0.0;  // none measured yet
    mutable TTextExtent lastExtent_;
};
