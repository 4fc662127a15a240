#include "pixelrect.h"

namespace {

// Coordinates are clamped this far outside the surface before any sum, so nothing overflows.
constexpr int64_t Guard = 64;

}  // namespace

TPixelRect United(const TPixelRect& a, const TPixelRect& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
            std::max(a.Bottom, b.Bottom)};
}

TPixelRect BoxWithin(int64_t l, int64_t t, int64_t r, int64_t b, int64_t margin, int32_t width,
                     int32_t height) {
    const int64_t w = width;
    const int64_t h = height;
    l = Clamp(l, -Guard, w + Guard);
    r = Clamp(r, -Guard, w + Guard);
    t = Clamp(t, -Guard, h + Guard);
    b = Clamp(b, -Guard, h + Guard);
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    TPixelRect box;
    box.Left = static_cast<int32_t>(Clamp(l - margin, 0, w));
    box.Right = static_cast<int32_t>(Clamp(r + margin + 1, 0, w));
    box.Top = static_cast<int32_t>(Clamp(t - margin, 0, h));
    box.Bottom = static_cast<int32_t>(Clamp(b + margin + 1, 0, h));
    if (box.Empty()) return {};
    return box;
}

TPixelRect SegmentBox(TDrawPoint a, TDrawPoint b, int32_t width, int32_t height) {
    return BoxWithin(a.x, a.y, b.x, b.y, ShapeMargin, width, height);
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

namespace {

// A run of the grid's cells is cut in two, or not carried down, where one rectangle would
// repaint more than this many pixels beyond the two. A rectangle more is a clip and a walk of
// the list more, and every text and line it touches drawn once more: following the Earth at
// 1920 x 1080, a rectangle counted as MergeSlack pixels took 3.6 M instructions a tick
// against 2.1 M for runs never cut, and 16 times as many 2.08 M, a third less to repaint.
constexpr int64_t RunSlack = 16 * MergeSlack;

bool WorthJoining(const TPixelRect& a, const TPixelRect& b) {
    return United(a, b).Area() <= a.Area() + b.Area() + RunSlack;
}

}  // namespace

void TileRects(std::span<const TPixelRect> boxes, int32_t width, int32_t height, int64_t cell,
               std::vector<TPixelRect>& out, TRectScratch& scratch) {
    out.clear();
    std::vector<TPixelRect>& tight = scratch.Tight;
    tight.clear();
    if (width <= 0 || height <= 0) return;
    cell = std::max<int64_t>(cell, 1);
    const int64_t columns = (int64_t{width} + cell - 1) / cell;
    const int64_t rows = (int64_t{height} + cell - 1) / cell;
    // Each cell keeps the box of the parts of the boxes within it: a line across a row of
    // cells is repainted as high as it reaches there, not as high as the cells.
    std::vector<TPixelRect>& cells = scratch.Cells;
    cells.assign(static_cast<size_t>(columns * rows), TPixelRect{});
    for (const TPixelRect& b : boxes) {
        const TPixelRect on{std::max(b.Left, 0), std::max(b.Top, 0), std::min(b.Right, width),
                            std::min(b.Bottom, height)};
        if (on.Empty()) continue;
        const int64_t left = on.Left / cell;
        const int64_t right = (int64_t{on.Right} - 1) / cell;
        const int64_t top = on.Top / cell;
        const int64_t bottom = (int64_t{on.Bottom} - 1) / cell;
        for (int64_t y = top; y <= bottom; ++y) {
            const auto cellTop = static_cast<int32_t>(y * cell);
            const auto cellBottom = static_cast<int32_t>(std::min<int64_t>((y + 1) * cell, height));
            for (int64_t x = left; x <= right; ++x) {
                const auto cellLeft = static_cast<int32_t>(x * cell);
                const auto cellRight =
                    static_cast<int32_t>(std::min<int64_t>((x + 1) * cell, width));
                TPixelRect& c = cells[static_cast<size_t>(y * columns + x)];
                c = United(c, {std::max(on.Left, cellLeft), std::max(on.Top, cellTop),
                               std::min(on.Right, cellRight), std::min(on.Bottom, cellBottom)});
            }
        }
    }
    const auto side = [cell](int64_t n, int32_t most) {
        return static_cast<int32_t>(std::min<int64_t>(n * cell, most));
    };
    // `out` holds the rectangles of whole cells, `tight` beside each what its cells hold. A run
    // of touched cells in a row grows while one rectangle for it costs less than two (a line
    // that climbs across the row is repainted in steps); the rectangles that end in the row
    // above, by their first cell, carry one down where this row has a run of the same cells
    // and joining them costs less too.
    size_t open = 0;  // out[open, openEnd) end in the row above, left to right
    size_t openEnd = 0;
    for (int64_t y = 0; y < rows; ++y) {
        const TPixelRect* row = cells.data() + y * columns;
        const size_t rowStart = out.size();
        size_t match = open;
        for (int64_t x = 0; x < columns; ++x) {
            if (row[x].Empty()) continue;
            const int64_t first = x;
            TPixelRect run = row[x++];
            while (x < columns && !row[x].Empty() && WorthJoining(run, row[x])) {
                run = United(run, row[x++]);
            }
            --x;  // the loop steps past the run's last cell
            const int32_t left = side(first, width);
            const int32_t right = side(x + 1, width);
            while (match < openEnd && out[match].Left < left) ++match;
            if (match < openEnd && out[match].Left == left && out[match].Right == right &&
                WorthJoining(tight[match], run)) {
                // Carried down: moved to this row's end so this row's rectangles stay together.
                TPixelRect r = out[match];
                r.Bottom = side(y + 1, height);
                out.push_back(r);
                tight.push_back(United(tight[match], run));
                out[match].Right = out[match].Left;  // emptied; dropped below
                ++match;
            } else {
                out.push_back({left, side(y, height), right, side(y + 1, height)});
                tight.push_back(run);
            }
        }
        open = rowStart;
        openEnd = out.size();
    }
    // Each rectangle of cells shrinks to what its cells hold.
    size_t kept = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        if (!out[i].Empty()) out[kept++] = tight[i];
    }
    out.resize(kept);
}

