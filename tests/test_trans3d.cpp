/*
 * Checks the matrix and vector arithmetic, the rounding and saturating number helpers, and the
 * view that turns world points into pixel offsets. Expected values come from hand-worked tables,
 * from a plain triple-loop product or from the closed form of the view matrix. Several tests fill
 * the target with NaN beforehand: NaN equals nothing, itself included, so an element left
 * unwritten or mixed into the result fails the comparison. Results are compared exactly where the
 * arithmetic allows it, and with a small tolerance where sines and cosines are reached by
 * different routes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "trans3d.h"
#include "view.h"

namespace {

constexpr int32_t Int32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t Int32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t Int64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t Int64Min = std::numeric_limits<int64_t>::min();
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// The matrix is derived from the three fields, so it is rebuilt last. A test that changes a field
// afterwards has to rebuild it again.
TView MakeView(double s, double L, double A) {
    TView v;
    v.ProjScale = s;
    v.ProjLength = L;
    v.ProjAngle = A;
    RebuildViewMatrix(v);
    return v;
}

// A matrix whose entries are all different and which is neither symmetric nor triangular,
// so a transposed index or a swapped operand order shows in the product.
TMatrix4 Distinct(double base) {
    TMatrix4 M;
    // With base 1, [0][1] is 1 + 1 - 0.25 = 1.75 and [1][0] is 1 + 4 + 0.5 = 5.5. With whole bases
    // the entries are multiples of 0.25, so their products and sums are exact in a double and can
    // be compared without a tolerance.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) M[i][j] = base + 4 * i + j + (i > j ? 0.5 * i : -0.25 * j);
    return M;
}

// The result is a separate matrix, so A and B may be the same object and neither is changed.
TMatrix4 ProductByDefinition(const TMatrix4& A, const TMatrix4& B) {
    TMatrix4 R;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            R[i][j] = 0.0;
            for (int k = 0; k < 4; ++k) R[i][j] += A[i][k] * B[k][j];
        }
    return R;
}

TMatrix4 Filled(double value) {
    TMatrix4 M;
    for (auto& row : M) row.fill(value);
    return M;
}

}  // namespace

// The setters must write every element, whatever the matrix held before.
TEST(Trans3D, ConstructorsOverwriteEveryElement) {
    TMatrix4 M = Filled(NaN);
    MatrixZero(M);
    EXPECT_EQ(M, Filled(0.0));

    M = Filled(NaN);
    MatrixIdentity(M);
    TMatrix4 I = Filled(0.0);
    for (int i = 0; i < 4; ++i) I[i][i] = 1.0;
    EXPECT_EQ(M, I);

    M = Filled(NaN);
    MatrixScaling(M, 2.0, -3.0, 0.5);
    // Starts from the identity, so [3][3] stays 1 and scaling leaves W alone.
    TMatrix4 S = I;
    S[0][0] = 2.0;
    S[1][1] = -3.0;
    S[2][2] = 0.5;
    EXPECT_EQ(M, S);

    TVector4 V{NaN, NaN, NaN, NaN};
    VectorOnes(V);
    EXPECT_EQ(V, (TVector4{1, 1, 1, 1}));

    V = {NaN, NaN, NaN, NaN};
    // Both ends of int32_t are exact in a double. W is set to 1, which lets a translation in row 3
    // take effect.
    VectorFromInts(V, Int32Min, -7, Int32Max);
    EXPECT_EQ(V, (TVector4{-2147483648.0, -7.0, 2147483647.0, 1.0}));
}

TEST(Trans3D, MatrixMultiplyFollowsTheDefinition) {
    // The product replaces the first operand, so the original is kept for working out the expected
    // value.
    const TMatrix4 A0 = Distinct(1.0);
    const TMatrix4 B = Distinct(-3.0);

    TMatrix4 A = A0;
    MatrixMultiply(A, B);
    EXPECT_EQ(A, ProductByDefinition(A0, B));
    // The operands do not commute, so the check above also pins A on the left.
    EXPECT_NE(A, ProductByDefinition(B, A0));
}

TEST(Trans3D, MatrixMultiplyWithItselfGivesTheSquare) {
    TMatrix4 A = Distinct(2.0);
    // Worked out before the call, which overwrites A. Since A is also the right operand here,
    // storing entries while others are still being computed would spoil the later ones.
    const TMatrix4 square = ProductByDefinition(A, A);
    MatrixMultiply(A, A);
    EXPECT_EQ(A, square);
}

TEST(Trans3D, TransformVectorUsesRowVectorsAndDividesByW) {
    // Row 3 holds a translation and [3][3] = 2: (1, 2, 3, 1) x M = (11, 22, 33, 2) -> / 2.
    TMatrix4 M;
    MatrixIdentity(M);
    M[3][0] = 10.0;
    M[3][1] = 20.0;
    M[3][2] = 30.0;
    M[3][3] = 2.0;
    TVector4 V;
    VectorFromInts(V, 1, 2, 3);
    TransformVector(V, M);
    // 11 / 2, 22 / 2 and 33 / 2; W itself is divided too and comes back to 1.
    EXPECT_EQ(V, (TVector4{5.5, 11.0, 16.5, 1.0}));
}

TEST(Trans3D, TransformVectorKeepsTheVectorWhenTheNewWIsZero) {
    TMatrix4 M = Distinct(1.0);
    // W of the result is the vector times column 3, so clearing that column makes it zero for
    // every vector. The whole vector must then stay as it was, not just skip the division.
    for (auto& row : M) row[3] = 0.0;
    const TVector4 before{3.0, -4.0, 5.5, 1.0};
    TVector4 V = before;
    TransformVector(V, M);
    EXPECT_EQ(V, before);
}

TEST(Trans3D, ProjectionMatrixLayout) {
    TMatrix4 M = Filled(NaN);
    // The first angle goes with the first factor and the second angle with the second; the third
    // factor stands alone. Different values in each place make a swapped argument show.
    ProjectionMatrix(M, 2.0, 3.0, 4.0, 30.0, 60.0);
    const double c30 = std::cos(DegToRad(30.0));
    const double s30 = std::sin(DegToRad(30.0));
    const double c60 = std::cos(DegToRad(60.0));
    const double s60 = std::sin(DegToRad(60.0));
    // Vectors are rows, so rows 0 to 2 are the images of the x, y and z axes. Column 2 is zero: no
    // depth is left after projecting.
    const TMatrix4 expected{{{-2.0 * c30, -2.0 * s30, 0.0, 0.0},
                             {3.0 * c60, -3.0 * s60, 0.0, 0.0},
                             {0.0, 4.0, 0.0, 0.0},
                             {0.0, 0.0, 0.0, 1.0}}};
    EXPECT_EQ(M, expected);
}

TEST(Trans3D, RoundVectorRoundsHalvesToEvenAndIgnoresW) {
    // W is NaN to show that it has no influence on the rounded point.
    const TVector4 V{2.5, 3.5, -2.5, NaN};
    EXPECT_EQ(RoundVector(V), (TPoint3{2, 4, -2}));
}

TEST(Trans3D, RoundToInt32SaturatesAndMapsNaNToZero) {
    struct Case {
        double v;
        int32_t expected;
    };
    // Ties go to the even neighbour: 2.5 gives 2 but 3.5 gives 4. At the upper edge 2147483646.5
    // still rounds down into the range, while 2147483647.5 would round to 2147483648 and is
    // clamped.
    const Case cases[] = {
        {0.0, 0},
        {-0.0, 0},
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {2.4999999999999996, 2},
        {-1.5000000000000002, -2},
        {2147483646.5, 2147483646},
        {2147483647.0, Int32Max},
        {2147483647.5, Int32Max},
        {2147483648.0, Int32Max},
        {1e300, Int32Max},
        {Inf, Int32Max},
        {-2147483648.0, Int32Min},
        {-2147483648.5, Int32Min},
        {-2147483649.0, Int32Min},
        {-1e300, Int32Min},
        {-Inf, Int32Min},
        {NaN, 0},
        {-NaN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "v = " << c.v);
        EXPECT_EQ(RoundToInt32(c.v), c.expected);
    }
}

TEST(Trans3D, RoundToInt64SaturatesAndMapsNaNToZero) {
    struct Case {
        double v;
        int64_t expected;
    };
    // For 2^52 + 1, adding a half and truncating would go wrong, since the sum is not
    // representable and becomes 2^52 + 2. The largest int64_t is not a double either: it converts
    // to 2^63, so a range check has to turn away 2^63 itself and let only smaller values reach the
    // cast.
    const Case cases[] = {
        {2.5, 2},
        {-2.5, -2},
        {3.5, 4},
        {4503599627370497.0, 4503599627370497},  // 2^52 + 1, still exact
        {4611686018427387904.0, 4611686018427387904},  // 2^62
        {9223372036854774784.0, 9223372036854774784},  // the largest double below 2^63
        {9223372036854775808.0, Int64Max},             // 2^63
        {1e300, Int64Max},
        {Inf, Int64Max},
        {-9223372036854775808.0, Int64Min},  // -2^63 is representable
        {-1e300, Int64Min},
        {-Inf, Int64Min},
        {NaN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "v = " << c.v);
        EXPECT_EQ(RoundToInt64(c.v), c.expected);
    }
}

TEST(Trans3D, SaturateToInt32ClampsToTheRange) {
    // Widened to int64_t before adding; in int32_t the sum would overflow in the test itself.
    EXPECT_EQ(SaturateToInt32(int64_t{Int32Max} + 1), Int32Max);
    EXPECT_EQ(SaturateToInt32(Int64Max), Int32Max);
    EXPECT_EQ(SaturateToInt32(int64_t{Int32Min} - 1), Int32Min);
    EXPECT_EQ(SaturateToInt32(Int64Min), Int32Min);
    EXPECT_EQ(SaturateToInt32(-123456), -123456);
}

TEST(Trans3D, SaturatedSumsDifferencesAndMagnitudes) {
    struct Case {
        int64_t a, b;
        int64_t sum, difference;
    };
    // The rows sit on both sides of each limit: Int64Max - 3 plus 3 just reaches it, plus 4 is
    // clamped. For -1 minus Int64Min the true result is exactly Int64Max, so a subtraction that
    // first negates b with saturation and then adds would be one short.
    const Case cases[] = {
        {5, -7, -2, 12},
        {Int64Max - 3, 3, Int64Max, Int64Max - 6},
        {Int64Max - 3, 4, Int64Max, Int64Max - 7},
        {Int64Max, Int64Max, Int64Max, 0},
        {Int64Min, -1, Int64Min, Int64Min + 1},
        {Int64Min, 1, Int64Min + 1, Int64Min},
        {Int64Min, Int64Min, Int64Min, 0},
        {0, Int64Min, Int64Min, Int64Max},  // -Int64Min does not exist
        {-1, Int64Min, Int64Min, Int64Max},
        {Int64Max, Int64Min, -1, Int64Max},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
        EXPECT_EQ(AddSaturated(c.a, c.b), c.sum);
        EXPECT_EQ(SubSaturated(c.a, c.b), c.difference);
    }
    EXPECT_EQ(AbsSaturated(-5), 5);
    // The true magnitude is 2^63, one more than the type can hold.
    EXPECT_EQ(AbsSaturated(Int64Min), Int64Max);
    EXPECT_EQ(AbsSaturated(Int64Max), Int64Max);
}

TEST(View, ProjectPointTable) {
    struct Case {
        double s, L, A;
        TOffset expected;
    };
    // For the point (10, 20, 30), dx = s * (-L * 10 * cos A + 20 * sin A) and dy = s * (-L * 10 *
    // sin A - 20 * cos A + 30). With s = 1, L = 0.5 and A = 90 that is dx = 20 and dy = -5 + 30 =
    // 25. The cosine of 90 degrees is not quite zero in a double; rounding to whole pixels absorbs
    // the rest.
    const Case cases[] = {
        {1, 0.5, 90, {20, 25}},   {1, 1, 0, {-10, 10}},     {1, 0.5, 180, {5, 50}},
        {1, 0.5, 270, {-20, 35}}, {2, 0.5, 90, {40, 50}},   {-1, 0.5, 90, {-20, -25}},
        {0, 0.5, 90, {0, 0}},     {1, 0, 90, {20, 30}},     {1, -0.5, 90, {20, 35}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "s=" << c.s << " L=" << c.L << " A=" << c.A);
        const TView v = MakeView(c.s, c.L, c.A);
        EXPECT_EQ(ProjectPoint(v, {10, 20, 30}), c.expected);
    }
}

TEST(View, ProjectPointRoundsHalvesToEven) {
    // s = 0.5, L = 1, A = 180 makes dx = x / 2 exactly and dy zero.
    const TView v = MakeView(0.5, 1.0, 180.0);
    struct Case {
        int32_t x;
        int32_t dx;
    };
    // 5 gives 2.5 and so 2, while 7 gives 3.5 and so 4. The negative values mirror them, so no
    // side is favoured.
    for (const Case c : {Case{5, 2}, Case{7, 4}, Case{-5, -2}, Case{-7, -4}, Case{3, 2}}) {
        SCOPED_TRACE(testing::Message() << "x = " << c.x);
        EXPECT_EQ(ProjectPoint(v, {c.x, 0, 0}), (TOffset{c.dx, 0}));
    }
}

// The view has no translation: the origin's pixel is (OriginX, OriginY) alone, which is what
// the painter and the follow rule rely on.
TEST(View, WorldOriginProjectsToZeroUnderEveryView) {
    // The origin is the row (0, 0, 0, 1), so only row 3 of the matrix counts, whatever the scale,
    // length and angle. Zero and negative scales are included on purpose.
    for (const double s : {0.000133, 1.0, -2.5, 0.0, 1e6})
        for (const double L : {-1.0, 0.0, 0.37, 1.0})
            for (const double A : {0.0, 33.3, 90.0, 271.0, 360.0}) {
                SCOPED_TRACE(testing::Message() << "s=" << s << " L=" << L << " A=" << A);
                EXPECT_EQ(ProjectPoint(MakeView(s, L, A), {0, 0, 0}), (TOffset{0, 0}));
            }
}

TEST(View, BuildViewMatrixMatchesTheClosedForm) {
    for (const double s : {0.000133, -3.0})
        for (const double L : {0.5, -0.8})
            for (const double A : {0.0, 47.0, 200.0}) {
                SCOPED_TRACE(testing::Message() << "s=" << s << " L=" << L << " A=" << A);
                TMatrix4 M = Filled(NaN);
                BuildViewMatrix(M, s, L, A);
                const double a = DegToRad(A);
                const double b = DegToRad(90.0 - A);
                // Scaled by s, so the check is as strict for the tiny scale 0.000133 as for -3.
                const double tol = 1e-12 * std::fabs(s);
                const double expected[4][4] = {{-s * L * std::cos(a), -s * L * std::sin(a), 0, 0},
                                               {s * std::cos(b), -s * std::sin(b), 0, 0},
                                               {0, s, 0, 0},
                                               {0, 0, 0, 1}};
                for (int i = 0; i < 4; ++i)
                    for (int j = 0; j < 4; ++j) EXPECT_NEAR(M[i][j], expected[i][j], tol);
                // Column 2 and 3 exactly as an affine map onto the screen needs them.
                EXPECT_EQ(M[3][3], 1.0);
                // With these zeros and the 1 in [3][3], W stays 1 and the division in
                // TransformVector changes nothing.
                for (int i = 0; i < 3; ++i) EXPECT_EQ(M[i][3], 0.0);
                for (int i = 0; i < 4; ++i) EXPECT_EQ(M[i][2], 0.0);
            }
}

TEST(View, TransformUnderAViewKeepsWAtOneAndZeroesZ) {
    const TView v = MakeView(0.7, -0.3, 123.0);
    TVector4 V;
    VectorFromInts(V, 123456, -98765, 4321);
    TransformVector(V, v.ViewMatrix);
    // Exact, not merely near: the products with column 2 are all zero, whatever the size of the
    // coordinates.
    EXPECT_EQ(V[2], 0.0);
    EXPECT_EQ(V[3], 1.0);
}

TEST(View, AngleAndAnglePlus360GiveTheSameMatrix) {
    for (const double A : {0.0, 12.5, 90.0, 181.0, 359.9}) {
        SCOPED_TRACE(testing::Message() << "A = " << A);
        const TView v = MakeView(2.0, 0.5, A);
        // The cosine of the larger angle may differ in its last bits, hence the tolerance on the
        // entries below.
        const TView w = MakeView(2.0, 0.5, A + 360.0);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) EXPECT_NEAR(v.ViewMatrix[i][j], w.ViewMatrix[i][j], 1e-12);
        // Far enough from a half, the pixels agree exactly.
        EXPECT_EQ(ProjectPoint(v, {1000, -2000, 300}), ProjectPoint(w, {1000, -2000, 300}));
    }
}

TEST(View, RebuildViewMatrixUsesTheViewsOwnValues) {
    TView v;
    v.ProjScale = 3.0;
    v.ProjLength = -0.25;
    v.ProjAngle = 10.0;
    // The old matrix is made useless, so the result can come only from the three fields.
    v.ViewMatrix = Filled(NaN);
    RebuildViewMatrix(v);
    TMatrix4 expected;
    // The same numbers go in directly, so both matrices come from the same computation and must
    // agree to the last bit.
    BuildViewMatrix(expected, 3.0, -0.25, 10.0);
    EXPECT_EQ(v.ViewMatrix, expected);
}
