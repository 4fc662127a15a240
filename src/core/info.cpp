#include "info.h"

#include <algorithm>
#include <string>

#include "canvas.h"
#include "catalogue.h"
#include "version.h"
#include "wrap.h"

std::string AboutTextIn(TLanguage language) {
    std::string text = "Orbitrax";
    text.push_back(InfoLineBreak);
    AppendTr(text, language, "© 2026 vývojový tým Orbitrax, verze %1", {ORBITRAX_VERSION});
    text.push_back(InfoLineBreak);
    text.append(Tr(language, "Počítačová grafika – semestrální projekt"));
    return text;
}

namespace {

const std::string& CzechAbout() {
    static const std::string text = AboutTextIn(TLanguage::Czech);
    return text;
}

}  // namespace

const std::string_view AboutText = CzechAbout();

namespace {

constexpr int64_t InfoLeft = 10;
constexpr int64_t InfoTop = 10;
constexpr int64_t InfoLineStep = 15;
// Columns of a message stand this far apart, and are never narrower than this, at the normal
// text size.
constexpr int64_t InfoColumnGap = 24;
constexpr int64_t InfoMinColumn = 240;
// A message is laid out to at most this many rows; one that needs more is not drawn.
constexpr size_t InfoMaxRows = 4096;

int64_t SaturatedSub(int64_t a, int64_t b) {
    if (b > 0 && a < std::numeric_limits<int64_t>::min() + b) return std::numeric_limits<int64_t>::min();
    if (b < 0 && a > std::numeric_limits<int64_t>::max() + b) return std::numeric_limits<int64_t>::max();
    return a - b;
}

// The rows of every line of `text` within `width`, at most `limit`; false if there are more.
bool WrapText(const TCanvas& canvas, std::string_view text, int64_t width, size_t limit,
              bool footer, std::vector<TInfoLayout::TRow>& out) {
    const std::string_view whole = text;
    std::string_view rest = text;
    bool complete = true;
    const auto row = [&](std::string_view r) {
        if (out.size() >= limit) {
            complete = false;
            return;
        }
        TInfoLayout::TRow placed;
        placed.Offset = static_cast<size_t>(r.data() - whole.data());
        placed.Length = r.size();
        placed.Footer = footer;
        out.push_back(placed);
    };
    for (;;) {
        const size_t k = rest.find(InfoLineBreak);
        ForEachRow(canvas, rest.substr(0, k), width, row);
        if (!complete || k == std::string_view::npos) return complete;
        rest.remove_prefix(k + 1);
    }
}

std::string FooterText(uint64_t page, uint64_t pages, TLanguage language) {
    return Tr(language, "strana %1/%2 – další: tentýž příkaz znovu", std::to_string(page + 1),
              std::to_string(pages));
}

void LayOutInfo(const TCanvas& canvas, TInfo& info, int64_t right, int64_t bottom,
                TLanguage language) {
    TInfoLayout& l = info.Layout;
    const double scale = canvas.TextScale();
    const int64_t height = canvas.TextHeight();
    if (l.Right == right && l.Bottom == bottom && l.Scale == scale && l.Height == height &&
        l.Page == info.FInfoPage && l.Language == language && l.Text == info.FInfoText)
        return;
    l.Language = language;
    l.Text = info.FInfoText;
    l.Page = info.FInfoPage;
    l.Right = right;
    l.Bottom = bottom;
    l.Scale = scale;
    l.Height = height;
    l.Rows.clear();
    l.Footer.clear();
    l.Pages = 1;
    ++l.Layouts;
    // The same margin on the right as on the left.
    const int64_t width = SaturatedSub(right, 2 * InfoLeft);
    const int64_t step = ScaledTextLength(canvas, InfoLineStep);
    const int64_t free = SaturatedSub(SaturatedSub(bottom, InfoTop), height);
    if (width <= 0 || free < 0) return;
    const auto perColumn = static_cast<size_t>(std::min<int64_t>(free / step + 1, InfoMaxRows));
    const int64_t gap = ScaledTextLength(canvas, InfoColumnGap);
    const int64_t narrowest = ScaledTextLength(canvas, InfoMinColumn);
    const std::string_view text = l.Text;
    bool placed = false;
    for (int64_t n = 1;; ++n) {
        const int64_t column = (width - (n - 1) * gap) / n;
        if (n > 1 && column < narrowest) break;
        l.Rows.clear();
        const size_t room = std::min(perColumn * static_cast<size_t>(n), InfoMaxRows);
        if (!WrapText(canvas, text, column, room, false, l.Rows)) continue;
        // Balanced columns, filled top to bottom, left to right.
        const size_t rows = l.Rows.size();
        const size_t per = (rows + static_cast<size_t>(n) - 1) / static_cast<size_t>(n);
        for (size_t i = 0; i < rows; ++i) {
            // The first column stands at the left edge whatever its width: on a surface without
            // a right edge its width and the gap would overflow.
            const auto at = static_cast<int64_t>(i / per);
            l.Rows[i].X = at == 0 ? InfoLeft : InfoLeft + at * (column + gap);
            l.Rows[i].Y = InfoTop + static_cast<int64_t>(i % per) * step;
        }
        placed = true;
        break;
    }
    if (!placed) {
        // No number of columns holds it: one column, in pages.
        l.Rows.clear();
        if (!WrapText(canvas, text, width, InfoMaxRows, false, l.Rows)) {
            l.Rows.clear();
            return;
        }
        std::vector<TInfoLayout::TRow> footer;
        const std::string probe = FooterText(0, l.Rows.size(), language);
        WrapText(canvas, probe, width, perColumn, true, footer);
        if (footer.size() >= perColumn) {
            l.Rows.clear();
            return;
        }
        const size_t perPage = perColumn - footer.size();
        const size_t pages = (l.Rows.size() + perPage - 1) / perPage;
        const uint64_t page = info.FInfoPage % pages;
        l.Pages = static_cast<uint32_t>(pages);
        l.Footer = FooterText(page, pages, language);
        const size_t first = static_cast<size_t>(page) * perPage;
        const size_t last = std::min(first + perPage, l.Rows.size());
        l.Rows.erase(l.Rows.begin() + static_cast<std::ptrdiff_t>(last), l.Rows.end());
        l.Rows.erase(l.Rows.begin(), l.Rows.begin() + static_cast<std::ptrdiff_t>(first));
        // The limit counts the rows already there: the page's and the footer's fill the column.
        WrapText(canvas, l.Footer, width, perColumn, true, l.Rows);
        for (size_t i = 0; i < l.Rows.size(); ++i) {
            l.Rows[i].X = InfoLeft;
            l.Rows[i].Y = InfoTop + static_cast<int64_t>(i) * step;
        }
    }
    for (TInfoLayout::TRow& r : l.Rows) {
        const std::string_view of = r.Footer ? std::string_view(l.Footer) : text;
        r.Width = canvas.TextWidth(of.substr(r.Offset, r.Length));
    }
}

}  // namespace

