/*
 * Builds 4x4 matrices, sends points through them in double precision and brings the results back
 * to integers without overflow. A point is widened by VectorFromInts, moved by TransformVector and
 * then rounded. The matrix builders overwrite their whole target, while MatrixMultiply and
 * TransformVector replace their first argument with the result.
 */
#include "trans3d.h"

#include <cmath>
#include <limits>
#include <numbers>

void MatrixZero(TMatrix4& M) {
    for (auto& row : M) row.fill(0.0);
}

void MatrixIdentity(TMatrix4& M) {
    MatrixZero(M);
    for (int i = 0; i < 4; ++i) M[i][i] = 1.0;
}

void MatrixScaling(TMatrix4& M, double sx, double sy, double sz) {
    MatrixIdentity(M);
    M[0][0] = sx;
    M[1][1] = sy;
    M[2][2] = sz;
}

void MatrixMultiply(TMatrix4& A, const TMatrix4& B) {
    const TMatrix4 b = B;  // B may alias A
    // The product is gathered in r because each row of A is still being read while its new
    // elements are computed.
    TMatrix4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) sum += A[i][k] * b[k][j];
            r[i][j] = sum;
        }
    }
    A = r;
}

void VectorOnes(TVector4& V) { V.fill(1.0); }

void VectorFromInts(TVector4& V, int32_t x, int32_t y, int32_t z) {
    VectorOnes(V);
    V[0] = x;
    V[1] = y;
    V[2] = z;
}

void TransformVector(TVector4& V, const TMatrix4& M) {
    TVector4 r;
    for (int j = 0; j < 4; ++j) {
        double sum = 0.0;
        for (int k = 0; k < 4; ++k) sum += V[k] * M[k][j];
        r[j] = sum;
    }
    if (r[3] == 0.0) return;
    const double w = r[3];
    for (int j = 0; j < 4; ++j) V[j] = r[j] / w;
}

TPoint3 RoundVector(const TVector4& V) {
    return {RoundToInt32(V[0]), RoundToInt32(V[1]), RoundToInt32(V[2])};
}

double DegToRad(double degrees) { return degrees * std::numbers::pi / 180.0; }

// Columns 0 and 1 receive the picture's x and y. With ax = 90 and ay = 0 the x axis maps to about
// (0, -Lx), the y axis to (Ly, 0) and the z axis to (0, Lz).
void ProjectionMatrix(TMatrix4& M, double Lx, double Ly, double Lz, double ax, double ay) {
    const double rx = DegToRad(ax);
    const double ry = DegToRad(ay);
    MatrixIdentity(M);
    M[0][0] = -Lx * std::cos(rx);
    M[0][1] = -Lx * std::sin(rx);
    M[1][0] = Ly * std::cos(ry);
    M[1][1] = -Ly * std::sin(ry);
    M[2][1] = Lz;
    // Clears the identity's 1, so depth does not reach the result.
    M[2][2] = 0.0;
}

int32_t RoundToInt32(double v) {
    if (std::isnan(v)) return 0;
    const double r = std::nearbyint(v);  // the default rounding mode: halves to even
    // Tested after rounding, so 2147483647.5, which rounds up to 2147483648, is caught before the
    // cast.
    if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

int64_t RoundToInt64(double v) {
    if (std::isnan(v)) return 0;
    const double r = std::nearbyint(v);
    // 2^63 is exact in double; every double below it converts.
    if (r >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    // Strictly less, since -2^63 itself converts exactly.
    if (r < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(r);
}

int32_t SaturateToInt32(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

int64_t AddSaturated(int64_t a, int64_t b) {
    constexpr int64_t hi = std::numeric_limits<int64_t>::max();
    constexpr int64_t lo = std::numeric_limits<int64_t>::min();
    // With b positive, hi - b cannot overflow, whereas a + b could: for a = hi - 1 and b = 2, a
    // exceeds hi - 2 and hi is returned.
    if (b > 0 && a > hi - b) return hi;
    if (b < 0 && a < lo - b) return lo;
    return a + b;
}

int64_t SubSaturated(int64_t a, int64_t b) {
    constexpr int64_t hi = std::numeric_limits<int64_t>::max();
    constexpr int64_t lo = std::numeric_limits<int64_t>::min();
    // Adds b to the limit rather than negating it, as the lowest value has no positive
    // counterpart.
    if (b < 0 && a > hi + b) return hi;
    if (b > 0 && a < lo + b) return lo;
    return a - b;
}

int64_t AbsSaturated(int64_t a) {
    if (a == std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::max();
    return a < 0 ? -a : a;
}
