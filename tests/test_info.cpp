/*
 * Checks how an info message is posted, drawn and timed out, with time points moved by hand so
 * that no test waits. Messages go in through SetInfo or ShowAbout, and PaintInfo then draws them
 * on a RecordingCanvas whose calls are compared. Painting also changes the message: a paint after
 * its lifetime hides it for good, so the order of paints within a test matters. The last test
 * covers ReplaceLineBreaks, which works on text alone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "info.h"
#include "recording_canvas.h"
#include "version.h"

namespace {

using namespace std::chrono_literals;
using Op = RecordingCanvas::Op;
using Line = std::pair<int64_t, std::string>;  // top y and text

// A fixed moment well away from the clock's epoch; tests move on from it by hand.
const TTime t0 = TTime{} + 1000h;

// The visible lines of one PaintInfo call: every non-empty TextOut. Also checks that each
// line starts at the left margin in white over a clear brush.
std::vector<Line> Painted(TInfo& info, TTime now) {
    RecordingCanvas canvas;
    PaintInfo(canvas, info, now);
    std::vector<Line> lines;
    for (const auto& c : canvas.Only(Op::TextOut)) {
        EXPECT_EQ(c.args[0], 10);
        EXPECT_EQ(c.font, clWhite);
        EXPECT_EQ(c.brushStyle, TBrushStyle::bsClear);
        // Empty lines are left out of the result, but they still show in the y of the lines after
        // them: "a\r\rb" gives 10 and 40.
        if (!c.text.empty()) lines.emplace_back(c.args[1], c.text);
    }
    return lines;
}

// Tells whether a paint at this moment draws text, and checks InfoIsLive against it. The info is
// really painted, so a call with a late time hides the message for later calls too.
bool Drawn(TInfo& info, TTime now) {
    RecordingCanvas canvas;
    // Asked before the paint, because PaintInfo clears FInfoVisible on expiry and asking
    // afterwards would look at the changed state.
    const bool live = InfoIsLive(info, now);
    PaintInfo(canvas, info, now);
    const bool drawn = !canvas.Only(Op::TextOut).empty();
    EXPECT_EQ(live, drawn) << "InfoIsLive disagrees with PaintInfo";
    return drawn;
}

TEST(PaintInfo, DrawnForFiveSecondsAfterPosting) {
    struct Case {
        TClock::duration age;
        bool drawn;
    };
    // The lifetime is half open: at 5s - 1ns the message is still drawn, at exactly 5s it is gone.
    const Case cases[] = {
        {0s, true},           {1ns, true},  {4999ms, true},
        {5s - 1ns, true},     {5s, false},  {5s + 1ns, false},
        {1h, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "age " << c.age.count() << " ns");
        // Each age needs its own info, since one expired paint would hide the message for the
        // cases that follow.
        TInfo info;
        SetInfo(info, "Zastaveno", t0);
        EXPECT_EQ(Drawn(info, t0 + c.age), c.drawn);
        EXPECT_EQ(info.FInfoVisible, c.drawn);
    }
}

TEST(PaintInfo, ExpiryHidesForGoodUntilTheNextMessage) {
    TInfo info;
    SetInfo(info, "Zastaveno", t0);
    EXPECT_TRUE(Drawn(info, t0 + 4s));
    EXPECT_FALSE(Drawn(info, t0 + 5s));
    // Even a moment that would still be inside the five seconds shows nothing now.
    EXPECT_FALSE(Drawn(info, t0 + 1s));
    SetInfo(info, "Běží", t0 + 6s);
    EXPECT_TRUE(Drawn(info, t0 + 10s));
}

TEST(PaintInfo, NewMessageReplacesTheOldAndRestartsTheClock) {
    // The second round posts the same text again, which must restart the clock just as a different
    // text does.
    for (const std::string second : {"Běží", "Zastaveno"}) {
        SCOPED_TRACE(second);
        TInfo info;
        SetInfo(info, "Zastaveno", t0);
        EXPECT_TRUE(Drawn(info, t0 + 1s));
        SetInfo(info, second, t0 + 3s);
        // Counted from the first post the message would have ended at 5 s, before this paint;
        // counted from the second it lasts until 3 + 5 = 8 s.
        EXPECT_EQ(Painted(info, t0 + 6s), (std::vector<Line>{{10, second}}));
        EXPECT_TRUE(Drawn(info, t0 + 8s - 1ns));
        EXPECT_FALSE(Drawn(info, t0 + 8s));
    }
}

TEST(PaintInfo, EmptyMessageHidesAndKeepsTheOldOne) {
    TInfo info;
    SetInfo(info, "Zastaveno", t0);
    // An empty post works as a hide command: it clears the flag and leaves the text and time of
    // the earlier message alone.
    SetInfo(info, "", t0 + 1s);
    EXPECT_FALSE(info.FInfoVisible);
    EXPECT_EQ(info.FInfoText, "Zastaveno");
    EXPECT_EQ(info.FInfoTime, t0);

    RecordingCanvas canvas;
    PaintInfo(canvas, info, t0 + 2s);
    PaintInfo(canvas, info, t0 + 3s);
    EXPECT_TRUE(canvas.calls.empty()) << "a hidden message touches nothing";

    SetInfo(info, "", t0 + 3s);
    EXPECT_FALSE(Drawn(info, t0 + 3s));
    SetInfo(info, "Běží", t0 + 4s);
    EXPECT_TRUE(Drawn(info, t0 + 4s));
}

TEST(PaintInfo, VisibleFlagWithoutTextDrawsNothingAndClearsIt) {
    TInfo info;
    // The fields are set by hand because SetInfo with an empty text does not raise the flag.
    info.FInfoVisible = true;
    info.FInfoTime = t0;
    EXPECT_FALSE(Drawn(info, t0));
    EXPECT_FALSE(info.FInfoVisible);
}

TEST(PaintInfo, LinesStepFifteenPixelsDown) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<Line> want;
    };
    // Line i, counted from 0, stands at 10 + 15 * i, and an empty line takes its step too, so
    // "\ra" starts at 25.
    const Case cases[] = {
        {"one line", "Jupiter do středu", {{10, "Jupiter do středu"}}},
        {"three lines", "Země\rVzdálenost: 149,6\rPrůměr: 12 756",
         {{10, "Země"}, {25, "Vzdálenost: 149,6"}, {40, "Průměr: 12 756"}}},
        {"empty line in between", "a\r\rb", {{10, "a"}, {40, "b"}}},
        {"trailing carriage return", "a\rb\r", {{10, "a"}, {25, "b"}}},
        {"leading carriage return", "\ra", {{25, "a"}}},
        {"only a carriage return", "\r", {}},
        {"a line feed is no break", "a\nb", {{10, "a\nb"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TInfo info;
        SetInfo(info, c.text, t0);
        EXPECT_EQ(Painted(info, t0), c.want);
        // This holds even for "\r", which shows no visible line: the text is not empty, so the
        // message stays up.
        EXPECT_TRUE(info.FInfoVisible);
    }
}

TEST(ShowAbout, ThreeLinesAtTenTwentyFiveAndForty) {
    TInfo info;
    ShowAbout(info, t0);
    const auto lines = Painted(info, t0 + 1s);
    // Asserted rather than expected, since the code below reads three lines by index.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (Line{10, "Orbitrax"}));
    EXPECT_EQ(lines[1].first, 25);
    EXPECT_NE(lines[1].second.find(ORBITRAX_VERSION), std::string::npos) << lines[1].second;
    EXPECT_EQ(lines[2].first, 40);
    EXPECT_NE(AboutText.back(), '\r') << "no empty line after the last";
    EXPECT_FALSE(Drawn(info, t0 + 5s));
}

TEST(SetInfo, SerialCountsNonEmptyPosts) {
    struct Case {
        std::vector<std::string> posts;
        uint64_t serial;
    };
    // Repeating a text counts again, so two posts of "a" can be told apart by the serial. Empty
    // posts do not count: "a", "", "b", "", "" ends at 2.
    const Case cases[] = {
        {{}, 0},
        {{""}, 0},
        {{"a"}, 1},
        {{"a", "a"}, 2},
        {{"a", "", "b", "", ""}, 2},
    };
    for (const Case& c : cases) {
        TInfo info;
        TTime now = t0;
        for (const std::string& text : c.posts) SetInfo(info, text, now += 1s);
        EXPECT_EQ(info.FInfoSerial, c.serial) << testing::PrintToString(c.posts);
    }
}

TEST(SetInfo, CustomLifetimeHoldsForThatMessageOnly) {
    TInfo info;
    SetInfo(info, "Nápověda", t0, 15s);
    EXPECT_TRUE(Drawn(info, t0 + 14s));
    EXPECT_TRUE(Drawn(info, t0 + 15s - 1ns));
    EXPECT_FALSE(Drawn(info, t0 + 15s));

    // The help, then an ordinary message: it goes after the usual five seconds.
    SetInfo(info, "Nápověda", t0 + 20s, 15s);
    // Posted while the help still had 14 s to go. If the 15 s carried over to this message, it
    // would stay until 36 s instead of 26 s.
    SetInfo(info, "Běží", t0 + 21s);
    EXPECT_TRUE(Drawn(info, t0 + 26s - 1ns));
    EXPECT_FALSE(Drawn(info, t0 + 26s));
}

TEST(ReplaceLineBreaks, EveryBreakAndNothingElse) {
    struct Case {
        std::string_view text, with, expected;
    } const cases[] = {
        {"", "\n", ""},
        {"Slunce", "\n", "Slunce"},
        {"a\rb\r", "\n", "a\nb\n"},
        {"\r\r", "\\r", "\\r\\r"},           // the log's escape, two characters each
        {"Měřítko\r0,1", "", "Měřítko0,1"},  // multibyte letters untouched
        {"a\nb", "|", "a\nb"},               // a newline is no line break of the message
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        // Only the carriage return is replaced, and the replacement may have any length, including
        // none.
        EXPECT_EQ(ReplaceLineBreaks(c.text, c.with), c.expected);
    }
}

}  // namespace
