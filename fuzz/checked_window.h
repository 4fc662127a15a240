#pragma once

// The core fuzzer's window: the simulated window of the core's tests (a page until told it is
// the desktop), checking every paint it makes and what it is asked to copy, describe and show
// in its menu.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "commands.h"
#include "damage.h"
#include "displaylist.h"
#include "frame_checks.h"
#include "invariants.h"
#include "language.h"
#include "../tests/presenter_host.h"
#include "presenter.h"
#include "form.h"
#include "replay.h"
#include "state.h"

// The machine's calendar clock runs with the simulated one: at the start of every input it
// reads 1 January 2026, 0 h UT (the Moon two days from full, high over Europe at night, Jupiter
// near opposition), whatever the real clock says, so that an input sees the same sky at every
// run. The machine's zone is Central Europe's in winter until the input gives another.
inline constexpr double StartJd = 2461041.5;
inline const TTime* CalendarClock = nullptr;
inline TTime CalendarStart{};
inline double SimulatedNowJd() {
    return StartJd +
           std::chrono::duration<double>(*CalendarClock - CalendarStart).count() / 86400.0;
}
inline int32_t CentralEurope(double) { return 3600; }

// How the platform measures text: the page gives a box alone; the desktop also the pen's
// advance and the box of the ink (qtcanvas.cpp), so its status line is drawn in parts.
inline bool DesktopText = false;

inline TTextExtent Measure(std::string_view text) {
    const auto width = static_cast<int32_t>(6 * std::min<size_t>(text.size(), 1000));
    TTextExtent e{-1, -2, width, 14};
    if (DesktopText) {
        e.Advance = width * 64;
        e.InkLeft = 0;
        e.InkTop = -1;
        e.InkRight = width - 1;
        e.InkBottom = 12;
    }
    return e;
}

// The simulated window of the core's tests, checking every paint the presenter asks for. One
// window serves every input: Restart makes it new but for the memory of its display lists,
// which each input would otherwise allocate and grow again (under the address sanitizer that
// was a third of a short input's time). Every input ends with the restart.
class Window : public SimulatedWindow {
public:
    Window() : SimulatedWindow(Measure) { Restart(); }

    // As at start; every member of the window below is set here.
    void Restart() {
        pictureAsked = false;
        screenWidth = 1920;
        screenGiven = 0;
        surface.Clear();
        surfaceKnown = false;
        unchecked = false;
        spare.Clear();
        canvas.reset();
        SetDesktop(false);
        scroll = false;
        positionAsked = 0;
        SimulatedWindow::Restart(20260101, TTime{} + std::chrono::hours(240));
        CalendarClock = &now;
        CalendarStart = now;
        state().Date.NowJd = SimulatedNowJd;
        state().Date.UtcOffset = CentralEurope;
    }

    void CopyText(const std::string& text) override {
        if (text.empty() || !IsValidUtf8(text)) Fail("copied text empty or not UTF-8", text);
    }
    void SavePicture() override { pictureAsked = true; }
    // The window's title and the page's language follow the program's.
    NO_FUZZER_COVERAGE void LanguageChanged(TLanguage language) override {
        const std::string_view code = LanguageCode(language);
        const std::string_view name = LanguageName(language);
        if (code.size() != 2 || name.empty() || !IsValidUtf8(name)) {
            Fail("a language without its code or its name", std::string(name));
        }
    }
    void Describe(const std::string& text) override {
        if (!IsValidUtf8(text)) Fail("a description that is not UTF-8", text);
        SimulatedWindow::Describe(text);
    }
    // The desktop's menu is built from the table as the state stands.
    NO_FUZZER_COVERAGE void OpenMenu(int32_t, int32_t) override {
        const TState& st = s();
        for (const TCommand& c : Commands()) {
            const std::string label = CommandLabel(st, c);
            if (label.empty() || !IsValidUtf8(label)) Fail("a menu label empty or not UTF-8", label);
            (void)CommandEnabled(st, c);
            (void)CommandChecked(st, c);
            if (!IsValidUtf8(GroupTitle(st.Language, c.Group))) Fail("a group title not UTF-8", {});
        }
    }

    // The platform: the desktop, or the page.
    void SetDesktop(bool desktop) {
        rectsAhead = desktop;
        DesktopText = desktop;
        inPlace = desktop;
    }
    // Whether the platform moves the surface's pixels for a followed body (the desktop when
    // measuring that way) or has everything repainted where it changed.
    bool CanScroll() const override { return scroll; }
    bool scroll = false;
    // The page repaints everything for a moved origin it does not scroll.
    bool CanRepaintMovedInPlace() const override { return inPlace; }
    bool inPlace = true;

    // The tick's timer fires, if armed; `op` names the event in a report.
    void FireTick(uint8_t op) {
        const uint64_t before = paints;
        ticking = true;
        const bool fired = Tick();
        ticking = false;
        if (!fired) return;
        Check(s(), false, op);
        if (paints == before) SkippedTick();
    }

