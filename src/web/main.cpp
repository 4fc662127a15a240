// The web page's side of the program: the core's presenter behind a handful of functions that
// the page's script calls for its events and timers, and the requests of the presenter carried
// out through the page's script. Everything the program decides is decided by the core; this
// file only carries events in and drawing commands out.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <string_view>

#include "commands.h"
#include "datemode.h"
#include "info.h"
#include "picture.h"
#include "presenter.h"
#include "sky.h"
#include "skyview.h"
#include "touch.h"
#include "trans3d.h"
#include "probe.h"
#include "webcanvas.h"

// What the page's script does for the program (glue.js). `whole`: the frame is replayed
// whole, not rectangle by rectangle.
EM_JS(void, ReplayFrame,
      (const double* ops, int32_t count, const char* text, int32_t length, int32_t whole),
      { Module.orbitrax.replay(ops, count, text, length, whole !== 0); });
EM_JS(void, JsRequestPaint, (), { Module.orbitrax.requestPaint(); });
EM_JS(void, JsScheduleTick, (double ms), { Module.orbitrax.scheduleTick(ms); });
EM_JS(void, JsCancelTick, (), { Module.orbitrax.cancelTick(); });
EM_JS(void, JsArmWake, (double ms), { Module.orbitrax.armWake(ms); });
EM_JS(void, JsCopyText, (const char* text), { Module.orbitrax.copyText(UTF8ToString(text)); });
EM_JS(void, JsToggleFullScreen, (), { Module.orbitrax.toggleFullScreen(); });
// The page's script opens its menu of commands if it has one.
// clang-format off
EM_JS(void, JsOpenMenu, (int32_t x, int32_t y), {
    if (typeof Module.orbitrax.openMenu === 'function') Module.orbitrax.openMenu(x, y);
});
// clang-format on
EM_JS(void, JsSavePicture, (const char* name),
      { Module.orbitrax.savePicture(UTF8ToString(name)); });
// Words for screen readers: every new message.
EM_JS(void, JsAnnounce, (const char* text), { Module.orbitrax.announce(UTF8ToString(text)); });
// The extent of a line of text in the page's font: left, top, right, bottom.
EM_JS(void, JsMeasureText, (const char* text, int32_t length, int32_t* out),
      { Module.orbitrax.measure(UTF8ToString(text, length), out); });
// The same at `scale` times the font's size.
EM_JS(void, JsMeasureScaledText, (const char* text, int32_t length, double scale, int32_t* out),
      { Module.orbitrax.measure(UTF8ToString(text, length), out, scale); });

extern "C" void web_paint();

namespace {

double NowMs() { return emscripten_get_now(); }

constexpr std::string_view SeedRefusedMessage =
    "Parametr seed musí být celé číslo od 0 do 4294967295;\rtělesa začínají v náhodných polohách.";
constexpr std::string_view PictureEncodeFailure = "prohlížeč obrázek nevytvořil";

// The page as the presenter's host: the tick timer and the wake-up are the script's timeouts,
// kept here so the presenter can ask how far the next tick is.
class TWebHost : public TPresenterHost {
public:
    void Repaint(const TDamage& damage, TWhen when) override;
    // The browser draws antialiased lines and discs a shade differently at another place on
    // the canvas, so moved pixels are not what a fresh paint there would give: a followed
    // body repaints everything.
    bool CanScroll() const override { return false; }
    bool TickActive() const override { return tickActive; }
    int32_t TickInterval() const override { return tickInterval; }
    int64_t TickRemainingMs() const override {
        return static_cast<int64_t>(std::max(tickDue - NowMs(), 0.0));
    }
    void StartTick(int32_t ms) override {
        tickActive = true;
        tickInterval = ms;
        tickDue = NowMs() + ms;
        tickScheduled = true;
        JsScheduleTick(ms);
    }
    void SetTickInterval(int32_t ms) override { tickInterval = ms; }
    void StopTick() override {
        tickActive = false;
        JsCancelTick();
    }
    void ArmWake(int64_t ms) override { JsArmWake(static_cast<double>(ms)); }
    void CopyText(const std::string& text) override { JsCopyText(text.c_str()); }
    void ToggleFullScreen() override { JsToggleFullScreen(); }
    void SavePicture() override;
    // Every new message, so the page's live region reads it out.
    void LogMessage(const std::string& text) override {
        JsAnnounce(ReplaceLineBreaks(text, "\n").c_str());
    }
    // A right click without movement, the Menu key, Shift+F10: the page's menu panel.
    void OpenMenu(int32_t x, int32_t y) override { JsOpenMenu(x, y); }

