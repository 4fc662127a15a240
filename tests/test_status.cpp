// The status line: its text for a table of states, the days it counts, where and how it is
// drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "form.h"
#include "keyboard.h"
#include "mouse.h"
#include "recording_canvas.h"
#include "state.h"
#include "status.h"

namespace {

using Op = RecordingCanvas::Op;
const TTime T0 = TTime{} + std::chrono::hours(1);

// The fixed seed gives the same start state on every run. The separator is set here because the
// expected strings are written with a decimal comma.
TState Started() {
    TState s;
    std::mt19937 random(7);
    FormCreate(s, random);
    FormResize(s, 800, 600);
    s.DecimalSeparator = ",";
    return s;
}

TEST(StatusText, ReadsTheStateInCzech) {
    struct Case {
        const char* name;
        // A plain function pointer is enough since the lambdas capture nothing. Each change is
        // applied to a fresh state, so no row depends on the one before.
        void (*change)(TState&);
        std::string want;
    };
    // The rate per second is the days per tick times the ticks per second: 1,0 at 50 ms is 20
    // ticks, hence 20,0. The scale is written with seven decimals.
    const Case cases[] = {
        {"at start", [](TState&) {},
         "volný střed · 1,0 dne/snímek · 20,0 dne/s · uplynulo 0 dní · interval 50 ms · "
         "měřítko 0,0001330 · t – skutečné polohy · h – nápověda"},
        {"the Earth followed, paused, one day gone",
         [](TState& s) {
             FormKeyPress(s, U'z', T0);
             // The double click pauses the motion. The text then has "pozastaveno" in place of
             // both rates, while the interval stays.
             pbPlochaDblClick(s);
             // The fraction is cut off, not rounded: 1.9 days read as one day and take the
             // singular.
             s.Status.ElapsedDays = 1.9;
         },
         "Země ve středu · pozastaveno · uplynul 1 den · interval 50 ms · měřítko 0,0001330 · "
         "t – skutečné polohy · h – nápověda"},
        {"free centre after x, backwards at 5 ms, after reset scale",
         [](TState& s) {
             FormKeyPress(s, U'j', T0);
             // Following a body first makes this row show that x lets go of it again.
             FormKeyPress(s, U'x', T0);
             s.DaysPerTick = -2.0;
             // 5 ms gives 200 ticks a second, so -2 days per tick become -400,0 per second.
             s.Interval = 5;
             s.View.ProjScale = 0.0001;
             s.Status.ElapsedDays = -3.7;
         },
         "volný střed · -2,0 dne/snímek · -400,0 dne/s · uplynuly -3 dny · interval 5 ms · "
         "měřítko 0,0001000 · t – skutečné polohy · h – nápověda"},
        {"the Sun followed, a tenth of a day at 250 ms",
         [](TState& s) {
             FormKeyPress(s, U's', T0);
             s.DaysPerTick = 0.1;
             // Four ticks a second at 0.1 day each give 0,4.
             s.Interval = 250;
             s.Status.ElapsedDays = 365.25;
         },
         "Slunce ve středu · 0,1 dne/snímek · 0,4 dne/s · uplynulo 365 dní · interval 250 ms · "
         "měřítko 0,0001330 · t – skutečné polohy · h – nápověda"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TState s = Started();
        c.change(s);
        EXPECT_EQ(StatusText(s), c.want);
    }
}

TEST(StatusText, ElapsedDaysTakeTheCzechPluralForms) {
    // The form goes by the magnitude, so -1 and -3 read like 1 and 3. It is the whole number that
    // counts, not its last digit: 21 takes the form of 5. The smallest int64_t is listed because
    // its magnitude does not fit the type.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "uplynulo 0 dní"},
        {1, "uplynul 1 den"},
        {2, "uplynuly 2 dny"},
        {4, "uplynuly 4 dny"},
        {5, "uplynulo 5 dní"},
        {11, "uplynulo 11 dní"},
        {21, "uplynulo 21 dní"},
        {-1, "uplynul -1 den"},
        {-3, "uplynuly -3 dny"},
        {std::numeric_limits<int64_t>::min(), "uplynulo -9223372036854775808 dní"},
    };
    for (const auto& [days, want] : cases) EXPECT_EQ(ElapsedText(days), want) << days;
}

TEST(StatusText, WholeDaysCountTowardsZeroAndSaturate) {
    // Rounding down would give -1 for -0.99; cutting towards zero gives 0 on both sides.
    EXPECT_EQ(WholeDays(0.99), 0);
    EXPECT_EQ(WholeDays(-0.99), 0);
    EXPECT_EQ(WholeDays(-1.5), -1);
    // Converting a double outside the int64_t range is undefined in C++, so huge values have to be
    // clamped before the cast, and NaN needs an answer of its own.
    EXPECT_EQ(WholeDays(1e300), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(WholeDays(-1e300), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(WholeDays(std::nan("")), 0);
}

// Days pass only with the motion: running forwards, backwards below zero, never while paused.
TEST(StatusLine, CountsTheDaysOfRealTicksOnly) {
    TState s = Started();
    for (int i = 0; i < 3; ++i) StepFrame(s);
    EXPECT_DOUBLE_EQ(s.Status.ElapsedDays, 3.0);
    pbPlochaDblClick(s);
    // Frames go on being stepped while paused, but the count must stay at 3.
    for (int i = 0; i < 3; ++i) StepFrame(s);
    EXPECT_DOUBLE_EQ(s.Status.ElapsedDays, 3.0);
    pbPlochaDblClick(s);
    FormKeyDown(s, VK_DELETE, T0);  // -1 day per tick
    for (int i = 0; i < 5; ++i) StepFrame(s);
    // Three days forwards and five back: 3 - 5 = -2.
    EXPECT_DOUBLE_EQ(s.Status.ElapsedDays, -2.0);
    EXPECT_NE(StatusText(s).find("uplynuly -2 dny"), std::string::npos);
}

// Relative luminance and contrast as the web's accessibility guidelines define them.
double Luminance(TColor c) {
    // Undoes the sRGB curve for one channel: 0 to 255 is brought to 0 to 1, then made linear.
    auto channel = [](uint32_t v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white gives 1 and black 0.
    return 0.2126 * channel(RedOf(c)) + 0.7152 * channel(GreenOf(c)) + 0.0722 * channel(BlueOf(c));
}

TEST(StatusLine, DrawnAtTheBottomLeftAfterTheSceneAndBeforeTheMessage) {
    TState s = Started();
    FormKeyPress(s, U'z', T0);  // a message is up
    StepFrame(s);
    // Wide enough for the line at the recording canvas's 6 pixels a letter: one row.
    s.SurfaceWidth = 1000;
    RecordingCanvas canvas;
    PaintFrame(canvas, s, T0);
    const auto texts = canvas.Only(Op::TextOut);
    // Exactly two texts, in drawing order: the status line first, the message second.
    ASSERT_EQ(texts.size(), 2u);
    const auto& status = texts[0];
    EXPECT_EQ(status.text, StatusText(s));
    EXPECT_EQ(status.font, clStatus);
    EXPECT_EQ(status.brushStyle, TBrushStyle::bsClear);
    EXPECT_EQ(status.args[0], 10);
    // The top of the row lies within the last 30 pixels, and the next check keeps its bottom edge
    // on the surface.
    EXPECT_GT(status.args[1], 600 - 30);
    EXPECT_LE(status.args[1] + canvas.TextHeight(), 600);
    EXPECT_EQ(texts[1].text, "Země do středu");
    // Nothing of the scene comes after it.
    EXPECT_EQ(canvas.calls.back().op, Op::TextOut);

    EXPECT_NE(clStatus, clOrbit);
    // Black has luminance 0, so the status colour needs at least 0.175: (0.175 + 0.05) / 0.05 =
    // 4.5.
    EXPECT_GE((Luminance(clStatus) + 0.05) / (Luminance(clBlack) + 0.05), 4.5);
}

TEST(StatusLine, KeyIHidesAndShowsIt) {
    TState s = Started();
    FormKeyPress(s, U'i', T0);
    EXPECT_FALSE(s.Status.Shown);
    EXPECT_EQ(s.Info.FInfoText, "Stavový řádek vypnut");
    RecordingCanvas hidden;
    // The key itself puts up a message. Painting ten seconds later lets that expire, so any text
    // left would be the status line.
    PaintFrame(hidden, s, T0 + std::chrono::seconds(10));
    EXPECT_TRUE(hidden.Only(Op::TextOut).empty());
    FormKeyPress(s, U'i', T0);
    EXPECT_TRUE(s.Status.Shown);
    EXPECT_EQ(s.Info.FInfoText, "Stavový řádek zapnut");
    FormKeyPress(s, U'I', T0);  // upper case does nothing
    EXPECT_TRUE(s.Status.Shown);
}

// The painted text follows every change, also when only the day count moved on.
TEST(StatusLine, PaintedTextFollowsTheState) {
    TState s = Started();
    s.SurfaceWidth = 1000;  // one row at the recording canvas's 6 pixels a letter
    RecordingCanvas canvas;
    // Old calls are cleared first, so at(0) is the text of this very paint; it throws if nothing
    // was drawn. Only the first row is read, which is why the line must fit on one.
    auto painted = [&] {
        canvas.calls.clear();
        PaintStatus(canvas, s);
        return canvas.Only(Op::TextOut).at(0).text;
    };
    EXPECT_EQ(painted(), StatusText(s));
    StepFrame(s);
    EXPECT_EQ(painted(), StatusText(s));
    FormKeyPress(s, U'm', T0);
    EXPECT_EQ(painted(), StatusText(s));
    // Written straight into the state with no key or frame in between, so the text cannot rely on
    // being told of a change.
    s.DecimalSeparator = ".";
    EXPECT_EQ(painted(), StatusText(s));
    // The checks above compare two results of the same code; this literal proves that the body and
    // the separator really changed.
    EXPECT_NE(painted().find("Mars ve středu · 1.0 dne/snímek"), std::string::npos);
}

}  // namespace