std::string ReplaceLineBreaks(std::string_view text, std::string_view with) {
    std::string out;
    out.reserve(text.size());
    // The lines between the breaks go in whole.
    for (size_t at = 0;;) {
        const size_t end = text.find(InfoLineBreak, at);
        out.append(text.substr(at, end - at));
        if (end == std::string_view::npos) break;
        out += with;
        at = end + 1;
    }
    return out;
}

void SetInfo(TInfo& info, std::string text, TTime now, TClock::duration lifetime) {
    if (text.empty()) {
        info.FInfoVisible = false;
        return;
    }
    // The same message again while it is shown turns its page.
    info.FInfoPage = InfoIsLive(info, now) && text == info.FInfoText ? info.FInfoPage + 1 : 0;
    info.FInfoText = std::move(text);
    info.FInfoTime = now;
    info.FInfoLifetime = lifetime;
    info.FInfoVisible = true;
    ++info.FInfoSerial;
}

bool InfoIsLive(const TInfo& info, TTime now) {
    return info.FInfoVisible && !info.FInfoText.empty() &&
           now - info.FInfoTime < info.FInfoLifetime;
}

void PaintTextBacking(TCanvas& canvas, int64_t x, int64_t y, int64_t width) {
    if (width <= 0) return;
    canvas.SetPenColor(clBlack);
    canvas.SetBrushColor(clBlack);
    canvas.SetBrushStyle(TBrushStyle::bsSolid);
    canvas.Rectangle(x - TextBackingMargin, y - TextBackingMargin, x + width + TextBackingMargin,
                     y + canvas.TextHeight() + TextBackingMargin);
}

void PaintInfo(TCanvas& canvas, TInfo& info, TTime now, int64_t right, int64_t bottom,
               TLanguage language) {
    if (!info.FInfoVisible) return;
    info.FInfoVisible = InfoIsLive(info, now);
    if (!info.FInfoVisible) return;

    LayOutInfo(canvas, info, right, bottom, language);
    const TInfoLayout& l = info.Layout;
    // All backings first: a row's backing must not cover the descenders of the row above.
    for (const TInfoLayout::TRow& r : l.Rows) PaintTextBacking(canvas, r.X, r.Y, r.Width);
    canvas.SetBrushStyle(TBrushStyle::bsClear);
    canvas.SetFontColor(clWhite);
    for (const TInfoLayout::TRow& r : l.Rows) {
        const std::string_view of = r.Footer ? std::string_view(l.Footer) : std::string_view(l.Text);
        canvas.TextOut(r.X, r.Y, of.substr(r.Offset, r.Length));
    }
}

void ShowAbout(TInfo& info, TTime now, TLanguage language) {
    SetInfo(info, AboutTextIn(language), now);
}