    bool tickActive = false;
    int32_t tickInterval = 0;
    double tickDue = 0.0;
    bool tickScheduled = false;  // a StartTick during the tick scheduled the next one
    std::string pictureName;     // of the picture being saved
};

TTextExtent MeasureWebText(std::string_view text) {
    int32_t box[4] = {};
    JsMeasureText(text.data(), static_cast<int32_t>(text.size()), box);
    return {box[0], box[1], box[2], box[3]};
}

TTextExtent MeasureScaledWebText(std::string_view text, double scale) {
    int32_t box[4] = {};
    JsMeasureScaledText(text.data(), static_cast<int32_t>(text.size()), scale, box);
    return {box[0], box[1], box[2], box[3]};
}

TPresenterOptions WebOptions() {
    TPresenterOptions options;
    options.ScaledMeasure = MeasureScaledWebText;
    return options;
}

struct TWebApp {
    TWebHost host;
    TPresenter presenter{host, MeasureWebText, WebOptions()};
    TWebCommands commands;
    std::string probe;
    std::string dateText;  // of the address's ?datum=
    std::string commandList;
};

TWebApp* app = nullptr;

void TWebHost::Repaint(const TDamage&, TWhen when) {
    if (when == TWhen::Now) {
        web_paint();
    } else {
        JsRequestPaint();
    }
}

void TWebHost::SavePicture() {
    // Named by the local time, as on the desktop; the browser keeps earlier downloads of the
    // same name apart itself.
    const std::time_t t = std::time(nullptr);
    const std::tm* local = std::localtime(&t);
    if (local == nullptr) return;
    pictureName = PictureFileName(local->tm_year + 1900, local->tm_mon + 1, local->tm_mday,
                                  local->tm_hour, local->tm_min, local->tm_sec, 1);
    JsSavePicture(pictureName.c_str());
}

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

// Turns the damaged part of a recorded frame into the canvas's calls and has the page make them.
void PaintOnCanvas(const TDisplayList& list, const TDamage& damage) {
    const TState& s = app->presenter.State();
    app->commands.Clear();
    {
        TWebCanvas canvas(app->commands, s.SurfaceWidth, s.SurfaceHeight, 0, 0);
        ReplayDamageOnce(canvas, list, damage);
    }
    ReplayFrame(app->commands.ops.data(), static_cast<int32_t>(app->commands.ops.size()),
                app->commands.text.data(), static_cast<int32_t>(app->commands.text.size()),
                damage.Everything ? 1 : 0);
}

}  // namespace

