/*
 * Minimises functions of one or two parameters from their values alone, without derivatives. Both
 * classes hand a lambda to the same two templates: bracketOf walks downhill to three points round
 * a minimum, and brentOf narrows them. The two-parameter solver reduces its task to such searches
 * along lines: setup fills the start, box and scales, then minimise sets mDirection before each
 * lineSearch, which moves mCurrent. These members are shared state, so setup must run before
 * minimise.
 */
#include "fitting/SolverBase.h"

#include <cmath>

namespace {

constexpr double kGold = 1.618034;
constexpr double kGoldSection = 0.381966;
constexpr double kLimit = 100.0;
constexpr double kTiny = 1e-20;
constexpr int32_t kBrentIterations = 500;

// The size of a with the sign of b; a zero b counts as positive, so a zero second argument does
// not make the result zero.
double withSign(double a, double b) { return b >= 0.0 ? std::fabs(a) : -std::fabs(a); }

// On return b lies between a and c and fb is no larger than fa or fc, but a may be above c. For (t
// - 3)^2 from a = 0 and b = 1, c starts at 2.618, the parabola gives u = 3, and one golden step
// more ends with 2.618, 3 and 3.618.
template <class F>
void bracketOf(F&& f, double& a, double& b, double& c, double& fa, double& fb, double& fc)
{
    fa = f(a);
    fb = f(b);
    if (fa < fb) {
        double t = a;
        a = b;
        b = t;
        t = fa;
        fa = fb;
        fb = t;
    }
    c = b + kGold * (b - a);
    fc = f(c);
    while (fc < fb) {
        double r = (b - a) * (fb - fc);
        double q = (b - c) * (fb - fa);
        // Points on a straight line make q - r zero; the floor keeps the divisor from vanishing,
        // and ulim limits the long step that follows.
        double s = std::fabs(q - r) > kTiny ? std::fabs(q - r) : kTiny;
        double u = b - ((b - c) * q - (b - a) * r) / (2.0 * withSign(s, q - r));
        double ulim = b + kLimit * (c - b);
        double fu;
        // With u between b and c, a value below fc closes the bracket as b, u, c and one above fb
        // closes it as a, b, u. Otherwise the parabola did not help, and a golden step from c
        // follows.
        if ((b - u) * (u - c) > 0.0) {
            fu = f(u);
            if (fu < fc) {
                a = b;
                b = u;
                fa = fb;
                fb = fu;
                return;
            }
            if (fu > fb) {
                c = u;
                fc = fu;
                return;
            }
            u = c + kGold * (c - b);
            fu = f(u);
        } else if ((c - u) * (u - ulim) > 0.0) {
            fu = f(u);
            if (fu < fc) {
                b = c;
                c = u;
                u = u + kGold * (u - b);
                fb = fc;
                fc = fu;
                fu = f(u);
            }
        } else if ((u - ulim) * (ulim - c) >= 0.0) {
            u = ulim;
            fu = f(u);
        } else {
            u = c + kGold * (c - b);
            fu = f(u);
        }
        a = b;
        b = c;
        c = u;
        fa = fb;
        fb = fc;
        fc = fu;
    }
}

// x is the best point so far, and w and v are earlier points kept for the parabola. The ends of
// [a, b] act only as limits and are not evaluated again.
template <class F>
double brentOf(F&& f, double ax, double bx, double cx, double tolerance, double& minimum, bool& converged)
{
    double a = ax < cx ? ax : cx;
    double b = ax > cx ? ax : cx;
    double x = bx, w = bx, v = bx;
    double fx = f(x), fw = fx, fv = fx;
    double d = 0.0, e = 0.0;
    for (int32_t it = 0; it < kBrentIterations; ++it) {
        double xm = 0.5 * (a + b);
        // The added 1e-10 keeps the tolerance above zero for a minimum at x = 0, where the
        // relative part vanishes.
        double tol1 = tolerance * std::fabs(x) + 1e-10;
        double tol2 = 2.0 * tol1;
        // True when the farther end of [a, b] is within tol2 of x.
        if (std::fabs(x - xm) <= tol2 - 0.5 * (b - a)) {
            minimum = x;
            converged = true;
            return fx;
        }
        bool golden = true;
        if (std::fabs(e) > tol1) {
            double r = (x - w) * (fx - fv);
            double q = (x - v) * (fx - fw);
            double p = (x - v) * q - (x - w) * r;
            q = 2.0 * (q - r);
            if (q > 0.0)
                p = -p;
            q = std::fabs(q);
            double etemp = e;
            e = d;
            // The parabola's step is taken only when it is shorter than half the step before last
            // and lands inside (a, b); otherwise the golden section step cuts into the larger
            // side.
            if (!(std::fabs(p) >= std::fabs(0.5 * q * etemp) || p <= q * (a - x) || p >= q * (b - x))) {
                d = p / q;
                double u = x + d;
                if (u - a < tol2 || b - u < tol2)
                    d = withSign(tol1, xm - x);
                golden = false;
            }
        }
        if (golden) {
            e = x >= xm ? a - x : b - x;
            d = kGoldSection * e;
        }
        double u = std::fabs(d) >= tol1 ? x + d : x + withSign(tol1, d);
        double fu = f(u);
        if (fu <= fx) {
            if (u >= x)
                a = x;
            else
                b = x;
            v = w;
            w = x;
            x = u;
            fv = fw;
            fw = fx;
            fx = fu;
        } else {
            if (u < x)
                a = u;
            else
                b = u;
            if (fu <= fw || w == x) {
                v = w;
                w = u;
                fv = fw;
                fw = fu;
            } else if (fu <= fv || v == x || v == w) {
                v = u;
                fv = fu;
            }
        }
    }
    minimum = x;
    converged = false;
    return fx;
}

}  // namespace

