#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "damage.h"
#include "displaylist.h"
#include "keyboard.h"
#include "state.h"
#include "view.h"

// The checks are not what the fuzzer explores: their branches only ever go one way, and
// tracing their loops over every drawn entry and every rectangle cost more than the events.
#if defined(__clang__)
#define NO_FUZZER_COVERAGE __attribute__((no_sanitize("coverage")))
#else
#define NO_FUZZER_COVERAGE
#endif

// What must hold of a state between any two events, whatever came before. Returns the first
// broken rule, or an empty string. `afterPaint` adds the rule that only a paint establishes:
// the planets in DrawOrder by decreasing world x.
NO_FUZZER_COVERAGE inline std::string StateViolation(const TState& s, bool afterPaint) {
    const TView& v = s.View;
    if (!(v.ProjAngle >= 0.0 && v.ProjAngle <= 360.0)) return "ProjAngle out of [0, 360]";
    if (!(v.ProjLength >= -1.0 && v.ProjLength <= 1.0)) return "ProjLength out of [-1, 1]";
    TMatrix4 expected;
    BuildViewMatrix(expected, v.ProjScale, v.ProjLength, v.ProjAngle);
    // Bitwise, so a NaN or a signed zero that crept into the matrix shows too.
    if (std::memcmp(&expected, &v.ViewMatrix, sizeof expected) != 0) {
        return "ViewMatrix differs from BuildViewMatrix of the view's values";
    }

    for (const TPlanet& p : s.Planets) {
        if (!(p.Angle >= 0.0 && p.Angle <= 360.0)) return "planet Angle out of [0, 360]";
    }
    for (const TMoon& m : s.Moons) {
        if (!(m.Angle >= 0.0 && m.Angle <= 360.0)) return "moon Angle out of [0, 360]";
    }

    if (!s.CentreName.empty() && s.CentreName != " " &&
        std::none_of(s.Planets.begin(), s.Planets.end(),
                     [&](const TPlanet& p) { return p.Name == s.CentreName; })) {
        return "CentreName is not empty, \" \" or a planet's name";
    }
    if (s.Interval < MinInterval) return "Interval below the minimum";

    std::array<bool, PlanetCount> seen{};
    for (int32_t p : s.DrawOrder) {
        if (p < 0 || p >= PlanetCount || seen[static_cast<size_t>(p)]) {
            return "DrawOrder is not a permutation";
        }
        seen[static_cast<size_t>(p)] = true;
    }
    if (s.DrawOrder[0] != 0) return "DrawOrder does not start with the Sun";
    if (afterPaint) {
        for (size_t k = 1; k + 1 < PlanetCount; ++k) {
            const auto x = [&](size_t i) {
                return s.Planets[static_cast<size_t>(s.DrawOrder[i])].Position.x;
            };
            if (x(k) < x(k + 1)) return "DrawOrder not by decreasing world x after a paint";
        }
    }

    if (s.SunPosition != TPoint3{} || s.Planets[0].Position != TPoint3{}) {
        return "the Sun left the world origin";
    }
    return {};
}

// The law of damage: every entry that differs between the frame on the surface and the next,
// or is in only one of them, has all the pixels it can touch inside the damage, which stays
// on the surface and within its number of rectangles. Returns the broken rule, or "".
// Whether two entries are polylines of the same pen and length, each with a box larger than a
// ring's that is damaged whole.
NO_FUZZER_COVERAGE inline bool SameLongPolyline(const TDrawEntry& a, const TDrawEntry& b) {
    constexpr int64_t Small = 96 * 96;
    return a.Kind == TDrawKind::Polyline && b.Kind == TDrawKind::Polyline && a.Pen == b.Pen &&
           a.Count == b.Count && a.Box.Area() > Small && b.Box.Area() > Small;
}

