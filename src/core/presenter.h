#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "choices.h"
#include "damage.h"
#include "displaylist.h"
#include "frame.h"
#include "input.h"
#include "mouse.h"
#include "state.h"

// The frame loop of every platform, in one place. A platform layer feeds the presenter the
// events it gets (keys, the mouse, the wheel, a resize, its timers firing, a paint it has to
// make) and carries out what the presenter asks of it through TPresenterHost: repaint these
// rectangles, tick me in N ms (or not), wake me in N ms, say this to a screen reader, copy
// this text, save the picture. The presenter owns the state, the display list on the surface,
// the damage still to be repainted, the key of the frame shown and the tick's cadence; a host
// keeps no copy of any of it.
//
//   event ──> TPresenter ──> the state changes (core rules)
//                        ──> refresh: project the bodies where they stand
//                        ──> record the frame, diff it against the one shown
//                        ──> host.Repaint(damage) ... host paints: Paint() replays the list
//                        ──> host.ArmTick / host.ArmWake: the next tick, the next wake-up
//                        ──> host.Describe: what a screen reader says, when it changed
//
// Commands show at once whatever the interval; a tick paints only a frame that differs from
// the one shown, and the tick rests while nothing can change.

// When a repaint is to happen: at once, before the event returns (a tick's frame), or at the
// platform's next paint, folded with other requests (a command's).
enum class TWhen { Now, Later };

// What the presenter asks of the platform layer.
class TPresenterHost {
public:
    virtual ~TPresenterHost() = default;

    // The parts of the surface to repaint: `damage` is Everything or a list of rectangles.
    // The platform answers with a call of TPresenter::Paint, now or later. A damage that
    // scrolls (only ever with TWhen::Now, and only when CanScroll) asks the platform to move
    // the surface's pixels by (ScrollX, ScrollY) first, exactly once.
    virtual void Repaint(const TDamage& damage, TWhen when) = 0;
    // Whether the platform can move the surface's pixels exactly; without it a moved origin
    // repaints what moved where it lies (CanRepaintMovedInPlace) or everything.
    virtual bool CanScroll() const = 0;
    // Whether a moved origin that is not scrolled may be repainted where things moved, in place
    // of everything.
    virtual bool CanRepaintMovedInPlace() const { return true; }
    // Whether the platform needs the rectangles of a repaint that waits (TWhen::Later) when it
    // is asked for, to mark them for its next paint. One that paints what PaintRequested
    // returns needs none: the frame is then recorded at that paint, once for all the events
    // before it, and the request's damage is only Everything.
    virtual bool NeedsRectsAhead() const { return true; }

    // A single tick (TPresenter::Tick) after `ms` milliseconds, replacing any armed one; a
    // negative value lets the tick rest. The presenter arms every tick in turn and keeps their
    // cadence itself.
    virtual void ArmTick(int64_t ms) = 0;
    // A single wake-up (TPresenter::Wake) after `ms` milliseconds, replacing any armed one;
    // a negative value disarms it.
    virtual void ArmWake(int64_t ms) = 0;

    // What a screen reader is to say of the surface: the message shown, line by line, then
    // the status line while it is shown. Told whenever that changes, other than by the
    // passing of simulated time.
    virtual void Describe(const std::string& text) = 0;

    virtual void CopyText(const std::string& text) = 0;
    virtual void ToggleFullScreen() = 0;
    // Save what the surface shows and report back through PictureSaved / PictureFailed.
    virtual void SavePicture() = 0;
    // The window is shown: make it as large as the screen allows.
    virtual void Maximize() {}
    // A new message, one line per line, for the log.
    virtual void LogMessage(const std::string&) {}
    // Open the menu of commands (commands.h) with its top-left corner at (x, y) of the surface:
    // a right click, the menu key or Shift+F10 asked for it.
    virtual void OpenMenu(int32_t x, int32_t y) = 0;
    // The user's choices changed: keep this text (ChoicesText, choices.h) for the next start.
    virtual void SaveChoices(const std::string&) {}
    // The program speaks this language from now on: the window's title, the page's language.
    // Told at the start and at every change.
    virtual void LanguageChanged(TLanguage language) = 0;
};

// What a paint replays: the frame recorded last, whole or in the damaged rectangles.
struct TPaintJob {
    const TDisplayList* List = nullptr;
    const TDamage* Damage = nullptr;
};

