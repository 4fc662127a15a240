#pragma once

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "clock.h"

class TCanvas;

constexpr std::chrono::seconds InfoLifetime{5};
constexpr char InfoLineBreak = '\r';

// The info message in the top-left corner: lines separated by carriage returns.
struct TInfo {
    TTime FInfoTime{};
    bool FInfoVisible = false;
    std::string FInfoText;
    TClock::duration FInfoLifetime = InfoLifetime;
    // Counts the non-empty posts, so the window can tell that a new message came.
    uint64_t FInfoSerial = 0;
};

// The message's text with every line break replaced by `with`: "\n" for the clipboard and the
// terminal, an escape for the one-line log.
std::string ReplaceLineBreaks(std::string_view text, std::string_view with);

// Posts a message shown from now for the given lifetime; an empty text hides the message.
void SetInfo(TInfo& info, std::string text, TTime now, TClock::duration lifetime = InfoLifetime);
// Whether PaintInfo would draw the message at this moment.
bool InfoIsLive(const TInfo& info, TTime now);
// Draws the message while it is live; the first call after it expires hides it for good.
// Lines wider than the room left of `right` (the surface's free width) wrap at spaces.
void PaintInfo(TCanvas& canvas, TInfo& info, TTime now,
               int64_t right = std::numeric_limits<int64_t>::max());

// The three lines of the about text: the name, the year, the authors and the version, the
// course.
extern const std::string_view AboutText;
void ShowAbout(TInfo& info, TTime now);
