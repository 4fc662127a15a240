#include "damage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>

#include "clip.h"

// The diff of two display lists, in the order a frame meets it:
//
//   [1] An entry's boxes          AddEntryBoxes: a box, or runs of a long polyline's segments
//   [2] Finishing                 FinishDamage: the boxes merged into rectangles, or everything
//   [3] The plain diff            the same basis: entries compared in place
//   [4] The diff after a scroll   only the origin moved: the shown list, moved by its step,
//                                 against the next, and what clipping at the edge changed
//   [5] The entry point           ComputeDamage: everything when nothing is known or the basis
//                                 changed otherwise, else [3], or [4] for a moved origin
//                                 where the platform can move the surface
//
// Rectangle arithmetic (merging, moving, covering) is in pixelrect.cpp; drawing the damage is
// in replay.cpp.

namespace {

// [1] An entry's boxes ----------------------------------------------------------------------------

// A polyline whose box is at most this large counts as one box; a larger one (a ring) is
// taken by runs of its segments.
constexpr int64_t SmallPolylineArea = 96 * 96;

// Boxes are merged into at most this many rectangles, but for boxes along lines.
constexpr size_t MergedRects = 24;

// The boxes of a polyline's segments, one after another, joined while that wastes little.
class TSegmentRun {
public:
    explicit TSegmentRun(std::vector<TPixelRect>& out, int64_t slack = MergeSlack)
        : out_(out), slack_(slack) {}
    ~TSegmentRun() {
        if (!run_.Empty()) out_.push_back(run_);
    }
    void Add(const TPixelRect& box) {
        if (box.Empty()) return;
        const TPixelRect joined = United(run_, box);
        if (joined.Area() <= run_.Area() + box.Area() + slack_) {
            run_ = joined;
        } else {
            out_.push_back(run_);
            run_ = box;
        }
    }

private:
    std::vector<TPixelRect>& out_;
    int64_t slack_;
    TPixelRect run_;
};

// A long segment is taken in pieces of about this many pixels, so a line across the surface
// damages the pixels along it, not the box it spans.
constexpr double SegmentPiece = 32.0;
// At most this many pieces to a segment, however large the surface.
constexpr double MostPieces = 256.0;
// Pieces join while that wastes this little: a run along a row or a column, not a diagonal.
constexpr int64_t PieceSlack = 4 * 32;

// How far a piece is grown beyond the pixels along it: by the step of a segment that moved,
// so one piece holds where it was and where it is.
struct TPieceGrowth {
    int64_t Left = 0;
    int64_t Top = 0;
    int64_t Right = 0;
    int64_t Bottom = 0;
};

// The pieces of segment a-b, each grown by `grow`; `box` is the segment's box, grown likewise.
void AddGrownPieces(TDrawPoint a, TDrawPoint b, const TPixelRect& box, int32_t width,
                    int32_t height, const TPieceGrowth& grow, TSegmentRun& run) {
    if (box.Empty()) return;
    const double reach = ShapeMargin + 1.0;
    if (std::max(box.Right - box.Left, box.Bottom - box.Top) <=
        SegmentPiece + 2 * reach +
            static_cast<double>(std::max(grow.Left + grow.Right, grow.Top + grow.Bottom))) {
        run.Add(box);
        return;
    }
    // The part on the surface (or, grown, the part that was or is on it), in pieces; their
    // ends lie off the line by rounding alone, and one pixel more of margin holds that.
    double x0 = static_cast<double>(a.x), y0 = static_cast<double>(a.y);
    double x1 = static_cast<double>(b.x), y1 = static_cast<double>(b.y);
    const TClipRect surface{-reach - static_cast<double>(grow.Right),
                            -reach - static_cast<double>(grow.Bottom),
                            width + reach + static_cast<double>(grow.Left),
                            height + reach + static_cast<double>(grow.Top)};
    if (!ClipSegment(surface, x0, y0, x1, y1)) return;
    const double length = std::max(std::fabs(x1 - x0), std::fabs(y1 - y0));
    const int n = static_cast<int>(std::clamp(std::ceil(length / SegmentPiece), 1.0, MostPieces));
    double fx = x0, fy = y0;
    for (int i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        const double tx = i == n ? x1 : x0 + (x1 - x0) * t;
        const double ty = i == n ? y1 : y0 + (y1 - y0) * t;
        run.Add(BoxWithin(static_cast<int64_t>(std::floor(std::min(fx, tx))) - grow.Left,
                          static_cast<int64_t>(std::floor(std::min(fy, ty))) - grow.Top,
                          static_cast<int64_t>(std::ceil(std::max(fx, tx))) + grow.Right,
                          static_cast<int64_t>(std::ceil(std::max(fy, ty))) + grow.Bottom,
                          ShapeMargin + 1, width, height));
        fx = tx;
        fy = ty;
    }
}

void AddSegmentPieces(TDrawPoint a, TDrawPoint b, int32_t width, int32_t height, TSegmentRun& run) {
    AddGrownPieces(a, b, SegmentBox(a, b, width, height), width, height, {}, run);
}

// A moved segment's pieces are taken once, each grown to hold itself where it was, while the
// step is at most this many pixels each way.
constexpr int64_t MostGrowth = 8;

// The pieces of segment a-b, which stood at wasA-wasB before, the same moved by `step` (at most
// MostGrowth pixels each way).
void AddMovedSegmentPieces(TDrawPoint wasA, TDrawPoint wasB, TDrawPoint a, TDrawPoint b,
                           TDrawPoint step, int32_t width, int32_t height, TSegmentRun& run) {
    const TPieceGrowth grow{std::max<int64_t>(step.x, 0), std::max<int64_t>(step.y, 0),
                            std::max<int64_t>(-step.x, 0), std::max<int64_t>(-step.y, 0)};
    AddGrownPieces(a, b,
                   United(SegmentBox(wasA, wasB, width, height), SegmentBox(a, b, width, height)),
                   width, height, grow, run);
}

}  // namespace

