#pragma once

#include <cstdint>

#include "frame.h"
#include "info.h"

struct TState;

// The frame loop as a platform window runs it: a timer ticks at the state's interval, the
// surface is repainted when what it would show differs from what it shows, and the timer
// rests while nothing can change. Commands show at once, whatever the interval.
struct TFrameLoop {
    TFrameKey Shown{};      // the frame on the surface
    bool HasShown = false;  // nothing is on the surface before the first paint
    bool SkipSameFrame = true;
};

enum class TTickResult {
    Paint,  // the frame differs from the one shown
    Skip,   // the same frame: leave the surface alone
    Rest,   // the same frame, and it stays so until the user acts: the timer may stop
};

// One tick: the bodies advance by the tick's days and are projected.
TTickResult TickFrame(TFrameLoop& loop, TState& s, TTime now);
// After a command, a resize or an expired message: the bodies are projected again where they
// stand, without advancing, so the surface can show the new state at once. True when it has
// to be repainted for that.
bool RefreshFrame(TFrameLoop& loop, TState& s, TTime now);
// The frame that was just painted is what the surface shows.
void FramePainted(TFrameLoop& loop, const TState& s, TTime now);
// Nothing moves and no message is left to expire: every further tick would paint what the
// surface shows until a command changes something, so the timer may rest. (Also after a tick
// whose frame differs from the last but whose damage is empty.)
bool MayRest(const TState& s, TTime now);

// The state's interval for a platform timer that takes a 32-bit signed count of milliseconds.
int32_t TimerInterval(const TState& s);
// Whether a running timer, `remainingMs` away from its next tick, is to be restarted at once
// for a changed interval. Only when that brings the next tick closer: otherwise the new
// interval takes over at the next tick, so a stream of changes never holds the ticks back.
bool RestartTimerNow(int32_t wantedMs, int32_t currentMs, int64_t remainingMs);
// How long the message shown now stays up, or a zero duration when none is shown; the surface
// needs a repaint when it expires, even if the next tick is far off.
TClock::duration MessageRemaining(const TState& s, TTime now);
