// Event-sequence fuzzer: the input is a stream of platform events fed to the presenter exactly
// as the platform layers feed it (keys, the mouse with its double clicks, the wheel, resizes,
// the tick timer, the wake-up timer, paints), on a simulated clock that the input advances, so
// clicks act after the double-click interval, messages expire and the timers fire. The state's
// invariants are checked after every event, and every paint the presenter asks for is checked:
// what the frame key promises, where the shapes land, what the texts hold, and that the damage
// covers every entry that differs from what the surface showed before.
//
// Each event is one opcode byte (taken modulo the number of events) followed by its
// arguments, little-endian; an input that ends early is padded with zero bytes.
//
//   0  typed character, 1 byte         8  tick, if the timer runs: 1 byte (bit 0: a screen
//   1  typed code point, 4 bytes          of no size from now on)
//   2  virtual key, 2 bytes            9  days per tick := a count of tenths, 4 bytes
//   3  press: button, x, y (1+4+4)    10  surface resize: width, height (4+4)
//   4  move: x, y (4+4)               11  clock step in microseconds, 4 bytes
//   5  release: button, x, y (1+4+4)  12  the paint asked for, if any
//   6  double click: button, x, y     13  key: virtual key, character, modifiers (2+4+1)
//   7  wheel, notches: 8 raw bytes    14  expose: the platform paints the whole surface
//      of a double                    15  Ctrl+S unless asked already, and the picture
//                                         is saved (1 byte: or not)
//  16  date entry: d, then a length and that many bytes, each typed as a character of a
//      date, then 0 Enter, 1 Backspace and Enter, 2 Esc (1+1+n+1)
//  17  the surface lost what it showed      18  a notice of the platform's (1 byte: which)

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "clipcanvas.h"
#include "damage.h"
#include "datemode.h"
#include "displaylist.h"
#include "form.h"
#include "frame.h"
#include "input.h"
#include "invariants.h"
#include "keyboard.h"
#include "../tests/presenter_host.h"
#include "pagecommands.h"
#include "presenter.h"
#include "reader.h"
#include "replay.h"
#include "state.h"

namespace {

enum Event : uint8_t {
    kCharByte,
    kCharWide,
    kKeyDown,
    kMousePress,
    kMouseMove,
    kMouseRelease,
    kDoubleClick,
    kWheel,
    kTick,
    kDaysPerTick,
    kResize,
    kClockStep,
    kPaint,
    kKey,
    kExpose,
    kPictureSaved,
    kDateEntry,
    kSurfaceLost,
    kNotice,
    kEventCount
};

NO_FUZZER_COVERAGE bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        if (c < 0x80) {
            extra = 0;
        } else if ((c & 0xE0) == 0xC0 && c >= 0xC2) {
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
        } else if ((c & 0xF8) == 0xF0 && c <= 0xF4) {
            extra = 3;
        } else {
            return false;
        }
        if (extra > 0 && i + extra >= text.size()) return false;
        for (size_t k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += extra + 1;
    }
    return true;
}

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "invariant broken: %s %s\n", what, detail.c_str());
    std::abort();
}

constexpr int64_t Int64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t Int64Min = std::numeric_limits<int64_t>::min();

// What a real backend would choke on: text that is not UTF-8 or still holds a line break, a
// half disc whose radii miss its centre line.
NO_FUZZER_COVERAGE void CheckEntries(const TDisplayList& list) {
    for (const TDrawEntry& e : list.Entries) {
        if (e.Kind == TDrawKind::Text) {
            const std::string_view text = list.TextOf(e);
            if (!IsValidUtf8(text)) Fail("text is not UTF-8:", std::string(text));
            if (text.find(InfoLineBreak) != std::string_view::npos) {
                Fail("text still holds a line break:", std::string(text));
            }
        }
        if (e.Kind == TDrawKind::Pie) {
            const int64_t* c = e.Coords;
            // The radius points lie on the box's middle line, at its two ends.
            if (c[5] != c[7] ||
                !((c[4] == c[0] && c[6] == c[2]) || (c[4] == c[2] && c[6] == c[0]))) {
                Fail("half disc whose radii miss its centre line", {});
            }
        }
    }
}