void AddEntryBoxes(const TDisplayList& list, const TDrawEntry& e, std::vector<TPixelRect>& out,
                   bool alongLines) {
    if (e.Box.Empty()) return;
    if (e.Kind != TDrawKind::Polyline || e.Box.Area() <= SmallPolylineArea) {
        out.push_back(e.Box);
        return;
    }
    const auto pts = list.PointsOf(e);
    const int32_t w = list.Basis.Width;
    const int32_t h = list.Basis.Height;
    if (alongLines) {
        TSegmentRun run(out, PieceSlack);
        for (size_t k = 1; k < pts.size(); ++k) AddSegmentPieces(pts[k - 1], pts[k], w, h, run);
        return;
    }
    TSegmentRun run(out);
    for (size_t k = 1; k < pts.size(); ++k) run.Add(SegmentBox(pts[k - 1], pts[k], w, h));
}

void AddSegmentBoxes(TDrawPoint a, TDrawPoint b, int32_t width, int32_t height,
                     std::vector<TPixelRect>& out) {
    // Each piece apart: two pieces that overlap would join into a box with corners that
    // neither touches.
    TSegmentRun run(out, std::numeric_limits<int64_t>::min() / 4);
    AddSegmentPieces(a, b, width, height, run);
}

// [2] Finishing -----------------------------------------------------------------------------------