// Whether polyline `j` of `next` is polyline `i` of `shown` moved by (dx, dy) but for segments
// whose boxes, there and where they were, are repainted (a moon's ring around a followed planet).
NO_FUZZER_COVERAGE inline bool SegmentsMovedOrRepainted(const TDisplayList& shown, size_t i,
                                                        const TDisplayList& next, size_t j,
                                                        int32_t dx, int32_t dy,
                                                        const TDamage& damage) {
    if (i >= shown.Entries.size() || j >= next.Entries.size()) return false;
    const TDrawEntry& a = shown.Entries[i];
    const TDrawEntry& b = next.Entries[j];
    if (a.Kind != TDrawKind::Polyline || b.Kind != TDrawKind::Polyline || a.Pen != b.Pen ||
        a.Count != b.Count) {
        return false;
    }
    const auto pa = shown.PointsOf(a);
    const auto pb = next.PointsOf(b);
    const int32_t w = next.Basis.Width, h = next.Basis.Height;
    const auto moved = [&](size_t k) {
        int64_t x = 0, y = 0;
        return !__builtin_add_overflow(pa[k].x, dx, &x) && x == pb[k].x &&
               !__builtin_add_overflow(pa[k].y, dy, &y) && y == pb[k].y;
    };
    for (size_t k = 0; k + 1 < pb.size(); ++k) {
        if (moved(k) && moved(k + 1)) continue;
        if (!RectsCover(damage.Rects, SegmentBox(pb[k], pb[k + 1], w, h)) ||
            !RectsCover(damage.Rects,
                        MovedWithin(SegmentBox(pa[k], pa[k + 1], w, h), dx, dy, w, h))) {
            return false;
        }
    }
    return true;
}

