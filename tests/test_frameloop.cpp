// The frame loop's rules on a simulated clock: when the tick comes, when it rests, when a
// command shows, and what a screen reader is told.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "form.h"
#include "frameloop.h"
#include "keyboard.h"
#include "presenter_host.h"

namespace {

using namespace std::chrono_literals;

TTextExtent Measure(std::string_view text) {
    return TTextExtent{0, -2, static_cast<int32_t>(6 * text.size()), 13};
}

TKeyInput Key(uint16_t vk, char32_t c = 0) { return {vk, c, 0}; }
TKeyInput Typed(char32_t c) { return {0, c, 0}; }

// A window of 800 by 600 pixels whose first frame is painted; the about text is up.
class FrameLoop : public ::testing::Test {
protected:
    explicit FrameLoop(TPresenterOptions options = {}) : w(Measure, std::move(options)) {
        w.Restart(7, TTime{} + 100h);
        w.presenter.Resize(800, 600, 1920, 1080, w.now);
        w.PaintPending();
    }

    TPresenter& p() { return w.presenter; }
    void Press(const TKeyInput& key) {
        p().Key(key, w.now);
        w.PaintPending();
    }
    void Pause() {
        p().Command("pause", w.now);
        w.PaintPending();
    }
    // The surface shows the message that is up now.
    bool ShowsTheMessage() const {
        const TFrameKey* shown = w.presenter.ShownKey();
        return shown != nullptr && shown->InfoSerial == w.s().Info.FInfoSerial && shown->InfoLive;
    }

