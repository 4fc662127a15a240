// The web page's side of the program: the core's presenter behind a handful of functions that
// the page's script calls for its events and timers, and the requests of the presenter carried
// out through the page's script. Everything the program decides is decided by the core; this
// file only carries events in and drawing commands out.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "catalogue.h"
#include "commands.h"
#include "datemode.h"
#include "info.h"
#include "keyboard.h"
#include "pagecommands.h"
#include "picture.h"
#include "presenter.h"
#include "probe.h"
#include "replay.h"
#include "sky.h"
#include "skyview.h"
#include "touch.h"
#include "trans3d.h"
#include "webcanvas.h"

// What the page's script does for the program (canvas.js, glue.js). `whole`: the frame is
// replayed whole, not rectangle by rectangle.
EM_JS(void, ReplayFrame, (const double* ops, int32_t count, const char* text, int32_t whole),
      { Module.orbitraxCanvas.replay(ops, count, text, whole !== 0); });
EM_JS(void, JsRequestPaint, (), { Module.orbitrax.requestPaint(); });
EM_JS(void, JsScheduleTick, (double ms), { Module.orbitrax.scheduleTick(ms); });
EM_JS(void, JsCancelTick, (), { Module.orbitrax.cancelTick(); });
EM_JS(void, JsArmWake, (double ms), { Module.orbitrax.armWake(ms); });
// The browser copies the text at once, through its own copy (a key or a control asked).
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
// The user's choices for the next visit (choices.js keeps them in the page's local storage).
EM_JS(void, JsSaveChoices, (const char* text),
      { Module.orbitraxChoices.save(UTF8ToString(text)); });
// The language the program speaks: the page's lang attribute and its title.
EM_JS(void, JsLanguage, (const char* code, const char* title), {
    document.documentElement.lang = UTF8ToString(code);
    document.title = UTF8ToString(title);
});
// Words for screen readers: what the surface shows, whenever it changes.
EM_JS(void, JsAnnounce, (const char* text), { Module.orbitrax.announce(UTF8ToString(text)); });
// The extent of a line of text in the page's font at `scale` times its size: left, top, right,
// bottom.
EM_JS(void, JsMeasureText, (const char* text, int32_t length, double scale, int32_t* out),
      { Module.orbitraxCanvas.measure(text, length, scale, out); });

extern "C" void web_paint();

namespace {

// The page as the presenter's host: the tick and the wake-up are the script's timeouts.
class TWebHost : public TPresenterHost {
public:
    void Repaint(const TDamage& damage, TWhen when) override;
    // The browser draws antialiased lines and discs a shade differently at another place on
    // the canvas, so moved pixels are not what a fresh paint there would give: a followed
    // body repaints everything.
    bool CanScroll() const override { return false; }
    // Nor are its strokes drawn in a frame's damage only the same as drawn whole while
    // everything moves: a followed body repaints everything.
    bool CanRepaintMovedInPlace() const override { return false; }
    // A paint comes at the next animation frame and repaints what PaintRequested returns: the
    // events before it are recorded once, at that paint.
    bool NeedsRectsAhead() const override { return false; }
    void ArmTick(int64_t ms) override {
        if (ms < 0) {
            JsCancelTick();
        } else {
            JsScheduleTick(static_cast<double>(ms));
        }
    }
    void ArmWake(int64_t ms) override { JsArmWake(static_cast<double>(ms)); }
    void CopyText(const std::string& text) override { JsCopyText(text.c_str()); }
    void ToggleFullScreen() override { JsToggleFullScreen(); }
    void SavePicture() override;
    // The page's live region reads it out.
    void Describe(const std::string& text) override { JsAnnounce(text.c_str()); }
    // A right click without movement, the Menu key, Shift+F10: the page's menu panel.
    void OpenMenu(int32_t x, int32_t y) override { JsOpenMenu(x, y); }
    void SaveChoices(const std::string& text) override { JsSaveChoices(text.c_str()); }
    void LanguageChanged(TLanguage language) override {
        const std::string code(LanguageCode(language));
        const std::string title(Tr(language, "Orbitrax - © 2026 vývojový tým Orbitrax"));
        JsLanguage(code.c_str(), title.c_str());
    }

    std::string pictureName;     // of the picture being saved
};

TTextExtent MeasureScaledWebText(std::string_view text, double scale) {
    int32_t box[4] = {};
    JsMeasureText(text.data(), static_cast<int32_t>(text.size()), scale, box);
    return {box[0], box[1], box[2], box[3]};
}

TTextExtent MeasureWebText(std::string_view text) { return MeasureScaledWebText(text, 1.0); }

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
    std::string commandList;
    // Every frame that changes is painted whole, straight onto the page's canvas: in paired
    // runs of headless Chromium that cost less than replaying its damage on the hidden canvas
    // and copying the rectangles over (docs/performance.md). The measurement switches it off
    // to weigh the two again.
    bool paintWhole = true;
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
    if (damage.None()) return;
    const TState& s = app->presenter.State();
    const bool whole = damage.Everything || app->paintWhole;
    app->commands.Clear();
    {
        TWebCanvas canvas(app->commands, s.SurfaceWidth, s.SurfaceHeight, 0, 0);
        if (whole) {
            ReplayAll(canvas, list);
        } else {
            ReplayDamageOnce(canvas, list, damage);
        }
    }
    ReplayFrame(app->commands.ops.data(), static_cast<int32_t>(app->commands.ops.size()),
                app->commands.text.data(), whole ? 1 : 0);
}

}  // namespace

