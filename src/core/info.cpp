#include "info.h"

#include "canvas.h"
#include "version.h"
#include "wrap.h"

const std::string_view AboutText =
    "Orbitrax\r"
    "© 2026 vývojový tým Orbitrax, verze " ORBITRAX_VERSION "\r"
    "Počítačová grafika – semestrální projekt";

namespace {

constexpr int64_t InfoLeft = 10;
constexpr int64_t InfoTop = 10;
constexpr int64_t InfoLineStep = 15;

}  // namespace

std::string ReplaceLineBreaks(std::string_view text, std::string_view with) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == InfoLineBreak) {
            out += with;
        } else {
            out += c;
        }
    }
    return out;
}

void SetInfo(TInfo& info, std::string text, TTime now, TClock::duration lifetime) {
    if (text.empty()) {
        info.FInfoVisible = false;
        return;
    }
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

void PaintInfo(TCanvas& canvas, TInfo& info, TTime now, int64_t right) {
    if (!info.FInfoVisible) return;
    info.FInfoVisible = InfoIsLive(info, now);
    if (!info.FInfoVisible) return;

    canvas.SetBrushStyle(TBrushStyle::bsClear);
    canvas.SetFontColor(clWhite);
    // The same margin on the right as on the left.
    const int64_t width = right - 2 * InfoLeft;
    std::string_view rest = info.FInfoText;
    int64_t y = InfoTop;
    const auto paintRow = [&canvas, &y](std::string_view row) {
        canvas.TextOut(InfoLeft, y, row);
        y += ScaledTextLength(canvas, InfoLineStep);
    };
    for (auto k = rest.find(InfoLineBreak); k != std::string_view::npos;
         k = rest.find(InfoLineBreak)) {
        ForEachRow(canvas, rest.substr(0, k), width, paintRow);
        rest.remove_prefix(k + 1);
    }
    ForEachRow(canvas, rest, width, paintRow);
}

void ShowAbout(TInfo& info, TTime now) { SetInfo(info, std::string(AboutText), now); }
