// Event-sequence fuzzer: the input is a stream of platform events fed to the presenter exactly
// as the platform layers feed it (keys, the mouse with its double clicks, the wheel, resizes,
// the tick timer, the wake-up timer, paints, the menu's and the page's commands by id, the
// page's fingers), on a simulated clock that the input advances, so clicks act after the
// double-click interval, messages expire and the timers fire. The state's invariants are
// checked after every event, and every paint where a platform makes it (a tick's at once, a
// command's when the input asks for the paint): what the frame key promises, what the texts
// hold, and that the damage covers every entry that differs from what the surface showed
// before; where the shapes land and what the backends are handed, at the paints the input asks
// for and at its end. The window is the page, which records a command's frame at its paint,
// unless an event before the first paint makes it the desktop, which records it at every
// command.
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
//  19  a command of the menu or the page's controls by its id: the table's entry at that
//      index, past its end an id it lacks (1)
//  20  touch: seen (bit 0), the controls' right and bottom insets (1+2+2)
//  21  two fingers, as the page maps them: their middle, their distance before and after, and
//      how far the middle moved (2+2+2+2+1+1): a pinch is the wheel, a pair that moves
//      together drags as the right button
//  22  before the first paint: the platform, the desktop (bit 0) or the page (1)
//  23  the page reads its command table                      24  the place entry: g, then a
//      length and that many bytes, each a character of a place (or, with bit 7 of the length,
//      a town of the table by its index, typed), then the end as for a date (1+1+n+1)
//  25  before the first paint: a date to start at (--datum, ?datum=): a length and that many
//      characters of a date (1+n)
//  26  before the first paint: the choices kept from an earlier run, or the defaults (bit 7):
//      1 byte, then with bit 6 the four values of the text the platform keeps (4), else that
//      byte's low six bits as a length and that many characters of a choices text (1+n)
//  27  the sky table of the command line and the page's address: a time zone, a date as for
//      the start (1+n) and a place as for the place entry, without its end (1+n); made and
//      checked once a run for the same three
//  28  the page's tests read the probe           29  a click on a body where the frame
//      shows it, waited out so it acts: which, and whether a double click (1+1)
//  30  "Moje poloha", as the page hands it over: how (bit 0: the position is asked for anew
//      first; bit 1: the answer is to the question before the last; bit 2: the browser's
//      error, its code in bits 3-4; bit 5: no answer yet), then a latitude and a longitude in
//      hundredths of a degree (1+2+2)
//  31  the page's place text, a place as for the sky table (1+n): before the first paint the
//      address's ?misto=, after it the place input of a touch screen
//  32  before the first paint: the machine's locale and zone, as the platforms hand them over:
//      how (bit 0: the desktop's locale variables, else the browser's list of languages; bits
//      1-3: the language --jazyk or ?jazyk= asks for; bits 4-6: the zone), then four tags of
//      the locale (1+4)
//
// A place (27, 31) is a length and that many characters of a place, or with bit 7 of the
// length a town of the table by its index, or with bit 6 that many raw bytes.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "checked_window.h"
#include "commands.h"
#include "datemode.h"
#include "frame_checks.h"
#include "keyboard.h"
#include "language.h"
#include "pagecommands.h"
#include "places.h"
#include "probe.h"
#include "presenter.h"
#include "reader.h"
#include "sky.h"
#include "skyview.h"
#include "state.h"
#include "touch.h"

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
    kCommand,
    kTouch,
    kTwoFingers,
    kPlatform,
    kPageCommands,
    kPlaceEntry,
    kStartDate,
    kChoices,
    kSkyTable,
    kProbe,
    kClickBody,
    kPosition,
    kPlaceText,
    kLocale,
    kEventCount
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
// What a place is typed with: coordinates, and letters of towns' names with and without their
// diacritics.
constexpr std::u32string_view PlaceCharacters = U"0123456789.,- BrnoPhaPlzeňČšěýí";
// What a choices text is made of (choices.h).
constexpr std::string_view ChoicesCharacters = "orbitax-vly 1\n0123=pismodahyupkenrm";

// The platform's own messages: one line, and two.
const std::string_view Notices[] = {
    "Adresa nemá platný parametr",
    SeedRefusedText,
};

TMouseButton ButtonOf(uint8_t b) { return static_cast<TMouseButton>(b % 3); }