struct TPresenterOptions {
    // Off only to measure what skipping unchanged frames saves: every tick repaints.
    bool SkipSameFrame = true;
    // The platform's double-click interval.
    TClock::duration DoubleClickInterval = std::chrono::milliseconds(500);
    // How the platform's text measures at the larger text sizes; empty to scale the normal
    // measure.
    TScaledTextMeasure ScaledMeasure;
    // The platform opens the menu of commands on a right click: the status line says so.
    bool MenuHint = false;
};

// Whether a finger has touched the page yet.
enum class TTouchUse { NotYet, Seen };

class TPresenter {
public:
    TPresenter(TPresenterHost& host, TTextMeasure measure, TPresenterOptions options = {});

    // Sets the program up as at start: random start angles from `random`, the state's
    // defaults, the decimal separator of the user's locale; the first tick is armed, an
    // interval after `now`.
    void Start(std::mt19937& random, std::string decimalSeparator, TTime now = {});
    // A new presenter for the same host, started as Start does, that keeps only the memory its
    // display lists had grown to: a fuzzer runs thousands of short inputs, each from the start.
    void Restart(std::mt19937& random, std::string decimalSeparator, TTime now = {});
    // The interval the tick's cadence runs at, in ms; it is kept while the tick rests.
    int32_t TickInterval() const { return tickInterval_; }

    // Events, each at the platform's monotonic `now`.
    // Returns what the key asked of the platform besides (the host has been told already).
    TKeyAction Key(const TKeyInput& key, TTime now);
    // A command of the table by its id, run exactly as its key or the double click would run
    // it. An unknown id does nothing.
    TKeyAction Command(std::string_view id, TTime now);
    void MousePress(TMouseButton button, int32_t x, int32_t y, TTime now);
    // The second press of a double click, which the platform reports in place of the press.
    void MouseDoubleClick(TMouseButton button, int32_t x, int32_t y, TTime now);
    void MouseMove(int32_t x, int32_t y, TTime now);
    void MouseRelease(TMouseButton button, int32_t x, int32_t y, TTime now);
    void Wheel(double notches, TTime now);
    // The surface's size in pixels and the size of the screen it is shown on.
    void Resize(int32_t width, int32_t height, int32_t screenWidth, int32_t screenHeight,
                TTime now);
    // The surface lost what it showed (a new backing store): paint it anew.
    void SurfaceLost(TTime now);
    // The page's touch: whether a finger has touched it (once seen, touch stays in use), and
    // how many pixels of the surface's right and bottom edges its controls cover.
    void Touch(TTouchUse use, int32_t rightInset, int32_t bottomInset, TTime now);
    void Tick(TTime now);
    void Wake(TTime now);
    // A message of the platform's (an address it could not use, where a picture went): shown
    // at once, or in place of the about text when the first paint is still to come.
    void Notice(std::string text, TTime now);
    // Starts in the date mode at a --datum or ?datum= text, paused, and tells the moment; a text
    // that is no date is answered with why (DateRefusal) and the date mode starts at the
    // present. False for that.
    bool StartDate(std::string_view text, TTime now);
    // The language the desktop's or the browser's locale asks for (LanguageOfLocale,
    // LanguageOfBrowser), and the one --jazyk or ?jazyk= asks for in this run, if any: given
    // before the first paint, so that the first message is in it.
    void SetLanguages(TLanguage locale, std::optional<TLanguage> asked, TTime now);
    // The choices the platform kept from an earlier run (ParseChoices reads them), to be
    // applied before the first paint.
    void RestoreChoices(std::string_view text, TTime now);
    // Starts from the defaults: the kept choices (`kept`, as the platform kept them) are
    // replaced by them at once, all but the place and the language chosen in the menu
    // (DefaultChoicesKeeping).
    void ForgetChoices(std::string_view kept = {});
    // The sky is seen from the place of a --misto or ?misto= text, which is remembered as the
    // place entry's is; a text that is no place is answered with BadPlaceText and the place
    // stays. False for that.
    bool StartPlace(std::string_view text, TTime now);
    // The outcome of a SavePicture request.
    void PictureSaved(std::string_view path, TTime now);
    void PictureFailed(std::string_view reason, TTime now);

    // A paint of the `region` of the surface (the union of the rectangles), asked for by a
    // Repaint or by the platform itself (an expose). Returns what to replay.
    TPaintJob Paint(TTime now, std::span<const TPixelRect> region);
    // A paint of just what the last Repaint asked for.
    TPaintJob PaintRequested(TTime now);

