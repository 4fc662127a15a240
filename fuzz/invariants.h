#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <utility>

#include "clip.h"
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
// A polyline with a box larger than this is taken along its lines by the diff.
constexpr int64_t LongPolylineArea = 96 * 96;

NO_FUZZER_COVERAGE inline bool SameLongPolyline(const TDrawEntry& a, const TDrawEntry& b) {
    return a.Kind == TDrawKind::Polyline && b.Kind == TDrawKind::Polyline && a.Pen == b.Pen &&
           a.Count == b.Count && a.Box.Area() > LongPolylineArea && b.Box.Area() > LongPolylineArea;
}

// Whether the damage holds every pixel the line from a to b can touch on a surface of width x
// height. Taken by the diff's pieces along it; where one is not held whole (the diff cut the line
// elsewhere: where it moved by a step, or in another of the frames whose damage adds up), the
// line within that piece is taken again in steps of two pixels, each with only the line's own
// reach, which one of the diff's pieces, a pixel wider, holds whole wherever it cut.
NO_FUZZER_COVERAGE inline bool SegmentCovered(TDrawPoint a, TDrawPoint b, int32_t width,
                                              int32_t height, std::span<const TPixelRect> rects) {
    static thread_local std::vector<TPixelRect> pieces;
    pieces.clear();
    AddSegmentBoxes(a, b, width, height, pieces);
    for (const TPixelRect& p : pieces) {
        if (RectsCover(rects, p)) continue;
        double x0 = static_cast<double>(a.x), y0 = static_cast<double>(a.y);
        double x1 = static_cast<double>(b.x), y1 = static_cast<double>(b.y);
        const TClipRect within{p.Left - 2.0, p.Top - 2.0, p.Right + 2.0, p.Bottom + 2.0};
        if (!ClipSegment(within, x0, y0, x1, y1)) continue;
        const double length = std::max(std::fabs(x1 - x0), std::fabs(y1 - y0));
        const int steps = std::max(1, static_cast<int>(std::ceil(length / 2.0)));
        double fx = x0, fy = y0;
        for (int i = 1; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            const double tx = i == steps ? x1 : x0 + (x1 - x0) * t;
            const double ty = i == steps ? y1 : y0 + (y1 - y0) * t;
            const TPixelRect step = BoxWithin(static_cast<int64_t>(std::floor(std::min(fx, tx))),
                                              static_cast<int64_t>(std::floor(std::min(fy, ty))),
                                              static_cast<int64_t>(std::ceil(std::max(fx, tx))),
                                              static_cast<int64_t>(std::ceil(std::max(fy, ty))),
                                              ShapeMargin, width, height);
            if (!RectsCover(rects, step)) return false;
            fx = tx;
            fy = ty;
        }
    }
    return true;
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
    const auto segmentsCovered = [&](const TDisplayList& list, const TDrawEntry& e) {
        const auto pts = list.PointsOf(e);
        for (size_t k = 0; k + 1 < pts.size(); ++k) {
            if (!SegmentCovered(pts[k], pts[k + 1], list.Basis.Width, list.Basis.Height,
                                damage.Rects)) {
                return false;
            }
        }
        return true;
    };
    for (size_t i = 0; i < n; ++i) {
        const bool inShown = i < shown.Entries.size();
        const bool inNext = i < next.Entries.size();
        if (inShown && inNext && shown.SameEntry(i, next, i)) continue;
        if (alongLines && inShown && inNext &&
            SameLongPolyline(shown.Entries[i], next.Entries[i])) {
            // A ring that changed in some points: its segments with a changed end, where
            // they were and where they are.
            const auto pa = shown.PointsOf(shown.Entries[i]);
            const auto pb = next.PointsOf(next.Entries[i]);
            for (size_t k = 0; k + 1 < pa.size(); ++k) {
                if (pa[k] == pb[k] && pa[k + 1] == pb[k + 1]) continue;
                if (!SegmentCovered(pa[k], pa[k + 1], shown.Basis.Width, shown.Basis.Height,
                                    damage.Rects) ||
                    !SegmentCovered(pb[k], pb[k + 1], next.Basis.Width, next.Basis.Height,
                                    damage.Rects)) {
                    return "a changed segment of a ring reaches outside the damage";
                }
            }
            continue;
        }
        boxes.clear();
        for (const auto& [list, inList] : {std::pair{&shown, inShown}, std::pair{&next, inNext}}) {
            if (!inList) continue;
            const TDrawEntry& e = list->Entries[i];
            if (alongLines && e.Kind == TDrawKind::Polyline && e.Box.Area() > LongPolylineArea) {
                if (!segmentsCovered(*list, e)) return "a changed line reaches outside the damage";
            } else {
                AddEntryBoxes(*list, e, boxes);
            }
        }
        for (const TPixelRect& b : boxes) {
            if (!RectsCover(damage.Rects, b)) return "a changed entry reaches outside the damage";
        }
    }
    return {};
}