extern "C" {

// Creates the program; the first paint shows the first frame. `decimalSeparator` is the
// browser's, for the messages (empty for the program's own); `seedRefused` tells that the
// address asked for a seed that is none, so the start is random and the page says so.
// `languages` are the browser's (navigator.languages, joined with commas), `askedLanguage` the
// address's ?jazyk= (empty for none). `choices` are what the page kept from an earlier visit
// (empty: none), which apply; with ?vychozi (`fromDefaults`) the defaults replace them.
EMSCRIPTEN_KEEPALIVE void web_start(uint32_t seed, int32_t width, int32_t height,
                                    int32_t screenWidth, int32_t screenHeight,
                                    const char* decimalSeparator, int32_t seedRefused,
                                    const char* languages, const char* askedLanguage,
                                    const char* choices, int32_t fromDefaults) {
    delete app;
    app = new TWebApp;
    std::mt19937 random(seed);
    const std::string separator = decimalSeparator != nullptr ? decimalSeparator : "";
    const TTime now = TClock::now();
    TPresenter& p = app->presenter;
    p.Start(random, separator.empty() ? "." : separator, now);
    const std::optional<TLanguage> asked =
        LanguageOfCode(askedLanguage != nullptr ? askedLanguage : "");
    p.SetLanguages(LanguageOfBrowser(languages != nullptr ? languages : ""), asked, now);
    const std::string kept = choices != nullptr ? choices : "";
    if (fromDefaults != 0) {
        p.ForgetChoices(kept);
    } else {
        p.RestoreChoices(kept, now);
    }
    if (seedRefused != 0) p.Notice(std::string(SeedRefusedTextIn(p.State().Language)), now);
    p.Resize(width, height, screenWidth, screenHeight, now);
}

// Called after web_start, before the first paint: starts in the date mode at the moment of
// ?datum=, in the browser's zone; a text that is no date is answered in the message corner and
// the date mode starts at the present.
EMSCRIPTEN_KEEPALIVE int32_t web_start_date(const char* text) {
    if (text == nullptr) return 0;
    return app->presenter.StartDate(text, TClock::now()) ? 1 : 0;
}

// The text of the page's date input (a phone's picker gives "2020-12-21T17:14"), typed into the
// date entry afresh and entered, as the keys would: the entry's rules judge it.
EMSCRIPTEN_KEEPALIVE void web_date_entry(const char* text) {
    if (app == nullptr || text == nullptr) return;
    const TTime now = TClock::now();
    TPresenter& p = app->presenter;
    if (p.State().Date.Entry.Open) p.Command("date-entry", now);  // closed, its text gone
    p.Command("date-entry", now);
    for (const char ch : std::string_view(text)) {
        // A date is ASCII; the bytes of any other character type nothing.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) p.Key({0, static_cast<char32_t>(c), 0}, now);
    }
    p.Key({VK_RETURN, U'\r', 0}, now);
}

// Room for a place's text (the address's ?misto=, the place input of a touch screen), which the
// page writes there as UTF-8 for web_start_place or web_place_entry.
static std::string placeText;
EMSCRIPTEN_KEEPALIVE char* web_place_text(int32_t length) {
    placeText.assign(static_cast<size_t>(std::max(length, 0)), '\0');
    return placeText.data();
}

// Called after the choices are restored: the sky is seen from the place of ?misto=, which wins
// over the remembered one and is remembered in its stead; a text that is no place is answered
// in the message corner and the place stays.
EMSCRIPTEN_KEEPALIVE int32_t web_start_place() {
    return app->presenter.StartPlace(placeText, TClock::now()) ? 1 : 0;
}

// The place input of a touch screen: its text typed into the place entry afresh and entered.
EMSCRIPTEN_KEEPALIVE void web_place_entry() {
    if (app == nullptr) return;
    const TTime now = TClock::now();
    app->presenter.Alter([now](TState& s) { EnterPlaceText(s, placeText, now); }, now);
}

// "Moje poloha": the page asks the browser for the position (web_position_asked gives the
// question's number and says so), waits for it at most web_position_wait() ms, and hands over
// the answer, the browser's error code (1 refused, 2 unavailable, 3 timeout) or 0 when the
// browser has no positioning. The program takes only the first answer to the question.
EMSCRIPTEN_KEEPALIVE int32_t web_position_asked() {
    if (app == nullptr) return 0;
    int32_t question = 0;
    const TTime now = TClock::now();
    app->presenter.Alter([&question, now](TState& s) { question = AskPosition(s, now); }, now);
    return question;
}

EMSCRIPTEN_KEEPALIVE double web_position_wait() {
    return std::chrono::duration<double, std::milli>(PositionWait).count();
}

EMSCRIPTEN_KEEPALIVE void web_position_found(int32_t question, double latitude,
                                             double longitude) {
    if (app == nullptr) return;
    const TTime now = TClock::now();
    app->presenter.Alter(
        [=](TState& s) { PositionFound(s, question, latitude, longitude, now); }, now);
}

EMSCRIPTEN_KEEPALIVE void web_position_failed(int32_t question, int32_t code) {
    if (app == nullptr) return;
    const TPositionFailure why = code == 0   ? TPositionFailure::NoPositioning
                                 : code == 1 ? TPositionFailure::Refused
                                 : code == 3 ? TPositionFailure::Timeout
                                             : TPositionFailure::Unavailable;
    const TTime now = TClock::now();
    app->presenter.Alter([=](TState& s) { PositionFailed(s, question, why, now); }, now);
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

// The measurement's switch between the two ways of painting a frame (1: whole, the page's way;
// 0: its damage).
EMSCRIPTEN_KEEPALIVE void web_measure_paint_whole(int32_t whole) {
    if (app != nullptr) app->paintWhole = whole != 0;
}

// The tick's timeout; the presenter arms the next one.
EMSCRIPTEN_KEEPALIVE void web_tick() { app->presenter.Tick(TClock::now()); }

EMSCRIPTEN_KEEPALIVE void web_wake() { app->presenter.Wake(TClock::now()); }

// A key: the DOM's keyCode (the same numbers as the virtual keys), the typed character and
// the modifiers. Returns 1 when the program used the key, so the browser's own action is
// cancelled, and 0 for a key the program has no use for, which stays the browser's.
EMSCRIPTEN_KEEPALIVE int32_t web_key(uint32_t keyCode, uint32_t character, uint32_t modifiers) {
    TKeyInput key;
    key.VirtualKey = keyCode <= 0xFFFF ? static_cast<uint16_t>(keyCode) : 0;
    key.Character = character <= 0x10FFFF ? static_cast<char32_t>(character) : 0;
    key.Modifiers = static_cast<uint8_t>(modifiers & 0xFF);
    return app->presenter.Key(key, TClock::now()) == TKeyAction::Unused ? 0 : 1;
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
    app->presenter.Touch(inUse != 0 ? TTouchUse::Seen : TTouchUse::NotYet, rightInset,
                         bottomInset, TClock::now());
}

// The longest pause between the two taps of a double tap, in milliseconds: the program's
// double-click interval.
EMSCRIPTEN_KEEPALIVE double web_double_tap_ms() {
    const auto interval = TPresenterOptions{}.DoubleClickInterval;
    return std::chrono::duration<double, std::milli>(interval).count();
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
    app->presenter.PictureFailed(
        Tr(app->presenter.State().Language, "prohlížeč obrázek nevytvořil"), TClock::now());
}

// The command table for the state as it stands, as the page's controls show it
// (pagecommands.h).
EMSCRIPTEN_KEEPALIVE const char* web_commands() {
    if (app == nullptr) return "null";
    app->commandList = CommandsJson(app->presenter.State());
    return app->commandList.c_str();
}

// Runs a command of the table by its id, as its key would.
EMSCRIPTEN_KEEPALIVE void web_command(const char* id) {
    if (app == nullptr || id == nullptr) return;
    app->presenter.Command(id, TClock::now());
}

// The sky table of "orbitrax --obloha" for the page's ?datum= and ?misto= (empty: now, Praha),
// in the browser's zone, with its decimal separator, in the program's language (Czech before
// web_start); a text that is no date or no place is answered with its one line. Works before
// web_start too.
EMSCRIPTEN_KEEPALIVE const char* web_sky_table(const char* date, const char* place,
                                               const char* decimalSeparator) {
    static std::string answer;
    const std::string separator = decimalSeparator != nullptr ? decimalSeparator : "";
    answer = SkyTableFor(date != nullptr ? date : "", place != nullptr ? place : "", SystemNowJd(),
                         LocalUtcOffset, separator.empty() ? "." : separator,
                         app != nullptr ? app->presenter.State().Language : TLanguage::Czech)
                 .Text;
    return answer.c_str();
}

// A read-only view of the state for the page's tests, as JSON.
EMSCRIPTEN_KEEPALIVE const char* web_probe() {
    if (app == nullptr) return "null";  // asked before the page has started the program
    app->probe = ProbeJson(app->presenter);
    return app->probe.c_str();
}

}  // extern "C"

int main() {
    // The page starts the program once the runtime is up (web_start); main has nothing to do.
    return 0;
}
