#pragma once

#include <cstdint>

#include "clock.h"

struct TState;

// The rules of the frame loop's timing, which the presenter applies: a tick comes at the
// state's interval, a changed interval takes over at the next tick unless it brings the tick
// closer, and the tick rests while nothing can change. Commands show at once, whatever the
// interval.

// Nothing moves and no message is left to expire: every further tick would paint what the
// surface shows until a command changes something, so the tick may rest. (Also after a tick
// whose frame differs from the last but whose damage is empty.)
bool MayRest(const TState& s, TTime now);

// The state's interval for a platform timer that takes a 32-bit signed count of milliseconds.
int32_t TimerInterval(const TState& s);
// Whether an armed tick, `remainingMs` away, is to be armed anew at once for a changed
// interval. Only when that brings the next tick closer: otherwise the new interval takes over
// at the next tick, so a stream of changes never holds the ticks back.
bool RestartTimerNow(int32_t wantedMs, int32_t currentMs, int64_t remainingMs);
// When the tick after one that was due at `due` and came at `now` is due: an interval after
// the due time, so the ticks keep their cadence; a tick that came later than that is followed
// an interval after it came, so ticks never pile up.
TTime NextTickDue(TTime due, int32_t intervalMs, TTime now);
// How long the message shown now stays up, or a zero duration when none is shown; the surface
// needs a repaint when it expires, even if the next tick is far off.
TClock::duration MessageRemaining(const TState& s, TTime now);
