#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "calendar.h"
#include "skyframe.h"

// A body's rising, culmination and setting in a local day: the day is walked in steps, and
// each crossing of the standard altitude or of the meridian is closed in by bisection.

namespace {

// The search steps through the day in ten minutes: a body above the horizon for less than that
// (grazing it near the poles) may be missed, which changes a rise by less than the step.
constexpr double SearchStep = 10.0 / 1440.0;
// Bisection to a tenth of a second.
constexpr double SearchPrecision = 0.1 / 86400.0;

template <typename F>
double Bisect(F f, double a, double b) {
    const bool rising = f(a) < 0.0;
    while (b - a > SearchPrecision) {
        const double m = 0.5 * (a + b);
        if ((f(m) < 0.0) == rising) {
            a = m;
        } else {
            b = m;
        }
    }
    return 0.5 * (a + b);
}

// The search through the local day from `start` to `end` (UT).
TRiseSet Search(TSkyBody body, double start, double end, const TPlace& place) {
    auto height = [&](double t) {
        return Horizontal(body, t, place).Altitude - StandardAltitude(body, t);
    };
    auto hourAngle = [&](double t) { return TopocentricAt(body, t, place).HourAngle; };
    // Both from one evaluation at each step.
    struct TSample {
        double Height, HourAngle;
    };
    auto sample = [&](double t) {
        const TTopocentric top = TopocentricAt(body, t, place);
        return TSample{top.Horizontal.Altitude - StandardAltitude(body, t), top.HourAngle};
    };
    TRiseSet r;
    bool above = false, below = false;
    const int steps = static_cast<int>(std::ceil((end - start) / SearchStep));
    double t0 = start;
    TSample s0 = sample(t0);
    for (int i = 1; i <= steps; ++i) {
        const double t1 = i == steps ? end : start + i * SearchStep;
        const TSample s1 = sample(t1);
        (s0.Height >= 0.0 ? above : below) = true;
        if (s0.Height < 0.0 && s1.Height >= 0.0 && !r.Rise) r.Rise = Bisect(height, t0, t1);
        if (s0.Height >= 0.0 && s1.Height < 0.0 && !r.Set) r.Set = Bisect(height, t0, t1);
        // The meridian is where the hour angle passes zero growing, not where it wraps.
        if (s0.HourAngle < 0.0 && s1.HourAngle >= 0.0 && s1.HourAngle - s0.HourAngle < 90.0 &&
            !r.Transit)
            r.Transit = Bisect(hourAngle, t0, t1);
        t0 = t1;
        s0 = s1;
    }
    (s0.Height >= 0.0 ? above : below) = true;
    // An event at the next midnight belongs to the next day.
    for (std::optional<double>* e : {&r.Rise, &r.Transit, &r.Set}) {
        if (*e && **e >= end) e->reset();
    }
    if (!r.Rise && !r.Set)
        r.Day = above && !below   ? TSkyDay::AlwaysUp
                : below && !above ? TSkyDay::NeverUp
                                  : TSkyDay::RisesOrSets;
    return r;
}

// The days searched last, as the search found them: every frame of the sky view and every
// line of its facts asks again for the same day and place. Keyed by the exact bits of what the
// search reads, so an answer from here is the search's own.
struct TSearched {
    TSkyBody Body{};
    uint64_t Start = 0, End = 0, Latitude = 0, Longitude = 0;
    TRiseSet Found;
};
constexpr size_t SearchesKept = 32;
thread_local std::array<TSearched, SearchesKept> searched;
thread_local size_t searchesMade = 0;

uint64_t Bits(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

TRiseSet RiseTransitSet(TSkyBody body, double jdUt, const TPlace& place, TUtcOffset offset) {
    const TCivil today = LocalCivil(jdUt, offset);
    const TCivil tomorrow =
        CivilFromJd(JdFromCivil({today.Year, today.Month, today.Day, 0, 0}) + 1.0);
    const double start = UtFromLocal({today.Year, today.Month, today.Day, 0, 0}, offset);
    const double end = UtFromLocal({tomorrow.Year, tomorrow.Month, tomorrow.Day, 0, 0}, offset);
    const TSearched key{body, Bits(start), Bits(end), Bits(place.Latitude), Bits(place.Longitude), {}};
    const size_t kept = std::min(searchesMade, SearchesKept);
    for (size_t i = 0; i < kept; ++i) {
        const TSearched& e = searched[i];
        if (e.Body == key.Body && e.Start == key.Start && e.End == key.End &&
            e.Latitude == key.Latitude && e.Longitude == key.Longitude)
            return e.Found;
    }
    TSearched& slot = searched[searchesMade++ % SearchesKept];
    slot = key;
    slot.Found = Search(body, start, end, place);
    return slot.Found;
}
