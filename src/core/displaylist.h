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
// and a conservative box of the pixels it can touch. The pipeline, a room per step:
//
//   recorder.h   TRecordingCanvas: the painter draws a frame, the canvas records the list
//   damage.h     ComputeDamage: two lists diffed, the rectangles to repaint (and a scroll)
//   replay.h     ReplayDamage, ReplayAll: a list drawn again onto a platform's TCanvas
//   pixelrect.h  the rectangle arithmetic all of them share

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
    // pixels its glyphs may touch (TTextExtent's ink, else its extent), its size in thousandths of
    // the normal one (0 for the normal size) and how many 64ths of a pixel it lies right of x
    // (TCanvas::TextOutShifted); Polyline: the least x and y and the greatest of its points.
    int64_t Coords[8] = {};
    // Polyline: its points in the list's Points; Text: its bytes in the list's Text.
    uint32_t First = 0;
    uint32_t Count = 0;
    // Every pixel the primitive can touch, within the surface; empty if none.
    TPixelRect Box;
};

// The text size of a text entry, as a multiple of the normal size.
inline double EntryTextScale(const TDrawEntry& e) {
    return e.Coords[6] == 0 ? 1.0 : static_cast<double>(e.Coords[6]) / 1000.0;
}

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