// The page's two fingers (touch.js): the pair's middle moved beyond the drag slop drags as the
// right button; the change of their distance is the wheel, in steps of at least a fiftieth of
// a notch while they move, and what is left when they lift.
void TwoFingers(TPresenter& p, Reader& in, TTime now) {
    const int32_t x = in.Take<int16_t>();
    const int32_t y = in.Take<int16_t>();
    const double from = in.Take<uint16_t>();
    const double to = in.Take<uint16_t>();
    const int32_t dx = in.Take<int8_t>();
    const int32_t dy = in.Take<int8_t>();
    constexpr double DragSlop = 8;
    constexpr double PinchStep = 0.02;
    const bool panning = std::hypot(dx, dy) > DragSlop;
    if (panning) {
        p.MousePress(TMouseButton::mbRight, x, y, now);
        p.MouseMove(x + dx, y + dy, now);
    }
    double applied = 0.0;
    const double halfway = PinchNotches(from, (from + to) / 2);
    if (std::fabs(halfway) >= PinchStep) {
        p.Wheel(halfway, now);
        applied = halfway;
    }
    const double total = PinchNotches(from, to);
    if (total != applied) p.Wheel(total - applied, now);
    if (panning) p.MouseRelease(TMouseButton::mbRight, x + dx, y + dy, now);
}

// Typed into an entry, then ended by Enter, Backspace and Enter, or Esc; a text the entry
// refuses stays in it for correction, closed here so the keys that follow reach the commands.
void EndEntry(TPresenter& p, uint8_t how, TTime now, bool (*open)(const TState&)) {
    switch (how % 3) {
        case 1:
            p.Key(KeyOf(VK_BACK, 8, 0), now);
            [[fallthrough]];
        case 0:
            p.Key(KeyOf(VK_RETURN, U'\r', 0), now);
            if (open(p.State())) p.Key(KeyOf(VK_ESCAPE, 27, 0), now);
            break;
        default:
            p.Key(KeyOf(VK_ESCAPE, 27, 0), now);
            break;
    }
}

// Types UTF-8 text, one code point a key.
void TypeText(TPresenter& p, std::string_view text, TTime now) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? lead : lead & (0x7F >> n);
        for (size_t k = 1; k < n && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        p.Key(KeyOf(0, c, 0), now);
        i += n;
    }
}

std::string TakeText(Reader& in, size_t length, std::string_view alphabet) {
    std::string text;
    for (size_t i = 0; i < length; ++i) text.push_back(alphabet[in.Take<uint8_t>() % alphabet.size()]);
    return text;
}

