#include "frameloop.h"

#include <algorithm>
#include <limits>

#include "bodies.h"
#include "datemode.h"
#include "form.h"
#include "state.h"

TTickResult TickFrame(TFrameLoop& loop, TState& s, TTime now) {
    StepFrame(s, now);
    if (!loop.SkipSameFrame || !loop.HasShown || !(FrameKeyOf(s, now) == loop.Shown)) {
        return TTickResult::Paint;
    }
    return MayRest(s, now) ? TTickResult::Rest : TTickResult::Skip;
}

bool MayRest(const TState& s, TTime now) {
    return TickDays(s) == 0.0 && !RealTimeRunning(s) && !InfoIsLive(s.Info, now);
}

bool RefreshFrame(TFrameLoop& loop, TState& s, TTime now) {
    StepBodies(s, s.Planets, s.Moons, 0.0);
    return !loop.HasShown || !(FrameKeyOf(s, now) == loop.Shown);
}

void FramePainted(TFrameLoop& loop, const TState& s, TTime now) {
    loop.Shown = FrameKeyOf(s, now);
    loop.HasShown = true;
}

int32_t TimerInterval(const TState& s) {
    return static_cast<int32_t>(
        std::min<uint32_t>(s.Interval, std::numeric_limits<int32_t>::max()));
}

bool RestartTimerNow(int32_t wantedMs, int32_t currentMs, int64_t remainingMs) {
    return wantedMs != currentMs && wantedMs < remainingMs;
}

TClock::duration MessageRemaining(const TState& s, TTime now) {
    if (!InfoIsLive(s.Info, now)) return TClock::duration::zero();
    return s.Info.FInfoTime + s.Info.FInfoLifetime - now;
}
