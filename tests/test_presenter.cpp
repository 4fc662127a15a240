// The presenter's bookkeeping of what is still to be repainted, and a restart that makes it new.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>

#include "keyboard.h"
#include "presenter.h"
#include "presenter_host.h"

namespace {

using namespace std::chrono_literals;

// A window that paints what it is asked to, when the test says so.
class Host : public TestHost {
public:
    void Repaint(const TDamage&, TWhen when) override {
        if (when == TWhen::Now) {
            presenter->PaintRequested(now);
        } else {
            later = true;
        }
    }

    // The platform's paints of what was asked for, until none is asked for any more.
    TPaintJob PaintPending() {
        TPaintJob job;
        for (int i = 0; i < 4 && later; ++i) {
            later = false;
            job = presenter->PaintRequested(now);
        }
        return job;
    }

    TPresenter* presenter = nullptr;
    TTime now = TTime{} + 100h;
    bool later = false;
};

TTextExtent Measure(std::string_view text) {
    return TTextExtent{0, -2, static_cast<int32_t>(6 * text.size()), 13};
}

TKeyInput Typed(char32_t c) {
    TKeyInput k;
    k.Character = c;
    return k;
}

class PresenterTest : public ::testing::Test {
public:
    PresenterTest() {
        host.presenter = &presenter;
        std::mt19937 random(7);
        presenter.Start(random, ",");
        presenter.Resize(800, 600, 1920, 1080, host.now);
        host.later = true;
        host.PaintPending();
    }

    Host host;
    TPresenter presenter{host, Measure};
};

TEST_F(PresenterTest, APaintOfEverythingAfterASurfaceLossLeavesNothingPending) {
    // A command whose damage waits for the next paint, in part of the surface.
    presenter.Key(Typed(U'l'), host.now);
    ASSERT_TRUE(host.later);
    ASSERT_FALSE(presenter.Pending().Everything);
    ASSERT_FALSE(presenter.Pending().Rects.empty());

    // The surface loses what it showed before that paint came: the paint is of everything.
    presenter.SurfaceLost(host.now);
    const TPaintJob job = host.PaintPending();
    ASSERT_NE(job.Damage, nullptr);
    EXPECT_TRUE(job.Damage->Everything);
    EXPECT_TRUE(presenter.Pending().None());
    EXPECT_FALSE(host.later);

    // So the next command repaints only what it changed.
    presenter.Key(Typed(U'l'), host.now);
    const TPaintJob next = host.PaintPending();
    ASSERT_NE(next.Damage, nullptr);
    EXPECT_FALSE(next.Damage->Everything);
}

TEST_F(PresenterTest, ARestartedPresenterActsAsANewOne) {
    // A history that leaves marks everywhere: the view, the toggles, the interval, a message,
    // a surface lost, a date mode.
    for (const char32_t c : std::u32string(U"zlif+d1. 1. 2000\rt")) {
        presenter.Key(Typed(c), host.now);
        host.now += 30ms;
    }
    presenter.Wheel(2.0, host.now);
    presenter.SurfaceLost(host.now);
    presenter.Tick(host.now);
    host.PaintPending();

    // Both from the start, then the same events.
    Host freshHost;
    TPresenter fresh(freshHost, Measure);
    freshHost.presenter = &fresh;
    freshHost.now = host.now;
    std::mt19937 random(7);
    fresh.Start(random, ",");
    std::mt19937 again(7);
    host.tickActive = false;
    presenter.Restart(again, ",");
    EXPECT_EQ(host.tickActive, freshHost.tickActive);
    EXPECT_EQ(host.tickIn, freshHost.tickIn);
    EXPECT_EQ(presenter.FramesPainted(), 0u);
    EXPECT_EQ(presenter.Shown(), nullptr);

    for (auto* p : {&presenter, &fresh}) {
        Host& h = p == &presenter ? host : freshHost;
        p->Resize(640, 480, 1920, 1080, h.now);
        h.later = true;
        h.PaintPending();
        p->Key(Typed(U'j'), h.now);
        h.PaintPending();
    }
    ASSERT_NE(presenter.Shown(), nullptr);
    ASSERT_NE(fresh.Shown(), nullptr);
    const TDisplayList& a = *presenter.Shown();
    const TDisplayList& b = *fresh.Shown();
    ASSERT_EQ(a.Entries.size(), b.Entries.size());
    EXPECT_TRUE(a.Basis == b.Basis);
    for (size_t i = 0; i < a.Entries.size(); ++i) EXPECT_TRUE(a.SameEntry(i, b, i)) << i;
    EXPECT_EQ(presenter.State().CentreName, fresh.State().CentreName);
    EXPECT_EQ(presenter.State().Info.FInfoText, fresh.State().Info.FInfoText);
    EXPECT_EQ(presenter.State().Interval, fresh.State().Interval);
    EXPECT_EQ(presenter.FramesPainted(), fresh.FramesPainted());
}

}  // namespace
