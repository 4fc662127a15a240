#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPointF>
#include <QRect>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "displaylist.h"

// Texts the window shows again and again (the message, the labels, the parts of the status
// line) are measured and laid out once: a tick measures and shapes only what changed. Both
// caches hold one font's texts and forget them all when they grow past a bound, which only a
// long run of changing texts (the day count) reaches.

// The extents of texts in one font, as MeasureText gives them.
class TMeasureCache {
public:
    explicit TMeasureCache(const QFontMetrics& metrics);
    TTextExtent operator()(std::string_view text);

private:
    QFontMetrics metrics_;
    std::string key_;  // the looked-up text, reused so a hit allocates nothing
    std::unordered_map<std::string, TTextExtent> extents_;
};

// A text laid out for drawing: its glyph runs (one for each font its glyphs come from), and
// for each glyph how far left and right of the text's corner its pixels may reach.
struct TLaidText {
    struct TRun {
        QGlyphRun Glyphs;
        std::vector<float> Left;
        std::vector<float> Right;
    };
    std::vector<TRun> Runs;
    bool Laid = false;
};

// Texts laid out for drawing, in the painter's font. A text is laid out when it is drawn the
// second time: laying out costs more than drawing once, and most texts drawn once (the day
// count of a passing day) never come back.
class TGlyphCache {
public:
    // The layout of `text` for drawing with `font`, or nullptr the first time it is asked for.
    const TLaidText* Find(std::string_view text, const QFont& font);

private:
    QFont font_;
    std::string key_;
    std::unordered_map<std::string, TLaidText> texts_;  // not laid out until drawn again
};

// Draws a laid-out text with its top-left corner at `corner`, in the painter's pen: under a clip
// rectangle (`clip`, empty for none) only the glyphs that can reach it. The painter clips each
// glyph it is handed pixel by pixel, also the glyphs wholly outside its clip.
void DrawLaidText(QPainter& painter, QPointF corner, const TLaidText& laid, const QRect& clip);
