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
#include "../tests/presenter_host.h"
#include "presenter.h"
#include "form.h"
#include "replay.h"
#include "state.h"

inline TTextExtent Measure(std::string_view text) {
    return TTextExtent{-1, -2, static_cast<int32_t>(6 * std::min<size_t>(text.size(), 1000)), 14};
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
        spare.Clear();
        canvas.reset();
        rectsAhead = false;
        SimulatedWindow::Restart(20260101, TTime{} + std::chrono::hours(240));
    }

    void CopyText(const std::string& text) override {
        if (text.empty() || !IsValidUtf8(text)) Fail("copied text empty or not UTF-8", text);
    }
    void SavePicture() override { pictureAsked = true; }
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
            if (!IsValidUtf8(GroupTitle(c.Group))) Fail("a group title not UTF-8", {});
        }
    }

    // The tick's timer fires, if armed; `op` names the event in a report.
    void FireTick(uint8_t op) {
        const uint64_t before = paints;
        if (!Tick()) return;
        Check(s(), false, op);
        if (paints == before) SkippedTick();
    }

    // What the surface showed is gone; the next paint has to paint it whole.
    void SurfaceLost() { surfaceKnown = false; }

    TState& state() { return presenter.State(); }

    bool pictureAsked = false;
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
        const TState& st = s();
        CheckEntries(list);
        geometry.Run(st, list);
        if (surfaceKnown) {
            const std::string v = DamageViolation(surface, list, damage);
            if (!v.empty()) Fail(v.c_str(), "after a paint");
        } else if (!damage.Everything) {
            Fail("first frame not painted whole", {});
        }
        // Replayed as the platform replays it, through the clipping canvas: one of the surface's
        // size, kept while the size stays, so its buffers keep their memory.
        const int32_t width = std::max(st.SurfaceWidth, 0);
        const int32_t height = std::max(st.SurfaceHeight, 0);
        if (!canvas || canvasWidth != width || canvasHeight != height) {
            canvas.emplace(width, height);
            canvasWidth = width;
            canvasHeight = height;
        }
        ReplayDamage(*canvas, list, damage);
        surface = list;  // what the surface shows now
        surfaceKnown = true;
        if (presenter.FramesPainted() != paints) Fail("paints miscounted", {});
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
};