    // The state. The platform layers only read it; tests set a state up through it, shown
    // from the next event on.
    TState& State() { return s_; }
    const TState& State() const { return s_; }
    // A change of the state that no single event makes, carried over to the host as an
    // event's would be: for tests and the fuzzer (any speed at once), and for the platform's
    // answers that a rule of the core takes on the state (the device's position, the page's
    // place input: skyview.h).
    template <class F>
    void Alter(F&& change, TTime now) {
        change(s_);
        AfterEvent(now);
    }
    const TPresenterOptions& Options() const { return options_; }
    const TDisplayList* Shown() const { return hasShown_ ? shown_ : nullptr; }
    // The key of the frame on the surface; nullptr before the first paint.
    const TFrameKey* ShownKey() const { return hasShown_ ? &shownKey_ : nullptr; }
    const TDamage& Pending() const { return pending_; }
    uint64_t FramesPainted() const { return framesPainted_; }
    // Whether a tick is armed, and when it is due.
    bool TickArmed() const { return tickArmed_; }
    TTime TickDue() const { return tickDue_; }

private:
    // Carries what an event changed over to the host: the tick (armed if it rests, brought
    // forward for a shorter interval), the surface, the description, the message log and the
    // wake-ups. Every event ends with it.
    void AfterEvent(TTime now);
    // Projects the bodies where they stand and shows the frame if it differs from the one on
    // the surface, at the platform's next paint.
    void Refresh(TTime now);
    // Records the frame of the state, whose key is `key`, diffs it against the one shown and
    // asks for a repaint of the difference. False when nothing differs on the surface. A
    // repaint that waits, on a platform that needs no rectangles ahead, leaves the recording
    // due for its paint.
    bool ShowFrame(TTime now, TWhen when, const TFrameKey& key);
    // The recording and the diff of ShowFrame: what differs is added to the pending damage.
    // False when nothing differs.
    bool RecordDamage(TTime now, TWhen when, const TFrameKey& key);
    // The frame just recorded is on the surface (or will be at the paint asked for).
    void Showing(const TFrameKey& key);
    void ArmTickAt(TTime due, int32_t intervalMs, TTime now);
    void RestTick();
    void ArmWake(TTime now);
    // The key of the frame of the state at `now` on the screen given last.
    TFrameKey KeyOf(TTime now) const;
    // Tells the host the screen reader's text when what it is made of changed.
    void Describe(const TFrameKey& key, TTime now);

    TPresenterHost& host_;
    TTextMeasure measure_;
    TPresenterOptions options_;
    TState s_;
    TFrameKey shownKey_{};  // of the frame on the surface, once painted
    // The tick: armed or resting, the interval it runs at and when it is due.
    bool tickArmed_ = false;
    int32_t tickInterval_ = 0;
    TTime tickDue_{};
    // What the description told last was made of.
    bool described_ = false;
    uint64_t describedSerial_ = 0;
    bool describedLive_ = false;
    bool describedStatusShown_ = false;
    TStatusKey describedStatus_{};
    // The status line's text as the description last had it, with what it was made of: most
    // descriptions follow a change of the message alone (every key typed into an entry).
    bool statusTextKnown_ = false;
    TStatusKey statusTextKey_{};
    std::string statusTextSeparator_;
    std::string statusText_;
    int32_t screenWidth_ = 0;
    int32_t screenHeight_ = 0;
    // The frame on the surface (once painted) and the one being recorded, swapped at every
    // recording.
    TDisplayList lists_[2];
    TDisplayList* shown_ = &lists_[0];
    TDisplayList* next_ = &lists_[1];
    bool hasShown_ = false;
    TDamage damage_;
    // What the recordings since the last paint changed, to be repainted by the next.
    TDamage pending_;
    // The frame was recorded for the paint under way: a tick's, asked for at once, or one
    // that waited for its paint.
    bool recordedForPaint_ = false;
    bool recordDue_ = false;  // a repaint that waits was asked for; its frame is not recorded
    uint64_t loggedSerial_ = 0;
    TChoices savedChoices_;  // as the host keeps them
    std::optional<TLanguage> toldLanguage_;  // what the host was told last
    std::string notice_;  // waits for the first paint
    uint64_t framesPainted_ = 0;
    TDamage everything_;
    TDamage painting_;                // what the paint under way replays
    std::vector<TPixelRect> region_;  // what PaintRequested paints
};
