#include "clip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <span>
#include <vector>

namespace {

// Largest deviation of a drawn arc from the true circle, in pixels.
constexpr double ArcTolerance = 0.25;
constexpr int MaxArcVertices = 4096;

double Cross(TClipPoint a, TClipPoint b) { return a.x * b.y - a.y * b.x; }

double PositiveAngle(double a) { return a < 0.0 ? a + 2 * std::numbers::pi : a; }

// Convex hull of the points (Andrew's monotone chain), in place.
void ConvexHull(std::vector<TClipPoint>& pts) {
    if (pts.size() < 3) {
        pts.clear();
        return;
    }
    std::sort(pts.begin(), pts.end(), [](const TClipPoint& a, const TClipPoint& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    auto turn = [](const TClipPoint& o, const TClipPoint& a, const TClipPoint& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    // The hull is built aside in a buffer kept from call to call, then copied back, so neither
    // buffer is allocated again once it has grown: a huge disc's arc has thousands of points.
    thread_local std::vector<TClipPoint> hull;
    hull.resize(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    for (size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    pts.assign(hull.begin(), hull.begin() + static_cast<std::ptrdiff_t>(k - 1));
}

}  // namespace

bool ClipSegment(const TClipRect& r, double& x0, double& y0, double& x1, double& y1) {
    // Liang-Barsky, with the parameters of entry and exit and the edges that set them.
    double t0 = 0.0;
    double t1 = 1.0;
    int edge0 = -1;
    int edge1 = -1;
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};  // left, right, top, bottom
    const double q[4] = {x0 - r.left, r.right - x0, y0 - r.top, r.bottom - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            if (t > t1) return false;
            if (t > t0) {
                t0 = t;
                edge0 = i;
            }
        } else {
            if (t < t0) return false;
            if (t < t1) {
                t1 = t;
                edge1 = i;
            }
        }
    }
    // Far-off ends make x0 + t·dx cancel to an error of whole pixels: a point cut at an edge
    // is the edge's coordinate and the other one reached along the slope from the nearer end.
    const double sx = x0;
    const double sy = y0;
    const double ex = x1;
    const double ey = y1;
    auto pointAt = [&](double t, int edge, double& x, double& y) {
        const double nx = t <= 0.5 ? sx : ex;
        const double ny = t <= 0.5 ? sy : ey;
        switch (edge) {
            case 0:
            case 1:
                x = edge == 0 ? r.left : r.right;
                y = ny + (x - nx) * (dy / dx);
                break;
            case 2:
            case 3:
                y = edge == 2 ? r.top : r.bottom;
                x = nx + (y - ny) * (dx / dy);
                break;
            default:  // not cut: the end itself
                x = nx;
                y = ny;
                break;
        }
    };
    pointAt(t0, edge0, x0, y0);
    pointAt(t1, edge1, x1, y1);
    return true;
}

void ClippedRoundPolygon(const TClipRect& clip, double cx, double cy, double r, bool full,
                         double start, double span, std::vector<TClipPoint>& out) {
    out.clear();
    if (!(r > 0.0) || (!full && span > 180.0)) return;
    // The shape and the clip rectangle are both convex, so their intersection is the convex
    // hull of: the rectangle's corners inside the shape, the arc where it runs inside the
    // rectangle (finely sampled), and the radii clipped to the rectangle.
    const double rad = std::numbers::pi / 180.0;
    const TClipPoint ds{std::cos(start * rad), std::sin(start * rad)};
    const TClipPoint de{std::cos((start + span) * rad), std::sin((start + span) * rad)};
    // In math orientation (y up) relative to the centre.
    auto inWedge = [&](TClipPoint u) {
        return full || (Cross(ds, u) >= 0.0 && Cross(u, de) >= 0.0);
    };
    auto onCircle = [&](double a) {
        return TClipPoint{cx + r * std::cos(a), cy - r * std::sin(a)};
    };

    const TClipPoint corners[4] = {{clip.left, clip.top},
                                   {clip.right, clip.top},
                                   {clip.left, clip.bottom},
                                   {clip.right, clip.bottom}};
    for (const TClipPoint& c : corners) {
        const double dx = c.x - cx;
        const double dy = c.y - cy;
        if (std::hypot(dx, dy) <= r && inWedge({dx, -dy})) out.push_back(c);
    }
    // Angles (radians, math orientation) where the circle crosses the rectangle's edges.
    // At most two on each edge and the wedge's two sides.
    std::array<double, 10> cutAt{};
    size_t cutCount = 0;
    auto addCut = [&](double dx, double dy) { cutAt[cutCount++] = PositiveAngle(std::atan2(-dy, dx)); };
    for (const double x : {clip.left, clip.right}) {
        const double dx = x - cx;
        if (std::fabs(dx) > r) continue;
        const double dy = std::sqrt((r - dx) * (r + dx));
        addCut(dx, dy);
        addCut(dx, -dy);
    }
    for (const double y : {clip.top, clip.bottom}) {
        const double dy = y - cy;
        if (std::fabs(dy) > r) continue;
        const double dx = std::sqrt((r - dy) * (r + dy));
        addCut(dx, dy);
        addCut(-dx, dy);
    }
    if (!full) {
        cutAt[cutCount++] = PositiveAngle(std::atan2(ds.y, ds.x));
        cutAt[cutCount++] = PositiveAngle(std::atan2(de.y, de.x));
    }
    if (cutCount == 0) cutAt[cutCount++] = 0.0;
    const std::span<double> cuts(cutAt.data(), cutCount);
    std::sort(cuts.begin(), cuts.end());
    // The angle of a chord whose sagitta is ArcTolerance. The textbook 2·acos(1 − t/r) cancels
    // to 0 beyond r ≈ 1e15 (the 64-bit coordinates allow 9e18); this form stays positive.
    const double step = 4.0 * std::asin(std::sqrt(ArcTolerance / (2.0 * r)));
    for (size_t i = 0; i < cuts.size(); ++i) {
        const double a = cuts[i];
        const double b = i + 1 < cuts.size() ? cuts[i + 1] : cuts[0] + 2 * std::numbers::pi;
        if (b <= a && cuts.size() > 1) continue;
        const double mid = (a + b) / 2.0;
        const TClipPoint m{std::cos(mid), std::sin(mid)};
        const TClipPoint onMid = onCircle(mid);
        if (!clip.Contains(onMid.x, onMid.y) || !inWedge(m)) continue;
        // Clamped as a double: converting a value beyond int's range would be undefined.
        const double wanted = std::ceil((b - a) / step);
        const int n =
            wanted < MaxArcVertices ? std::max(1, static_cast<int>(wanted)) : MaxArcVertices;
        for (int k = 0; k <= n; ++k) out.push_back(onCircle(a + (b - a) * k / n));
    }
    if (!full) {
        for (const TClipPoint d : {ds, de}) {
            double x0 = cx;
            double y0 = cy;
            double x1 = cx + r * d.x;
            double y1 = cy - r * d.y;
            if (ClipSegment(clip, x0, y0, x1, y1)) {
                out.push_back({x0, y0});
                out.push_back({x1, y1});
            }
        }
    }
    ConvexHull(out);
}
