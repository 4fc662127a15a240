// A long run: a million frames with random keys and mouse between them must leave every
// invariant intact and the heap no larger than it was.

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>

#include "../fuzz/invariants.h"
#include "null_canvas.h"
#include "form.h"
#include "keyboard.h"
#include "mouse.h"
#include "state.h"
#include "trans3d.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SOAK_UNDER_ASAN 1
#endif
#ifdef SOAK_UNDER_ASAN
// From the sanitizer runtime; GCC ships no header that declares it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// Draws nothing and counts the half discs, so the run stays cheap but still shows that every
// frame painted every body.
class CountingCanvas : public NullCanvas {
public:
    uint64_t pies = 0;

    void Pie(int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t) override {
        ++pies;
    }
};

// A million by default; SOAK_TICKS overrides it, for a quicker run under slow instrumentation
// or a longer one by hand. The sanitizer build's test preset runs 200,000: some eight minutes
// less of a core, and the run still reaches the sky view.
uint64_t SoakTicks() {
    if (const char* text = std::getenv("SOAK_TICKS")) {
        const uint64_t n = std::strtoull(text, nullptr, 10);
        if (n > 0) return n;
    }
    return 1'000'000;
}

// Bytes the program holds on the heap right now.
size_t HeapInUse() {
#ifdef SOAK_UNDER_ASAN
    return __sanitizer_get_current_allocated_bytes();
#elif defined(__EMSCRIPTEN__)
    return static_cast<size_t>(mallinfo().uordblks);  // the WebAssembly heap's dlmalloc
#else
    return mallinfo2().uordblks;
#endif
}

long MaxRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// What a user could do between two frames: mostly the keys and drags the program acts on,
// sometimes any other key, and now and then a pointer thrown to the far end of the range.
class RandomUser {
public:
    explicit RandomUser(uint32_t seed) : random_(seed) {}

    void Act(TState& s, TTime now) {
        const int kind = Pick(0, 99);
        if (kind < 30) {
            Type(s, now);
        } else if (kind < 60) {
            Press(s, now);
        } else if (kind < 85) {
            Mouse(s, now);
        } else if (kind < 90) {
            pbPlochaDblClick(s);
        } else {
            Wheel(s, now);
        }
    }

private:
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

    void Type(TState& s, TTime now) {
        static constexpr std::u32string_view keys = U"sevzmjaunpx0123456789hl?\x1b";
        const int k = Pick(0, static_cast<int>(keys.size()));
        const char32_t key = k < static_cast<int>(keys.size())
                                 ? keys[static_cast<size_t>(k)]
                                 : static_cast<char32_t>(Pick(0, 0x2FF));
        FormKeyPress(s, key, now);
    }

    void Press(TState& s, TTime now) {
        // Space is left out: the run decides itself when the orbits are drawn.
        static constexpr std::array<uint16_t, 7> keys{VK_PRIOR,  VK_NEXT,   VK_END, VK_HOME,
                                                      VK_INSERT, VK_DELETE, VK_F1};
        const int k = Pick(0, static_cast<int>(keys.size()));
        const uint16_t key = k < static_cast<int>(keys.size())
                                 ? keys[static_cast<size_t>(k)]
                                 : static_cast<uint16_t>(Pick(0, 0xFFFF));
        FormKeyDown(s, key, now);
    }

    void Mouse(TState& s, TTime now) {
        if (!s.Drag.Dragging) {
            x_ = Pick(0, 1919);
            y_ = Pick(0, 1079);
            pbPlochaMouseDown(s, static_cast<TMouseButton>(Pick(0, 2)), x_, y_);
            return;
        }
        const int what = Pick(0, 99);
        if (what < 10) {
            pbPlochaMouseUp(s);
            return;
        }
        if (what < 12) {
            x_ = Pick(0, 1) ? INT32_MAX : INT32_MIN;
            y_ = Pick(0, 1) ? INT32_MAX : INT32_MIN;
        } else {
            x_ = SaturateToInt32(int64_t{x_} + Pick(-40, 40));
            y_ = SaturateToInt32(int64_t{y_} + Pick(-40, 40));
        }
        pbPlochaMouseMove(s, x_, y_, now);
    }

    void Wheel(TState& s, TTime now) {
        const double notches = Pick(0, 3) == 0 ? Pick(-300, 300) / 120.0 : Pick(-3, 3);
        pbPlochaMouseWheel(s, notches, now);
    }

    std::mt19937 random_;
    int32_t x_ = 0;
    int32_t y_ = 0;
};

TEST(Soak, MillionFramesWithRandomInputKeepEveryInvariantAndTheHeap) {
    const uint64_t ticks = SoakTicks();
    std::mt19937 random(7);
    TState s;
    FormCreate(s, random);
    FormResize(s, 1920, 1080);
    TTime now = TTime{} + std::chrono::hours(1);
    FormPaint(s, now);
    CountingCanvas canvas;
    RandomUser user(12345);

    // One frame first, so every buffer the steady state needs already exists.
    StepFrame(s);
    PaintFrame(canvas, s, now);
    const size_t heapBefore = HeapInUse();
    const long rssBefore = MaxRssKiB();

    // The top view paints two half discs a body; the sky view's frames paint none.
    uint64_t topFrames = 1;
    std::bernoulli_distribution eventBetweenFrames(0.25);
    std::mt19937 timing(99);
    for (uint64_t t = 0; t < ticks; ++t) {
        if (eventBetweenFrames(timing)) user.Act(s, now);
        now += std::chrono::milliseconds(s.Interval);
        // The orbits are 720 vertices a frame and keep nothing from one frame to the next, so
        // they are drawn on one frame in a thousand; a million of them would take minutes.
        s.ShowOrbits = t % 1000 == 0;
        StepFrame(s);
        PaintFrame(canvas, s, now);
        topFrames += s.Sky.On ? 0 : 1;
        // Painting moves no body, so this also checks the angles the step left.
        const std::string broken = StateViolation(s, true);
        ASSERT_EQ(broken, "") << "at frame " << t;
    }

    const size_t heapAfter = HeapInUse();
    const long rssAfter = MaxRssKiB();
    std::printf(
        "soak: %llu frames, heap in use %zu -> %zu bytes, max RSS %ld -> %ld KiB, "
        "DaysPerTick %g, Interval %u ms\n",
        static_cast<unsigned long long>(ticks), heapBefore, heapAfter, rssBefore, rssAfter,
        s.DaysPerTick, s.Interval);

    EXPECT_EQ(canvas.pies, topFrames * 2 * PlanetCount);
    EXPECT_LT(topFrames, ticks);  // the sky view was painted too
    // The longest message is a few hundred bytes; a leak of even one byte a frame is far more.
    EXPECT_LT(heapAfter, heapBefore + 64 * 1024);
}

}  // namespace
