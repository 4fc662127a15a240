#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <utility>

#include "presenter.h"

// A platform for the presenter in tests: it keeps what it was asked to arm and does nothing
// for the other requests. A test derives from it and keeps or paints what it looks at.
class TestHost : public TPresenterHost {
public:
    void Repaint(const TDamage&, TWhen) override {}
    bool CanScroll() const override { return true; }
    void ArmTick(int64_t ms) override {
        tickActive = ms >= 0;
        tickIn = ms;
    }
    void ArmWake(int64_t ms) override { wakeIn = ms; }
    void Describe(const std::string& text) override {
        description = text;
        ++descriptions;
    }
    void CopyText(const std::string&) override {}
    void ToggleFullScreen() override {}
    void SavePicture() override {}
    void OpenMenu(int32_t, int32_t) override {}
    void LanguageChanged(TLanguage) override {}

    bool tickActive = false;
    int64_t tickIn = -1;  // milliseconds, as last armed
    int64_t wakeIn = -1;
    std::string description;  // as last told
    int descriptions = 0;
};

// A window as a platform runs the presenter, on a simulated clock: the tick and the wake-up
// are single timers that fire when due; a repaint asked for at once is made at once, one that
// may wait is made at the window's next paint, before any timer fires (as Qt folds them). The
// core's tests drive it through RunFor; the event fuzzer drives the timers one by one.
class SimulatedWindow : public TestHost {
public:
    explicit SimulatedWindow(TTextMeasure measure, TPresenterOptions options = {})
        : presenter(*this, std::move(measure), std::move(options)) {}
    virtual ~SimulatedWindow() = default;

    // As at start, at the clock's `start`, with the bodies where `seed` puts them.
    void Restart(uint32_t seed, TTime start, std::string decimalSeparator = ",") {
        now = start;
        tickAt = {};
        wakeAt = {};
        tickActive = false;
        tickIn = -1;
        wakeIn = -1;
        description.clear();
        descriptions = 0;
        paintPending = false;
        scrollX = 0;
        scrollY = 0;
        paints = 0;
        ticks = 0;
        std::mt19937 random(seed);
        presenter.Restart(random, std::move(decimalSeparator), now);
    }

    // The presenter's requests.
    void Repaint(const TDamage& damage, TWhen when) override {
        if (damage.Scrolls()) {
            scrollX = damage.ScrollX;
            scrollY = damage.ScrollY;
            Scrolled(when);
        }
        if (when == TWhen::Now) {
            Paint(TPaintAsked::Requested);
        } else {
            paintPending = true;
        }
    }
    bool NeedsRectsAhead() const override { return rectsAhead; }
    void ArmTick(int64_t ms) override {
        TestHost::ArmTick(ms);
        if (ms >= 0) tickAt = now + std::chrono::milliseconds(ms);
    }
    void ArmWake(int64_t ms) override {
        TestHost::ArmWake(ms);
        if (ms >= 0) wakeAt = now + std::chrono::milliseconds(ms);
    }

    enum class TPaintAsked { Requested, Expose };

    // A paint: of what was asked for, or of the whole surface (an expose).
    void Paint(TPaintAsked asked) {
        paintPending = false;
        const TState& s = presenter.State();
        const TPixelRect whole{0, 0, std::max(s.SurfaceWidth, 0), std::max(s.SurfaceHeight, 0)};
        const TPaintJob job = asked == TPaintAsked::Expose ? presenter.Paint(now, {&whole, 1})
                                                           : presenter.PaintRequested(now);
        ++paints;
        TDamage damage = *job.Damage;
        damage.ScrollX = std::exchange(scrollX, 0);
        damage.ScrollY = std::exchange(scrollY, 0);
        Painted(*job.List, damage);
    }
    void PaintPending() {
        if (paintPending) Paint(TPaintAsked::Requested);
    }

    // The tick's timer fires, if armed: the clock moves to it first, a paint that waits comes
    // before it. False when no tick was armed.
    bool Tick() {
        if (!tickActive) return false;
        PaintPending();
        now = std::max(now, tickAt);
        tickActive = false;  // a single shot; the presenter arms the next
        ++ticks;
        presenter.Tick(now);
        return true;
    }

    // The clock moves on; the wake-up fires when its time has come. Ticks only by Tick.
    void Advance(TClock::duration step) {
        now += step;
        if (wakeIn >= 0 && wakeAt <= now) {
            wakeIn = -1;
            presenter.Wake(now);
        }
    }

    // The clock runs for `span`: the tick and the wake-up fire when due, in order, each after
    // the paint that waits; at the end the paint that waits is made.
    void RunFor(TClock::duration span) {
        const TTime end = now + span;
        for (;;) {
            PaintPending();
            const bool tick = tickActive && tickAt <= end;
            const bool wake = wakeIn >= 0 && wakeAt <= end;
            if (!tick && !wake) break;
            if (tick && (!wake || tickAt <= wakeAt)) {
                Tick();
            } else {
                now = std::max(now, wakeAt);
                wakeIn = -1;
                presenter.Wake(now);
            }
        }
        now = end;
        PaintPending();
    }

    const TState& s() const { return presenter.State(); }

    TPresenter presenter;
    TTime now = TTime{} + std::chrono::hours(240);  // a steady clock counts from boot
    TTime tickAt{};
    TTime wakeAt{};
    bool paintPending = false;
    // As the desktop, which marks the rectangles of a repaint that waits when it is asked for;
    // false as the page, which takes them at its paint.
    bool rectsAhead = true;
    uint64_t paints = 0;
    uint64_t ticks = 0;

protected:
    // A move of the surface's pixels was asked for, to be carried out before the paint.
    virtual void Scrolled(TWhen) {}
    // A paint was made: the frame, and the damage it replays with the move made before it.
    virtual void Painted(const TDisplayList&, const TDamage&) {}

private:
    int32_t scrollX = 0;  // the move asked for with the paint being made
    int32_t scrollY = 0;
};
