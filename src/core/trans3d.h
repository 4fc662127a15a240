#pragma once

#include <array>
#include <cstdint>

// Homogeneous 4x4 transforms on doubles.
//
// TMatrix4 is indexed [row][column] and stored row after row. Vectors are row vectors
// multiplied on the left, v x M: component j of the result is sum over k of v[k] * M[k][j],
// so row i of a matrix is the image of the i-th unit vector.

struct TPoint3 {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    friend bool operator==(const TPoint3&, const TPoint3&) = default;
};

using TVector4 = std::array<double, 4>;  // x, y, z, w
using TMatrix4 = std::array<std::array<double, 4>, 4>;

void MatrixZero(TMatrix4& M);
void MatrixIdentity(TMatrix4& M);
void MatrixScaling(TMatrix4& M, double sx, double sy, double sz);
// A := A x B. A and B may be the same matrix.
void MatrixMultiply(TMatrix4& A, const TMatrix4& B);

void VectorOnes(TVector4& V);
void VectorFromInts(TVector4& V, int32_t x, int32_t y, int32_t z);
// V := V x M, then divided by the new w; a new w of zero leaves V as it was.
void TransformVector(TVector4& V, const TMatrix4& M);
// The rounded x, y and z of V.
TPoint3 RoundVector(const TVector4& V);

// Oblique parallel projection with axis lengths Lx, Ly, Lz and axis angles ax, ay in degrees.
void ProjectionMatrix(TMatrix4& M, double Lx, double Ly, double Lz, double ax, double ay);

// Nearest integer, halves to the even neighbour. Values beyond the 32-bit range saturate to
// its ends and NaN gives 0, so no conversion is ever undefined.
int32_t RoundToInt32(double v);
// Nearest integer with halves to even, saturated to the 64-bit range; NaN gives 0.
int64_t RoundToInt64(double v);
// v clamped to the 32-bit range.
int32_t SaturateToInt32(int64_t v);
// a + b, a - b and |a| clamped to the 64-bit range instead of overflowing.
int64_t AddSaturated(int64_t a, int64_t b);
int64_t SubSaturated(int64_t a, int64_t b);
int64_t AbsSaturated(int64_t a);

// Degrees to radians.
double DegToRad(double degrees);
