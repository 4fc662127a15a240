#include "frameloop.h"

#include <algorithm>
#include <limits>

#include "bodies.h"
#include "datemode.h"
#include "form.h"
#include "state.h"

bool MayRest(const TState& s, TTime now) {
    return TickDays(s) == 0.0 && !RealTimeRunning(s) && !InfoIsLive(s.Info, now);
}

int32_t TimerInterval(const TState& s) {
    return static_cast<int32_t>(
        std::min<uint32_t>(s.Interval, std::numeric_limits<int32_t>::max()));
}

bool RestartTimerNow(int32_t wantedMs, int32_t currentMs, int64_t remainingMs) {
    return wantedMs != currentMs && wantedMs < remainingMs;
}

TTime NextTickDue(TTime due, int32_t intervalMs, TTime now) {
    const auto interval = std::chrono::milliseconds(std::max(intervalMs, 0));
    // Both sums stay within the clock's range: `now` is a steady clock's reading, decades
    // from either end, and an interval is at most 2^31 ms.
    // A tick that came before its time (a coarse timer may fire a little early) counts from
    // when it came, so the next one is never further away than the interval.
    const TTime next = std::min(due, now) + interval;
    return next < now ? now + interval : next;
}

TClock::duration MessageRemaining(const TState& s, TTime now) {
    if (!InfoIsLive(s.Info, now)) return TClock::duration::zero();
    return s.Info.FInfoTime + s.Info.FInfoLifetime - now;
}