// Where the frame's shapes land, against the exact projection of the bodies' positions.
class GeometryCheck {
public:
    GeometryCheck(const TState& s, const TDisplayList& frame) : s_(s), frame_(frame) {}

    NO_FUZZER_COVERAGE void Run() {
        pies_.clear();
        discs_.clear();
        // The sky view draws a chart from a place, not the projected system.
        if (s_.Sky.On) return;
        for (const TDrawEntry& e : frame_.Entries) {
            if (e.Kind == TDrawKind::Pie) pies_.push_back(e.Coords);
            if (e.Kind == TDrawKind::Ellipse) discs_.push_back(e.Coords);
            // Nothing drawn comes from a value clamped at the end of the range: at any scale a
            // wheel or a drag can reach, every offset fits many times over.
            if (e.Kind != TDrawKind::Text && Reachable()) {
                for (int64_t v : e.Coords) {
                    if (v == Int64Max || v == Int64Min) Fail("a drawn coordinate is clamped", {});
                }
                for (const TDrawPoint& q : frame_.PointsOf(e)) {
                    if (q.x == Int64Max || q.x == Int64Min || q.y == Int64Max || q.y == Int64Min) {
                        Fail("a drawn coordinate is clamped", {});
                    }
                }
            }
        }
        const auto& pies = pies_;
        const auto& discs = discs_;
        if (pies.size() != 2 * PlanetCount) Fail("not two halves per planet", {});
        if (discs.size() != MoonCount) Fail("not one disc per moon", {});
        if (!Reachable()) return;

        size_t disc = 0;
        for (size_t i = 0; i < PlanetCount; ++i) {
            const size_t p = static_cast<size_t>(s_.DrawOrder[i]);
            const TPlanet& planet = s_.Planets[p];
            // The Sun's halves are the first and the last; planet i's are 2i - 1 and 2i.
            const auto* first = i == 0 ? pies.front() : pies[2 * i - 1];
            const auto* second = i == 0 ? pies.back() : pies[2 * i];
            const long double cx = Mid(first[0], first[2]);
            const long double cy = Mid(first[1], first[3]);
            if (cx != Mid(second[0], second[2]) || cy != Mid(second[1], second[3])) {
                Fail("the two halves of a disc have different centres", std::string(planet.Name));
            }
            long double ex, ey, size;
            Exact(planet.Position, ex, ey, size);
            const long double planetSize = size;
            if (!Near(cx, static_cast<long double>(s_.View.OriginX) + ex, 0.5L, size) ||
                !Near(cy, static_cast<long double>(s_.View.OriginY) + ey, 0.5L, size)) {
                Fail("a disc away from its body's projection", std::string(planet.Name));
            }
            if (planet.Name == s_.CentreName &&
                (cx != s_.SurfaceWidth / 2 || cy != s_.SurfaceHeight / 2)) {
                Fail("the followed planet is not in the middle", std::string(planet.Name));
            }
            if (i == 0) continue;
            for (const TMoon& m : s_.Moons) {
                if (static_cast<size_t>(m.Parent) != p) continue;
                const auto* d = discs[disc++];
                const TPoint3 rel{m.Position.x - planet.Position.x,
                                  m.Position.y - planet.Position.y,
                                  m.Position.z - planet.Position.z};
                long double mx, my;
                Exact(m.Position, mx, my, size);
                Exact(rel, ex, ey, size);
                size = std::max(size, planetSize);
                if (!Near(Mid(d[0], d[2]) - cx, ex, 1.0L, size) ||
                    !Near(Mid(d[1], d[3]) - cy, ey, 1.0L, size)) {
                    Fail("a moon away from its exact offset from its planet", std::string(m.Name));
                }
            }
        }
    }

private:
    // Beyond this the offsets may legitimately reach the end of the 64-bit range; no wheel and
    // no reasonable number of drags gets there.
    bool Reachable() const { return std::fabs(s_.View.ProjScale) < 1e9; }

