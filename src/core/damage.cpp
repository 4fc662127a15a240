#include "damage.h"

#include <algorithm>
#include <cstdint>

namespace {

// A polyline whose box is at most this large counts as one box; a larger one (a ring) is
// taken by runs of its segments.
constexpr int64_t SmallPolylineArea = 96 * 96;
// Two boxes become one when that adds at most this many pixels: a rectangle more to replay
// costs more than a few hundred pixels painted twice.
constexpr int64_t MergeSlack = 2048;

}  // namespace

void AddEntryBoxes(const TDisplayList& list, const TDrawEntry& e, std::vector<TPixelRect>& out) {
    if (e.Box.Empty()) return;
    if (e.Kind != TDrawKind::Polyline || e.Box.Area() <= SmallPolylineArea) {
        out.push_back(e.Box);
        return;
    }
    const auto pts = list.PointsOf(e);
    const int32_t w = list.Basis.Width;
    const int32_t h = list.Basis.Height;
    TPixelRect run;
    for (size_t k = 1; k < pts.size(); ++k) {
        const TPixelRect seg = SegmentBox(pts[k - 1], pts[k], w, h);
        if (seg.Empty()) continue;
        const TPixelRect joined = United(run, seg);
        if (joined.Area() <= run.Area() + seg.Area() + MergeSlack) {
            run = joined;
        } else {
            out.push_back(run);
            run = seg;
        }
    }
    if (!run.Empty()) out.push_back(run);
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
    if (shown == nullptr || !(shown->Basis == next.Basis)) {
        damage.Everything = true;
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
    if (damage.Boxes.empty()) return;
    damage.Rects.assign(damage.Boxes.begin(), damage.Boxes.end());
    MergeRects(damage.Rects, options.MaxRects);
    int64_t area = 0;
    for (const TPixelRect& r : damage.Rects) area += r.Area();
    const double surface = static_cast<double>(next.Basis.Width) * next.Basis.Height;
    if (static_cast<double>(area) > options.EverythingShare * surface) {
        damage.Rects.clear();
        damage.Everything = true;
    }
}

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
