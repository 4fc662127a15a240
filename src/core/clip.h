#pragma once

#include <vector>

// Geometry for canvases that draw on a real surface: shapes may come with coordinates
// anywhere in the 64-bit range (at extreme zoom a disc can be millions of pixels wide), which
// graphics libraries draw slowly or wrongly, so a canvas clips them here first.

struct TClipRect {
    double left;
    double top;
    double right;
    double bottom;
    bool Contains(double x, double y) const {
        return x >= left && x <= right && y >= top && y <= bottom;
    }
};

struct TClipPoint {
    double x;
    double y;
};

// Clips the segment (x0, y0)-(x1, y1) to the rectangle; false if nothing of it is left.
bool ClipSegment(const TClipRect& r, double& x0, double& y0, double& x1, double& y1);

// The polygon of the part of a disc (full) or of its wedge from `start` through `span`
// degrees counter-clockwise on the screen that lies inside `clip`, with the arc kept within a
// quarter pixel of the circle. For discs far larger than the surface; a wedge wider than half
// the disc is not handled (the result is then empty). `out` is cleared first; fewer than
// three points means nothing to draw.
void ClippedRoundPolygon(const TClipRect& clip, double cx, double cy, double r, bool full,
                         double start, double span, std::vector<TClipPoint>& out);
