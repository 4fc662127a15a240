#pragma once

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "clock.h"
#include "language.h"

class TCanvas;

constexpr std::chrono::seconds InfoLifetime{5};
constexpr char InfoLineBreak = '\r';

// Where the rows of the message stand, kept until the message, its page or its room changes.
struct TInfoLayout {
    struct TRow {
        size_t Offset = 0;  // in the message, or in Footer
        size_t Length = 0;
        bool Footer = false;
        int64_t X = 0;
        int64_t Y = 0;
        int64_t Width = 0;  // measured, for the backing
    };
    std::string Text;
    uint64_t Page = 0;
    int64_t Right = -1;
    int64_t Bottom = -1;
    double Scale = 0.0;
    int64_t Height = 0;
    TLanguage Language = TLanguage::Czech;  // of the footer
    std::vector<TRow> Rows;
    std::string Footer;  // "strana 1/3 …" when the message is shown in pages
    uint32_t Pages = 1;
    // How many times the message was laid out anew: tests and benchmarks count them.
    uint64_t Layouts = 0;
};

// The info message in the top-left corner: lines separated by carriage returns.
struct TInfo {
    TTime FInfoTime{};
    bool FInfoVisible = false;
    std::string FInfoText;
    TClock::duration FInfoLifetime = InfoLifetime;
    // Counts the non-empty posts, so the window can tell that a new message came.
    uint64_t FInfoSerial = 0;
    // The page shown of a message too long for its room: posting the same text again while it
    // is shown turns to the next page (and after the last, to the first).
    uint64_t FInfoPage = 0;
    TInfoLayout Layout;
};

// The message's text with every line break replaced by `with`: "\n" for the clipboard and the
// terminal, an escape for the one-line log.
std::string ReplaceLineBreaks(std::string_view text, std::string_view with);

// Posts a message shown from now for the given lifetime; an empty text hides the message.
void SetInfo(TInfo& info, std::string text, TTime now, TClock::duration lifetime = InfoLifetime);
// Whether PaintInfo would draw the message at this moment.
bool InfoIsLive(const TInfo& info, TTime now);
// Draws the message while it is live; the first call after it expires hides it for good.
// Lines wider than the room left of `right` (the surface's free width) wrap at spaces. The
// message keeps above `bottom` (the status line, or the bottom of the free surface): a message
// too tall for one column is laid out in columns side by side, and where columns would be too
// narrow, in pages, the page's number and how to turn it on its last row, in `language`. Every
// row stands on a black backing, so it stays readable over any body.
void PaintInfo(TCanvas& canvas, TInfo& info, TTime now,
               int64_t right = std::numeric_limits<int64_t>::max(),
               int64_t bottom = std::numeric_limits<int64_t>::max(),
               TLanguage language = TLanguage::Czech);

// The backing behind a row of text whose top-left corner is (x, y) and width `width`: black,
// this many pixels beyond the text on every side.
constexpr int64_t TextBackingMargin = 2;
void PaintTextBacking(TCanvas& canvas, int64_t x, int64_t y, int64_t width);

// The three lines of the about text: the name, the year, the authors and the version, the
// course; AboutText is the Czech one.
std::string AboutTextIn(TLanguage language);
extern const std::string_view AboutText;
void ShowAbout(TInfo& info, TTime now, TLanguage language = TLanguage::Czech);
