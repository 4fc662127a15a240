#include "damage.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// A polyline whose box is at most this large counts as one box; a larger one (a ring) is
// taken by runs of its segments.
constexpr int64_t SmallPolylineArea = 96 * 96;
// Two boxes become one when that adds at most this many pixels: a rectangle more to replay
// costs more than a few hundred pixels painted twice.
constexpr int64_t MergeSlack = 2048;

// The boxes of a polyline's segments, one after another, joined while that wastes little.
class TSegmentRun {
public:
    explicit TSegmentRun(std::vector<TPixelRect>& out) : out_(out) {}
    ~TSegmentRun() {
        if (!run_.Empty()) out_.push_back(run_);
    }
    void Add(const TPixelRect& box) {
        if (box.Empty()) return;
        const TPixelRect joined = United(run_, box);
        if (joined.Area() <= run_.Area() + box.Area() + MergeSlack) {
            run_ = joined;
        } else {
            out_.push_back(run_);
            run_ = box;
        }
    }

private:
    std::vector<TPixelRect>& out_;
    TPixelRect run_;
};

int64_t Clamp(int64_t v, int64_t lo, int64_t hi) { return std::min(std::max(v, lo), hi); }

// Coordinates are clamped this far out before a margin or a step is added, so no sum
// overflows; what lies there is far outside any surface either way.
constexpr int64_t Reach = int64_t{1} << 40;

void FinishDamage(const TDisplayList& next, TDamage& damage, const TDamageOptions& options,
                  std::span<const TPixelRect> apart = {});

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
    l = Clamp(l, -Reach, Reach) - margin;
    t = Clamp(t, -Reach, Reach) - margin;
    r = Clamp(r, -Reach, Reach) + margin;
    b = Clamp(b, -Reach, Reach) + margin;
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
            const int64_t x = Clamp(c[0], -Reach, Reach);
            const int64_t y = Clamp(c[1], -Reach, Reach);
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
    merging.MaxRects = std::max<size_t>(options.MaxRects, count + 1) - count;
    FinishDamage(next, damage, merging, std::span<const TPixelRect>(strips, count));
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

TPixelRect MovedWithin(const TPixelRect& r, int32_t dx, int32_t dy, int32_t width, int32_t height) {
    if (r.Empty()) return {};
    // In 64 bits: a side and a step may each be near the largest surface.
    const auto shift = [](int32_t v, int32_t d, int32_t most) {
        return static_cast<int32_t>(std::clamp<int64_t>(int64_t{v} + d, 0, most));
    };
    const TPixelRect moved{shift(r.Left, dx, width), shift(r.Top, dy, height),
                           shift(r.Right, dx, width), shift(r.Bottom, dy, height)};
    return moved.Empty() ? TPixelRect{} : moved;
}

void AddEntryBoxes(const TDisplayList& list, const TDrawEntry& e, std::vector<TPixelRect>& out) {
    if (e.Box.Empty()) return;
    if (e.Kind != TDrawKind::Polyline || e.Box.Area() <= SmallPolylineArea) {
        out.push_back(e.Box);
        return;
    }
    const auto pts = list.PointsOf(e);
    const int32_t w = list.Basis.Width;
    const int32_t h = list.Basis.Height;
    TSegmentRun run(out);
    for (size_t k = 1; k < pts.size(); ++k) run.Add(SegmentBox(pts[k - 1], pts[k], w, h));
}

void MergeRects(std::vector<TPixelRect>& rects, size_t maxRects) {
    // Near boxes first: each box absorbs every kept one it overlaps or nearly touches, and the
    // grown box is checked again, until no two kept boxes qualify.
    size_t kept = 0;
    for (size_t i = 0; i < rects.size(); ++i) {
        TPixelRect r = rects[i];
        for (size_t j = 0; j < kept;) {
            const TPixelRect joined = United(rects[j], r);
            if (rects[j].Intersects(r) ||
                joined.Area() <= rects[j].Area() + r.Area() + MergeSlack) {
                r = joined;
                rects[j] = rects[--kept];
                j = 0;
            } else {
                ++j;
            }
        }
        rects[kept++] = r;
    }
    rects.resize(kept);
    maxRects = std::max<size_t>(maxRects, 1);
    while (rects.size() > maxRects) {
        size_t bestA = 0;
        size_t bestB = 1;
        int64_t bestWaste = INT64_MAX;
        for (size_t a = 0; a < rects.size(); ++a) {
            for (size_t b = a + 1; b < rects.size(); ++b) {
                const int64_t waste =
                    United(rects[a], rects[b]).Area() - rects[a].Area() - rects[b].Area();
                if (waste < bestWaste) {
                    bestWaste = waste;
                    bestA = a;
                    bestB = b;
                }
            }
        }
        rects[bestA] = United(rects[bestA], rects[bestB]);
        rects[bestB] = rects.back();
        rects.pop_back();
    }
}

