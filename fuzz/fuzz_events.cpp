// Event-sequence fuzzer: the input is a stream of user and timer events applied to a fresh
// state the way the window applies them (keys through the key mapping, every command followed
// by the frame loop's refresh, ticks through the frame loop), with the state's invariants
// checked after every event and every painted frame recorded and checked: what the frame key
// promises, where the shapes land, what the messages say, and that the damage between each
// painted frame and the one before covers every pixel that differs.
//
// Each event is one opcode byte (taken modulo the number of events) followed by its
// arguments, little-endian; an input that ends early is padded with zero bytes.
//
//   0  typed character, 1 byte         8  tick, 1 byte (bit 0: a canvas the size of no screen)
//   1  typed code point, 4 bytes       9  DaysPerTick := 8 raw bytes of a finite double
//   2  virtual key, 2 bytes           10  surface resize: width, height (4+4)
//   3  press: button, x, y (1+4+4)    11  clock step in microseconds, 4 bytes
//   4  move: x, y (4+4)               12  window paint (the first-paint rule)
//   5  release                        13  key: virtual key, character, modifiers (2+4+1)
//   6  double click                   14  paint again, as for an expose
//   7  wheel, notches as 8 raw bytes of a double

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"
#include "damage.h"
#include "displaylist.h"
#include "form.h"
#include "frame.h"
#include "frameloop.h"
#include "input.h"
#include "invariants.h"
#include "keyboard.h"
#include "mouse.h"
#include "reader.h"
#include "state.h"

