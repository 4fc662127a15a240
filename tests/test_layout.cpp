// Text that fits: the message, the labels and the status line stand wholly on the free surface
// at every text size and in every language, the message in columns or pages when it is too
// tall, each text on a backing; and wrapping on a narrow surface is laid out once, not at every
// frame.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"
#include "form.h"
#include "keyboard.h"
#include "recording_canvas.h"
#include "state.h"
#include "touch.h"

namespace {

using Op = RecordingCanvas::Op;

struct TSurface {
    const char* name;
    int32_t width;
    int32_t height;
    int32_t textSize;  // index into TextScales
    TTouchState touch;
};

// A window as the user has it: labels on, the key summary (or the keys' message) asked for.
TState Start(const TSurface& c, TTime now, TLanguage language = TLanguage::Czech,
             std::u32string_view keys = U"h") {
    TState s;
    std::mt19937 random(7);
    FormCreate(s, random);
    FormResize(s, c.width, c.height);
    s.Language = language;
    FormPaint(s, now);
    s.TextSize = c.textSize;
    s.Touch = c.touch;
    s.ShowLabels = true;
    for (const char32_t key : keys) FormKeyPress(s, key, now);
    return s;
}

std::vector<std::string> Words(std::string_view text) {
    std::string spaced(text);
    for (char& ch : spaced) {
        if (ch == InfoLineBreak) ch = ' ';
    }
    std::istringstream in(spaced);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

constexpr TTouchState Phone{true, 56, 64};
const TSurface Surfaces[] = {
    {"desktop 1920x1080", 1920, 1080, 0, {}},
    {"800x600", 800, 600, 0, {}},
    {"800x600 at 1.5x", 800, 600, 1, {}},
    {"800x600 at 2x", 800, 600, 2, {}},
    {"800x600 at 3x", 800, 600, 3, {}},
    {"1280x800 at 2x", 1280, 800, 2, {}},
    {"1280x800 at 3x", 1280, 800, 3, {}},
    {"phone 390x844 at 1x", 390, 844, 0, Phone},
    {"phone 390x844 at 2x", 390, 844, 2, Phone},
    {"phone 390x844 at 3x", 390, 844, 3, Phone},
};

// The help, the facts of a planet and of a moon (Jupiter's Callisto, the longest name), each
// in every language.
struct TMessageKeys {
    const char* name;
    std::u32string_view keys;
};
const TMessageKeys Messages[] = {{"help", U"h"}, {"planet facts", U"j0"}, {"moon facts", U"j4"}};

// Every text of a frame with the message the keys post stands wholly on the free surface.
void ExpectTextsOnTheFreeSurface(const TSurface& c, TLanguage language, std::u32string_view keys) {
    const TTime now = TTime{} + std::chrono::hours(1);
    TState s = Start(c, now, language, keys);
    RecordingCanvas canvas;
    PaintFrame(canvas, s, now);
    const int64_t right = c.width - c.touch.RightInset;
    const int64_t bottom = c.height - c.touch.BottomInset;
    // A status line that would take more than half the height is left out (3x on the
    // phone); then nothing stands below the free surface's bottom.
    int texts = 0;
    for (const auto& call : canvas.calls) {
        if (call.op != Op::TextOut || call.text.empty()) continue;
        ++texts;
        SCOPED_TRACE(call.text);
        const int64_t x = call.args[0];
        const int64_t y = call.args[1];
        EXPECT_GE(x, 0);
        EXPECT_GE(y, 0);
        EXPECT_LE(x + canvas.TextWidth(call.text), right);
        const bool status = call.font == clStatus;
        // The status line within the free surface; the rest above it.
        EXPECT_LE(y + canvas.TextHeight(), status ? bottom : s.Status.Top);
    }
    EXPECT_GT(texts, 3);
}

TEST(Layout, EveryTextStaysOnTheFreeSurfaceAboveTheStatusLine) {
    for (const TLanguage language : AllLanguages) {
        for (const TMessageKeys& m : Messages) {
            for (const TSurface& c : Surfaces) {
                SCOPED_TRACE(std::string(LanguageCode(language)) + ", " + m.name + ", " + c.name);
                ExpectTextsOnTheFreeSurface(c, language, m.keys);
            }
        }
    }
}

// Page after page, the summary shows every word of it once and in order.
void ExpectTheWholeSummary(const TSurface& c, TLanguage language) {
    TTime now = TTime{} + std::chrono::hours(1);
    TState s = Start(c, now, language);
    RecordingCanvas canvas;
    PaintFrame(canvas, s, now);
    const uint32_t pages = s.Info.Layout.Pages;
    std::vector<std::string> shown;
    for (uint32_t page = 0; page < pages; ++page) {
        if (page > 0) {
            now += std::chrono::seconds(1);
            FormKeyPress(s, U'h', now);  // the next page
            PaintFrame(canvas, s, now);
        }
        // Each page says which it is and how to turn it, under its rows.
        if (pages > 1) {
            ASSERT_TRUE(s.Info.Layout.Rows.back().Footer);
            if (language == TLanguage::Czech) {
                EXPECT_EQ(s.Info.Layout.Footer.rfind("strana " + std::to_string(page + 1) + "/", 0),
                          0u);
            }
        }
        for (const auto& r : s.Info.Layout.Rows) {
            if (r.Footer) continue;
            for (auto& w : Words(std::string_view(s.Info.Layout.Text).substr(r.Offset, r.Length)))
                shown.push_back(w);
        }
    }
    EXPECT_EQ(shown, Words(HelpMessage(c.touch, language)));
    // After the last page, the first again.
    FormKeyPress(s, U'h', now);
    PaintFrame(canvas, s, now);
    EXPECT_EQ(s.Info.Layout.Rows.front().Offset, 0u);
}

TEST(Layout, TheKeySummaryIsWholeOverItsPages) {
    for (const TLanguage language : AllLanguages) {
        for (const TSurface& c : Surfaces) {
            SCOPED_TRACE(std::string(LanguageCode(language)) + ", " + c.name);
            ExpectTheWholeSummary(c, language);
        }
    }
    // Where it fits, it is one column at the left edge, as always.
    TState s = Start(Surfaces[0], TTime{});
    RecordingCanvas canvas;
    PaintFrame(canvas, s, TTime{});
    EXPECT_EQ(s.Info.Layout.Pages, 1u);
    for (const auto& r : s.Info.Layout.Rows) EXPECT_EQ(r.X, 10);
}

// Every text of the message and the labels stands on a black backing drawn before it.
TEST(Layout, MessageAndLabelsStandOnABacking) {
    const TTime now = TTime{} + std::chrono::hours(1);
    TState s = Start(Surfaces[0], now);
    RecordingCanvas canvas;
    PaintFrame(canvas, s, now);
    std::vector<RecordingCanvas::Call> backings;
    int backed = 0;
    for (const auto& call : canvas.calls) {
        if (call.op == Op::Rectangle && call.pen == clBlack && call.brush == clBlack &&
            call.brushStyle == TBrushStyle::bsSolid)
            backings.push_back(call);
        if (call.op != Op::TextOut || call.text.empty() || call.font == clStatus) continue;
        SCOPED_TRACE(call.text);
        const int64_t x = call.args[0];
        const int64_t y = call.args[1];
        bool found = false;
        for (const auto& b : backings) {
            found = found || (b.args[0] < x && b.args[1] < y &&
                              b.args[2] > x + canvas.TextWidth(call.text) &&
                              b.args[3] > y + canvas.TextHeight());
        }
        EXPECT_TRUE(found);
        ++backed;
    }
    EXPECT_GT(backed, 20);  // the summary's rows and the labels
}

// On a narrow surface the status line and the message are laid out when they change, not at
// every frame: a running day count lays out the day count alone.
TEST(Layout, WrappingIsLaidOutOnlyWhenTheTextChanges) {
    const TTime now = TTime{} + std::chrono::hours(1);
    TState s = Start({"narrow", 120, 700, 0, {}}, now);
    s.ShowLabels = false;
    RecordingCanvas canvas;
    PaintFrame(canvas, s, now);
    ASSERT_GT(s.Status.Rows, 1);
    const uint64_t head = s.Status.HeadRows.Layouts;
    const uint64_t tail = s.Status.TailRows.Layouts;
    const uint64_t middle = s.Status.MiddleRows.Layouts;
    const uint64_t message = s.Info.Layout.Layouts;
    constexpr int Frames = 20;
    for (int i = 0; i < Frames; ++i) {
        StepFrame(s, now);
        canvas.calls.clear();
        PaintFrame(canvas, s, now);
    }
    EXPECT_EQ(s.Status.HeadRows.Layouts, head);
    EXPECT_EQ(s.Status.TailRows.Layouts, tail);
    EXPECT_EQ(s.Info.Layout.Layouts, message);
    EXPECT_EQ(s.Status.MiddleRows.Layouts, middle + Frames);  // a day a frame
    // Paused, nothing is laid out again.
    s.Running = false;
    PaintFrame(canvas, s, now);
    const uint64_t paused = s.Status.MiddleRows.Layouts;
    for (int i = 0; i < Frames; ++i) PaintFrame(canvas, s, now);
    EXPECT_EQ(s.Status.MiddleRows.Layouts, paused);
}

}  // namespace
