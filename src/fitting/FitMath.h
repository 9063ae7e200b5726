#pragma once
// Small dense linear algebra of the fits: the symmetric eigen problem of a point cloud's
// scatter matrix (principal directions) and the LU solution of a fit's normal equations.
// Sizes are fixed per shape; each size used is instantiated once in FitMath.cpp (2 to 5, and 6
// for the LU solution alone).
//
// Matrices are row-major arrays double[N][N]. The routines follow the classic cyclic Jacobi and
// Crout forms closely, ties included, because fit results are compared with reference data.

#include <cstdint>

// Eigenvalues into d, eigenvectors into the columns of v. a is destroyed above its diagonal.
// False after 50 sweeps without convergence.
template <int N>
bool JacobiEigen(double (&a)[N][N], double (&d)[N], double (&v)[N][N]);

// Largest eigenvalue first; among equal values the later one is taken first.
template <int N>
void SortEigen(double (&d)[N], double (&v)[N][N]);

template <int N>
bool SolveEigen(double (&a)[N][N], double (&d)[N], double (&v)[N][N]);

// In place; false for a matrix with a row of zeros. parity is +1 or -1.
template <int N>
bool LuDecompose(double (&a)[N][N], int32_t (&index)[N], double& parity);

template <int N>
void LuBackSubstitute(const double (&a)[N][N], const int32_t (&index)[N], double (&b)[N]);

// Solves a x = b; x replaces b and a is destroyed. False when a is singular.
template <int N>
bool SolveLinear(double (&a)[N][N], double (&b)[N]);

// One point's row of the normal equations of a Gauss-Newton step: m += j j' (its upper
// triangle only) and g += j e.
// T is double, or a pair of lanes for two points at a time.
template <int N, class T>
inline void addNormalRow(T (&m)[N][N], T (&g)[N], const T (&j)[N], T e)
{
    for (int r = 0; r < N; ++r) {
        g[r] += j[r] * e;
        for (int c = r; c < N; ++c)
            m[r][c] += j[r] * j[c];
    }
}

// The rows of a block of points (j[b][0..N-1], and e in j[b][N]), taken into m and g one row of
// m at a time, so that each sweep's sums stay in registers. Each sum receives the same additions
// in the same order as addNormalRow point after point.
template <int R, int N, class T>
inline void addNormalSweep(T (&m)[N][N], T (&g)[N], const T (*j)[N + 1], int32_t rows)
{
    if constexpr (R < N) {
        T sum[N + 1];
        for (int c = R; c < N; ++c)
            sum[c] = m[R][c];
        sum[N] = g[R];
        for (int32_t b = 0; b < rows; ++b) {
            const T jr = j[b][R];
            sum[N] += jr * j[b][N];
            for (int c = R; c < N; ++c)
                sum[c] += jr * j[b][c];
        }
        for (int c = R; c < N; ++c)
            m[R][c] = sum[c];
        g[R] = sum[N];
        addNormalSweep<R + 1>(m, g, j, rows);
    }
}

template <int N, class T>
inline void addNormalRows(T (&m)[N][N], T (&g)[N], const T (*j)[N + 1], int32_t rows)
{
    addNormalSweep<0>(m, g, j, rows);
}

// Mirrors the upper triangle of m and solves m x = g; x replaces g. False when m is singular.
template <int N>
inline bool solveNormalEquations(double (&m)[N][N], double (&g)[N])
{
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < r; ++c)
            m[r][c] = m[c][r];
    return SolveLinear(m, g);
}

// Component indices 0..2; equal values go to the lower index.
int32_t LargestAbsComponentIndex(const double (&v)[3]);
int32_t SmallestAbsComponentIndex(const double (&v)[3]);
int32_t LargestComponentIndex(const double (&v)[3]);

// Negates v when its component of largest absolute value is negative.
void OrientByLargestComponent(double (&v)[3]);
