// Ticks allocate nothing: the global allocation functions are replaced here and counted while
// the program's ticks run, after a warm-up, with the info message live and the labels on.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <random>
#include <string_view>

#include "canvas.h"
#include "form.h"
#include "frame.h"
#include "info.h"
#include "keyboard.h"
#include "state.h"

namespace {

// Off except around the measured stretch, so allocations by the test framework and the set-up
// don't count.
std::atomic<bool> counting{false};
std::atomic<uint64_t> allocations{0};

// Counts the request before trying it, so a failed one is counted as well. The block comes from
// malloc, which lets the replaced operator delete use free.
void* Allocate(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1);
    // malloc(0) may return null, which would look like a failure here, while operator new has to
    // return a non-null pointer for size 0.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1);
    const auto a = static_cast<std::size_t>(align);
    // Rounds up to a multiple of the alignment, as aligned_alloc expects: 40 bytes at alignment 32
    // become (40 + 31) / 32 * 32 = 64. Size 0 stays 0, so the next line asks for one full unit
    // instead.
    const std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded == 0 ? a : rounded)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
// The nothrow forms share the counted path and turn its exception into null, since an exception
// leaving a noexcept function would end the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
// Every form of delete ends in free, which takes blocks from both malloc and aligned_alloc. All
// have to be replaced together with new, or a block could go to a different allocator than the one
// it came from.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

// Counts what is drawn and keeps nothing, so that it allocates nothing itself.
class CountingCanvas : public TCanvas {
public:
    uint64_t shapes = 0;
    uint64_t lines = 0;
    uint64_t texts = 0;
    uint64_t textBytes = 0;

    void SetPenColor(TColor) override {}
    void SetBrushColor(TColor) override {}
    void SetBrushStyle(TBrushStyle) override {}
    void SetFontColor(TColor) override {}
    void MoveTo(int64_t, int64_t) override {}
    // A line is counted apart from shapes, so the test can tell that lines were drawn.
    void LineTo(int64_t, int64_t) override { ++lines; }
    void Rectangle(int64_t, int64_t, int64_t, int64_t) override { ++shapes; }
    void Ellipse(int64_t, int64_t, int64_t, int64_t) override { ++shapes; }
    void Pie(int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t) override {
        ++shapes;
    }
    void TextOut(int64_t, int64_t, std::string_view text) override {
        ++texts;
        textBytes += text.size();
    }
    int32_t ScreenWidth() const override { return 1920; }
    int32_t ScreenHeight() const override { return 1080; }
};

constexpr auto Tick = std::chrono::milliseconds(50);

// What the window does on a tick and in the paint it asks for.
void RunTick(TState& s, CountingCanvas& canvas, TTime now) {
    // Steps before painting, so the paint shows the new positions. The keys and the expectation
    // also run while counting is on, so they must not allocate either.
    StepFrame(s);
    const TFrameKey key = FrameKeyOf(s, now);
    PaintFrame(canvas, s, now);
    const TFrameKey shown = FrameKeyOf(s, now);
    EXPECT_EQ(shown.SurfaceWidth, key.SurfaceWidth);
}

struct Scenario {
    const char* name;
    // Typed after the labels are switched on; the key 0 gets a z typed before it, so that a body
    // is followed first.
    char32_t key;  // typed before the ticks; 0 for none
    bool running;
};

TEST(Allocations, TicksAllocateNothingAfterWarmUp) {
    const Scenario scenarios[] = {
        {"running, free centre", 0, true},
        {"running, the Earth followed", U'z', true},
        {"paused, the Earth followed", U'z', false},
        {"running, facts of the followed body live", U'0', true},
    };
    for (const Scenario& sc : scenarios) {
        SCOPED_TRACE(sc.name);
        TState s;
        std::mt19937 random(7);
        FormCreate(s, random);
        FormResize(s, 1920, 1080);
        TTime now = TTime{} + std::chrono::hours(1);
        FormPaint(s, now);  // posts the about text
        FormKeyPress(s, U'l', now);
        if (sc.key == U'0') FormKeyPress(s, U'z', now);
        if (sc.key != 0) FormKeyPress(s, sc.key, now);
        // Set after the key presses, so the scenario decides whether the bodies move, whatever the
        // keys did.
        s.Running = sc.running;
        ASSERT_TRUE(s.ShowLabels);
        ASSERT_TRUE(InfoIsLive(s.Info, now));

        CountingCanvas canvas;
        // Ten ticks move the clock by 500 ms, which leaves the message live. Buffers that grow on
        // first use get their size here, outside the count.
        for (int i = 0; i < 10; ++i, now += Tick) RunTick(s, canvas, now);
        const uint64_t textsBefore = canvas.texts;

        // 200 ticks of 50 ms: the message stays up for the first 5 s, then expires.
        allocations = 0;
        counting = true;
        for (int i = 0; i < 200; ++i, now += Tick) RunTick(s, canvas, now);
        // Switched off before the expectations, whose failure messages would allocate.
        counting = false;

        EXPECT_EQ(allocations.load(), 0u);
        // Guards against an empty success: zero allocations would prove little if no text had been
        // drawn in the counted ticks.
        EXPECT_GT(canvas.texts, textsBefore) << "the message and the labels were drawn";
        EXPECT_FALSE(InfoIsLive(s.Info, now)) << "the message expired during the ticks";
        EXPECT_GT(canvas.lines, 0u);
    }
}

// The counter itself works: a tick that posts a message is seen allocating.
TEST(Allocations, PostingAMessageIsCounted) {
    TState s;
    std::mt19937 random(7);
    FormCreate(s, random);
    FormResize(s, 800, 600);
    const TTime now = TTime{} + std::chrono::hours(1);
    allocations = 0;
    counting = true;
    // Only the key press is counted; the state was created and sized before counting began.
    FormKeyPress(s, U'h', now);
    counting = false;
    EXPECT_GT(allocations.load(), 0u);
}

}  // namespace
