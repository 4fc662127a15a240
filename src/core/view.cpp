/*
 * Combines scale, axis length and angle into one matrix and sends integer points through it,
 * rounding only x and y of the result.
 */
#include "view.h"

void BuildViewMatrix(TMatrix4& M, double s, double L, double A) {
    TMatrix4 T;
    ProjectionMatrix(T, L, 1.0, 1.0, A, 90.0 - A);
    MatrixScaling(M, s, s, s);
    // T stands on the right, so points are scaled before they are projected.
    MatrixMultiply(M, T);
}

void RebuildViewMatrix(TView& view) {
    BuildViewMatrix(view.ViewMatrix, view.ProjScale, view.ProjLength, view.ProjAngle);
}

TOffset ProjectPoint(const TView& view, TPoint3 P) {
    TVector4 V;
    VectorFromInts(V, P.x, P.y, P.z);
    TransformVector(V, view.ViewMatrix);
    return {RoundToInt64(V[0]), RoundToInt64(V[1])};
}