    static long double Mid(int64_t a, int64_t b) {
        return (static_cast<long double>(a) + static_cast<long double>(b)) / 2;
    }

    // The exact projection of p, and the largest term of its sums: the program computes them
    // in doubles, whose rounding error grows with the terms, not with their sum.
    NO_FUZZER_COVERAGE void Exact(TPoint3 p, long double& x, long double& y,
                                  long double& size) const {
        const long double v[3] = {static_cast<long double>(p.x), static_cast<long double>(p.y),
                                  static_cast<long double>(p.z)};
        x = 0;
        y = 0;
        size = 0;
        for (size_t k = 0; k < 3; ++k) {
            const long double tx = v[k] * s_.View.ViewMatrix[k][0];
            const long double ty = v[k] * s_.View.ViewMatrix[k][1];
            x += tx;
            y += ty;
            size = std::max({size, std::fabs(tx), std::fabs(ty)});
        }
    }

    // Within `pixels`, and the rounding error of doubles with terms of that size.
    static bool Near(long double drawn, long double exact, long double pixels, long double size) {
        return std::fabs(drawn - exact) <= pixels + size * 1e-14L;
    }

    const TState& s_;
    const TDisplayList& frame_;
    std::vector<const int64_t*> pies_;
    std::vector<const int64_t*> discs_;
};

// The backend of a platform, as the clipping canvas drives it when a paint replays the frame:
// what it is handed must lie on the surface (within the clipping margin) and be drawable.
class SurfaceCanvas final : public TClippingCanvas {
public:
    SurfaceCanvas(int32_t width, int32_t height) : TClippingCanvas(width, height) {}
    ~SurfaceCanvas() override { FlushLines(); }
    int32_t ScreenWidth() const override { return 0; }
    int32_t ScreenHeight() const override { return 0; }

protected:
    NO_FUZZER_COVERAGE void EmitPolyline(const std::vector<TClipPoint>& points) override {
        IsColour(Pen());
        if (points.size() < 2) Fail("a polyline of fewer than two points", {});
        for (const TClipPoint& p : points) OnSurface(p.x, p.y, "a line");
    }
    NO_FUZZER_COVERAGE void EmitRect(double l, double t, double r, double b) override {
        IsColour(Pen());
        if (BrushSolid()) IsColour(Brush());
        OnSurface(l, t, "a rectangle");
        OnSurface(r, b, "a rectangle");
    }
    NO_FUZZER_COVERAGE void EmitOval(const TOval& oval) override {
        if (!std::isfinite(oval.cx) || !std::isfinite(oval.cy) || !(oval.w >= 0) ||
            !(oval.h >= 0) || oval.w > 2 * HugeRadius + 2 || oval.h > 2 * HugeRadius + 2) {
            Fail("an oval that no backend can draw", {});
        }
    }
    NO_FUZZER_COVERAGE void EmitPolygon(const std::vector<TClipPoint>& points) override {
        if (points.size() < 3) Fail("a polygon of fewer than three points", {});
        for (const TClipPoint& p : points) OnSurface(p.x, p.y, "a polygon");
    }
    NO_FUZZER_COVERAGE void EmitText(double left, double top, std::string_view text) override {
        IsColour(Font());
        if (!std::isfinite(left) || !std::isfinite(top) || !IsValidUtf8(text)) {
            Fail("text nowhere, or not UTF-8", std::string(text));
        }
    }
    void EmitClip(int32_t, int32_t, int32_t, int32_t) override {}
    void EmitUnclip() override {}

private:
    // Red, green and blue in the low three bytes, nothing above.
    static void IsColour(TColor c) {
        if ((c >> 24) != 0) Fail("a colour with bits above blue", std::to_string(c));
    }