    SimulatedWindow w;
};

TEST_F(FrameLoop, TicksKeepTheirCadence) {
    const uint64_t ticks = w.ticks;
    w.RunFor(1s);
    EXPECT_EQ(w.ticks - ticks, 20u);  // every 50 ms
    // A tick that comes late is followed an interval after it came, not at once.
    w.now = w.tickAt + 120ms;
    w.Tick();
    EXPECT_EQ(w.tickIn, 50);
}

TEST_F(FrameLoop, APausedLoopTicksWhileTheMessageLivesThenRests) {
    Pause();
    Press(Key(VK_HOME));  // a fresh five-second message
    const uint64_t paints = w.paints;
    w.RunFor(300ms);
    EXPECT_TRUE(w.tickActive);
    EXPECT_EQ(w.paints, paints);  // nothing changes while it lives
    w.RunFor(5s);
    EXPECT_FALSE(w.tickActive);
    EXPECT_FALSE(w.presenter.ShownKey()->InfoLive);  // the message went from the surface

    // Any command arms it again, and the next tick shows the change.
    const int64_t sunRadius = w.s().Planets[0].Projected.Radius;
    Press(Key(VK_ESCAPE, 27));
    EXPECT_TRUE(w.tickActive);
    w.RunFor(100ms);
    EXPECT_NE(w.s().Planets[0].Projected.Radius, sunRadius);
}

TEST_F(FrameLoop, ARunningLoopNeverRests) {
    w.RunFor(6s);
    EXPECT_TRUE(w.tickActive);
    EXPECT_FALSE(w.s().Info.FInfoVisible);
}

// However long the interval, a command shows at once and its message goes after five
// seconds; the bodies do not move for it.
TEST_F(FrameLoop, CommandsShowAtOnceAtALongInterval) {
    for (int i = 0; i < 2000; ++i) p().Key(Key(VK_NEXT), w.now);
    EXPECT_EQ(w.s().Interval, 10050u);
    w.RunFor(100ms);  // the last short tick is over
    EXPECT_EQ(w.tickIn, 10050);
    const double angle = w.s().Planets[3].Angle;
    const uint64_t ticks = w.ticks;

    Press(Typed(U'z'));
    EXPECT_EQ(w.s().Info.FInfoText, "Země do středu");
    EXPECT_TRUE(ShowsTheMessage());
    // Followed at once: the Earth stands in the middle of the surface.
    EXPECT_EQ(w.s().View.OriginX + w.s().Planets[3].Projected.X, 400);

    w.RunFor(5500ms);
    EXPECT_FALSE(w.presenter.ShownKey()->InfoLive);  // gone at the wake-up, not a tick
    EXPECT_EQ(w.ticks, ticks);
    EXPECT_EQ(w.s().Planets[3].Angle, angle);
}

// Changing the interval again and again must not hold the ticks back.
TEST_F(FrameLoop, IntervalChangesLetTheTicksThrough) {
    for (int i = 0; i < 190; ++i) p().Key(Key(VK_NEXT), w.now);
    EXPECT_EQ(w.s().Interval, 1000u);
    w.RunFor(100ms);
    const uint64_t ticks = w.ticks;
    for (int i = 0; i < 13; ++i) {
        Press(Key(VK_PRIOR));
        w.RunFor(200ms);
    }
    EXPECT_GE(w.ticks - ticks, 2u);
}

// A screen reader hears the message and the status line when either changes, not the days
// that pass at every tick.
TEST_F(FrameLoop, TheDescriptionFollowsMessageAndStatus) {
    w.RunFor(6s);  // the about text has gone
    // The status line alone.
    EXPECT_NE(w.description.find("h – nápověda"), std::string::npos) << w.description;
    EXPECT_EQ(w.description.find('\n'), std::string::npos) << w.description;
    const int told = w.descriptions;
    w.RunFor(2s);
    EXPECT_EQ(w.descriptions, told);

    Press(Typed(U'z'));
    EXPECT_EQ(w.description.rfind("Země do středu\n", 0), 0u) << w.description;
    EXPECT_NE(w.description.find("Země ve středu"), std::string::npos);
    Press(Typed(U'i'));  // the status line hidden: the message alone
    EXPECT_EQ(w.description, "Stavový řádek vypnut");
    w.RunFor(6s);
    EXPECT_EQ(w.description, "");
}

class MenuHintLoop : public FrameLoop {
protected:
    static TPresenterOptions WithHint() {
        TPresenterOptions options;
        options.MenuHint = true;
        return options;
    }
    MenuHintLoop() : FrameLoop(WithHint()) {}
};

TEST_F(MenuHintLoop, TheStatusLineNamesTheMenu) {
    EXPECT_NE(w.description.find("pravý klik – nabídka"), std::string::npos) << w.description;
}

TEST_F(FrameLoop, TouchKeepsTheTextClearOfTheControls) {
    p().Touch(TTouchUse::Seen, 60, 40, w.now);
    p().Touch(TTouchUse::NotYet, -5, 40, w.now);
    EXPECT_TRUE(w.s().Touch.InUse);  // once seen, touch stays in use
    EXPECT_EQ(w.s().Touch.RightInset, 0);
    EXPECT_EQ(w.s().Touch.BottomInset, 40);
}

// A window that keeps the damage of its last paint.
class DamageWindow : public SimulatedWindow {
public:
    DamageWindow() : SimulatedWindow(Measure) {}
    TDamage last;

protected:
    void Painted(const TDisplayList&, const TDamage& damage) override { last = damage; }
};

// The page takes the damage of a repaint that waits at its paint, and records the frame only
// then; the desktop records it at every event. After every step both surfaces show the same
// frame, the page's repainted whole only where the desktop's is, also where the events before
// a paint undid what they changed.
TEST(Platforms, ThePageAndTheDesktopShowTheSameFrames) {
    DamageWindow desktop;
    DamageWindow page;
    page.rectsAhead = false;
    using TWindow = SimulatedWindow;
    const auto key = [](char32_t c) {
        return [c](TWindow& w) { w.presenter.Key(Typed(c), w.now); };
    };
    const auto paint = [](TWindow& w) { w.PaintPending(); };
    const std::function<void(TWindow&)> steps[] = {
        [](TWindow& w) { w.presenter.Resize(800, 600, 1920, 1080, w.now); },
        paint,
        key(U'z'), key(U'+'), key(U'+'), paint,
        // A drag turns the view; the wheel scales it.
        [](TWindow& w) { w.presenter.MousePress(TMouseButton::mbLeft, 300, 300, w.now); },
        [](TWindow& w) { w.presenter.MouseMove(350, 320, w.now); },
        [](TWindow& w) { w.presenter.MouseRelease(TMouseButton::mbLeft, 350, 320, w.now); },
        [](TWindow& w) { w.presenter.Wheel(2.0, w.now); },
        [](TWindow& w) { w.Tick(); },  // the paint that waits comes first
        // The orbits off and on again: nothing to paint.
        key(U'l'), key(U'l'), paint,
        [](TWindow& w) { w.RunFor(300ms); },
        key(U' '), [](TWindow& w) { w.presenter.Key(Key(VK_HOME), w.now); }, paint,
        [](TWindow& w) { w.RunFor(6s); },  // the message expires at a wake-up
        [](TWindow& w) { w.Paint(SimulatedWindow::TPaintAsked::Expose); },
        [](TWindow& w) { w.presenter.SurfaceLost(w.now); }, key(U'j'), paint,
    };
    desktop.Restart(11, TTime{} + 100h);
    page.Restart(11, TTime{} + 100h);
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i](desktop);
        steps[i](page);
        ASSERT_EQ(desktop.paints, page.paints) << "step " << i;
        if (desktop.paintPending || desktop.paints == 0) continue;
        EXPECT_TRUE(!page.last.Everything || desktop.last.Everything) << "step " << i;
        const TDisplayList& a = *desktop.presenter.Shown();
        const TDisplayList& b = *page.presenter.Shown();
        ASSERT_TRUE(a.Basis == b.Basis) << "step " << i;
        ASSERT_EQ(a.Entries.size(), b.Entries.size()) << "step " << i;
        for (size_t e = 0; e < a.Entries.size(); ++e) {
            ASSERT_TRUE(a.SameEntry(e, b, e)) << "step " << i << ", entry " << e;
        }
    }
}

