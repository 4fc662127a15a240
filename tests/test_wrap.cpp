// Text on a narrow surface: the rows a line breaks into, the message and the status line that
// wrap instead of running off the right edge, and the touch arithmetic and help.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "form.h"
#include "info.h"
#include "keyboard.h"
#include "recording_canvas.h"
#include "state.h"
#include "status.h"
#include "touch.h"
#include "wrap.h"

namespace {

using namespace std::chrono_literals;
using Op = RecordingCanvas::Op;
const TTime T0 = TTime{} + 1000h;

// The recording canvas reckons 6 pixels a character.
std::vector<std::string> Rows(std::string_view line, int64_t width, std::string_view breakAt) {
    RecordingCanvas canvas;
    std::vector<std::string> rows;
    ForEachRow(
        canvas, line, width, [&rows](std::string_view row) { rows.emplace_back(row); }, breakAt);
    EXPECT_EQ(RowCount(canvas, line, width, breakAt), static_cast<int64_t>(rows.size()));
    return rows;
}

TEST(Wrap, BreaksAtTheLastSpaceThatFits) {
    struct Case {
        const char* name;
        std::string line;
        int64_t width;
        std::vector<std::string> want;
        std::string breakAt = " ";
    } cases[] = {
        {"fits exactly: one row as it is", "ab cd", 30, {"ab cd"}},
        {"one pixel short: breaks at the space", "ab cd", 29, {"ab", "cd"}},
        {"as many words as fit on each row", "a b c d e f", 30, {"a b c", "d e f"}},
        {"runs of spaces are dropped at a break", "ab   cd", 24, {"ab", "cd"}},
        {"indentation stays on the first row", "    ab cd ef", 60, {"    ab cd", "ef"}},
        {"a word wider than the row is cut between characters",
         "abcdefgh ij",
         24,
         {"abcd", "efgh", "ij"}},
        {"a character wider than the row still makes progress", "abc", 3, {"a", "b", "c"}},
        {"cuts never split a letter's bytes", "ěščřž", 12, {"ěš", "čř", "ž"}},
        {"an empty line is one empty row", "", 10, {""}},
        {"the status line breaks between its items only",
         "a b · c d · e",
         60,
         {"a b · c d", "e"},
         " · "},
        {"an item wider than the row falls back to spaces",
         "a b c · d",
         18,
         {"a b", "c", "d"},
         " · "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Rows(c.line, c.width, c.breakAt), c.want);
    }
}

// Every row of the key summary on a phone-sized surface lies within the surface, and no
// letter is lost or added: the rows joined give the lines back.
TEST(Wrap, TheKeySummaryStaysWithinANarrowSurface) {
    TInfo info;
    const std::string help = HelpMessage(TTouchState{.InUse = true});
    SetInfo(info, help, T0, 15s);
    RecordingCanvas canvas;
    constexpr int64_t Right = 380;
    PaintInfo(canvas, info, T0, Right);
    std::string joined;
    int64_t lastY = 0;
    for (const auto& call : canvas.Only(Op::TextOut)) {
        EXPECT_LE(call.args[0] + canvas.TextWidth(call.text), Right - 10) << call.text;
        EXPECT_GT(call.args[1], lastY);
        lastY = call.args[1];
        joined += call.text + " ";
    }
    std::string words = ReplaceLineBreaks(help, " ") + " ";
    auto squeeze = [](std::string t) {
        std::string out;
        for (const char ch : t)
            if (ch != ' ') out += ch;
        return out;
    };
    EXPECT_EQ(squeeze(joined), squeeze(words));
    EXPECT_GT(canvas.Only(Op::TextOut).size(),
              static_cast<size_t>(std::count(help.begin(), help.end(), InfoLineBreak) + 1));
}

// The status line wraps upwards from its usual place and keeps clear of the controls; on a
// wide surface it is the one row it always was.
TEST(Wrap, TheStatusLineWrapsUpwardsClearOfTheControls) {
    TState s;
    std::mt19937 random(7);
    FormCreate(s, random);
    struct Case {
        const char* name;
        int32_t width, rightInset, bottomInset;
        bool wraps;
    } cases[] = {
        {"wide desktop", 1280, 0, 0, false},
        {"phone upright", 390, 0, 0, true},
        {"phone with controls", 390, 60, 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormResize(s, c.width, 844);
        s.Touch.RightInset = c.rightInset;
        s.Touch.BottomInset = c.bottomInset;
        RecordingCanvas canvas;
        PaintStatus(canvas, s);
        const auto rows = canvas.Only(Op::TextOut);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.size() > 1, c.wraps);
        // The last row stands where the single row did, above the controls.
        EXPECT_EQ(rows.back().args[1], 844 - c.bottomInset - 22);
        for (const auto& row : rows) {
            EXPECT_LE(row.args[0] + canvas.TextWidth(row.text), c.width - c.rightInset - 10);
        }
        if (!c.wraps) {
            EXPECT_EQ(rows[0].text, StatusText(s));
        }
    }
}

TEST(Touch, APinchZoomsByTheRatioOfTheDistances) {
    struct Case {
        const char* name;
        double from, to, notches;
    } cases[] = {
        {"1.1 times apart: one notch in", 100.0, 110.0, 1.0},
        {"twice apart", 100.0, 200.0, std::log(2.0) / std::log(1.1)},
        {"together to half", 200.0, 100.0, -std::log(2.0) / std::log(1.1)},
        {"unmoved", 150.0, 150.0, 0.0},
        {"fingers on one point: nothing", 0.0, 50.0, 0.0},
        {"to one point: nothing", 50.0, 0.0, 0.0},
        {"not a number: nothing", NAN, 50.0, 0.0},
        {"endless: nothing", 50.0, INFINITY, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(PinchNotches(c.from, c.to), c.notches, 1e-12);
    }
}

// The help names the gestures only once a finger has touched the page.
TEST(Touch, TheHelpListsTheGesturesWhenTouchIsInUse) {
    TState s;
    FormKeyPress(s, U'h', T0);
    EXPECT_EQ(s.Info.FInfoText, HelpText);
    s.Touch.InUse = true;
    FormKeyPress(s, U'h', T0);
    EXPECT_EQ(s.Info.FInfoText, std::string(HelpText) + InfoLineBreak + std::string(TouchHelpText));
}

}  // namespace