extern "C" {

// Creates the program; the first paint shows the first frame. `decimalSeparator` is the
// browser's, for the messages; `seedRefused` tells that the address asked for a seed that is
// none, so the start is random and the page says so.
EMSCRIPTEN_KEEPALIVE void web_start(uint32_t seed, int32_t width, int32_t height,
                                    int32_t screenWidth, int32_t screenHeight,
                                    uint32_t decimalSeparator, int32_t seedRefused) {
    delete app;
    app = new TWebApp;
    std::mt19937 random(seed);
    app->presenter.Start(random, decimalSeparator != 0 ? Utf8(decimalSeparator) : ".");
    const TTime now = TClock::now();
    if (seedRefused != 0) app->presenter.Notice(std::string(SeedRefusedMessage), now);
    app->presenter.Resize(width, height, screenWidth, screenHeight, now);
}

// Room for the text of the address's ?datum=, which the page writes there for web_start_date.
EMSCRIPTEN_KEEPALIVE char* web_date_text(int32_t length) {
    app->dateText.assign(static_cast<size_t>(std::max(length, 0)), '\0');
    return app->dateText.data();
}

// Called after web_start, before the first paint: starts in the date mode at the moment of
// ?datum=, in the browser's zone; a text that is no date is answered in the message corner and
// the date mode starts at the present.
EMSCRIPTEN_KEEPALIVE int32_t web_start_date() {
    return app->presenter.StartDate(app->dateText, TClock::now()) ? 1 : 0;
}

// Room for the text of the address's ?misto=, which the page writes there for web_start_place.
static std::string placeText;
EMSCRIPTEN_KEEPALIVE char* web_place_text(int32_t length) {
    placeText.assign(static_cast<size_t>(std::max(length, 0)), '\0');
    return placeText.data();
}

// Called after web_start: the sky is seen from the place of ?misto=; a text that is no place
// is answered in the message corner and the place stays Praha.
EMSCRIPTEN_KEEPALIVE int32_t web_start_place() {
    if (SetPlaceText(app->presenter.State(), placeText)) return 1;
    app->presenter.Notice(std::string(BadPlaceText), TClock::now());
    return 0;
}

// A new size of the canvas: its backing store is new and blank, so the frame is painted anew
// even if the size in CSS pixels stayed.
EMSCRIPTEN_KEEPALIVE void web_resize(int32_t width, int32_t height, int32_t screenWidth,
                                     int32_t screenHeight) {
    const TTime now = TClock::now();
    app->presenter.Resize(width, height, screenWidth, screenHeight, now);
    app->presenter.SurfaceLost(now);
}

// Paints what the presenter asked for: the damaged rectangles of the frame, or all of it.
EMSCRIPTEN_KEEPALIVE void web_paint() {
    const TPaintJob job = app->presenter.PaintRequested(TClock::now());
    PaintOnCanvas(*job.List, *job.Damage);
}

// Paints the frame on the canvas whole, as a fresh surface would show it: the page's tests
// compare it with what the moves and partial repaints left there.
EMSCRIPTEN_KEEPALIVE void web_paint_whole() {
    if (app == nullptr || app->presenter.Shown() == nullptr) return;
    TDamage everything;
    everything.Everything = true;
    PaintOnCanvas(*app->presenter.Shown(), everything);
}

// The tick timer's timeout; the next one is scheduled here, as a repeating timer would: a
// tick that runs late delays the next, ticks never pile up.
EMSCRIPTEN_KEEPALIVE void web_tick() {
    TWebHost& host = app->host;
    host.tickScheduled = false;
    app->presenter.Tick(TClock::now());
    if (!host.tickActive || host.tickScheduled) return;
    const double now = NowMs();
    host.tickDue = std::max(host.tickDue + host.tickInterval, now);
    JsScheduleTick(host.tickDue - now);
}

EMSCRIPTEN_KEEPALIVE void web_wake() { app->presenter.Wake(TClock::now()); }

// A key: the DOM's keyCode (the same numbers as the virtual keys), the typed character and
// the modifiers. Returns the TKeyAction, which the page's key handler needs to know.
EMSCRIPTEN_KEEPALIVE int32_t web_key(uint32_t keyCode, uint32_t character, uint32_t modifiers) {
    TKeyInput key;
    key.VirtualKey = keyCode <= 0xFFFF ? static_cast<uint16_t>(keyCode) : 0;
    key.Character = character <= 0x10FFFF ? static_cast<char32_t>(character) : 0;
    key.Modifiers = static_cast<uint8_t>(modifiers & 0xFF);
    return static_cast<int32_t>(app->presenter.Key(key, TClock::now()));
}

// `clicks` is the DOM's count of quick presses: an even count is the second press of a
// double click, which the desktop reports as a double click in place of the press.
EMSCRIPTEN_KEEPALIVE void web_mouse_down(int32_t button, double x, double y, int32_t clicks) {
    const TTime now = TClock::now();
    if (clicks >= 2 && clicks % 2 == 0) {
        app->presenter.MouseDoubleClick(ButtonOf(button), RoundToInt32(x), RoundToInt32(y), now);
    } else {
        app->presenter.MousePress(ButtonOf(button), RoundToInt32(x), RoundToInt32(y), now);
    }
}

EMSCRIPTEN_KEEPALIVE void web_mouse_move(double x, double y) {
    app->presenter.MouseMove(RoundToInt32(x), RoundToInt32(y), TClock::now());
}

EMSCRIPTEN_KEEPALIVE void web_mouse_up(int32_t button, double x, double y) {
    app->presenter.MouseRelease(ButtonOf(button), RoundToInt32(x), RoundToInt32(y), TClock::now());
}

EMSCRIPTEN_KEEPALIVE void web_wheel(double notches) {
    app->presenter.Wheel(notches, TClock::now());
}

// A finger has touched the page (the help then lists the gestures), and the page's controls
// cover this much of the canvas's right and bottom edges, so the text keeps clear of them.
EMSCRIPTEN_KEEPALIVE void web_touch(int32_t inUse, int32_t rightInset, int32_t bottomInset) {
    TTouchState& touch = app->presenter.State().Touch;
    touch.InUse = touch.InUse || inUse != 0;
    touch.RightInset = std::max(rightInset, 0);
    touch.BottomInset = std::max(bottomInset, 0);
    app->presenter.AfterCommand(TClock::now());
}

// The wheel's notches for a pinch from one distance of the fingers to another.
EMSCRIPTEN_KEEPALIVE double web_pinch_notches(double fromDistance, double toDistance) {
    return PinchNotches(fromDistance, toDistance);
}

// The browser has taken the picture that SavePicture asked for, or could not.
EMSCRIPTEN_KEEPALIVE void web_picture_saved() {
    app->presenter.PictureSaved(app->host.pictureName, TClock::now());
}

EMSCRIPTEN_KEEPALIVE void web_picture_failed() {
    app->presenter.PictureFailed(PictureEncodeFailure, TClock::now());
}

// The command table for the state as it stands, as JSON in table order: each command's id,
// label, shortcut, group and whether it can act now; a switch also tells whether it is on.
EMSCRIPTEN_KEEPALIVE const char* web_commands() {
    if (app == nullptr) return "[]";
    app->commandList = CommandsJson(app->presenter.State());
    return app->commandList.c_str();
}

// Runs a command of the table by its id, as its key would; returns the TKeyAction like
// web_key.
EMSCRIPTEN_KEEPALIVE int32_t web_command(const char* id) {
    if (app == nullptr || id == nullptr) return 0;
    return static_cast<int32_t>(app->presenter.Command(id, TClock::now()));
}

// The sky table of "orbitrax --obloha" for the page's ?datum= and ?misto= (empty: now, Praha),
// in the browser's zone, with its decimal separator; a text that is no date or no place is
// answered with its one line. Works before web_start too.
EMSCRIPTEN_KEEPALIVE const char* web_sky_table(const char* date, const char* place,
                                               uint32_t decimalSeparator) {
    static std::string answer;
    answer = SkyTableFor(date != nullptr ? date : "", place != nullptr ? place : "", SystemNowJd(),
                         LocalUtcOffset,
                         decimalSeparator != 0 ? Utf8(decimalSeparator) : std::string(".")).Text;
    return answer.c_str();
}

// A read-only view of the state for the page's tests, as JSON.
EMSCRIPTEN_KEEPALIVE const char* web_probe() {
    if (app == nullptr) return "null";  // asked before the page has started the program
    app->probe = ProbeJson(app->presenter, app->host.tickActive);
    return app->probe.c_str();
}

}  // extern "C"

int main() {
    // The page starts the program once the runtime is up (web_start); main has nothing to do.
    return 0;
}
