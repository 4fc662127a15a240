#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>

#include "color.h"

enum class TBrushStyle { bsSolid, bsClear };

// The drawing surface the painter and the info message draw on. Coordinates are pixels,
// x to the right and y downwards; they are 64-bit so that sums of 32-bit offsets never
// overflow, and may lie far outside the surface.
class TCanvas {
public:
    virtual ~TCanvas() = default;

    virtual void SetPenColor(TColor color) = 0;
    virtual void SetBrushColor(TColor color) = 0;
    virtual void SetBrushStyle(TBrushStyle style) = 0;
    virtual void SetFontColor(TColor color) = 0;

    virtual void MoveTo(int64_t x, int64_t y) = 0;
    // A line in the pen colour from the current position; (x, y) becomes the current position.
    virtual void LineTo(int64_t x, int64_t y) = 0;
    // Outlined with the pen, filled with the brush.
    virtual void Rectangle(int64_t x1, int64_t y1, int64_t x2, int64_t y2) = 0;
    // The ellipse inscribed in the rectangle, outlined and filled.
    virtual void Ellipse(int64_t x1, int64_t y1, int64_t x2, int64_t y2) = 0;
    // The wedge of the ellipse inscribed in (x1, y1)-(x2, y2), from the radius through
    // (x3, y3) counter-clockwise on the screen to the radius through (x4, y4).
    virtual void Pie(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3, int64_t y3,
                     int64_t x4, int64_t y4) = 0;
    // Ends a run of chained lines: the next line starts a new one even where it joins.
    virtual void EndLines() {}
    // Limits what is drawn from now on to the pixels [left, right) x [top, bottom), until
    // Unclip. A canvas that draws nothing outside its surface anyway may ignore it.
    virtual void ClipTo(int32_t left, int32_t top, int32_t right, int32_t bottom) {
        (void)left, (void)top, (void)right, (void)bottom;
    }
    virtual void Unclip() {}
    // One line of UTF-8 text with its top-left corner at (x, y), in the font colour.
    virtual void TextOut(int64_t x, int64_t y, std::string_view text) = 0;
    // The same with the corner `sixtyFourths` / 64 of a pixel right of x (0 to 63): where a
    // line drawn in parts continues, as TextAdvance tells. Only a canvas that gives advances
    // is asked for a shift, so the others draw at x.
    virtual void TextOutShifted(int64_t x, int64_t y, int32_t sixtyFourths, std::string_view text) {
        (void)sixtyFourths;
        TextOut(x, y, text);
    }
    // The size of the text drawn and measured from now on, as a multiple of the normal size.
    virtual void SetTextScale(double scale) { textScale_ = scale; }
    double TextScale() const { return textScale_; }

    // Width of one line of text in the font, and the height of a line. The defaults reckon
    // 6 x 13 pixels a character, about what the 11-pixel message font takes; a canvas that
    // draws text measures it.
    virtual int64_t TextWidth(std::string_view text) const {
        int64_t characters = 0;
        for (const char c : text) {
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
                ++characters;  // not a continuation byte
        }
        if (textScale_ == 1.0) return 6 * characters;
        return static_cast<int64_t>(std::ceil(6.0 * static_cast<double>(characters) * textScale_));
    }
    virtual int64_t TextHeight() const {
        return textScale_ == 1.0 ? 13 : static_cast<int64_t>(std::ceil(13.0 * textScale_));
    }
    // How far the pen moves over one line of text, in 64ths of a pixel, exactly as the
    // platform's text layout adds the glyphs' advances up, so that text drawn in parts that
    // meet at spaces (where nothing is kerned) falls where the whole line puts it; -1 where the
    // platform does not know.
    virtual int64_t TextAdvance(std::string_view text) const {
        (void)text;
        return -1;
    }

    // Size of the whole screen the surface is shown on.
    virtual int32_t ScreenWidth() const = 0;
    virtual int32_t ScreenHeight() const = 0;

private:
    double textScale_ = 1.0;
};

// A length of the text's layout (a line step, a margin) at the canvas's text size.
inline int64_t ScaledTextLength(const TCanvas& canvas, int64_t length) {
    const double scale = canvas.TextScale();
    if (scale == 1.0) return length;
    return static_cast<int64_t>(std::lround(static_cast<double>(length) * scale));
}