NO_FUZZER_COVERAGE inline std::string DamageViolation(const TDisplayList& shown,
                                                      const TDisplayList& next,
                                                      const TDamage& damage,
                                                      const TDamageOptions& options = {}) {
    if (damage.Everything) return damage.Rects.empty() ? "" : "rectangles besides everything";
    if (damage.Rects.size() > options.MaxRects) return "more damage rectangles than allowed";
    for (const TPixelRect& r : damage.Rects) {
        if (r.Empty() || r.Left < 0 || r.Top < 0 || r.Right > next.Basis.Width ||
            r.Bottom > next.Basis.Height) {
            return "damage rectangle empty or off the surface";
        }
    }
    // Kept from call to call: this runs at every paint.
    static thread_local std::vector<TPixelRect> boxes;
    static thread_local std::vector<TPixelRect> coarse;
    boxes.clear();
    if (damage.Scrolls()) {
        // The surface moved: only the origin may have, by exactly the move; what came into
        // view is repainted, and every entry not repainted is one of the shown list, moved.
        TFrameBasis moved = shown.Basis;
        moved.OriginX = next.Basis.OriginX;
        moved.OriginY = next.Basis.OriginY;
        int64_t stepX = 0, stepY = 0;
        if (!(moved == next.Basis) ||
            __builtin_sub_overflow(next.Basis.OriginX, shown.Basis.OriginX, &stepX) ||
            __builtin_sub_overflow(next.Basis.OriginY, shown.Basis.OriginY, &stepY) ||
            stepX != damage.ScrollX || stepY != damage.ScrollY) {
            return "a move of the surface that is not the origin's";
        }
        const int32_t w = next.Basis.Width, h = next.Basis.Height;
        const int32_t dx = damage.ScrollX, dy = damage.ScrollY;
        const auto within = [](int64_t v, int32_t most) {
            return static_cast<int32_t>(std::clamp<int64_t>(v, 0, most));
        };
        const TPixelRect strips[] = {{0, 0, within(dx, w), h},
                                     {within(int64_t{w} + dx, w), 0, w, h},
                                     {0, 0, w, within(dy, h)},
                                     {0, within(int64_t{h} + dy, h), w, h}};
        for (const TPixelRect& strip : strips) {
            if (!strip.Empty() && !RectsCover(damage.Rects, strip)) {
                return "a strip that came into view is not repainted";
            }
        }
        // The diff may pair entries a few places apart (one frame has an entry the other
        // has not).
        constexpr size_t Reach = 4;
        for (size_t j = 0; j < next.Entries.size(); ++j) {
            boxes.clear();
            AddEntryBoxes(next, next.Entries[j], boxes);
            bool covered = true;
            for (const TPixelRect& b : boxes) covered = covered && RectsCover(damage.Rects, b);
            if (covered) continue;
            bool twin = false;
            for (size_t i = j > Reach ? j - Reach : 0; i <= j + Reach && !twin; ++i) {
                twin = SameEntryMoved(shown, i, next, j, dx, dy) ||
                       SegmentsMovedOrRepainted(shown, i, next, j, dx, dy, damage);
            }
            if (!twin) return "a changed entry reaches outside the damage of a move";
        }
        return {};
    }
    // Without a move of the surface, a moved origin is diffed in place like an unchanged basis.
    TFrameBasis movedBasis = shown.Basis;
    if (!options.Scroll && options.InPlace) {
        movedBasis.OriginX = next.Basis.OriginX;
        movedBasis.OriginY = next.Basis.OriginY;
    }
    if (!(movedBasis == next.Basis)) return "a new basis without everything";
    // Diffed in place after a move, entries are taken along their lines. So they are where the
    // host repaints in place even if the origin is back where it was: the damage of the frames
    // recorded since the last paint adds up, and each may have moved it.
    const bool alongLines = !(shown.Basis == next.Basis) || (options.InPlace && !options.Scroll);
    const size_t n = std::max(shown.Entries.size(), next.Entries.size());
    for (size_t i = 0; i < n; ++i) {
        const bool inShown = i < shown.Entries.size();
        const bool inNext = i < next.Entries.size();
        if (inShown && inNext && shown.SameEntry(i, next, i)) continue;
        boxes.clear();
        if (alongLines && inShown && inNext && SameLongPolyline(shown.Entries[i], next.Entries[i])) {
            // A ring that changed in some points: its segments with a changed end, where
            // they were and where they are.
            const auto pa = shown.PointsOf(shown.Entries[i]);
            const auto pb = next.PointsOf(next.Entries[i]);
            for (size_t k = 0; k + 1 < pa.size(); ++k) {
                if (pa[k] == pb[k] && pa[k + 1] == pb[k + 1]) continue;
                AddSegmentBoxes(pa[k], pa[k + 1], shown.Basis.Width, shown.Basis.Height, boxes);
                AddSegmentBoxes(pb[k], pb[k + 1], next.Basis.Width, next.Basis.Height, boxes);
            }
        } else {
            if (inShown) AddEntryBoxes(shown, shown.Entries[i], boxes, alongLines);
            if (inNext) AddEntryBoxes(next, next.Entries[i], boxes, alongLines);
        }
        // The pieces along a line hold a pixel of margin more than the line's segments' boxes:
        // where the surface was repainted by the segments' boxes (a diff of the same basis, one
        // of the frames whose damage adds up), what must be covered is where both hold it.
        coarse.clear();
        if (alongLines) {
            if (inShown) AddEntryBoxes(shown, shown.Entries[i], coarse);
            if (inNext) AddEntryBoxes(next, next.Entries[i], coarse);
        }
        for (const TPixelRect& b : boxes) {
            if (RectsCover(damage.Rects, b)) continue;
            if (!alongLines) return "a changed entry reaches outside the damage";
            for (const TPixelRect& c : coarse) {
                const TPixelRect part{std::max(b.Left, c.Left), std::max(b.Top, c.Top),
                                      std::min(b.Right, c.Right), std::min(b.Bottom, c.Bottom)};
                if (!RectsCover(damage.Rects, part)) {
                    return "a changed entry reaches outside the damage";
                }
            }
        }
    }
    return {};
}
