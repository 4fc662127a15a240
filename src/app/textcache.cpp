/*
 * Keeps measured extents and laid-out texts by their UTF-8 bytes, each cache emptied whole when a
 * new text finds it full.
 */
#include "textcache.h"

#include <QFontMetricsF>
#include <QString>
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
    if (extents_.size() >= MaxTexts) extents_.clear();
    const TTextExtent extent = MeasureText(metrics_, text);
    extents_.emplace(key_, extent);
    return extent;
}

const QStaticText* TGlyphCache::Find(std::string_view text, const QFont& font) {
    // Layouts fit one font only, so another font, or size, drops them all.
    if (font != font_) {
        texts_.clear();
        font_ = font;
    }
    key_.assign(text);
    const auto it = texts_.find(key_);
    if (it == texts_.end()) {
        if (texts_.size() >= MaxTexts) texts_.clear();
        // The empty entry marks the text as seen once; the next call finds it and fills in the
        // layout.
        texts_.emplace(key_, QStaticText());
        return nullptr;
    }
    QStaticText& laid = it->second;
    if (laid.text().isEmpty()) {
        laid.setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        laid.setTextFormat(Qt::PlainText);
        laid.prepare(QTransform(), font);
    }
    // The pointer survives later insertions, but not a clearing by a later Find.
    return &laid;
}
