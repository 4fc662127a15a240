#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "choices.h"
#include "damage.h"
#include "displaylist.h"
#include "frameloop.h"
#include "input.h"
#include "mouse.h"
#include "state.h"

// The frame loop of every platform, in one place. A platform layer feeds the presenter the
// events it gets (keys, the mouse, the wheel, a resize, its timers firing, a paint it has to
// make) and carries out what the presenter asks of it through TPresenterHost: repaint these
// rectangles, run the tick timer at this interval or let it rest, wake me at this time, copy
// this text, save the picture. The presenter owns the state, the display list on the surface,
// the damage still to be repainted and the key of the frame shown.
//
//   event ──> TPresenter ──> the state changes (core rules)
//                        ──> refresh: project the bodies where they stand
//                        ──> record the frame, diff it against the one shown
//                        ──> host.Repaint(damage) ... host paints: Paint() replays the list
//                        ──> host timers: the tick's interval, rest, the next wake-up
//
// Commands show at once whatever the interval; a tick paints only a frame that differs from
// the one shown, and the timer rests while nothing can change.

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
    // repaints everything.
    virtual bool CanScroll() const { return true; }

    // The tick timer: its state as the platform sees it, and orders. A started timer ticks
    // every `ms` milliseconds until stopped; SetTickInterval takes over from the next tick.
    virtual bool TickActive() const = 0;
    virtual int32_t TickInterval() const = 0;
    virtual int64_t TickRemainingMs() const = 0;  // until the next tick
    virtual void StartTick(int32_t ms) = 0;
    virtual void SetTickInterval(int32_t ms) = 0;
    virtual void StopTick() = 0;

    // A single wake-up (TPresenter::Wake) after `ms` milliseconds, replacing any armed one;
    // a negative value disarms it.
    virtual void ArmWake(int64_t ms) = 0;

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
    virtual void OpenMenu(int32_t x, int32_t y) { (void)x, (void)y; }
    // The user's choices changed: keep this text (ChoicesText, choices.h) for the next start.
    virtual void SaveChoices(const std::string&) {}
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
};

class TPresenter {
public:
    TPresenter(TPresenterHost& host, TTextMeasure measure, TPresenterOptions options = {});

    // Sets the program up as at start: random start angles from `random`, the state's
    // defaults, the decimal separator of the user's locale; the tick timer is started.
    void Start(std::mt19937& random, std::string decimalSeparator);
    // A new presenter for the same host, started as Start does, that keeps only the memory its
    // display lists had grown to: a fuzzer runs thousands of short inputs, each from the start.
    void Restart(std::mt19937& random, std::string decimalSeparator);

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
    void Tick(TTime now);
    void Wake(TTime now);
    // A message of the platform's (an address it could not use, where a picture went): shown
    // at once, or in place of the about text when the first paint is still to come.
    void Notice(std::string text, TTime now);
    // Starts in the date mode at a --datum or ?datum= text, paused, and tells the moment; a text
    // that is no date is answered with why (DateRefusal) and the date mode starts at the
    // present. False for that.
    bool StartDate(std::string_view text, TTime now);
    // The choices the platform kept from an earlier run (ParseChoices reads them), to be
    // applied before the first paint.
    void RestoreChoices(std::string_view text, TTime now);
    // Starts from the defaults: the kept choices are replaced by them at once.
    void ForgetChoices();
    // The outcome of a SavePicture request.
    void PictureSaved(std::string_view path, TTime now);
    void PictureFailed(std::string_view reason, TTime now);

    // A paint of the `region` of the surface (the union of the rectangles), asked for by a
    // Repaint or by the platform itself (an expose). Returns what to replay.
    TPaintJob Paint(TTime now, std::span<const TPixelRect> region);
    // A paint of just what the last Repaint asked for.
    TPaintJob PaintRequested(TTime now);

    TState& State() { return s_; }
    const TState& State() const { return s_; }
    const TFrameLoop& Loop() const { return loop_; }
    const TDisplayList* Shown() const { return hasShown_ ? shown_ : nullptr; }
    const TDamage& Pending() const { return pending_; }
    uint64_t FramesPainted() const { return framesPainted_; }

    // Carries what a command changed over to the host: the timer (woken if it rests, brought
    // forward for a shorter interval), the surface, the message log and the wake-ups. Every
    // event calls it; a test that changes the state directly calls it too.
    void AfterCommand(TTime now);

private:
    // Records the frame of the state, diffs it against the one shown and asks for a repaint
    // of the difference. False when nothing differs on the surface.
    bool ShowFrame(TTime now, TWhen when);
    void ArmWake(TTime now);

    TPresenterHost& host_;
    TTextMeasure measure_;
    TPresenterOptions options_;
    TState s_;
    TFrameLoop loop_;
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
    bool paintNow_ = false;  // the paint under way is the one a tick asked for at once
    uint64_t loggedSerial_ = 0;
    TChoices savedChoices_;  // as the host keeps them
    std::string notice_;  // waits for the first paint
    uint64_t framesPainted_ = 0;
    TDamage everything_;
    TDamage painting_;                // what the paint under way replays
    std::vector<TPixelRect> region_;  // what PaintRequested paints
};