    // Whole pixels of the clipping rectangle: a point rounds by at most one.
    NO_FUZZER_COVERAGE void OnSurface(double x, double y, const char* what) const {
        const TClipRect& c = Clip();
        if (!(x >= c.left - 1 && x <= c.right + 1 && y >= c.top - 1 && y <= c.bottom + 1)) {
            Fail(what, "reaches off the surface");
        }
    }
};

NO_FUZZER_COVERAGE void CheckMessage(const TState& s) {
    // Into the same buffer every time: this runs after every event.
    static std::string lower;
    lower = s.Info.FInfoText;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos) {
        Fail("a message shows a number that is none:", s.Info.FInfoText);
    }
}

NO_FUZZER_COVERAGE void Check(const TState& s, bool afterPaint, uint8_t op) {
    const std::string v = StateViolation(s, afterPaint);
    if (!v.empty()) Fail(v.c_str(), "after event " + std::to_string(op));
    CheckMessage(s);
}

TTextExtent Measure(std::string_view text) {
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
        SimulatedWindow::Restart(20260101, TTime{} + std::chrono::hours(240));
    }

    void CopyText(const std::string& text) override {
        if (text.empty() || !IsValidUtf8(text)) Fail("copied text empty or not UTF-8", text);
    }
    void SavePicture() override { pictureAsked = true; }

    // The tick's timer fires, if armed.
    void FireTick() {
        const uint64_t before = paints;
        if (!Tick()) return;
        Check(s(), false, kTick);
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
        GeometryCheck(st, list).Run();
        if (surfaceKnown) {
            const std::string v = DamageViolation(surface, list, damage);
            if (!v.empty()) Fail(v.c_str(), "after a paint");
        } else if (!damage.Everything) {
            Fail("first frame not painted whole", {});
        }
        // Replayed as the platform replays it, through the clipping canvas.
        SurfaceCanvas canvas(std::max(st.SurfaceWidth, 0), std::max(st.SurfaceHeight, 0));
        ReplayDamage(canvas, list, damage);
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
};

TKeyInput KeyOf(uint16_t vk, char32_t c, uint8_t modifiers) {
    TKeyInput k;
    k.VirtualKey = vk;
    k.Character = c;
    k.Modifiers = modifiers;
    return k;
}

// What a date is typed with.
constexpr char DateCharacters[] = "0123456789. :-T";

// The platform's own messages: one line, and two.
constexpr std::string_view Notices[] = {
    "Adresa nemá platný parametr",
    SeedRefusedText,
};