    // The timer the host keeps is the presenter's: armed when it is, due when it is (to the
    // millisecond the request rounds up to).
    NO_FUZZER_COVERAGE void CheckBooks() const {
        if (tickActive != presenter.TickArmed()) Fail("the host's tick is not the presenter's", {});
        const TTime due = presenter.TickDue();
        if (tickActive && (tickAt < due || tickAt >= due + std::chrono::milliseconds(1))) {
            Fail("the host's tick is not due when the presenter's is", {});
        }
        if ((presenter.ShownKey() == nullptr) != (presenter.Shown() == nullptr)) {
            Fail("a frame shown without its key", {});
        }
    }

    // The frame painted straight from a copy of the state onto a backend with the canvas's
    // own text measures: drawable, however differently its text is laid out.
    NO_FUZZER_COVERAGE void PaintBare() {
        if (presenter.Shown() == nullptr) return;
        bareState = s();
        BareCanvas plain;
        PaintFrame(plain, bareState, now);
    }

    // What the surface showed is gone; the next paint has to paint it whole.
    void SurfaceLost() { surfaceKnown = false; }

    TState& state() { return presenter.State(); }

    bool pictureAsked = false;
    int32_t positionAsked = 0;   // the number of the last question for the device's position
    int32_t screenWidth = 1920;  // of the next resize
    int32_t screenGiven = 0;     // with the last one

protected:
    void Scrolled(TWhen when) override {
        // The surface's pixels move first, as a window moves them; only ever for a paint made
        // at once over a surface that shows the frame everywhere.
        if (when != TWhen::Now || !surfaceKnown) {
            Fail("a move of the surface that cannot be carried out exactly", {});
        }
    }

    void Painted(const TDisplayList& list, const TDamage& damage) override {
        CheckEntries(list);
        if (surfaceKnown) {
            TDamageOptions options;
            options.Scroll = scroll;
            options.InPlace = inPlace;
            const std::string v = DamageViolation(surface, list, damage, options);
            if (!v.empty()) Fail(v.c_str(), "after a paint");
        } else if (!damage.Everything) {
            Fail("first frame not painted whole", {});
        }
        // A tick's paint is checked for what only it shows: the entries and the law of its
        // damage (moves of the surface come only with ticks). Where the shapes land and what
        // the backends are handed is the same for every frame recorded, and costs a replay:
        // it is checked at the paints the input asks for and at the input's end.
        if (ticking) {
            unchecked = true;
        } else {
            CheckFrame(list, damage);
        }
        surface = list;  // what the surface shows now
        surfaceKnown = true;
        if (presenter.FramesPainted() != paints) Fail("paints miscounted", {});
    }

public:
    // The input ends: the frame on the surface, if a tick painted it last, is checked as an
    // asked paint's is, replayed whole.
    void CheckLastFrame() {
        const TDisplayList* shown = presenter.Shown();
        if (!unchecked || shown == nullptr) return;
        TDamage whole;
        whole.Everything = true;
        CheckFrame(*shown, whole);
    }

private:
    // Where the frame's shapes land, and what the platform's backend is handed when it is
    // replayed as the platform replays it, through the clipping canvas: the desktop each
    // rectangle clipped on its own, the page every entry once; also onto a backend that clips
    // nothing itself. One canvas of the surface's size, kept while the size and the platform
    // stay, so its buffers keep their memory.
    void CheckFrame(const TDisplayList& list, const TDamage& damage) {
        unchecked = false;
        const TState& st = s();
        geometry.Run(st, list);
        const int32_t width = std::max(st.SurfaceWidth, 0);
        const int32_t height = std::max(st.SurfaceHeight, 0);
        if (!canvas || canvasWidth != width || canvasHeight != height ||
            canvasCuts != rectsAhead) {
            canvas.emplace(width, height, rectsAhead);
            canvasWidth = width;
            canvasHeight = height;
            canvasCuts = rectsAhead;
        }
        if (rectsAhead) {
            ReplayDamage(*canvas, list, damage);
        } else {
            ReplayDamageOnce(*canvas, list, damage);
        }
        BareCanvas plain;
        ReplayDamage(plain, list, damage);
    }

private:
    // A tick that painted nothing promised that the frame would come out as shown: record it
    // aside and compare.
    NO_FUZZER_COVERAGE void SkippedTick() {
        const TDisplayList* shown = presenter.Shown();
        if (shown == nullptr || paintPending) return;
        RecordFrame(spare, state(), now, screenGiven, screenGiven == 0 ? 0 : 1080, Measure, shown);
        bool same = spare.Entries.size() == shown->Entries.size() && spare.Basis == shown->Basis;
        for (size_t i = 0; same && i < spare.Entries.size(); ++i)
            same = spare.SameEntry(i, *shown, i);
        if (!same) Fail("a skipped frame differs from the shown one", {});
    }

    TDisplayList surface;
    bool surfaceKnown = false;
    TDisplayList spare;
    GeometryCheck geometry;
    std::optional<SurfaceCanvas> canvas;
    int32_t canvasWidth = 0;
    int32_t canvasHeight = 0;
    bool canvasCuts = false;
    bool ticking = false;    // the paint under way is a tick's
    bool unchecked = false;  // the last paint was a tick's, its replay not checked
    TState bareState;      // what PaintBare paints
};
