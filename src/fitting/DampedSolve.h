#pragma once
// The iteration of the fits in space: Gauss-Newton steps on the normal equations of a shape,
// damped in the manner of Levenberg and Marquardt. A step that would raise the sum of squared
// residuals is never taken: the diagonal is weighted up and the step solved again, so that a
// poor start walks downhill instead of diverging. From a good start the first steps are plain
// Gauss-Newton and the fit ends where the undamped iteration ended.
//
// A model supplies, for its N parameters:
//   bool pass(const double (&x)[N], double (&m)[N][N], double (&g)[N], double& ss)
//       one pass over the points: the upper triangle of J'J, J'e and the sum of squares;
//       false when the parameters admit no pass (a point on the axis, a half angle outside its
//       range);
//   bool apply(const double (&x)[N], const double (&step)[N], double (&out)[N])
//       the parameters after a step; false when they leave the shape's domain;
//   bool small(const double (&step)[N])
//       the step is below the shape's tolerance.
// A step tried and refused counts against the limit too, at most twice maxSteps in all, so that
// a hopeless start is given up soon. With maxSteps 0 only the sum of squares at x is computed
// (HUGE_VAL when the parameters admit no pass) and the answer is false.

#include <cmath>
#include <cstdint>

#include "fitting/FitMath.h"

// Hands a pass's local sums to the solver's arrays; true.
template <int N>
inline bool copyOut(const double (&lm)[N][N], const double (&lg)[N], double ls, double (&m)[N][N], double (&g)[N],
                    double& ss)
{
    for (int r = 0; r < N; ++r) {
        g[r] = lg[r];
        for (int c = 0; c < N; ++c)
            m[r][c] = lm[r][c];
    }
    ss = ls;
    return true;
}

template <int N, class Model>
bool dampedSolve(Model& model, double (&x)[N], int32_t maxSteps, double& ss)
{
    double m[N][N] = {};
    double g[N] = {};
    if (!model.pass(x, m, g, ss)) {
        ss = HUGE_VAL;
        return false;
    }
    double lambda = 0.0;
    int32_t taken = 0;
    for (int32_t trial = 0; trial < 2 * maxSteps && taken < maxSteps; ++trial) {
        double a[N][N], step[N];
        for (int r = 0; r < N; ++r) {
            for (int c = 0; c < N; ++c)
                a[r][c] = c >= r ? m[r][c] : m[c][r];
            a[r][r] += lambda * m[r][r];
            step[r] = g[r];
        }
        if (!SolveLinear(a, step)) {
            if (lambda == 0.0)
                return false;
            lambda *= 10.0;
            continue;
        }
        double y[N];
        bool inDomain = model.apply(x, step, y);
        bool small = model.small(step);
        // The undamped step below the tolerance ends the iteration, as a plain Gauss-Newton would.
        if (inDomain && small && lambda == 0.0) {
            for (int i = 0; i < N; ++i)
                x[i] = y[i];
            return true;
        }
        double m2[N][N] = {};
        double g2[N] = {};
        double ss2 = 0.0;
        // Steps within the shapes' tolerance of 1e-6 change the sum of squares by less than its
        // rounding; they are taken unless they raise it clearly, so the steps can go on to the
        // model's own finer bound.
        double largest = 0.0;
        for (double d : step)
            largest = std::fmax(largest, std::fabs(d));
        double allowed = largest <= 1e-6 ? ss * 1e-9 : 0.0;
        if (inDomain && model.pass(y, m2, g2, ss2) && ss2 <= ss + allowed) {
            for (int i = 0; i < N; ++i) {
                x[i] = y[i];
                g[i] = g2[i];
                for (int c = 0; c < N; ++c)
                    m[i][c] = m2[i][c];
            }
            ss = ss2;
            ++taken;
            if (small && lambda <= 1e-3)
                return true;
            lambda = lambda < 1e-6 ? 0.0 : lambda / 10.0;
        } else {
            lambda = lambda == 0.0 ? 1e-4 : lambda * 10.0;
            if (lambda > 1e16)
                return false;
        }
    }
    return false;
}
