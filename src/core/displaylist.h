#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"
#include "pixelrect.h"
#include "trans3d.h"
#include "view.h"

// A frame recorded as a display list, one entry per primitive with the drawing state it needs
// and a conservative box of the pixels it can touch (damage.h diffs two of them). Every
// platform layer replays the list through its own TCanvas.

// Where one line of text puts ink, relative to the top-left corner given to TextOut, in
// pixels: the advance box and every glyph's overhang, antialiasing included.
struct TTextExtent {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    // TCanvas::TextAdvance: the pen's move in 64ths of a pixel, or -1.
    int32_t Advance = -1;
    // The pixels the glyphs themselves may touch, where the platform tells them apart from the
    // advance box (none when InkRight < InkLeft): a text's damage box. Two texts that meet at
    // a space then keep apart, so one changes without repainting the other.
    int32_t InkLeft = 0;
    int32_t InkTop = 0;
    int32_t InkRight = -1;
    int32_t InkBottom = -1;
};
// Supplied by the platform layer, which knows the font.
using TTextMeasure = std::function<TTextExtent(std::string_view)>;
// The extent at `scale` times the normal size, from a platform layer that draws text at other
// sizes (TCanvas::SetTextScale). Without one, the normal extent is scaled up with room to
// spare, which is enough for canvases that measure by character counts.
using TScaledTextMeasure = std::function<TTextExtent(std::string_view, double scale)>;

enum class TDrawKind : uint8_t { Polyline, Rectangle, Ellipse, Pie, Text };

// One primitive. Only the state the primitive uses is kept (the rest stays zero), so two
// entries compare equal exactly when they paint the same pixels.
struct TDrawEntry {
    TDrawKind Kind = TDrawKind::Rectangle;
    TBrushStyle Style = TBrushStyle::bsSolid;
    TColor Pen = 0;
    TColor Brush = 0;
    TColor Font = 0;
    // Rectangle, Ellipse: x1, y1, x2, y2; Pie: all eight; Text: x, y, the four sides of the
    // pixels its glyphs may touch (TTextExtent's ink, else its extent), its size in thousandths of the normal one (0 for the normal size) and
    // how many 64ths of a pixel it lies right of x (TCanvas::TextOutShifted);
    // Polyline: the least x and y and the greatest of its points.
    int64_t Coords[8] = {};
    // Polyline: its points in the list's Points; Text: its bytes in the list's Text.
    uint32_t First = 0;
    uint32_t Count = 0;
    // Every pixel the primitive can touch, within the surface; empty if none.
    TPixelRect Box;
};

// What moves or changes the whole picture at once: when any of it changes, everything is
// repainted without a diff, which would cost more than it saves. (The labels come last in a
// frame, so turning them on or off damages just their boxes.)
struct TFrameBasis {
    TMatrix4 ViewMatrix{};
    decltype(TView::OriginX) OriginX{};
    decltype(TView::OriginY) OriginY{};
    bool ShowOrbits = false;
    bool Sky = false;  // the sky view's chart in place of the top view
    int32_t Width = 0;
    int32_t Height = 0;
    friend bool operator==(const TFrameBasis&, const TFrameBasis&) = default;
};

// One recorded frame. Clearing keeps the storage, so recording a frame into a list that has
// held one before allocates nothing.
struct TDisplayList {
    TFrameBasis Basis;
    std::vector<TDrawEntry> Entries;
    std::vector<TDrawPoint> Points;
    std::string Text;

    void Clear();
    std::span<const TDrawPoint> PointsOf(const TDrawEntry& e) const {
        return {Points.data() + e.First, e.Count};
    }
    std::string_view TextOf(const TDrawEntry& e) const { return {Text.data() + e.First, e.Count}; }
    // Whether entry i of this list and entry j of `other` paint the same.
    bool SameEntry(size_t i, const TDisplayList& other, size_t j) const;
};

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

// Whether the entry can touch a pixel of `rect` (a polyline by the boxes of its segments).
bool EntryTouches(const TDisplayList& list, const TDrawEntry& e, const TPixelRect& rect);

// The text size of a text entry, as a multiple of the normal size.
double EntryTextScale(const TDrawEntry& e);
// Draws one entry onto a canvas, with its state.
void ReplayEntry(TCanvas& canvas, const TDisplayList& list, const TDrawEntry& e);
// Draws the entries that can touch `rect`, in order. The caller clips the canvas to `rect`.
void ReplayRect(TCanvas& canvas, const TDisplayList& list, const TPixelRect& rect);
// Draws every entry.
void ReplayAll(TCanvas& canvas, const TDisplayList& list);