// ---- one parameter -----------------------------------------------------------------------

bool SolverBase<1>::minimize(double start, double& minimum, double tolerance, double lower, double upper)
{
    (void)upper;
    // lower and start give just the first step; the bracket can run past either, so the minimum is
    // not confined to a range.
    double a = lower, b = start, c, fa, fb, fc;
    bracket(a, b, c, fa, fb, fc);
    minimum = b;
    bool converged = false;
    brent(a, b, c, tolerance, minimum, converged);
    return converged;
}

void SolverBase<1>::bracket(double& a, double& b, double& c, double& fa, double& fb, double& fc)
{
    bracketOf([this](double t) { return evaluate(t); }, a, b, c, fa, fb, fc);
}

double SolverBase<1>::brent(double ax, double bx, double cx, double tolerance, double& minimum, bool& converged)
{
    return brentOf([this](double t) { return evaluate(t); }, ax, bx, cx, tolerance, minimum, converged);
}

// ---- two parameters ----------------------------------------------------------------------

bool SolverBase<2>::solve(const double (&start)[2], const double (&tolerances)[2], const double (&bounds)[4],
                          double (&solution)[2], double functionTolerance, int32_t passLimit)
{
    mFunctionTolerance = functionTolerance;
    setup(start, tolerances, bounds);
    double value;
    if (!minimise(value, passLimit))
        return false;
    solution[0] = mCurrent[0];
    solution[1] = mCurrent[1];
    return true;
}

void SolverBase<2>::setup(const double (&start)[2], const double (&tolerances)[2], const double (&bounds)[4])
{
    mStep = 0.0;
    for (int i = 0; i < 2; ++i) {
        mStart[i] = mCurrent[i] = start[i];
        mTolerance[i] = tolerances[i];
        double below = start[i] - bounds[2 * i];
        double above = bounds[2 * i + 1] - start[i];
        // The smaller distance keeps the box symmetric about the start and within the bounds. A
        // start of (2, 5) with bounds 0, 10, 4, 9 gives half ranges 2 and 1, mStep 2 and scales 1
        // and 0.5.
        mHalfRange[i] = below > above ? below : above;
        if (mHalfRange[i] > mStep)
            mStep = mHalfRange[i];
    }
    if (mStep < 1e-6) {
        mStep = 1.0;
        mHalfRange[0] = mHalfRange[1] = 1.0;
    }
    for (int i = 0; i < 2; ++i)
        mScale[i] = mHalfRange[i] / mStep;
}

