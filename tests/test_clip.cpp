#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "clip.h"

namespace {

const TClipRect Surface{-4.0, -4.0, 804.0, 604.0};

TEST(ClipSegment, KeepsTheVisiblePartOnly) {
    struct Case {
        const char* name;
        double x0, y0, x1, y1;
        bool visible;
        double cx0, cy0, cx1, cy1;
    };
    const Case cases[] = {
        {"inside", 10, 20, 30, 40, true, 10, 20, 30, 40},
        {"out to the right", 400, 300, 1204, 300, true, 400, 300, 804, 300},
        {"across", -1e18, 300, 1e18, 300, true, -4, 300, 804, 300},
        {"diagonal from far", -1e15, -1e15, 100, 100, true, -4, -4, 100, 100},
        {"both ends far, steep", 1e11, -1e12, -1e11, 1e12, true, 0.4, -4, -4, 40},
        {"above", 0, -100, 800, -50, false, 0, 0, 0, 0},
        {"point outside", 900, 900, 900, 900, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double x0 = c.x0, y0 = c.y0, x1 = c.x1, y1 = c.y1;
        ASSERT_EQ(ClipSegment(Surface, x0, y0, x1, y1), c.visible);
        if (!c.visible) continue;
        EXPECT_NEAR(x0, c.cx0, 1e-4);  // far below a pixel
        EXPECT_NEAR(y0, c.cy0, 1e-4);  // far below a pixel
        EXPECT_NEAR(x1, c.cx1, 1e-4);  // far below a pixel
        EXPECT_NEAR(y1, c.cy1, 1e-4);  // far below a pixel
    }
}

// Twice the signed area of a polygon (shoelace).
double Area(const std::vector<TClipPoint>& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const TClipPoint& u = p[i];
        const TClipPoint& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return std::fabs(a) / 2;
}

TEST(ClippedRoundPolygon, HugeDiscsBecomeTheirVisiblePart) {
    const double surfaceArea = 808.0 * 608.0;
    std::vector<TClipPoint> out;

    // A disc that covers the whole surface: the surface itself.
    ClippedRoundPolygon(Surface, 400, 300, 1e12, true, 0, 360, out);
    EXPECT_NEAR(Area(out), surfaceArea, 1e-3);

    // Its upper half (from the right radius counter-clockwise to the left one), centred on
    // the surface's middle line: the upper half of the surface.
    ClippedRoundPolygon(Surface, 400, 300, 1e12, false, 0, 180, out);
    EXPECT_NEAR(Area(out), 808.0 * 304.0, 1e-3);
    for (const TClipPoint& p : out) EXPECT_LE(p.y, 300.0 + 1e-6);

    // A disc whose edge crosses the surface: every point lies inside the surface and on or
    // within the circle, and the area is what the circle cuts off.
    const double r = 1e6;
    ClippedRoundPolygon(Surface, 400, 300 + r - 100, r, true, 0, 360, out);
    ASSERT_GE(out.size(), 3u);
    for (const TClipPoint& p : out) {
        EXPECT_GE(p.x, Surface.left - 1e-6);
        EXPECT_LE(p.x, Surface.right + 1e-6);
        EXPECT_GE(p.y, Surface.top - 1e-6);
        EXPECT_LE(p.y, Surface.bottom + 1e-6);
        EXPECT_LE(std::hypot(p.x - 400, p.y - (300 + r - 100)), r + 1e-6);
    }
    EXPECT_NEAR(Area(out), 808.0 * (604.0 - 200.0), 808.0);  // the arc sags a fraction of a pixel

    // Off the surface, or empty: nothing.
    ClippedRoundPolygon(Surface, -1e7, 300, 1e6, true, 0, 360, out);
    EXPECT_LT(out.size(), 3u);
    ClippedRoundPolygon(Surface, 400, 300, 0, true, 0, 360, out);
    EXPECT_LT(out.size(), 3u);
}

}  // namespace
