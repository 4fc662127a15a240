#pragma once

#include <cstdint>

#include "trans3d.h"

// The view: how world points become pixels on the drawing surface.
//
// Invariant: ViewMatrix == BuildViewMatrix(ProjScale, ProjLength, ProjAngle). Whoever changes
// one of the three values rebuilds the matrix before returning. OriginX/OriginY are not part
// of the matrix.
struct TView {
    double ProjAngle = 90.0;     // degrees, always in [0, 360]; turns the picture of the x-y plane
    double ProjLength = 0.5;     // length factor of the world x axis, always in [-1, 1]
    double ProjScale = 0.000133; // pixels per world unit; unbounded, may be zero or negative
    // Pixel of the world origin on the surface. 64-bit: at a high zoom the follow rule puts
    // the origin far outside the surface, and the followed body's offset must still cancel
    // it exactly.
    int64_t OriginX = 0;
    int64_t OriginY = 0;
    TMatrix4 ViewMatrix{};
};

// A pixel offset from the world origin's screen position. Offsets that fit 32 bits are the
// plain rounded projection; larger ones (high zoom) are kept exact up to the 64-bit range.
struct TOffset {
    int64_t dx = 0;
    int64_t dy = 0;
    friend bool operator==(const TOffset&, const TOffset&) = default;
};

// M := scaling(s) x ProjectionMatrix(L, 1, 1, A, 90 - A).
void BuildViewMatrix(TMatrix4& M, double s, double L, double A);
// Rebuilds view.ViewMatrix from the view's own three values.
void RebuildViewMatrix(TView& view);
// The offset of P from the world origin's pixel; the caller adds OriginX, OriginY.
TOffset ProjectPoint(const TView& view, TPoint3 P);