bool SolverBase<2>::minimise(double& value, int32_t passLimit)
{
    double f = evaluate(mCurrent[0], mCurrent[1]);
    value = f;
    // A negative value counts as failure here and in lineSearch, so an objective must not use one
    // as an ordinary result.
    if (f < 0.0)
        return false;
    int32_t passes = 0, clamped = 0;
    for (;;) {
        double previous[2] = {mCurrent[0], mCurrent[1]};
        double fPrevious = f;
        for (int i = 0; i < 2; ++i) {
            mDirection[0] = i == 0 ? 1.0 : 0.0;
            mDirection[1] = i == 1 ? 1.0 : 0.0;
            if (!lineSearch(f))
                return false;
        }
        double length = 0.0;
        for (int i = 0; i < 2; ++i) {
            // The net step goes back to the units of t, because lineValue multiplies by the scale
            // again.
            mDirection[i] = mCurrent[i] - previous[i];
            if (std::fabs(mScale[i]) > 1e-6)
                mDirection[i] /= mScale[i];
            length += mDirection[i] * mDirection[i];
        }
        length = std::sqrt(length);
        value = f;
        if (length < 1e-8)
            return true;
        mDirection[0] /= length;
        mDirection[1] /= length;
        if (!lineSearch(f))
            return false;
        bool anyClamped = false;
        // The line searches may leave the box; the point is pulled back here, and f must then be
        // evaluated anew because it belonged to the point outside.
        for (int i = 0; i < 2; ++i) {
            double low = mStart[i] - mHalfRange[i], high = mStart[i] + mHalfRange[i];
            if (mCurrent[i] < low || mCurrent[i] > high) {
                mCurrent[i] = mCurrent[i] < low ? low : high;
                anyClamped = true;
            }
        }
        if (anyClamped) {
            f = evaluate(mCurrent[0], mCurrent[1]);
            ++clamped;
        } else {
            clamped = 0;
        }
        value = f;
        double change[2] = {std::fabs(mCurrent[0] - previous[0]), std::fabs(mCurrent[1] - previous[1])};
        // The third pass in a row that had to be clamped turns a settled point into a failure.
        if (change[0] <= mTolerance[0] && change[1] <= mTolerance[1])
            return clamped <= 2;
        double largest = 0.0;
        for (int i = 0; i < 2; ++i) {
            // The next searches start with ten times the largest scaled change, and mStep never
            // grows: changes 0.01 and 0.002 with scales 1 and 0.5 give 0.1 and 0.04, so 0.1.
            double s = 10.0 * change[i] / mScale[i];
            if (s > largest)
                largest = s;
        }
        if (largest < mStep)
            mStep = largest;
        // With a tolerance of 0.001, a fall from 2 to 1.999 compares 0.002 with 0.003999 and
        // stops.
        if (2.0 * std::fabs(fPrevious - f) <= mFunctionTolerance * (std::fabs(fPrevious) + std::fabs(f)))
            return true;
        // Tested after the pass, so a limit of n allows n + 1 passes.
        if (passes == passLimit)
            return false;
        ++passes;
    }
}

// After setup, t = mStep along one axis moves that parameter by its whole half range.
double SolverBase<2>::lineValue(double t)
{
    return evaluate(mCurrent[0] + t * mDirection[0] * mScale[0], mCurrent[1] + t * mDirection[1] * mScale[1]);
}

bool SolverBase<2>::lineSearch(double& f)
{
    double a = -mStep, b = 0.0, c, fa, fb, fc;
    bracket(a, b, c, fa, fb, fc);
    double t = b;
    bool converged = false;
    double g = brent(a, b, c, 1e-6, t, converged);
    if (!converged || g < 0.0)
        return false;
    // The same mapping as in lineValue, so mCurrent becomes the point whose value is g; a failed
    // search leaves it where it was.
    for (int i = 0; i < 2; ++i)
        mCurrent[i] += t * mDirection[i] * mScale[i];
    f = g;
    return true;
}

void SolverBase<2>::bracket(double& a, double& b, double& c, double& fa, double& fb, double& fc)
{
    bracketOf([this](double t) { return lineValue(t); }, a, b, c, fa, fb, fc);
}

double SolverBase<2>::brent(double ax, double bx, double cx, double tolerance, double& minimum, bool& converged)
{
    return brentOf([this](double t) { return lineValue(t); }, ax, bx, cx, tolerance, minimum, converged);
}