namespace {

// Merges the boxes into the damage's rectangles (or, for boxes along lines, fits them to the
// grid or merges them, whichever leaves less to repaint), adds those kept `apart` as they
// are, and takes damage over the options' share of the surface for everything.
void FinishDamage(const TDisplayList& next, TDamage& damage, const TDamageOptions& options,
                  bool alongLines, std::span<const TPixelRect> apart = {}) {
    if (damage.Boxes.empty() && apart.empty()) return;
    damage.Rects.assign(damage.Boxes.begin(), damage.Boxes.end());
    if (alongLines) {
        FitRects(damage.Rects, next.Basis.Width, next.Basis.Height, options.MaxRects,
                 damage.Scratch);
    } else if (!damage.Rects.empty()) {
        MergeRects(damage.Rects, std::min(options.MaxRects, MergedRects));
    }
    damage.Rects.insert(damage.Rects.end(), apart.begin(), apart.end());
    // In doubles: a rectangle's area takes up to 62 bits, and the strips kept apart overlap
    // the merged rectangles, so the sum can exceed 64.
    double area = 0.0;
    for (const TPixelRect& r : damage.Rects) area += static_cast<double>(r.Area());
    const double surface = static_cast<double>(next.Basis.Width) * next.Basis.Height;
    if (area > options.EverythingShare * surface) {
        damage.Rects.clear();
        damage.Everything = true;
        damage.ScrollX = 0;
        damage.ScrollY = 0;
    }
}

// [3] The plain diff ------------------------------------------------------------------------------

// A long polyline that changed in some of its points (a moon's ring around a followed planet,
// whose points are rounded anew around it every frame): adds, where they were and where they
// are, the segments with a changed end, those next to them (whose joins may have changed) and
// the first and last (which join where a ring closes, or do not), and answers true. False,
// adding nothing, unless `a` and `b` are long polylines of the same pen and length.
bool AddChangedSegmentsInPlace(const TDisplayList& shown, const TDrawEntry& a,
                               const TDisplayList& next, const TDrawEntry& b,
                               std::vector<TPixelRect>& out) {
    if (a.Kind != TDrawKind::Polyline || b.Kind != TDrawKind::Polyline || a.Pen != b.Pen ||
        a.Count != b.Count || a.Box.Area() <= SmallPolylineArea ||
        b.Box.Area() <= SmallPolylineArea) {
        return false;
    }
    const auto pa = shown.PointsOf(a);
    const auto pb = next.PointsOf(b);
    const size_t segments = pa.size() - 1;
    const auto changed = [&](size_t k) {
        return k < segments && (pa[k] != pb[k] || pa[k + 1] != pb[k + 1]);
    };
    // A segment is repainted where it changed, next to a change, or at the ring's ends.
    const auto needed = [&](size_t k) {
        return k == 0 || k + 1 == segments || changed(k) || changed(k + 1) ||
               (k > 0 && changed(k - 1));
    };
    // A segment moved whole by a small step (an orbit that moved with the origin) is taken in
    // pieces once, each holding where it was and where it is.
    const auto step = [](TDrawPoint from, TDrawPoint to, TDrawPoint& d) {
        return !__builtin_sub_overflow(to.x, from.x, &d.x) &&
               !__builtin_sub_overflow(to.y, from.y, &d.y) && d.x >= -MostGrowth &&
               d.x <= MostGrowth && d.y >= -MostGrowth && d.y <= MostGrowth;
    };
    TSegmentRun was(out, PieceSlack);
    TSegmentRun is(out, PieceSlack);
    for (size_t k = 0; k < segments; ++k) {
        if (!needed(k)) continue;
        TDrawPoint d0, d1;
        if (shown.Basis.Width == next.Basis.Width && shown.Basis.Height == next.Basis.Height &&
            step(pa[k], pb[k], d0) && step(pa[k + 1], pb[k + 1], d1) && d0 == d1) {
            AddMovedSegmentPieces(pa[k], pa[k + 1], pb[k], pb[k + 1], d0, next.Basis.Width,
                                  next.Basis.Height, is);
            continue;
        }
        AddSegmentPieces(pa[k], pa[k + 1], shown.Basis.Width, shown.Basis.Height, was);
        AddSegmentPieces(pb[k], pb[k + 1], next.Basis.Width, next.Basis.Height, is);
    }
    return true;
}

// Two lists on the same basis, entry against entry at the same place: a changed entry damages
// its old boxes and its new ones.
void ComputePlainDamage(const TDisplayList& shown, const TDisplayList& next, TDamage& damage,
                        const TDamageOptions& options, bool moved) {
    const size_t common = std::min(shown.Entries.size(), next.Entries.size());
    for (size_t i = 0; i < common; ++i) {
        if (shown.SameEntry(i, next, i)) continue;
        if (moved && AddChangedSegmentsInPlace(shown, shown.Entries[i], next, next.Entries[i],
                                               damage.Boxes)) {
            continue;
        }
        AddEntryBoxes(shown, shown.Entries[i], damage.Boxes, moved);
        AddEntryBoxes(next, next.Entries[i], damage.Boxes, moved);
    }
    for (size_t i = common; i < shown.Entries.size(); ++i) {
        AddEntryBoxes(shown, shown.Entries[i], damage.Boxes, moved);
    }
    for (size_t i = common; i < next.Entries.size(); ++i) {
        AddEntryBoxes(next, next.Entries[i], damage.Boxes, moved);
    }
    FinishDamage(next, damage, options, moved);
}

// [4] The diff after a scroll ---------------------------------------------------------------------

// Whether the entry fills every pixel of a surface of width x height with one colour (the
// background): moved or not, it leaves every pixel as it was.
bool FillsSurface(const TDrawEntry& e, int64_t width, int64_t height) {
    const int64_t* c = e.Coords;
    return e.Kind == TDrawKind::Rectangle && e.Style == TBrushStyle::bsSolid && e.Pen == e.Brush &&
           std::min(c[0], c[2]) <= 0 && std::min(c[1], c[3]) <= 0 &&
           std::max(c[0], c[2]) >= width && std::max(c[1], c[3]) >= height;
}

// Whether `a` moved by `d` is `b`; a sum beyond 64 bits is not (a saturated coordinate far off
// the surface).
bool MovedTo(int64_t a, int64_t d, int64_t b) {
    int64_t sum = 0;
    return !__builtin_add_overflow(a, d, &sum) && sum == b;
}

// Whether entry `a` of `shown`, moved by (dx, dy), is entry `b` of `next`.
bool SameMoved(const TDisplayList& shown, const TDrawEntry& a, const TDisplayList& next,
               const TDrawEntry& b, int64_t dx, int64_t dy) {
    if (a.Kind != b.Kind || a.Style != b.Style || a.Pen != b.Pen || a.Brush != b.Brush ||
        a.Font != b.Font || a.Count != b.Count) {
        return false;
    }
    if (FillsSurface(a, shown.Basis.Width, shown.Basis.Height) &&
        FillsSurface(b, next.Basis.Width, next.Basis.Height)) {
        return true;
    }
    switch (a.Kind) {
        case TDrawKind::Polyline: {
            const auto pa = shown.PointsOf(a);
            const auto pb = next.PointsOf(b);
            for (size_t k = 0; k < pa.size(); ++k) {
                if (!MovedTo(pa[k].x, dx, pb[k].x) || !MovedTo(pa[k].y, dy, pb[k].y)) return false;
            }
            return true;
        }
        case TDrawKind::Rectangle:
        case TDrawKind::Ellipse:
        case TDrawKind::Pie: {
            const int n = a.Kind == TDrawKind::Pie ? 8 : 4;
            for (int k = 0; k < n; k += 2) {
                if (!MovedTo(a.Coords[k], dx, b.Coords[k]) ||
                    !MovedTo(a.Coords[k + 1], dy, b.Coords[k + 1])) {
                    return false;
                }
            }
            return true;
        }
        case TDrawKind::Text:
            return MovedTo(a.Coords[0], dx, b.Coords[0]) && MovedTo(a.Coords[1], dy, b.Coords[1]) &&
                   std::memcmp(a.Coords + 2, b.Coords + 2, 6 * sizeof a.Coords[0]) == 0 &&
                   shown.TextOf(a) == next.TextOf(b);
    }
    return false;
}

// Whether the inclusive pixel extent [l, r] x [t, b], grown by `margin`, lies on a surface of
// width x height both where it is and moved back by (dx, dy): no clipping touched it in either
// frame, so it was drawn the same there, only moved.
bool InsideBoth(int64_t l, int64_t t, int64_t r, int64_t b, int64_t margin, int64_t dx, int64_t dy,
                int64_t width, int64_t height) {
    l = WithinReach(l) - margin;
    t = WithinReach(t) - margin;
    r = WithinReach(r) + margin;
    b = WithinReach(b) + margin;
    return l >= 0 && t >= 0 && r < width && b < height && l - dx >= 0 && t - dy >= 0 &&
           r - dx < width && b - dy < height;
}

bool PointInsideBoth(TDrawPoint p, int64_t dx, int64_t dy, int64_t width, int64_t height) {
    return InsideBoth(p.x, p.y, p.x, p.y, ShapeMargin, dx, dy, width, height);
}

// Adds the boxes of what a moved entry of `next` (the same as in the shown list, moved) may
// have drawn differently from a move of its old pixels: where clipping at the surface's edge
// cut it, in either frame. A polyline's segments that no clipping reached keep their pixels,
// but for those next to a cut one, whose joins may differ.
void AddClippedBoxes(const TDisplayList& next, const TDrawEntry& e, int64_t dx, int64_t dy,
                     std::vector<TPixelRect>& out) {
    if (e.Box.Empty()) return;
    const int64_t w = next.Basis.Width;
    const int64_t h = next.Basis.Height;
    const int64_t* c = e.Coords;
    if (FillsSurface(e, w, h)) return;
    switch (e.Kind) {
        case TDrawKind::Polyline: {
            if (InsideBoth(c[0], c[1], c[2], c[3], ShapeMargin, dx, dy, w, h)) return;
            const auto pts = next.PointsOf(e);
            const size_t segments = pts.size() - 1;
            // Segment k joins points k and k + 1.
            auto clean = [&](size_t k) {
                return PointInsideBoth(pts[k], dx, dy, w, h) &&
                       PointInsideBoth(pts[k + 1], dx, dy, w, h);
            };
            TSegmentRun run(out);
            bool before = true;
            bool here = clean(0);
            for (size_t k = 0; k < segments; ++k) {
                const bool after = k + 1 >= segments || clean(k + 1);
                if (!(before && here && after)) {
                    run.Add(SegmentBox(pts[k], pts[k + 1], next.Basis.Width, next.Basis.Height));
                }
                before = here;
                here = after;
            }
            return;
        }
        case TDrawKind::Rectangle:
        case TDrawKind::Ellipse:
        case TDrawKind::Pie:
            if (InsideBoth(std::min(c[0], c[2]), std::min(c[1], c[3]), std::max(c[0], c[2]),
                           std::max(c[1], c[3]), ShapeMargin, dx, dy, w, h)) {
                return;
            }
            out.push_back(e.Box);
            return;
        case TDrawKind::Text: {
            const int64_t x = WithinReach(c[0]);
            const int64_t y = WithinReach(c[1]);
            if (InsideBoth(x + c[2], y + c[3], x + c[4], y + c[5], 0, dx, dy, w, h)) return;
            out.push_back(e.Box);
            return;
        }
    }
}

// Adds the boxes of an entry of the shown list as they lie after the surface moved by
// (dx, dy).
void AddMovedBoxes(const TDisplayList& shown, const TDrawEntry& e, int32_t dx, int32_t dy,
                   std::vector<TPixelRect>& out) {
    const size_t from = out.size();
    AddEntryBoxes(shown, e, out);
    size_t kept = from;
    for (size_t k = from; k < out.size(); ++k) {
        const TPixelRect r = MovedWithin(out[k], dx, dy, shown.Basis.Width, shown.Basis.Height);
        if (!r.Empty()) out[kept++] = r;
    }
    out.resize(kept);
}

// A ring that moved with the origin but for some of its points (a moon's ring around a followed
// planet: its points are rounded around the planet's place, not the origin's): adds the boxes
// of the segments that differ, where they were (moved) and where they are, and answers true.
// False, adding nothing, unless `a` and `b` are polylines of the same pen and length. Every
// other segment lights the same pixels, moved: one-pixel lines are drawn segment by segment.
bool AddChangedSegments(const TDisplayList& shown, const TDrawEntry& a, const TDisplayList& next,
                        const TDrawEntry& b, int32_t dx, int32_t dy, std::vector<TPixelRect>& out) {
    if (a.Kind != TDrawKind::Polyline || b.Kind != TDrawKind::Polyline || a.Pen != b.Pen ||
        a.Count != b.Count) {
        return false;
    }
    const auto pa = shown.PointsOf(a);
    const auto pb = next.PointsOf(b);
    const int32_t w = next.Basis.Width;
    const int32_t h = next.Basis.Height;
    const auto moved = [&](size_t k) {
        return MovedTo(pa[k].x, dx, pb[k].x) && MovedTo(pa[k].y, dy, pb[k].y);
    };
    TSegmentRun run(out);
    bool here = moved(0);
    for (size_t k = 0; k + 1 < pa.size(); ++k) {
        const bool after = moved(k + 1);
        if (!(here && after)) {
            run.Add(MovedWithin(SegmentBox(pa[k], pa[k + 1], w, h), dx, dy, w, h));
            run.Add(SegmentBox(pb[k], pb[k + 1], w, h));
        }
        here = after;
    }
    return true;
}

// The shown list moved by (dx, dy) against the next one.
void ComputeMovedDamage(const TDisplayList& shown, const TDisplayList& next, int32_t dx, int32_t dy,
                        TDamage& damage, const TDamageOptions& options) {
    const int32_t w = next.Basis.Width;
    const int32_t h = next.Basis.Height;
    // The strips that come into view hold nothing of the old surface. They are kept apart
    // from the merging: a long thin strip would join everything it crosses into one box.
    TPixelRect strips[2];
    size_t count = 0;
    if (dx > 0) strips[count++] = {0, 0, dx, h};
    if (dx < 0) strips[count++] = {w + dx, 0, w, h};
    if (dy > 0) strips[count++] = {0, 0, w, dy};
    if (dy < 0) strips[count++] = {0, h + dy, w, h};
    // The lists are walked side by side; an entry that one frame has and the other has not
    // (a half disc that appears, a planet passing another in depth) is damaged alone and the
    // walk goes on in step, so one such entry does not damage every entry after it.
    const auto same = [&](size_t i, size_t j) {
        return i < shown.Entries.size() && j < next.Entries.size() &&
               SameMoved(shown, shown.Entries[i], next, next.Entries[j], dx, dy);
    };
    size_t i = 0;
    size_t j = 0;
    while (i < shown.Entries.size() && j < next.Entries.size()) {
        if (same(i, j)) {
            AddClippedBoxes(next, next.Entries[j], dx, dy, damage.Boxes);
            ++i;
            ++j;
        } else if (same(i + 1, j)) {
            AddMovedBoxes(shown, shown.Entries[i++], dx, dy, damage.Boxes);
        } else if (same(i, j + 1)) {
            AddEntryBoxes(next, next.Entries[j++], damage.Boxes);
        } else if (AddChangedSegments(shown, shown.Entries[i], next, next.Entries[j], dx, dy,
                                      damage.Boxes)) {
            AddClippedBoxes(next, next.Entries[j], dx, dy, damage.Boxes);
            ++i;
            ++j;
        } else {
            AddMovedBoxes(shown, shown.Entries[i++], dx, dy, damage.Boxes);
            AddEntryBoxes(next, next.Entries[j++], damage.Boxes);
        }
    }
    for (; i < shown.Entries.size(); ++i) {
        AddMovedBoxes(shown, shown.Entries[i], dx, dy, damage.Boxes);
    }
    for (; j < next.Entries.size(); ++j) {
        AddEntryBoxes(next, next.Entries[j], damage.Boxes);
    }
    TDamageOptions merging = options;
    merging.MaxRects = std::max(std::min(options.MaxRects, MergedRects), count + 1) - count;
    FinishDamage(next, damage, merging, false, std::span<const TPixelRect>(strips, count));
    if (damage.Everything) return;
    damage.ScrollX = dx;
    damage.ScrollY = dy;
}

// Whether the two bases differ in the origin alone, by less than the surface in each
// direction.
bool OnlyOriginMoved(const TFrameBasis& a, const TFrameBasis& b) {
    TFrameBasis moved = a;
    moved.OriginX = b.OriginX;
    moved.OriginY = b.OriginY;
    if (!(moved == b)) return false;
    int64_t dx = 0;
    int64_t dy = 0;
    if (__builtin_sub_overflow(b.OriginX, a.OriginX, &dx) ||
        __builtin_sub_overflow(b.OriginY, a.OriginY, &dy)) {
        return false;
    }
    return dx > -int64_t{b.Width} && dx < b.Width && dy > -int64_t{b.Height} && dy < b.Height;
}

}  // namespace

