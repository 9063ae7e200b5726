/*
 * Checks the small matrix routines and the component pickers on plain arrays, with no fitting
 * types involved. The solvers work in place: the right-hand side passed in comes back as the
 * solution, and the matrix argument is working storage. The tests therefore keep an untouched
 * copy, or build a new matrix, wherever the original is needed afterwards. Eigenvectors are stored
 * as columns, so v[i][k] belongs to d[k].
 */
#include <gtest/gtest.h>

#include <cmath>

#include "fitting/FitMath.h"

// A diagonal matrix needs no rotation, so JacobiEigen leaves the values in their input order 1, 3,
// 2 and v as the identity. Ordering is a separate step: SortEigen gives 3, 2, 1 and has to move
// the columns along with the values.
TEST(FitMath, diagonalMatrixConvergesAtOnceAndSortsDescending)
{
    double a[3][3] = {{1.0, 0.0, 0.0}, {0.0, 3.0, 0.0}, {0.0, 0.0, 2.0}};
    double d[3], v[3][3];
    ASSERT_TRUE(JacobiEigen(a, d, v));
    EXPECT_EQ(d[0], 1.0);
    EXPECT_EQ(d[1], 3.0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(v[i][j], i == j ? 1.0 : 0.0);
    SortEigen(d, v);
    EXPECT_EQ(d[0], 3.0);
    EXPECT_EQ(d[1], 2.0);
    EXPECT_EQ(d[2], 1.0);
    EXPECT_EQ(v[1][0], 1.0);  // the eigenvector of 3 moved with it
}

TEST(FitMath, eigenvectorsSatisfyTheirEquation)
{
    const double m[3][3] = {{4.0, 1.0, -2.0}, {1.0, 2.0, 0.5}, {-2.0, 0.5, 3.0}};
    double a[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            a[i][j] = m[i][j];
    double d[3], v[3][3];
    ASSERT_TRUE(SolveEigen(a, d, v));
    EXPECT_GE(d[0], d[1]);
    EXPECT_GE(d[1], d[2]);
    // For each k, the untouched m times column k must equal d[k] times that column. This holds
    // whatever sign the solver gave the vector.
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 3; ++i) {
            double mv = 0.0;
            for (int j = 0; j < 3; ++j)
                mv += m[i][j] * v[j][k];
            EXPECT_NEAR(mv, d[k] * v[i][k], 1e-12);
        }
}

TEST(FitMath, solveLinearSolvesAndRefusesZeroRow)
{
    double a[3][3] = {{0.0, 2.0, 1.0}, {1.0, -1.0, 0.0}, {3.0, 0.0, 4.0}};  // needs pivoting
    double b[3] = {5.0, -1.0, 15.0};                                        // x = (1, 2, 3)... checked below
    double x[3] = {b[0], b[1], b[2]};
    ASSERT_TRUE(SolveLinear(a, x));
    const double m[3][3] = {{0.0, 2.0, 1.0}, {1.0, -1.0, 0.0}, {3.0, 0.0, 4.0}};
    // The solution is multiplied back into m and compared with b, so the check does not depend on
    // a known x.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(m[i][0] * x[0] + m[i][1] * x[1] + m[i][2] * x[2], b[i], 1e-12);

    // The cone's size: a zero leading pivot and a row that needs scaling.
    const double m6[6][6] = {{0, 1, 2, 0, 0, 1}, {4, 0, 1, 0, 2, 0}, {1, 2, 0, 3, 0, 0},
                             {0, 0, 1, 5, 1, 0}, {2, 0, 0, 1, 6, 1}, {1e3, 0, 0, 0, 1e3, 7e3}};
    const double x6[6] = {1, -2, 3, -4, 5, -6};
    double a6[6][6], b6[6];
    for (int i = 0; i < 6; ++i) {
        // The right-hand side is built from the known x6, so the solver has to return x6. Row 0,
        // for example, gives -2 + 6 - 6 = -2.
        b6[i] = 0.0;
        for (int j = 0; j < 6; ++j) {
            a6[i][j] = m6[i][j];
            b6[i] += m6[i][j] * x6[j];
        }
    }
    ASSERT_TRUE(SolveLinear(a6, b6));
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(b6[i], x6[i], 1e-9);

    double singular[2][2] = {{1.0, 2.0}, {0.0, 0.0}};
    int32_t index[2];
    double parity;
    EXPECT_FALSE(LuDecompose(singular, index, parity));
    // A second matrix with the same zero row keeps this check independent of whatever LuDecompose
    // left in the first one.
    double s2[2][2] = {{1.0, 2.0}, {0.0, 0.0}};
    double r[2] = {1.0, 1.0};
    EXPECT_FALSE(SolveLinear(s2, r));
}

TEST(FitMath, componentIndicesPreferTheLowerIndexOnTies)
{
    struct Row {
        double v[3];
        int largestAbs, smallestAbs, largest;
    } rows[] = {
        {{1.0, -3.0, 2.0}, 1, 0, 2},
        {{-2.0, 2.0, 0.0}, 0, 2, 1},
        {{1.0, 1.0, 1.0}, 0, 0, 0},
        {{0.0, -1.0, -1.0}, 1, 0, 0},
    };
    // In (-2, 2, 0) the magnitudes of the first two tie, so index 0 wins by magnitude, while index
    // 1 is the largest by signed value.
    for (const Row& r : rows) {
        EXPECT_EQ(LargestAbsComponentIndex(r.v), r.largestAbs);
        EXPECT_EQ(SmallestAbsComponentIndex(r.v), r.smallestAbs);
        EXPECT_EQ(LargestComponentIndex(r.v), r.largest);
    }
    double v[3] = {0.5, -2.0, 1.0};
    // The largest magnitude is the -2, so the whole vector is negated to (-0.5, 2, -1) and keeps
    // its line.
    OrientByLargestComponent(v);
    EXPECT_EQ(v[1], 2.0);
    EXPECT_EQ(v[0], -0.5);
}
