// The web page's side of the program: the core behind a handful of functions that the page's
// script calls for its events and its timer. Everything the program decides is decided by the
// core; this file only carries events in and drawing commands out.

#include <emscripten/emscripten.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>

#include "form.h"
#include "frameloop.h"
#include "input.h"
#include "keyboard.h"
#include "click.h"
#include "mouse.h"
#include "state.h"
#include "trans3d.h"
#include "webcanvas.h"

namespace {

struct TWebApp {
    TState state;
    TFrameLoop loop;
    TWebCommands commands;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    uint64_t framesPainted = 0;
    std::string clipboard;
    std::string probe;
};

TWebApp* app = nullptr;

// UTF-8 of one code point.
std::string Utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += ch;
        }
    }
    out += '"';
}

void AppendJsonNumber(std::string& out, double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    out += text;
}

TMouseButton ButtonOf(int32_t domButton) {
    switch (domButton) {
        case 1:
            return TMouseButton::mbMiddle;
        case 2:
            return TMouseButton::mbRight;
        default:
            return TMouseButton::mbLeft;
    }
}

}  // namespace

// The page's script draws the commands onto the canvas (glue.js).
EM_JS(void, ReplayFrame, (const double* ops, int32_t count, const char* text, int32_t length),
      { Module.orbitraxReplay(ops, count, text, length); });

