// Event-sequence fuzzer: the input is a stream of user and timer events applied to a fresh
// state, with the state's invariants checked after every one.
//
// Each event is one opcode byte (taken modulo the number of events) followed by its
// arguments, little-endian; an input that ends early is padded with zero bytes.
//
//   0  typed character, 1 byte         7  wheel, notches as 8 raw bytes of a double
//   1  typed code point, 4 bytes       8  tick onto a null (even) or light (odd) canvas, 1 byte
//   2  virtual key, 2 bytes            9  DaysPerTick := 8 raw bytes of a double
//   3  press: button, x, y (1+4+4)    10  surface resize: width, height (4+4)
//   4  move: x, y (4+4)               11  clock step in microseconds, 4 bytes
//   5  release                        12  window paint (the first-paint rule)
//   6  double click

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

#include "../tests/null_canvas.h"
#include "canvas.h"
#include "form.h"
#include "invariants.h"
#include "keyboard.h"
#include "mouse.h"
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
    kEventCount
};

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool AtEnd() const { return pos_ >= size_; }

    template <typename T>
    T Take() {
        unsigned char bytes[sizeof(T)] = {};
        const size_t n = std::min(sizeof(T), size_ - pos_);
        if (n > 0) std::memcpy(bytes, data_ + pos_, n);
        pos_ += n;
        T value;
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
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

// Checks what a real backend would choke on: text that is not UTF-8 or still holds a line
// break, and a Pie whose radius points do not lie on the rectangle's middle line.
class LightCanvas : public NullCanvas {
public:
    void TextOut(int64_t, int64_t, std::string_view text) override {
        if (!IsValidUtf8(text)) Fail("text is not UTF-8:", std::string(text));
        if (text.find(InfoLineBreak) != std::string_view::npos) {
            Fail("text still holds a line break:", std::string(text));
        }
    }
    void Pie(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3, int64_t y3, int64_t x4,
             int64_t y4) override {
        if (y3 != y4 || y1 + y2 != 2 * y3 || x1 + x2 != x3 + x4) {
            Fail("half disc whose radii miss its centre line", {});
        }
    }
    // A screen of no size, so the surface alone decides what the background covers.
    int32_t ScreenWidth() const override { return 0; }
    int32_t ScreenHeight() const override { return 0; }
};

void Check(const TState& s, bool afterPaint, uint8_t op) {
    const std::string v = StateViolation(s, afterPaint);
    if (!v.empty()) Fail(v.c_str(), "after event " + std::to_string(op));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::mt19937 random(20260101);
    TState s;
    s.DecimalSeparator = ",";
    FormCreate(s, random);
    // A steady clock counts from boot; start a while after it.
    TTime now = TTime{} + std::chrono::hours(240);
    NullCanvas nullCanvas;
    LightCanvas lightCanvas;
    Check(s, false, kEventCount);

    Reader in(data, size);
    while (!in.AtEnd()) {
        const auto op = static_cast<uint8_t>(in.Take<uint8_t>() % kEventCount);
        bool painted = false;
        switch (op) {
            case kCharByte:
                FormKeyPress(s, in.Take<uint8_t>(), now);
                break;
            case kCharWide:
                FormKeyPress(s, in.Take<uint32_t>(), now);
                break;
            case kKeyDown:
                FormKeyDown(s, in.Take<uint16_t>(), now);
                break;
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
                pbPlochaMouseMove(s, x, y, now);
                break;
            }
            case kMouseUp:
                pbPlochaMouseUp(s);
                break;
            case kDblClick:
                pbPlochaDblClick(s);
                break;
            case kWheel:
                pbPlochaMouseWheel(s, in.Take<double>(), now);
                break;
            case kTick: {
                TCanvas& canvas = (in.Take<uint8_t>() & 1) ? static_cast<TCanvas&>(lightCanvas)
                                                           : static_cast<TCanvas&>(nullCanvas);
                StepFrame(s);
                Check(s, false, op);
                PaintFrame(canvas, s, now);
                painted = true;
                break;
            }
            case kDaysPerTick:
                s.DaysPerTick = in.Take<double>();
                break;
            case kResize: {
                const auto w = in.Take<int32_t>();
                const auto h = in.Take<int32_t>();
                FormResize(s, w, h);
                break;
            }
            case kClockStep:
                // A monotonic clock only moves forward; steps of up to about 71 minutes.
                now += std::chrono::microseconds(in.Take<uint32_t>());
                break;
            case kFirstPaint:
                FormPaint(s, now);
                break;
            default:
                break;
        }
        Check(s, painted, op);
    }
    return 0;
}
