// The frame key: equal exactly when the next paint would show what the surface shows.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>
#include <vector>

#include "null_canvas.h"
#include "form.h"
#include "frame.h"
#include "keyboard.h"
#include "mouse.h"
#include "state.h"

namespace {

constexpr auto Tick = std::chrono::milliseconds(50);

// A program that has painted its first frames, paused, its about text still up.
class FrameKey : public ::testing::Test {
protected:
    void SetUp() override {
        s = TState{};
        now = TTime{} + std::chrono::hours(1);
        std::mt19937 random(11);
        FormCreate(s, random);
        FormResize(s, 1280, 720);
        FormPaint(s, now);
        Paint();
        Paint();
        pbPlochaDblClick(s);  // pause
        Paint();
    }

    // A tick and the paint the window makes of it; returns the key of what is now shown.
    TFrameKey Paint() {
        now += Tick;
        StepFrame(s);
        PaintFrame(canvas, s, now);
        return FrameKeyOf(s, now);
    }

    // The key of the frame the next tick would paint.
    TFrameKey Next() {
        now += Tick;
        StepFrame(s);
        return FrameKeyOf(s, now);
    }

    TState s;
    TTime now = TTime{} + std::chrono::hours(1);
    NullCanvas canvas;
};

TEST_F(FrameKey, PausedWithNothingChangingRepeatsTheFrame) {
    ASSERT_FALSE(s.Running);
    ASSERT_TRUE(InfoIsLive(s.Info, now));
    const TFrameKey shown = Paint();
    EXPECT_EQ(Next(), shown);
    EXPECT_EQ(Next(), shown);
}

TEST_F(FrameKey, ZeroDaysPerTickRepeatsTheFrame) {
    pbPlochaDblClick(s);  // running again
    s.DaysPerTick = 0.0;
    const TFrameKey shown = Paint();
    EXPECT_EQ(Next(), shown);
}

TEST_F(FrameKey, AnythingShownThatChangesMakesANewFrame) {
    struct Case {
        const char* name;
        std::function<void(TState&, TTime&)> change;
    };
    const Case cases[] = {
        {"motion resumed", [](TState& st, TTime&) { pbPlochaDblClick(st); }},
        {"view turned by a left drag",
         [](TState& st, TTime& t) {
             pbPlochaMouseDown(st, TMouseButton::mbLeft, 100, 100);
             pbPlochaMouseMove(st, 130, 100, t);
             pbPlochaMouseUp(st);
         }},
        {"view zoomed by the wheel", [](TState& st, TTime& t) { pbPlochaMouseWheel(st, 1.0, t); }},
        {"view panned by a right drag",
         [](TState& st, TTime& t) {
             pbPlochaMouseDown(st, TMouseButton::mbRight, 100, 100);
             pbPlochaMouseMove(st, 100, 140, t);
             pbPlochaMouseUp(st);
         }},
        // Set directly: the keys that do these also post a message, which alone would differ.
        {"centre moved to Mars", [](TState& st, TTime&) { st.CentreName = "Mars"; }},
        {"orbits hidden", [](TState& st, TTime& t) { FormKeyDown(st, VK_SPACE, t); }},
        {"labels shown", [](TState& st, TTime&) { st.ShowLabels = true; }},
        {"status line hidden", [](TState& st, TTime&) { st.Status.Shown = false; }},
        {"days per tick changed while paused", [](TState& st, TTime&) { st.DaysPerTick = 3.0; }},
        {"drawing interval changed", [](TState& st, TTime&) { st.Interval = 45; }},
        {"message posted", [](TState& st, TTime& t) { FormKeyPress(st, U'h', t); }},
        {"message expired", [](TState&, TTime& t) { t += InfoLifetime; }},
        {"surface resized", [](TState& st, TTime&) { FormResize(st, 1280, 700); }},
        // The message and the status line keep clear of the page's controls when they show.
        {"controls shown at the right edge", [](TState& st, TTime&) { st.Touch.RightInset = 56; }},
        {"controls shown at the bottom", [](TState& st, TTime&) { st.Touch.BottomInset = 64; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const TFrameKey shown = Paint();
        c.change(s, now);
        EXPECT_NE(Next(), shown);
    }
}

// The status line counts whole days: at a quarter of a day per tick its part of the key
// changes on every fourth tick only, and not at all while paused.
TEST_F(FrameKey, ElapsedDaysChangeTheKeyOnlyWhenAWholeDayPasses) {
    pbPlochaDblClick(s);  // running again
    s.DaysPerTick = 0.25;
    s.Status.ElapsedDays = 0.0;
    std::vector<int> changedAt;
    TStatusKey last = FrameKeyOf(s, now).Status;
    for (int tick = 1; tick <= 8; ++tick) {
        const TStatusKey key = Paint().Status;
        if (!(key == last)) changedAt.push_back(tick);
        last = key;
    }
    EXPECT_EQ(changedAt, (std::vector<int>{4, 8}));
    EXPECT_EQ(last.ElapsedDays, 2);

    pbPlochaDblClick(s);  // paused: the line says so, then stands
    last = Paint().Status;
    EXPECT_FALSE(last.Running);
    for (int tick = 0; tick < 8; ++tick) EXPECT_EQ(Paint().Status, last);
}

// After the frame that shows a change is painted, the key settles again.
TEST_F(FrameKey, SettlesOnceTheChangeIsPainted) {
    FormKeyPress(s, U'h', now);  // the key summary, up for 15 s
    Paint();
    const TFrameKey shown = Paint();
    EXPECT_EQ(Next(), shown);
    now += HelpLifetime;
    EXPECT_NE(Next(), shown);
    const TFrameKey hidden = Paint();
    EXPECT_FALSE(hidden.InfoLive);
    EXPECT_EQ(Next(), hidden);
}

}  // namespace