extern "C" {

// Creates the state; the first tick paints the first frame. `decimalSeparator` is the
// browser's, for the messages.
EMSCRIPTEN_KEEPALIVE void web_start(uint32_t seed, int32_t width, int32_t height,
                                    int32_t screenWidth, int32_t screenHeight,
                                    uint32_t decimalSeparator) {
    delete app;
    app = new TWebApp;
    std::mt19937 random(seed);
    FormCreate(app->state, random);
    if (decimalSeparator != 0) app->state.DecimalSeparator = Utf8(decimalSeparator);
    app->screenWidth = screenWidth;
    app->screenHeight = screenHeight;
    FormResize(app->state, width, height);
}

EMSCRIPTEN_KEEPALIVE void web_resize(int32_t width, int32_t height, int32_t screenWidth,
                                     int32_t screenHeight) {
    app->screenWidth = screenWidth;
    app->screenHeight = screenHeight;
    FormResize(app->state, width, height);
}

// Paints the frame now: the first paint also posts the about text.
EMSCRIPTEN_KEEPALIVE void web_paint() {
    const TTime now = TClock::now();
    FormPaint(app->state, now);
    app->commands.Clear();
    {
        TWebCanvas canvas(app->commands, app->state.SurfaceWidth, app->state.SurfaceHeight,
                          app->screenWidth, app->screenHeight);
        PaintFrame(canvas, app->state, now);
    }
    ReplayFrame(app->commands.ops.data(), static_cast<int32_t>(app->commands.ops.size()),
                app->commands.text.data(), static_cast<int32_t>(app->commands.text.size()));
    FramePainted(app->loop, app->state, now);
    ++app->framesPainted;
}

// The surface lost what it showed (a new backing store): the next refresh paints.
EMSCRIPTEN_KEEPALIVE void web_forget_shown() { app->loop.HasShown = false; }

// One tick of the timer: 0 paint (done here), 1 nothing to paint, 2 the timer may rest.
EMSCRIPTEN_KEEPALIVE int32_t web_tick() {
    switch (TickFrame(app->loop, app->state, TClock::now())) {
        case TTickResult::Paint:
            web_paint();
            return 0;
        case TTickResult::Skip:
            return 1;
        case TTickResult::Rest:
            return 2;
    }
    return 1;
}

// After a command: whether the surface has to be repainted at once.
EMSCRIPTEN_KEEPALIVE int32_t web_refresh() {
    return RefreshFrame(app->loop, app->state, TClock::now()) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int32_t web_interval() { return TimerInterval(app->state); }

EMSCRIPTEN_KEEPALIVE int32_t web_restart_timer_now(int32_t wanted, int32_t current,
                                                   double remainingMs) {
    return RestartTimerNow(wanted, current, RoundToInt64(remainingMs)) ? 1 : 0;
}

// Milliseconds until the message shown now expires, or 0.
EMSCRIPTEN_KEEPALIVE double web_message_remaining_ms() {
    const auto left = MessageRemaining(app->state, TClock::now());
    return std::chrono::duration<double, std::milli>(left).count();
}

EMSCRIPTEN_KEEPALIVE double web_message_serial() {
    return static_cast<double>(app->state.Info.FInfoSerial);
}

// A key: the DOM's keyCode (the same numbers as the virtual keys), the typed character and
// the modifiers. Returns the TKeyAction the page has to carry out.
EMSCRIPTEN_KEEPALIVE int32_t web_key(uint32_t keyCode, uint32_t character, uint32_t modifiers) {
    TKeyInput key;
    key.VirtualKey = keyCode <= 0xFFFF ? static_cast<uint16_t>(keyCode) : 0;
    key.Character = character <= 0x10FFFF ? static_cast<char32_t>(character) : 0;
    key.Modifiers = static_cast<uint8_t>(modifiers & 0xFF);
    return static_cast<int32_t>(HandleKey(app->state, key, TClock::now()));
}

// The text Ctrl+C puts on the clipboard; empty when no message is shown.
EMSCRIPTEN_KEEPALIVE const char* web_clipboard_text() {
    app->clipboard = ClipboardText(app->state, TClock::now());
    return app->clipboard.c_str();
}

// `clicks` is the DOM's count of quick presses: 2 for the second press of a double click.
EMSCRIPTEN_KEEPALIVE void web_mouse_down(int32_t button, double x, double y, int32_t clicks) {
    MousePress(app->state, ButtonOf(button), RoundToInt32(x), RoundToInt32(y), clicks >= 2);
}

EMSCRIPTEN_KEEPALIVE void web_mouse_move(double x, double y) {
    MouseMove(app->state, RoundToInt32(x), RoundToInt32(y), TClock::now());
}

// Browsers do not tell their double-click interval; this is the desktops' usual one.
constexpr std::chrono::milliseconds DoubleClickInterval{500};

// Milliseconds until a click of this release is due, or -1 when it made none.
EMSCRIPTEN_KEEPALIVE double web_mouse_up(int32_t button, double x, double y) {
    const TTime now = TClock::now();
    MouseRelease(app->state, ButtonOf(button) == TMouseButton::mbLeft, RoundToInt32(x),
                 RoundToInt32(y), now, DoubleClickInterval);
    if (!app->state.Click.Pending) return -1;
    return std::chrono::duration<double, std::milli>(app->state.Click.Due - now).count();
}

// Runs the click that waited for the double-click interval. Returns -1 when none waits any
// more, or the milliseconds it still has to wait.
EMSCRIPTEN_KEEPALIVE double web_click_due() {
    const TTime now = TClock::now();
    ClickDue(app->state, now);
    if (!app->state.Click.Pending) return -1;
    return std::chrono::duration<double, std::milli>(app->state.Click.Due - now).count();
}

EMSCRIPTEN_KEEPALIVE void web_double_click() { pbPlochaDblClick(app->state); }

EMSCRIPTEN_KEEPALIVE void web_wheel(double notches) {
    pbPlochaMouseWheel(app->state, notches, TClock::now());
}

// A read-only view of the state for the page's tests, as JSON.
EMSCRIPTEN_KEEPALIVE const char* web_probe() {
    if (app == nullptr) return "null";  // asked before the page has started the program
    const TState& s = app->state;
    std::string& out = app->probe;
    out = "{\"projScale\":";
    AppendJsonNumber(out, s.View.ProjScale);
    out += ",\"projAngle\":";
    AppendJsonNumber(out, s.View.ProjAngle);
    out += ",\"projLength\":";
    AppendJsonNumber(out, s.View.ProjLength);
    out += ",\"originX\":" + std::to_string(s.View.OriginX);
    out += ",\"originY\":" + std::to_string(s.View.OriginY);
    out += ",\"surfaceWidth\":" + std::to_string(s.SurfaceWidth);
    out += ",\"surfaceHeight\":" + std::to_string(s.SurfaceHeight);
    out += ",\"running\":";
    out += s.Running ? "true" : "false";
    out += ",\"showOrbits\":";
    out += s.ShowOrbits ? "true" : "false";
    out += ",\"showLabels\":";
    out += s.ShowLabels ? "true" : "false";
    out += ",\"daysPerTick\":";
    AppendJsonNumber(out, s.DaysPerTick);
    out += ",\"interval\":" + std::to_string(s.Interval);
    out += ",\"centreName\":";
    AppendJsonString(out, s.CentreName);
    out += ",\"message\":";
    AppendJsonString(out, InfoIsLive(s.Info, TClock::now()) ? s.Info.FInfoText : std::string());
    out += ",\"framesPainted\":" + std::to_string(app->framesPainted);
    out += ",\"planets\":[";
    for (size_t i = 0; i < s.Planets.size(); ++i) {
        const TPlanet& p = s.Planets[i];
        if (i != 0) out += ',';
        out += "{\"name\":";
        AppendJsonString(out, p.Name);
        out += ",\"angle\":";
        AppendJsonNumber(out, p.Angle);
        out += ",\"x\":" + std::to_string(AddSaturated(s.View.OriginX, p.Projected.X));
        out += ",\"y\":" + std::to_string(AddSaturated(s.View.OriginY, p.Projected.Y));
        out += '}';
    }
    out += "],\"moonAngles\":[";
    for (size_t i = 0; i < s.Moons.size(); ++i) {
        if (i != 0) out += ',';
        AppendJsonNumber(out, s.Moons[i].Angle);
    }
    out += "]}";
    return out.c_str();
}

}  // extern "C"

int main() {
    // The page starts the program once the runtime is up (web_start); main has nothing to do.
    return 0;
}