namespace {

// The grid's cells: this many pixels a side at first, larger on a surface that would have more
// than MostCells of them, and larger again while the cells give more rectangles than allowed.
// Each rectangle costs a clip, a walk of the list and a request to the display server: at
// 1920 x 1080, following Jupiter took 2.9 M instructions a tick with cells of 64 pixels and
// 2.4 M with 96 (the program and its X server together the same), cells of 32 half as many
// again as 64 following the Earth; with the desktop's lines written into the pixels, where a
// line costs only its pixels in the rectangle, 1.8 M with 96, 2.3 M with 64, 4.0 M with 32.
constexpr int64_t FirstCell = 96;
constexpr int64_t MostCells = int64_t{1} << 14;
// Merging by MergeRects is tried on this many boxes at most (it takes time quadratic in them),
// into at most this many rectangles.
constexpr size_t FewBoxes = 48;
constexpr size_t MostMerged = 24;

double RepaintCost(std::span<const TPixelRect> rects) {
    double cost = 0.0;
    for (const TPixelRect& r : rects) cost += static_cast<double>(r.Area()) + MergeSlack;
    return cost;
}

}  // namespace

void FitRects(std::vector<TPixelRect>& rects, int32_t width, int32_t height, size_t maxRects,
              TRectScratch& scratch) {
    if (rects.empty()) return;
    maxRects = std::max<size_t>(maxRects, 1);
    const int64_t w = std::max(width, 1);
    const int64_t h = std::max(height, 1);
    int64_t cell = FirstCell;
    while (cell < std::max(w, h) && ((w + cell - 1) / cell) * ((h + cell - 1) / cell) > MostCells) {
        cell *= 2;
    }
    for (;;) {
        TileRects(rects, width, height, cell, scratch.Tiles, scratch);
        // One cell as large as the surface gives one rectangle.
        if (scratch.Tiles.size() <= maxRects || cell >= std::max(w, h)) break;
        cell *= 2;
    }
    if (rects.size() <= FewBoxes) {
        scratch.Merged.assign(rects.begin(), rects.end());
        MergeRects(scratch.Merged, std::min(maxRects, MostMerged));
        if (RepaintCost(scratch.Merged) <= RepaintCost(scratch.Tiles)) {
            rects.swap(scratch.Merged);
            return;
        }
    }
    rects.swap(scratch.Tiles);
}

bool RectsCover(std::span<const TPixelRect> rects, const TPixelRect& box) {
    if (box.Empty()) return true;
    // Mostly one rectangle holds the box: no cells to cut.
    for (const TPixelRect& r : rects) {
        if (r.Left <= box.Left && r.Right >= box.Right && r.Top <= box.Top &&
            r.Bottom >= box.Bottom) {
            return true;
        }
    }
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
