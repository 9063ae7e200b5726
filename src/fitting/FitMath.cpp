/*
 * Solves the small dense systems the shape fits build: symmetric eigen problems by Jacobi
 * rotations, linear systems by LU with row pivoting. SolveEigen chains JacobiEigen and SortEigen;
 * SolveLinear chains LuDecompose and LuBackSubstitute, which share the factored matrix and the
 * record of row swaps. The matrices are overwritten, so a caller that needs one afterwards must
 * keep a copy. The remaining functions compare vector components and settle the sign of a
 * direction.
 */
#include "fitting/FitMath.h"

#include <cmath>

// Both old values are read before either is written, because each result needs both; tau is s / (1
// + c).
template <int N>
static void rotate(double (&a)[N][N], int i, int j, int k, int l, double s, double tau)
{
    double g = a[i][j];
    double h = a[k][l];
    a[i][j] = g - s * (h + g * tau);
    a[k][l] = h + s * (g - h * tau);
}

template <int N>
bool JacobiEigen(double (&a)[N][N], double (&d)[N], double (&v)[N][N])
{
    double b[N];
    double z[N];
    for (int p = 0; p < N; ++p) {
        for (int q = 0; q < N; ++q)
            v[p][q] = p == q ? 1.0 : 0.0;
        // d carries the running eigenvalues, b their values at the start of the sweep, and z the
        // changes summed over it.
        b[p] = d[p] = a[p][p];
        z[p] = 0.0;
    }
    for (int sweep = 1; sweep <= 50; ++sweep) {
        double sum = 0.0;
        for (int p = 0; p < N - 1; ++p)
            for (int q = p + 1; q < N; ++q)
                sum += std::fabs(a[p][q]);
        if (sum == 0.0)
            return true;
        // The first three sweeps rotate only the larger elements: with N = 3 and a sum of 9 the
        // limit is 0.2 * 9 / 9 = 0.2.
        double threshold = sweep < 4 ? 0.2 * sum / (N * N) : 0.0;
        for (int p = 0; p < N - 1; ++p) {
            for (int q = p + 1; q < N; ++q) {
                double g = 100.0 * std::fabs(a[p][q]);
                // When adding 100 times the element changes neither diagonal value, it is too
                // small to matter and is dropped without a rotation.
                if (sweep > 4 && std::fabs(d[p]) + g == std::fabs(d[p]) && std::fabs(d[q]) + g == std::fabs(d[q])) {
                    a[p][q] = 0.0;
                } else if (std::fabs(a[p][q]) > threshold) {
                    double h = d[q] - d[p];
                    double t;
                    if (std::fabs(h) + g == std::fabs(h)) {
                        t = a[p][q] / h;
                    } else {
                        // Takes the smaller of the two possible rotations, so t stays within -1
                        // and 1. With d[p] = 1, d[q] = 3 and an element of 1, theta is 1, t is
                        // 0.414 and the diagonal becomes 0.586 and 3.414.
                        double theta = 0.5 * h / a[p][q];
                        t = 1.0 / (std::fabs(theta) + std::sqrt(1.0 + theta * theta));
                        if (theta < 0.0)
                            t = -t;
                    }
                    double c = 1.0 / std::sqrt(1.0 + t * t);
                    double s = t * c;
                    double tau = s / (1.0 + c);
                    h = t * a[p][q];
                    z[p] -= h;
                    z[q] += h;
                    d[p] -= h;
                    d[q] += h;
                    a[p][q] = 0.0;
                    // The three ranges of j order the indices so that only elements above the
                    // diagonal are touched.
                    for (int j = 0; j < p; ++j)
                        rotate(a, j, p, j, q, s, tau);
                    for (int j = p + 1; j < q; ++j)
                        rotate(a, p, j, j, q, s, tau);
                    for (int j = q + 1; j < N; ++j)
                        rotate(a, p, j, q, j, s, tau);
                    for (int j = 0; j < N; ++j)
                        rotate(v, j, p, j, q, s, tau);
                }
            }
        }
        for (int p = 0; p < N; ++p) {
            // Rebuilding d from b and the summed changes limits the rounding error of many small
            // updates.
            b[p] += z[p];
            d[p] = b[p];
            z[p] = 0.0;
        }
    }
    return false;
}

template <int N>
void SortEigen(double (&d)[N], double (&v)[N][N])
{
    for (int i = 0; i < N - 1; ++i) {
        int k = i;
        double p = d[i];
        for (int j = i + 1; j < N; ++j) {
            if (d[j] >= p) {
                k = j;
                p = d[j];
            }
        }
        if (k != i) {
            d[k] = d[i];
            d[i] = p;
            for (int j = 0; j < N; ++j) {
                double t = v[j][i];
                v[j][i] = v[j][k];
                v[j][k] = t;
            }
        }
    }
}

template <int N>
bool SolveEigen(double (&a)[N][N], double (&d)[N], double (&v)[N][N])
{
    if (!JacobiEigen(a, d, v))
        return false;
    SortEigen(d, v);
    return true;
}

