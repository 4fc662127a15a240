// Window fuzzer: event sequences through the real window on Qt's offscreen platform, so that
// the Qt layer is fuzzed with the core: the key, wheel and mouse mapping, the timer's rest and
// wake, resizes and minimising, and the QPainter canvas (huge discs included) painting into
// an image, saving pictures into a folder of its own. The state's invariants and the timer's
// are checked after every event. The platform's double-click interval is made a few
// milliseconds long, so that an input can wait it out and its clicks act.
//
// Each event is one opcode byte (taken modulo the number of events) followed by its
// arguments, little-endian; an input that ends early is padded with zero bytes.
//
//   0  key: key, modifiers (bit 4: no text), text (1+1+1)   5  wheel: angle, pixels (2+2)
//   1  press: button, x, y (1+2+2)                           6  resize: width, height (2+2)
//   2  move: x, y (2+2)                                      7  tick, if the timer runs
//   3  release: button (1)                                   8  the event loop's pending work
//   4  double click: button, x, y (1+2+2)                    9  paint into an image
//                                                           10  minimise or restore (1)
//  11  wait past the double-click interval, then the event loop's pending work
//  12  date entry: d, then a length and that many bytes, each typed as a character of a
//      date, then 0 Enter, 1 Backspace and Enter, 2 Esc (1+1+n+1)
//  13  the entry of the menu that is open, by its place among all its entries (1)
//  14  place entry: g, then a length and that many bytes, each typed as a character of a
//      place, then the end as for a date (1+1+n+1)

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTimer>
#include <QTimerEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "form.h"
#include "frameloop.h"
#include "frmsystem.h"
#include "invariants.h"
#include "keyboard.h"
#include "reader.h"
#include "window_input.h"

namespace {

enum Event : uint8_t {
    kKey,
    kPress,
    kMove,
    kRelease,
    kDoubleClick,
    kWheel,
    kResize,
    kTick,
    kPending,
    kPaint,
    kMinimise,
    kWait,
    kDateEntry,
    kMenuChoice,
    kPlaceEntry,
    kEventCount
};

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
    std::abort();
}

void Check(const TfrmSystem& w, bool afterPaint, uint8_t op, TTime eventStart) {
    const TState& s = w.state();
    const std::string v = StateViolation(s, afterPaint);
    if (!v.empty()) Fail(v + " after event " + std::to_string(op));
    // The timer rests only while nothing can change, and never waits longer than asked.
    const TTime now = TClock::now();
    if (!w.tmCas->isActive()) {
        if (TickDays(s) != 0.0) Fail("the timer rests while the bodies move");
        if (InfoIsLive(s.Info, now)) Fail("the timer rests while a message is up");
    } else if (const auto took = std::chrono::ceil<std::chrono::milliseconds>(now - eventStart);
               w.tmCas->remainingTime() > TimerInterval(s) + 1 + took.count()) {
        // A tick that Qt's timer fired up to a millisecond early is followed at the cadence,
        // an interval after it was due: up to the millisecond the wait rounds up to besides.
        // The core reckons the wait from the moment an event or a tick began, and the timer
        // is armed a little later, by as much as the event has taken so far at most.
        Fail("the next tick is further away than the interval: " + std::to_string(w.tmCas->remainingTime()) + " > " + std::to_string(TimerInterval(s)));
    }
}

constexpr int MaxPaints = 24;
// Saving encodes a whole PNG, slower still; a save or two per input reach every path.
constexpr int MaxSaves = 2;
// Each wait sleeps; a bounded number keeps an input fast.
constexpr int MaxWaits = 16;
constexpr int DoubleClickMs = 2;

QApplication* app = nullptr;
QTemporaryDir* pictures = nullptr;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_window";
    static char* argv[] = {name, nullptr};
    app = new QApplication(argc, argv);
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(DoubleClickMs);
    pictures = new QTemporaryDir();
    if (!pictures->isValid()) Fail("no temporary folder for the pictures");
    // Qt keeps what it first allocates (fonts, glyphs, the clipboard, image writers) for later.
    // Allocated here, it is not counted against the first inputs that would, each of which the
    // fuzzer would run again looking for a leak.
    std::vector<uint8_t> warmUp = {kResize, 0x20, 0x03, 0x58, 0x02, kPending, kPaint};
    for (uint8_t k = 0; k < std::size(Keys); ++k) {
        warmUp.insert(warmUp.end(), {kKey, k, 0, 0, kPending, kPaint});
    }
    warmUp.insert(warmUp.end(), {kKey, 11, 2, 0, kKey, 10, 2, 0, kDateEntry, 0, 0, kPaint});
    LLVMFuzzerTestOneInput(warmUp.data(), warmUp.size());
    return 0;
}

