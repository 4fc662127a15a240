/*
 * Keeps text extents and glyph layouts by text, so that repeated texts are not measured or shaped
 * again. TMeasureCache measures on the first request, while TGlyphCache only notes a text then and
 * calls LayOut on the second. DrawLaidText takes the finished layout and uses the reach stored for
 * each glyph to leave out those at either end of a run that miss the clip.
 */
#include "textcache.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRawFont>
#include <QString>
#include <QTextLayout>
#include <cmath>

#include "qtcanvas.h"

namespace {

// Enough for every text a screen shows at once several times over.
constexpr size_t MaxTexts = 512;

}  // namespace

TMeasureCache::TMeasureCache(const QFontMetrics& metrics) : metrics_(metrics) {}

TTextExtent TMeasureCache::operator()(std::string_view text) {
    key_.assign(text);
    if (const auto it = extents_.find(key_); it != extents_.end()) return it->second;
    // Clearing comes before the insertion, so the map never holds more than MaxTexts entries.
    if (extents_.size() >= MaxTexts) extents_.clear();
    const TTextExtent extent = MeasureText(metrics_, text);
    extents_.emplace(key_, extent);
    return extent;
}

namespace {

// Antialiased glyph edges and hinting may reach this far past a glyph's ink box.
constexpr float GlyphSlack = 2.0f;

void LayOut(TLaidText& laid, std::string_view text, const QFont& font) {
    QTextLayout layout(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), font);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    // Set before the line is checked, so a text that yields no line is not laid out again at each
    // Find.
    laid.Laid = true;
    if (!line.isValid()) return;
    line.setPosition(QPointF(0, 0));
    for (const QGlyphRun& run : layout.glyphRuns()) {
        TLaidText::TRun& r = laid.Runs.emplace_back();
        r.Glyphs = run;
        const QRawFont raw = run.rawFont();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        r.Left.reserve(static_cast<size_t>(indexes.size()));
        r.Right.reserve(static_cast<size_t>(indexes.size()));
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            // The ink box is relative to the glyph's own origin. A glyph at x 10 with ink from 1
            // to 7 reaches from 9 to 19, slack included.
            const QRectF ink = raw.boundingRect(indexes[i]);
            const auto x = static_cast<float>(positions[i].x());
            r.Left.push_back(x + static_cast<float>(ink.left()) - GlyphSlack);
            r.Right.push_back(x + static_cast<float>(ink.right()) + GlyphSlack);
        }
    }
}

}  // namespace

// On nullptr the caller has to draw the text itself. A returned pointer holds until the texts are
// cleared, by another font or by a new text at the bound; adding other entries does not move it.
const TLaidText* TGlyphCache::Find(std::string_view text, const QFont& font) {
    if (font != font_) {
        texts_.clear();
        font_ = font;
    }
    key_.assign(text);
    const auto it = texts_.find(key_);
    if (it == texts_.end()) {
        // This also forgets which texts were seen once, so each needs two more requests before it
        // has a layout again.
        if (texts_.size() >= MaxTexts) texts_.clear();
        texts_.emplace(key_, TLaidText());
        return nullptr;
    }
    TLaidText& laid = it->second;
    if (!laid.Laid) LayOut(laid, text, font);
    return &laid;
}

void DrawLaidText(QPainter& painter, QPointF corner, const TLaidText& laid, const QRect& clip) {
    for (const TLaidText::TRun& run : laid.Runs) {
        const auto count = static_cast<qsizetype>(run.Left.size());
        qsizetype first = 0;
        qsizetype end = count;
        if (!clip.isEmpty()) {
            // The glyphs stand left to right: those between the first and the last that reach
            // the clip's columns.
            const auto left = static_cast<float>(clip.left() - corner.x());
            // QRect::right() is the last column inside, hence the 1. For a corner at x 100 and
            // clip columns 120 to 139, the limits are 20 and 40, and a glyph reaching from 9 to 19
            // is left out.
            const auto right = static_cast<float>(clip.right() + 1 - corner.x());
            while (first < end && !(run.Right[static_cast<size_t>(first)] > left &&
                                    run.Left[static_cast<size_t>(first)] < right)) {
                ++first;
            }
            // Only the ends are trimmed, because the part drawn must be one contiguous stretch of
            // the run's arrays.
            while (end > first && !(run.Right[static_cast<size_t>(end - 1)] > left &&
                                    run.Left[static_cast<size_t>(end - 1)] < right)) {
                --end;
            }
        }
        if (first == end) continue;
        if (first == 0 && end == count) {
            painter.drawGlyphRun(corner, run.Glyphs);
            continue;
        }
        // The copy keeps the run's font and other settings; setRawData then points it at the
        // stretch without copying the arrays, so it is used for this one draw and dropped.
        QGlyphRun part = run.Glyphs;
        part.setRawData(run.Glyphs.glyphIndexes().constData() + first,
                        run.Glyphs.positions().constData() + first, static_cast<int>(end - first));
        painter.drawGlyphRun(corner, part);
    }
}