// Leaves U on and above the diagonal and L below it, whose unit diagonal is not stored. For rows
// (1, 2) and (3, 4) the second row is the pivot, giving (3, 4) and (1/3, 2/3), index {1, 1} and
// parity -1.
template <int N>
bool LuDecompose(double (&a)[N][N], int32_t (&index)[N], double& parity)
{
    double scale[N];
    parity = 1.0;
    for (int i = 0; i < N; ++i) {
        double big = 0.0;
        for (int j = 0; j < N; ++j)
            big = std::fmax(big, std::fabs(a[i][j]));
        if (big == 0.0)
            return false;
        scale[i] = 1.0 / big;
    }
    for (int j = 0; j < N; ++j) {
        for (int i = 0; i < j; ++i) {
            double sum = a[i][j];
            for (int k = 0; k < i; ++k)
                sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
        }
        double big = 0.0;
        int imax = j;
        for (int i = j; i < N; ++i) {
            double sum = a[i][j];
            for (int k = 0; k < j; ++k)
                sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
            // Pivots are compared relative to the largest element of their original row, so a
            // row's overall scaling does not decide the choice.
            double candidate = scale[i] * std::fabs(sum);
            if (candidate >= big) {
                big = candidate;
                imax = i;
            }
        }
        if (j != imax) {
            for (int k = 0; k < N; ++k) {
                double t = a[imax][k];
                a[imax][k] = a[j][k];
                a[j][k] = t;
            }
            parity = -parity;
            scale[imax] = scale[j];
        }
        index[j] = imax;
        // A pivot of exactly zero becomes a tiny number so that the divisions can go on; the
        // function still returns true.
        if (a[j][j] == 0.0)
            a[j][j] = 1e-20;
        if (j != N - 1) {
            double inverse = 1.0 / a[j][j];
            for (int i = j + 1; i < N; ++i)
                a[i][j] *= inverse;
        }
    }
    return true;
}

template <int N>
void LuBackSubstitute(const double (&a)[N][N], const int32_t (&index)[N], double (&b)[N])
{
    // first marks the first nonzero right-hand value; until then the inner sum is skipped. The
    // swaps in index are undone on the fly, in the order they were made.
    int first = -1;
    for (int i = 0; i < N; ++i) {
        int ip = index[i];
        double sum = b[ip];
        b[ip] = b[i];
        if (first >= 0) {
            for (int j = first; j < i; ++j)
                sum -= a[i][j] * b[j];
        } else if (sum != 0.0) {
            first = i;
        }
        b[i] = sum;
    }
    for (int i = N - 1; i >= 0; --i) {
        double sum = b[i];
        for (int j = i + 1; j < N; ++j)
            sum -= a[i][j] * b[j];
        b[i] = sum / a[i][i];
    }
}

template <int N>
bool SolveLinear(double (&a)[N][N], double (&b)[N])
{
    int32_t index[N];
    double parity;
    if (!LuDecompose(a, index, parity))
        return false;
    LuBackSubstitute(a, index, b);
    return true;
}

// The template bodies live in this source file, so a size used elsewhere must be instantiated here
// or it will not link.
#define TARVO_FITMATH_SIZE(n)                                                                                          \
    template bool JacobiEigen<n>(double(&)[n][n], double(&)[n], double(&)[n][n]);                                      \
    template void SortEigen<n>(double(&)[n], double(&)[n][n]);                                                         \
    template bool SolveEigen<n>(double(&)[n][n], double(&)[n], double(&)[n][n]);                                       \
    template bool LuDecompose<n>(double(&)[n][n], int32_t(&)[n], double&);                                             \
    template void LuBackSubstitute<n>(const double(&)[n][n], const int32_t(&)[n], double(&)[n]);                       \
    template bool SolveLinear<n>(double(&)[n][n], double(&)[n]);
TARVO_FITMATH_SIZE(2)
TARVO_FITMATH_SIZE(3)
TARVO_FITMATH_SIZE(4)
TARVO_FITMATH_SIZE(5)
// The cone's normal equations; no shape needs the eigen problem of this size.
template bool LuDecompose<6>(double (&)[6][6], int32_t (&)[6], double&);
template void LuBackSubstitute<6>(const double (&)[6][6], const int32_t (&)[6], double (&)[6]);
template bool SolveLinear<6>(double (&)[6][6], double (&)[6]);

int32_t LargestAbsComponentIndex(const double (&v)[3])
{
    double ax = std::fabs(v[0]), ay = std::fabs(v[1]), az = std::fabs(v[2]);
    if (ax >= ay)
        return ax >= az ? 0 : 2;
    return ay >= az ? 1 : 2;
}

int32_t SmallestAbsComponentIndex(const double (&v)[3])
{
    double ax = std::fabs(v[0]), ay = std::fabs(v[1]), az = std::fabs(v[2]);
    if (ax <= ay)
        return ax <= az ? 0 : 2;
    return ay <= az ? 1 : 2;
}

int32_t LargestComponentIndex(const double (&v)[3])
{
    if (v[0] >= v[1])
        return v[0] >= v[2] ? 0 : 2;
    return v[1] >= v[2] ? 1 : 2;
}

// Gives v and -v the same result: (0.1, -0.9, 0.2) becomes (-0.1, 0.9, -0.2).
void OrientByLargestComponent(double (&v)[3])
{
    if (v[LargestAbsComponentIndex(v)] < 0.0) {
        v[0] = -v[0];
        v[1] = -v[1];
        v[2] = -v[2];
    }
}