namespace {

void RunEvents(const uint8_t* data, size_t size) {
    TfrmSystem w(20260101u, nullptr);
    w.state().DecimalSeparator = ",";
    w.setPictureFolder(pictures->path());
    w.show();
    QWidget* surface = w.pbPlocha;
    Qt::MouseButtons held;
    // Kept from input to input: a new image of the surface's size each time was pages that
    // the kernel had to clear for every input.
    static QImage image;
    int paints = 0;
    int saves = 0;
    int waits = 0;

    Reader in(data, size);
    while (!in.AtEnd()) {
        const auto op = static_cast<uint8_t>(in.Take<uint8_t>() % kEventCount);
        bool painted = false;
        const TTime eventStart = TClock::now();
        switch (op) {
            case kKey: {
                const int key = Keys[in.Take<uint8_t>() % std::size(Keys)];
                const auto mods = in.Take<uint8_t>();
                const auto byte = in.Take<uint8_t>();
                Qt::KeyboardModifiers m;
                if (mods & 1) m |= Qt::ShiftModifier;
                if (mods & 2) m |= Qt::ControlModifier;
                if (mods & 4) m |= Qt::AltModifier;
                if (mods & 8) m |= Qt::MetaModifier;
                if (mods & 32) m |= Qt::KeypadModifier;
                if (key == Qt::Key_S && (m & Qt::ControlModifier) && ++saves > MaxSaves) {
                    m &= ~Qt::ControlModifier;
                }
                SendKey(w, key, m, (mods & 16) ? QString() : TextOf(key, byte));
                break;
            }
            case kPress:
            case kRelease:
            case kDoubleClick: {
                const Qt::MouseButton b = ButtonOf(in.Take<uint8_t>());
                QPointF at(surface->width() / 2.0, surface->height() / 2.0);
                if (op != kRelease) {
                    const auto x = in.Take<int16_t>();
                    at = QPointF(x, in.Take<int16_t>());
                }
                const QEvent::Type type = op == kPress     ? QEvent::MouseButtonPress
                                          : op == kRelease ? QEvent::MouseButtonRelease
                                                           : QEvent::MouseButtonDblClick;
                if (op == kRelease)
                    held &= ~b;
                else
                    held |= b;
                QMouseEvent e(type, at, surface->mapToGlobal(at), b, held, Qt::NoModifier);
                QCoreApplication::sendEvent(surface, &e);
                break;
            }
            case kMove: {
                const auto x = in.Take<int16_t>();
                const QPointF at(x, in.Take<int16_t>());
                QMouseEvent e(QEvent::MouseMove, at, surface->mapToGlobal(at), Qt::NoButton, held,
                              Qt::NoModifier);
                QCoreApplication::sendEvent(surface, &e);
                break;
            }
            case kWheel: {
                const auto angle = in.Take<int16_t>();
                const auto pixels = in.Take<int16_t>();
                const QPointF at(surface->width() / 2.0, surface->height() / 2.0);
                QWheelEvent e(at, surface->mapToGlobal(at), QPoint(0, pixels), QPoint(0, angle),
                              held, Qt::NoModifier, Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(surface, &e);
                break;
            }
            case kResize: {
                const auto width = in.Take<uint16_t>() % 1600;
                w.resize(width, in.Take<uint16_t>() % 1200);
                break;
            }
            case kTick:
                // A resting timer gives no ticks.
                if (w.tmCas->isActive()) {
                    QTimerEvent e(w.tmCas->timerId());
                    QCoreApplication::sendEvent(w.tmCas, &e);
                }
                break;
            case kPending:
                QCoreApplication::processEvents();
                break;
            case kPaint:
                // Painting a whole surface is slow next to everything else; a few paints per
                // input find what many would.
                if (surface->width() > 0 && surface->height() > 0 && paints < MaxPaints) {
                    if (image.size() != surface->size()) {
                        image = QImage(surface->size(), QImage::Format_RGB32);
                    }
                    surface->render(&image);
                    painted = true;
                    ++paints;
                }
                break;
            case kMinimise:
                if (in.Take<uint8_t>() & 1)
                    w.showMinimized();
                else
                    w.showNormal();
                break;
            case kWait:
                // The wake-up timer of a waiting click (or of a message) fires in the loop.
                if (++waits <= MaxWaits) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(DoubleClickMs + 1));
                    QCoreApplication::processEvents();
                }
                break;
            case kDateEntry: {
                SendKey(w, Qt::Key_D, Qt::NoModifier, QStringLiteral("d"));
                const auto length = in.Take<uint8_t>() % 32;
                for (int i = 0; i < length; ++i) {
                    const char c =
                        DateCharacters[in.Take<uint8_t>() % (std::size(DateCharacters) - 1)];
                    SendKey(w, DateKey(c), Qt::NoModifier, QString(QChar(c)));
                }
                EndEntry(w, in.Take<uint8_t>());
                break;
            }
            case kMenuChoice: {
                // As a user chooses: an entry of the menu on the screen, if it can be chosen.
                const auto choice = in.Take<uint8_t>();
                QMenu* menu = nullptr;
                for (QMenu* m : w.findChildren<QMenu*>()) {
                    if (m->isVisible() && m->parent() == &w) menu = m;
                }
                if (menu == nullptr) break;
                std::vector<QAction*> entries;
                AddEntries(*menu, entries);
                if (entries.empty()) break;
                QAction* entry = entries[choice % entries.size()];
                menu->hide();
                if (entry->isEnabled()) entry->trigger();
                break;
            }
            case kPlaceEntry: {
                SendKey(w, Qt::Key_G, Qt::NoModifier, QStringLiteral("g"));
                const auto length = in.Take<uint8_t>() % 32;
                for (int i = 0; i < length; ++i) {
                    const QChar c = PlaceCharacters[in.Take<uint8_t>() % PlaceCharacters.size()];
                    SendKey(w, PlaceKey(c), Qt::NoModifier, QString(c));
                }
                EndEntry(w, in.Take<uint8_t>());
                break;
            }
            default:
                break;
        }
        Check(w, painted, op, eventStart);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RunEvents(data, size);
    // What the window left queued (its expose and its closing, Qt's deferred deletes) is
    // handled here, so that an input frees what it allocated: an input that leaves more
    // allocations than frees is run again by the fuzzer, with a leak check after it, which
    // took more than half of every input's time.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // The next input starts with an empty folder.
    QDir folder(pictures->path());
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) folder.remove(name);
    return 0;
}