namespace {

enum Event : uint8_t {
    kCharByte,
    kCharWide,
    kKeyDown,
    kMouseDown,
    kMouseMove,
    kMouseUp,
    kDblClick,
    kWheel,
    kTick,
    kDaysPerTick,
    kResize,
    kClockStep,
    kFirstPaint,
    kKey,
    kExpose,
    kEventCount
};

bool IsValidUtf8(std::string_view text) {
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

// Records a frame's calls into storage that is kept from frame to frame, and checks on the
// way what a real backend would choke on: text that is not UTF-8 or still holds a line break.
class FrameRecorder : public TCanvas {
public:
    enum class Op : uint8_t { Pen, Brush, Style, Font, MoveTo, LineTo, Rectangle, Ellipse, Pie,
                              Text };
    // No padding, so that frames compare as plain memory.
    struct Call {
        Op op;
        uint8_t unused[7] = {};
        std::array<int64_t, 8> a{};  // for text: x, y, then where it lies in `texts`
    };
    static_assert(sizeof(Call) == 72);

    explicit FrameRecorder(int32_t screen) : screen_(screen) {}

    void Start() {
        calls.clear();
        texts.clear();
    }
    bool SameAs(const FrameRecorder& o) const {
        return calls.size() == o.calls.size() && texts == o.texts &&
               std::memcmp(calls.data(), o.calls.data(), calls.size() * sizeof(Call)) == 0;
    }
    void CopyFrom(const FrameRecorder& o) {
        calls = o.calls;
        texts = o.texts;
    }

    void SetPenColor(TColor c) override { Add(Op::Pen, {c}); }
    void SetBrushColor(TColor c) override { Add(Op::Brush, {c}); }
    void SetBrushStyle(TBrushStyle s) override { Add(Op::Style, {static_cast<int64_t>(s)}); }
    void SetFontColor(TColor c) override { Add(Op::Font, {c}); }
    void MoveTo(int64_t x, int64_t y) override { Add(Op::MoveTo, {x, y}); }
    void LineTo(int64_t x, int64_t y) override { Add(Op::LineTo, {x, y}); }
    void Rectangle(int64_t x1, int64_t y1, int64_t x2, int64_t y2) override {
        Add(Op::Rectangle, {x1, y1, x2, y2});
    }
    void Ellipse(int64_t x1, int64_t y1, int64_t x2, int64_t y2) override {
        Add(Op::Ellipse, {x1, y1, x2, y2});
    }
    void Pie(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3, int64_t y3, int64_t x4,
             int64_t y4) override {
        // The radius points lie on the box's middle line, at its two ends.
        if (y3 != y4 || !((x3 == x1 && x4 == x2) || (x3 == x2 && x4 == x1))) {
            Fail("half disc whose radii miss its centre line", {});
        }
        Add(Op::Pie, {x1, y1, x2, y2, x3, y3, x4, y4});
    }
    void TextOut(int64_t x, int64_t y, std::string_view text) override {
        if (!IsValidUtf8(text)) Fail("text is not UTF-8:", std::string(text));
        if (text.find(InfoLineBreak) != std::string_view::npos) {
            Fail("text still holds a line break:", std::string(text));
        }
        Add(Op::Text, {x, y, static_cast<int64_t>(texts.size()),
                       static_cast<int64_t>(text.size())});
        texts.append(text);
    }
    int32_t ScreenWidth() const override { return screen_; }
    int32_t ScreenHeight() const override { return screen_; }

    std::vector<Call> calls;
    std::string texts;

private:
    void Add(Op op, std::initializer_list<int64_t> args) {
        Call& c = calls.emplace_back();
        c.op = op;
        std::copy(args.begin(), args.end(), c.a.begin());
    }

    int32_t screen_;
};

using Op = FrameRecorder::Op;

// Where the frame's shapes land, against the exact projection of the bodies' positions.
class GeometryCheck {
public:
    GeometryCheck(const TState& s, const FrameRecorder& frame) : s_(s), frame_(frame) {}

    void Run() {
        std::vector<const FrameRecorder::Call*> pies, discs;
        for (const auto& c : frame_.calls) {
            if (c.op == Op::Pie) pies.push_back(&c);
            if (c.op == Op::Ellipse) discs.push_back(&c);
            // Nothing drawn comes from a value clamped at the end of the range: at any scale a
            // wheel or a drag can reach, every offset fits many times over.
            if (c.op >= Op::MoveTo && Reachable()) {
                for (int64_t v : c.a) {
                    if (v == Int64Max || v == Int64Min) Fail("a drawn coordinate is clamped", {});
                }
            }
        }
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
            const long double cx = Mid(first->a[0], first->a[2]);
            const long double cy = Mid(first->a[1], first->a[3]);
            if (cx != Mid(second->a[0], second->a[2]) || cy != Mid(second->a[1], second->a[3])) {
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
                if (!Near(Mid(d->a[0], d->a[2]) - cx, ex, 1.0L, size) ||
                    !Near(Mid(d->a[1], d->a[3]) - cy, ey, 1.0L, size)) {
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
    void Exact(TPoint3 p, long double& x, long double& y, long double& size) const {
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
    const FrameRecorder& frame_;
};

void CheckMessage(const TState& s) {
    std::string lower = s.Info.FInfoText;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos) {
        Fail("a message shows a number that is none:", s.Info.FInfoText);
    }
}

void Check(const TState& s, bool afterPaint, uint8_t op) {
    const std::string v = StateViolation(s, afterPaint);
    if (!v.empty()) Fail(v.c_str(), "after event " + std::to_string(op));
    CheckMessage(s);
}

// The window: the state, its frame loop, and what the surface shows.
class Window {
public:
    Window() {
        std::mt19937 random(20260101);
        s.DecimalSeparator = ",";
        FormCreate(s, random);
    }

    // A user's command: the loop refreshes the frame and asks for a repaint if it changed,
    // which comes when the window gets to it (before the next tick, or at an expose); Qt
    // folds several requests into one paint.
    void AfterCommand() {
        if (RefreshFrame(loop, s, now)) paintPending = true;
    }

    void PendingPaint() {
        if (paintPending) Paint(wide);
    }

    void Tick(bool noScreen) {
        PendingPaint();
        const TTickResult r = TickFrame(loop, s, now);
        Check(s, false, kTick);
        if (r == TTickResult::Paint) {
            Paint(noScreen ? bare : wide);
        } else {
            // The key says the frame would come out as shown: paint it aside and compare.
            Record(shownWide ? spare : bareSpare);
            if (!(shownWide ? spare : bareSpare).SameAs(shown)) {
                Fail("a skipped frame differs from the shown one", {});
            }
        }
    }

    void Paint(FrameRecorder& canvas) {
        const bool sameKey = loop.HasShown && FrameKeyOf(s, now) == loop.Shown;
        Record(canvas);
        GeometryCheck(s, canvas).Run();
        // Equal keys promise equal frames (a screen of another size aside).
        if (sameKey && (&canvas == &wide) == shownWide && !canvas.SameAs(shown)) {
            Fail("two frames with equal keys differ", {});
        }
        CheckDamage(canvas.ScreenWidth(), canvas.ScreenHeight());
        FramePainted(loop, s, now);
        shown.CopyFrom(canvas);
        shownWide = &canvas == &wide;
        paintPending = false;
    }

    TState s;
    TFrameLoop loop;
    // A steady clock counts from boot; start a while after it.
    TTime now = TTime{} + std::chrono::hours(240);
    FrameRecorder wide{1920};
    FrameRecorder bare{0};  // a screen of no size: the surface alone decides the background
    FrameRecorder spare{1920};
    FrameRecorder bareSpare{0};
    FrameRecorder shown{1920};
    bool shownWide = true;
    bool paintPending = false;

private:
    void Record(FrameRecorder& canvas) {
        canvas.Start();
        PaintFrame(canvas, s, now);
    }

    // The painted frame as a display list, diffed against the last one painted.
    void CheckDamage(int32_t screenWidth, int32_t screenHeight) {
        static const TTextMeasure measure = [](std::string_view text) {
            return TTextExtent{-1, -2, static_cast<int32_t>(6 * std::min<size_t>(text.size(), 1000)),
                               14};
        };
        TDisplayList& next = lists[1 - current];
        RecordFrame(next, s, now, screenWidth, screenHeight, measure, recorded ? &lists[current] : nullptr);
        ComputeDamage(recorded ? &lists[current] : nullptr, next, damage);
        if (recorded) {
            const std::string v = DamageViolation(lists[current], next, damage);
            if (!v.empty()) Fail(v.c_str(), "after a paint");
        } else if (!damage.Everything) {
            Fail("first frame not painted whole", {});
        }
        recorded = true;
        current = 1 - current;
    }

    TDisplayList lists[2];
    int current = 0;
    bool recorded = false;
    TDamage damage;
};

TKeyInput KeyOf(uint16_t vk, char32_t c, uint8_t modifiers) {
    TKeyInput k;
    k.VirtualKey = vk;
    k.Character = c;
    k.Modifiers = modifiers;
    return k;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Window w;
    TState& s = w.s;
    Check(s, false, kEventCount);

    Reader in(data, size);
    while (!in.AtEnd()) {
        const auto op = static_cast<uint8_t>(in.Take<uint8_t>() % kEventCount);
        bool painted = false;
        bool command = true;
        switch (op) {
            case kCharByte:
                HandleKey(s, KeyOf(0, in.Take<uint8_t>(), 0), w.now);
                break;
            case kCharWide:
                HandleKey(s, KeyOf(0, in.Take<uint32_t>(), 0), w.now);
                break;
            case kKeyDown:
                HandleKey(s, KeyOf(in.Take<uint16_t>(), 0, 0), w.now);
                break;
            case kKey: {
                const auto vk = in.Take<uint16_t>();
                const auto c = in.Take<uint32_t>();
                HandleKey(s, KeyOf(vk, c, in.Take<uint8_t>()), w.now);
                break;
            }
            case kMouseDown: {
                const auto button = static_cast<TMouseButton>(in.Take<uint8_t>() % 3);
                const auto x = in.Take<int32_t>();
                const auto y = in.Take<int32_t>();
                pbPlochaMouseDown(s, button, x, y);
                break;
            }
            case kMouseMove: {
                const auto x = in.Take<int32_t>();
                const auto y = in.Take<int32_t>();
                pbPlochaMouseMove(s, x, y, w.now);
                break;
            }
            case kMouseUp:
                pbPlochaMouseUp(s);
                break;
            case kDblClick:
                pbPlochaDblClick(s);
                break;
            case kWheel:
                pbPlochaMouseWheel(s, in.Take<double>(), w.now);
                break;
            case kTick:
                w.Tick(in.Take<uint8_t>() & 1);
                painted = true;
                command = false;
                break;
            case kDaysPerTick: {
                // Any finite value, however large, is a number of key presses away; NaN and
                // the infinities are not.
                const auto days = in.Take<double>();
                if (std::isfinite(days)) s.DaysPerTick = days;
                command = false;
                break;
            }
            case kResize: {
                const auto width = in.Take<int32_t>();
                const auto height = in.Take<int32_t>();
                FormResize(s, width, height);
                break;
            }
            case kClockStep:
                // A monotonic clock only moves forward; steps of up to about 71 minutes.
                w.now += std::chrono::microseconds(in.Take<uint32_t>());
                command = false;
                break;
            case kFirstPaint:
                FormPaint(s, w.now);
                break;
            case kExpose:
                w.PendingPaint();
                w.Paint(w.wide);
                painted = true;
                command = false;
                break;
            default:
                break;
        }
        if (command) w.AfterCommand();
        Check(s, painted, op);
    }
    w.PendingPaint();
    Check(s, w.loop.HasShown, kEventCount);
    return 0;
}