bool SameEntryMoved(const TDisplayList& shown, size_t i, const TDisplayList& next, size_t j,
                    int32_t dx, int32_t dy) {
    return i < shown.Entries.size() && j < next.Entries.size() &&
           SameMoved(shown, shown.Entries[i], next, next.Entries[j], dx, dy);
}

// [5] The entry point -----------------------------------------------------------------------------

void ComputeDamage(const TDisplayList* shown, const TDisplayList& next, TDamage& damage,
                   const TDamageOptions& options) {
    damage.Clear();
    if (shown == nullptr) {
        damage.Everything = true;
        return;
    }
    if (!(shown->Basis == next.Basis)) {
        if (!OnlyOriginMoved(shown->Basis, next.Basis) || (!options.Scroll && !options.InPlace)) {
            damage.Everything = true;
            return;
        }
        if (options.Scroll) {
            ComputeMovedDamage(
                *shown, next, static_cast<int32_t>(next.Basis.OriginX - shown->Basis.OriginX),
                static_cast<int32_t>(next.Basis.OriginY - shown->Basis.OriginY), damage, options);
            return;
        }
        // Without a move of the surface the entries are compared where they are, as on the
        // same basis: everything that moved with the origin damages where it was and where it
        // is, along its lines, which on a dark sky of thin lines is a small part of the
        // surface.
        ComputePlainDamage(*shown, next, damage, options, true);
        return;
    }
    ComputePlainDamage(*shown, next, damage, options, false);
}