void ComputeDamage(const TDisplayList* shown, const TDisplayList& next, TDamage& damage,
                   const TDamageOptions& options) {
    damage.Clear();
    if (shown == nullptr) {
        damage.Everything = true;
        return;
    }
    if (!(shown->Basis == next.Basis)) {
        if (!options.Scroll || !OnlyOriginMoved(shown->Basis, next.Basis)) {
            damage.Everything = true;
            return;
        }
        ComputeMovedDamage(
            *shown, next, static_cast<int32_t>(next.Basis.OriginX - shown->Basis.OriginX),
            static_cast<int32_t>(next.Basis.OriginY - shown->Basis.OriginY), damage, options);
        return;
    }
    const size_t common = std::min(shown->Entries.size(), next.Entries.size());
    for (size_t i = 0; i < common; ++i) {
        if (shown->SameEntry(i, next, i)) continue;
        AddEntryBoxes(*shown, shown->Entries[i], damage.Boxes);
        AddEntryBoxes(next, next.Entries[i], damage.Boxes);
    }
    for (size_t i = common; i < shown->Entries.size(); ++i) {
        AddEntryBoxes(*shown, shown->Entries[i], damage.Boxes);
    }
    for (size_t i = common; i < next.Entries.size(); ++i) {
        AddEntryBoxes(next, next.Entries[i], damage.Boxes);
    }
    FinishDamage(next, damage, options);
}

namespace {

// Merges the boxes into the damage's rectangles, adds those kept `apart` as they are, and
// takes damage over the options' share of the surface for everything.
void FinishDamage(const TDisplayList& next, TDamage& damage, const TDamageOptions& options,
                  std::span<const TPixelRect> apart) {
    if (damage.Boxes.empty() && apart.empty()) return;
    damage.Rects.assign(damage.Boxes.begin(), damage.Boxes.end());
    if (!damage.Rects.empty()) MergeRects(damage.Rects, options.MaxRects);
    damage.Rects.insert(damage.Rects.end(), apart.begin(), apart.end());
    int64_t area = 0;
    for (const TPixelRect& r : damage.Rects) area += r.Area();
    const double surface = static_cast<double>(next.Basis.Width) * next.Basis.Height;
    if (static_cast<double>(area) > options.EverythingShare * surface) {
        damage.Rects.clear();
        damage.Everything = true;
        damage.ScrollX = 0;
        damage.ScrollY = 0;
    }
}

}  // namespace

bool RectsCover(std::span<const TPixelRect> rects, const TPixelRect& box) {
    if (box.Empty()) return true;
    // The edges of the rectangles cut the box into cells; each cell is covered or not as a
    // whole.
    std::vector<int32_t> xs{box.Left, box.Right};
    std::vector<int32_t> ys{box.Top, box.Bottom};
    for (const TPixelRect& r : rects) {
        if (!r.Intersects(box)) continue;
        xs.push_back(std::clamp(r.Left, box.Left, box.Right));
        xs.push_back(std::clamp(r.Right, box.Left, box.Right));
        ys.push_back(std::clamp(r.Top, box.Top, box.Bottom));
        ys.push_back(std::clamp(r.Bottom, box.Top, box.Bottom));
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        for (size_t j = 0; j + 1 < ys.size(); ++j) {
            const TPixelRect cell{xs[i], ys[j], xs[i + 1], ys[j + 1]};
            if (std::none_of(rects.begin(), rects.end(), [&](const TPixelRect& r) {
                    return r.Left <= cell.Left && r.Right >= cell.Right && r.Top <= cell.Top &&
                           r.Bottom >= cell.Bottom;
                })) {
                return false;
            }
        }
    }
    return true;
}

void ReplayDamageOnce(TCanvas& canvas, const TDisplayList& list, const TDamage& damage) {
    if (damage.Everything) {
        ReplayAll(canvas, list);
        return;
    }
    if (damage.Rects.empty()) return;
    for (const TPixelRect& r : damage.Rects) canvas.ClipTo(r.Left, r.Top, r.Right, r.Bottom);
    for (const TDrawEntry& e : list.Entries) {
        for (const TPixelRect& r : damage.Rects) {
            if (EntryTouches(list, e, r)) {
                ReplayEntry(canvas, list, e);
                break;
            }
        }
    }
    canvas.Unclip();
}

void ReplayDamage(TCanvas& canvas, const TDisplayList& list, const TDamage& damage) {
    if (damage.Everything) {
        ReplayAll(canvas, list);
        return;
    }
    for (const TPixelRect& r : damage.Rects) {
        canvas.ClipTo(r.Left, r.Top, r.Right, r.Bottom);
        ReplayRect(canvas, list, r);
        canvas.Unclip();
    }
}