// A place as a user types it: a town of the table by its index (bit 7 of the first byte), or a
// length and that many characters of a place; or, with bit 6, that many bytes as they come
// (a page hands over whatever its input holds).
std::string TakePlace(Reader& in) {
    const auto length = in.Take<uint8_t>();
    if (length & 0x80) {
        const auto towns = Towns();
        return std::string(towns[in.Take<uint8_t>() % towns.size()].Name());
    }
    std::string text;
    if (length & 0x40) {
        for (size_t i = 0; i < length % 32u; ++i) text.push_back(static_cast<char>(in.Take<uint8_t>()));
        return text;
    }
    for (size_t i = 0; i < length % 32u; ++i) {
        const char32_t c = PlaceCharacters[in.Take<uint8_t>() % PlaceCharacters.size()];
        // These characters all lie below U+0800.
        if (c < 0x80) {
            text.push_back(static_cast<char>(c));
        } else {
            text.push_back(static_cast<char>(0xC0 | (c >> 6)));
            text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return text;
}

// Time zones a machine may be in: UTC, Central Europe in winter, India, Nepal, Chatham Islands
// in summer, Baker Island.
int32_t Utc(double) { return 0; }
int32_t Cet(double) { return 3600; }
int32_t India(double) { return 19800; }
int32_t Nepal(double) { return 20700; }
int32_t Chatham(double) { return 49500; }
int32_t Baker(double) { return -43200; }
constexpr TUtcOffset Zones[] = {Utc, Cet, India, Nepal, Chatham, Baker};

// Locale names and language tags as the desktop's environment and the browser hand them over.
constexpr std::string_view LocaleTags[] = {
    "",      "cs_CZ.UTF-8", "sk_SK@euro", "en_GB.UTF-8", "de_DE.UTF-8", "C",     "POSIX", "C.UTF-8",
    "en-US", "sk",          "cs",         "de:sk",       "fr:en:cs",    "EN",    "Sk-sk", "pt_BR"};
// What --jazyk and ?jazyk= may hold.
constexpr std::string_view LanguageCodes[] = {"", "cs", "sk", "en", "EN", "Sk", "de", "c"};

// The device's position as the page hands it over (main.cpp of the page): the question's
// number, the answer, or the browser's error code.
void Position(Window& w, Reader& in) {
    TPresenter& p = w.presenter;
    const auto how = in.Take<uint8_t>();
    const double latitude = in.Take<int16_t>() / 100.0;
    const double longitude = in.Take<int16_t>() / 100.0;
    const TTime now = w.now;
    if (how & 1) p.Alter([&](TState& s) { w.positionAsked = AskPosition(s, now); }, now);
    if (how & 0x20) return;
    const int32_t question = w.positionAsked - ((how >> 1) & 1);
    if (how & 4) {
        const int code = (how >> 3) & 3;
        const TPositionFailure why = code == 0   ? TPositionFailure::NoPositioning
                                     : code == 1 ? TPositionFailure::Refused
                                     : code == 3 ? TPositionFailure::Timeout
                                                 : TPositionFailure::Unavailable;
        p.Alter([&](TState& s) { PositionFailed(s, question, why, now); }, now);
    } else {
        p.Alter([&](TState& s) { PositionFound(s, question, latitude, longitude, now); }, now);
    }
}

// The machine's locale and zone, told before the first paint as the platforms tell them.
void Locale(Window& w, Reader& in) {
    const auto how = in.Take<uint8_t>();
    std::string_view tags[4];
    for (std::string_view& tag : tags) tag = LocaleTags[in.Take<uint8_t>() % std::size(LocaleTags)];
    if (!w.s().FFirstPaint) return;
    TLanguage locale = TLanguage::Czech;
    if (how & 1) {
        locale = LanguageOfLocale({tags[0], tags[1], tags[2], tags[3]});
    } else {
        std::string list(tags[0]);
        for (size_t i = 1; i < 3; ++i) list.append(",").append(tags[i]);
        locale = LanguageOfBrowser(list);
    }
    const std::optional<TLanguage> asked = LanguageOfCode(LanguageCodes[(how >> 1) & 7]);
    const TUtcOffset zone = Zones[((how >> 4) & 7) % std::size(Zones)];
    w.state().Date.UtcOffset = zone;
    w.presenter.SetLanguages(locale, asked, w.now);
}

// Whether the sky table of these arguments is still to be checked. It is a function of them
// alone, and making one (the risings and settings of every body, searched through the day)
// takes as long as a hundred short inputs, so each is made and checked once a run; an input
// that asks again costs nothing. Mutations that leave the arguments as they were are most.
bool SkyTableNew(uint8_t zone, const std::string& date, const std::string& place) {
    static std::unordered_set<std::string> checked;
    if (checked.size() >= 65536) checked.clear();
    std::string key(1, static_cast<char>(zone));
    key.append(date).push_back('\0');
    key.append(place);
    return checked.insert(std::move(key)).second;
}

// Where the frame shows a body: in the sky view the mark of a body of the sky, else a planet
// or a moon where it is projected. False where it is not shown or lies beyond the mouse's reach.
bool BodyOnSurface(const TState& s, uint8_t which, int32_t& x, int32_t& y) {
    int64_t px = 0, py = 0;
    if (s.Sky.On) {
        const TSkyMark& m = s.Sky.Marks[which % s.Sky.Marks.size()];
        if (!m.Shown) return false;
        px = m.X;
        py = m.Y;
    } else {
        const size_t i = which % (PlanetCount + MoonCount);
        const TProjected& at =
            i < PlanetCount ? s.Planets[i].Projected : s.Moons[i - PlanetCount].Projected;
        px = AddSaturated(s.View.OriginX, at.X);
        py = AddSaturated(s.View.OriginY, at.Y);
    }
    constexpr int64_t Most = std::numeric_limits<int32_t>::max();
    if (px < -Most || px > Most || py < -Most || py > Most) return false;
    x = static_cast<int32_t>(px);
    y = static_cast<int32_t>(py);
    return true;
}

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
                w.FireTick(kTick);
                break;
            case kDaysPerTick: {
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
                w.PaintBare();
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
                const size_t length = in.Take<uint8_t>() % 32;
                TypeText(p, TakeText(in, length, {DateCharacters, std::size(DateCharacters) - 1}),
                         w.now);
                EndEntry(p, in.Take<uint8_t>(), w.now,
                         [](const TState& s) { return s.Date.Entry.Open; });
                break;
            }
            case kSurfaceLost:
                p.SurfaceLost(w.now);
                w.SurfaceLost();
                break;
            case kNotice:
                p.Notice(std::string(Notices[in.Take<uint8_t>() % std::size(Notices)]), w.now);
                break;
            case kCommand: {
                const auto commands = Commands();
                const size_t i = in.Take<uint8_t>() % (commands.size() + 1);
                p.Command(i < commands.size() ? commands[i].Id : "no-such-command", w.now);
                break;
            }
            case kTouch: {
                const bool seen = in.Take<uint8_t>() & 1;
                const int32_t right = in.Take<int16_t>();
                const int32_t bottom = in.Take<int16_t>();
                p.Touch(seen ? TTouchUse::Seen : TTouchUse::NotYet, right, bottom, w.now);
                break;
            }
            case kTwoFingers:
                TwoFingers(p, in, w.now);
                break;
            case kPlatform:
                // A program runs on one platform: it is chosen before the first paint, as
                // the platform's text measure goes with it and the frame key leaves it out.
                if (const uint8_t platform = in.Take<uint8_t>(); w.s().FFirstPaint) {
                    w.SetDesktop(platform & 1);
                    w.scroll = (platform & 2) != 0;
                }
                break;
            case kPageCommands: {
                const std::string json = CommandsJson(w.s());
                if (json.empty() || !IsValidUtf8(json)) Fail("the command table is not UTF-8", json);
                break;
            }
            case kPlaceEntry: {
                p.Key(KeyOf(0, U'g', 0), w.now);
                const auto length = in.Take<uint8_t>();
                if (length & 0x80) {
                    const auto towns = Towns();
                    TypeText(p, towns[in.Take<uint8_t>() % towns.size()].Name(), w.now);
                } else {
                    for (size_t i = 0; i < length % 32u; ++i) {
                        const char32_t c = PlaceCharacters[in.Take<uint8_t>() % PlaceCharacters.size()];
                        p.Key(KeyOf(0, c, 0), w.now);
                    }
                }
                EndEntry(p, in.Take<uint8_t>(), w.now,
                         [](const TState& s) { return s.Sky.Entry.Open; });
                break;
            }
            case kStartDate: {
                const std::string text = TakeText(in, in.Take<uint8_t>() % 32,
                                                  {DateCharacters, std::size(DateCharacters) - 1});
                if (w.s().FFirstPaint) p.StartDate(text, w.now);
                break;
            }
            case kChoices: {
                const auto how = in.Take<uint8_t>();
                std::string text;
                if (how & 0x40) {
                    // The text the platform keeps, with values of its own.
                    text = "orbitrax-volby 1";
                    for (const char* key : {"\npismo=", "\ndrahy=", "\npopisky=", "\nradek="})
                        text.append(key).push_back(static_cast<char>('0' + in.Take<uint8_t>() % 5));
                } else {
                    text = TakeText(in, how % 64u, ChoicesCharacters);
                }
                if (!w.s().FFirstPaint) break;
                if (how & 0x80) {
                    p.ForgetChoices();
                } else {
                    p.RestoreChoices(text, w.now);
                }
                break;
            }
            case kSkyTable: {
                const auto zone = static_cast<uint8_t>(in.Take<uint8_t>() % std::size(Zones));
                const std::string date = TakeText(in, in.Take<uint8_t>() % 32,
                                                  {DateCharacters, std::size(DateCharacters) - 1});
                const std::string place = TakePlace(in);
                if (!SkyTableNew(zone, date, place)) break;
                const TSkyTableAnswer table =
                    SkyTableFor(date, place, StartJd, Zones[zone], ",", w.s().Language);
                if (table.Text.empty() || table.Text.back() != '\n' || !IsValidUtf8(table.Text)) {
                    Fail("a sky table that is not lines of UTF-8", table.Text);
                }
                CheckNumbers(table.Text);
                break;
            }
            case kProbe: {
                const std::string probe = ProbeJson(p);
                if (probe.empty() || !IsValidUtf8(probe)) Fail("a probe that is not UTF-8", probe);
                break;
            }
            case kClickBody: {
                const auto which = in.Take<uint8_t>();
                const bool twice = in.Take<uint8_t>() & 1;
                int32_t x = 0, y = 0;
                if (!BodyOnSurface(w.s(), which, x, y)) break;
                p.MousePress(TMouseButton::mbLeft, x, y, w.now);
                p.MouseRelease(TMouseButton::mbLeft, x, y, w.now);
                if (twice) {
                    p.MouseDoubleClick(TMouseButton::mbLeft, x, y, w.now);
                    p.MouseRelease(TMouseButton::mbLeft, x, y, w.now);
                }
                w.Advance(p.Options().DoubleClickInterval + std::chrono::milliseconds(1));
                break;
            }
            case kPosition:
                Position(w, in);
                break;
            case kPlaceText: {
                const std::string text = TakePlace(in);
                if (w.s().FFirstPaint) {
                    p.StartPlace(text, w.now);
                } else {
                    p.Alter([&](TState& s) { EnterPlaceText(s, text, w.now); }, w.now);
                }
                break;
            }
            case kLocale:
                Locale(w, in);
                break;
            default:
                break;
        }
        Check(w.s(), false, op);
        w.CheckBooks();
    }
    // A repaint asked for during a paint (the first one posts the about text) comes next.
    for (int i = 0; i < 3 && w.paintPending; ++i) w.PaintPending();
    w.CheckLastFrame();
    Check(w.s(), w.presenter.Shown() != nullptr, kEventCount);
    // Every repaint asked for has been made: nothing is left pending.
    if (!w.presenter.Pending().None()) Fail("damage pending after the paint asked for", {});
    // Made new here rather than at the next input's start, so that what this input allocated
    // is freed within it: an input that leaves more allocations than frees is run again by the
    // fuzzer, looking for a leak.
    w.Restart();
    return 0;
}