// The frame clears at least the screen the surface is shown on: a resize that only brings the
// window to another screen records the frame anew, and the surface's list is the one a fresh
// recording gives (found by the core fuzzer).
TEST(Screens, AnotherScreenRecordsTheFrameAnew) {
    struct Case {
        int32_t fromWidth, fromHeight, toWidth, toHeight;
    };
    const Case cases[] = {
        {1920, 1080, 3840, 2160},
        {1920, 1080, 0, 0},  // a platform that knows no screen
        {0, 0, 1920, 1080},
        {1920, 1080, 1920, 1200},
    };
    for (const Case& c : cases) {
        for (const bool rectsAhead : {true, false}) {
            SimulatedWindow w(Measure);
            w.rectsAhead = rectsAhead;
            w.Restart(3, TTime{} + 100h);
            w.presenter.Resize(800, 600, c.fromWidth, c.fromHeight, w.now);
            w.PaintPending();
            w.presenter.Command("pause", w.now);
            w.RunFor(6s);  // the about text has gone and nothing moves
            w.presenter.Resize(800, 600, c.toWidth, c.toHeight, w.now);
            w.RunFor(1s);
            TDisplayList fresh;
            RecordFrame(fresh, w.presenter.State(), w.now, c.toWidth, c.toHeight, Measure);
            const TDisplayList& shown = *w.presenter.Shown();
            ASSERT_EQ(shown.Entries.size(), fresh.Entries.size());
            for (size_t e = 0; e < fresh.Entries.size(); ++e) {
                EXPECT_TRUE(shown.SameEntry(e, fresh, e))
                    << c.toWidth << "x" << c.toHeight << (rectsAhead ? ", desktop" : ", page")
                    << ", entry " << e;
            }
        }
    }
}

}  // namespace