TMouseButton ButtonOf(uint8_t b) { return static_cast<TMouseButton>(b % 3); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Window w;
    TPresenter& p = w.presenter;
    Check(w.s(), false, kEventCount);

    Reader in(data, size);
    while (!in.AtEnd()) {
        const auto op = static_cast<uint8_t>(in.Take<uint8_t>() % kEventCount);
        switch (op) {
            case kCharByte:
                p.Key(KeyOf(0, in.Take<uint8_t>(), 0), w.now);
                break;
            case kCharWide:
                p.Key(KeyOf(0, in.Take<uint32_t>(), 0), w.now);
                break;
            case kKeyDown:
                p.Key(KeyOf(in.Take<uint16_t>(), 0, 0), w.now);
                break;
            case kKey: {
                const auto vk = in.Take<uint16_t>();
                const auto c = in.Take<uint32_t>();
                p.Key(KeyOf(vk, c, in.Take<uint8_t>()), w.now);
                break;
            }
            case kMousePress:
            case kDoubleClick:
            case kMouseRelease: {
                const TMouseButton button = ButtonOf(in.Take<uint8_t>());
                const auto x = in.Take<int32_t>();
                const auto y = in.Take<int32_t>();
                if (op == kMousePress) p.MousePress(button, x, y, w.now);
                if (op == kDoubleClick) p.MouseDoubleClick(button, x, y, w.now);
                if (op == kMouseRelease) p.MouseRelease(button, x, y, w.now);
                break;
            }
            case kMouseMove: {
                const auto x = in.Take<int32_t>();
                const auto y = in.Take<int32_t>();
                p.MouseMove(x, y, w.now);
                break;
            }
            case kWheel:
                p.Wheel(in.Take<double>(), w.now);
                break;
            case kTick:
                if (in.Take<uint8_t>() & 1) w.screenWidth = 0;
                w.FireTick();
                break;
            case kDaysPerTick:
            {
                // Any number of tenths is a number of key presses away.
                const double days = static_cast<double>(in.Take<int32_t>()) / 10.0;
                p.Alter([days](TState& s) { s.DaysPerTick = days; }, w.now);
                break;
            }
            case kResize: {
                const auto width = in.Take<int32_t>();
                const auto height = in.Take<int32_t>();
                w.screenGiven = w.screenWidth;
                p.Resize(width, height, w.screenWidth, w.screenWidth == 0 ? 0 : 1080, w.now);
                break;
            }
            case kClockStep:
                // A monotonic clock only moves forward; steps of up to about 71 minutes.
                w.Advance(std::chrono::microseconds(in.Take<uint32_t>()));
                break;
            case kPaint:
                w.PaintPending();
                break;
            case kExpose:
                w.PaintPending();
                w.Paint(SimulatedWindow::TPaintAsked::Expose);
                break;
            case kPictureSaved: {
                const bool saved = (in.Take<uint8_t>() & 1) == 0;
                // Ctrl+S, unless a save was asked for already.
                if (!w.pictureAsked) p.Key(KeyOf(VK_S, U's', ModCtrl), w.now);
                if (!w.pictureAsked) break;
                w.pictureAsked = false;
                if (saved) {
                    p.PictureSaved("/tmp/obrázky/orbitrax-20260101-120000.png", w.now);
                } else {
                    p.PictureFailed("na disku není místo", w.now);
                }
                break;
            }
            case kDateEntry: {
                p.Key(KeyOf(0, U'd', 0), w.now);
                const auto length = in.Take<uint8_t>() % 32;
                for (int i = 0; i < length; ++i) {
                    const auto c =
                        DateCharacters[in.Take<uint8_t>() % (std::size(DateCharacters) - 1)];
                    p.Key(KeyOf(0, static_cast<char32_t>(c), 0), w.now);
                }
                switch (in.Take<uint8_t>() % 3) {
                    case 1:
                        p.Key(KeyOf(VK_BACK, 8, 0), w.now);
                        [[fallthrough]];
                    case 0:
                        p.Key(KeyOf(VK_RETURN, U'\r', 0), w.now);
                        // A refused date stays in the entry for correction: closed here, so
                        // the keys that follow go on reaching the commands.
                        if (p.State().Date.Entry.Open) p.Key(KeyOf(VK_ESCAPE, 27, 0), w.now);
                        break;
                    default:
                        p.Key(KeyOf(VK_ESCAPE, 27, 0), w.now);
                        break;
                }
                break;
            }
            case kSurfaceLost:
                p.SurfaceLost(w.now);
                w.SurfaceLost();
                break;
            case kNotice:
                p.Notice(std::string(Notices[in.Take<uint8_t>() % std::size(Notices)]), w.now);
                break;
            default:
                break;
        }
        Check(w.s(), false, op);
    }
    // A repaint asked for during a paint (the first one posts the about text) comes next.
    for (int i = 0; i < 3 && w.paintPending; ++i) w.PaintPending();
    Check(w.s(), w.presenter.Shown() != nullptr, kEventCount);
    // Every repaint asked for has been made: nothing is left pending.
    if (!w.presenter.Pending().None()) Fail("damage pending after the paint asked for", {});
    // Made new here rather than at the next input's start, so that what this input allocated
    // is freed within it: an input that leaves more allocations than frees is run again by the
    // fuzzer, looking for a leak.
    w.Restart();
    return 0;
}
