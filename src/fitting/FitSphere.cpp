/*
 * Fits a sphere to probed points by damped least squares and can drop the worst points one by one.
 * FitSphere prepares the options, lets the tip radii pick a variant and stores its outcome; the
 * variants differ in how they turn tip centres into surface points, while the base class does the
 * starting, iterating and filtering. The base keeps gathered positions between passes, which must
 * be invalidated whenever a point is removed. The mixed-radius variant also keeps the side probed,
 * which must be set from a centre before its fit points or residuals are read.
 */
#include "fitting/FitSphere.h"

#include <cmath>

#include "fitting/DampedSolve.h"
#include "fitting/FitByTipRadii.h"
#include "fitting/FitMath.h"
#include "fitting/FitReference.h"
#include "fitting/FitSettings.h"
#include "fitting/Lanes.h"
#include "fitting/Vec3Math.h"
#include "geometry/core/MathSphere.h"
#include "geometry/core/ProbedPointList.h"
#include "module/OtLog.h"

namespace {

// A pivot this small against the largest one means the points span no volume.
constexpr double kPivotRatio = 1e-9;

// Looks at the diagonal left by the LU decomposition. Pivots 4, 2 and 1e-9 are refused, as 1e-9 is
// not above 1e-9 * 4; an all-zero diagonal fails on high.
template <int N>
bool pivotsUsable(const double (&lu)[N][N])
{
    double low = std::fabs(lu[0][0]), high = low;
    for (int i = 1; i < N; ++i) {
        low = std::fmin(low, std::fabs(lu[i][i]));
        high = std::fmax(high, std::fabs(lu[i][i]));
    }
    return high > 0.0 && low > kPivotRatio * high;
}

// Works in place: a ends up holding its factors and b the solution. On failure b is still the
// right side, but a may already be overwritten.
template <int N>
bool solveChecked(double (&a)[N][N], double (&b)[N])
{
    int32_t index[N];
    double parity;
    if (!LuDecompose(a, index, parity) || !pivotsUsable(a))
        return false;
    LuBackSubstitute(a, index, b);
    return true;
}

}  // namespace

// ---- the base ----------------------------------------------------------------------------

bool FitSphereBase3D::nextPosition(double (&p)[3])
{
    FitSample s;
    if (!nextSample(s))
        return false;
    v3::copy(p, s.p);
    return true;
}

// Gives the exact sphere through the first four start points, or the algebraic one over all points
// when those four are close to coplanar.
int32_t FitSphereBase3D::startEstimate(double (&center)[3], double& radius)
{
    // Centre and radius are four unknowns, so fewer points cannot fix them.
    if (count() < 4)
        return kFitTooFew;
    double p[4][3];
    reset();
    for (auto& q : p)
        if (!nextStartPoint(q))
            return kFitTooFew;
    // The sphere through the four points, with the first as origin: 2 (pk - p1) . c = |pk - p1|^2.
    double a[3][3], b[3];
    for (int k = 0; k < 3; ++k) {
        double q[3];
        v3::sub(q, p[k + 1], p[0]);
        for (int i = 0; i < 3; ++i)
            a[k][i] = 2.0 * q[i];
        b[k] = v3::dot(q, q);
    }
    if (!solveChecked(a, b)) {
        logLine("FitSphere first four points span no volume, start from all points");
        return startFromAllPoints(center, radius);
    }
    // The solution is relative to the first point. For (1, 0, 0), (0, 1, 0), (0, 0, 1) and (-1, 0,
    // 0) it is (-1, 0, 0), which puts the centre at the origin with radius 1.
    for (int i = 0; i < 3; ++i)
        center[i] = p[0][i] + b[i];
    double d[3];
    v3::sub(d, p[3], center);
    radius = v3::length(d);
    return kFitOk;
}

// The algebraic sphere 2 q . c + e = |q|^2 over every start point, q taken from their mean.
int32_t FitSphereBase3D::startFromAllPoints(double (&center)[3], double& radius)
{
    double mean[3] = {0.0, 0.0, 0.0}, p[3];
    int32_t n = 0;
    // With gathered positions the points come from the array; otherwise they come through
    // nextStartPoint, where a variant can apply its tip correction.
    const double* xyz = rawPositions() && mPositions.gather(*this) ? mPositions.data() : nullptr;
    int32_t stored = xyz != nullptr ? mPositions.count() : 0;
    // k matters only for the array. The other source advances by itself, which is why reset comes
    // before both loops.
    auto next = [&](int32_t k) {
        if (xyz == nullptr)
            return nextStartPoint(p);
        if (k >= stored)
            return false;
        for (int i = 0; i < 3; ++i)
            p[i] = xyz[3 * k + i];
        return true;
    };
    reset();
    while (next(n)) {
        for (int i = 0; i < 3; ++i)
            mean[i] += p[i];
        ++n;
    }
    if (n < 4)
        return kFitTooFew;
    // Measuring from the mean keeps the squared terms small, so a sphere far from the origin does
    // not lose its digits in the sums.
    for (double& m : mean)
        m /= n;
    // The rows (2 q, 1) with the right side |q|^2, summed in scalars: a = 4 q q', 2 q and n;
    // b = 2 q |q|^2 and |q|^2. Scaling by 2 and 4 afterwards is exact.
    double sxx = 0.0, sxy = 0.0, sxz = 0.0, syy = 0.0, syz = 0.0, szz = 0.0, sx = 0.0, sy = 0.0, sz = 0.0;
    double sxw = 0.0, syw = 0.0, szw = 0.0, sw = 0.0;
    int32_t rows = 0;
    reset();
    for (; next(rows); ++rows) {
        double q[3];
        v3::sub(q, p, mean);
        double w = v3::dot(q, q);
        sxx += q[0] * q[0];
        sxy += q[0] * q[1];
        sxz += q[0] * q[2];
        syy += q[1] * q[1];
        syz += q[1] * q[2];
        szz += q[2] * q[2];
        sx += q[0];
        sy += q[1];
        sz += q[2];
        sxw += q[0] * w;
        syw += q[1] * w;
        szw += q[2] * w;
        sw += w;
    }
    double a[4][4] = {{4.0 * sxx, 4.0 * sxy, 4.0 * sxz, 2.0 * sx},
                      {4.0 * sxy, 4.0 * syy, 4.0 * syz, 2.0 * sy},
                      {4.0 * sxz, 4.0 * syz, 4.0 * szz, 2.0 * sz},
                      {2.0 * sx, 2.0 * sy, 2.0 * sz, static_cast<double>(rows)}};
    double b[4] = {2.0 * sxw, 2.0 * syw, 2.0 * szw, sw};
    if (!solveChecked(a, b))
        return kFitNoEstimate;
    double c[3] = {b[0], b[1], b[2]};
    // The fourth unknown is e = r^2 - |c|^2, so adding |c|^2 gives the squared radius: c = (0, 0,
    // 3) with e = 16 gives a radius of 5.
    double r2 = b[3] + v3::dot(c, c);
    // A negative, zero or NaN square has no usable radius.
    if (!(r2 > 0.0))
        return kFitNoEstimate;
    for (int i = 0; i < 3; ++i)
        center[i] = mean[i] + c[i];
    radius = std::sqrt(r2);
    return kFitOk;
}

// One least-squares pass at x = (centre, radius). For the deviation |c - p| - radius the
// derivative row is (unit vector from p to c, -1), and e is the deviation with its sign turned.
// The sums of row times row go to m, of row times e to g and of e^2 to ss. Returns false when a
// point coincides with the centre.
bool FitSphereBase3D::normalPass(const double (&x)[4], double (&m)[4][4], double (&g)[4], double& ss)
{
    const double c[3] = {x[0], x[1], x[2]};
    const double radius = x[3];
    // Sums in locals: the caller's arrays could alias and would be stored on every point.
    double lm[4][4] = {};
    double lg[4] = {};
    double ls = 0.0;
    auto add = [&](const double* p, double(&am)[4][4], double(&ag)[4], double& as) {
        double v[3] = {c[0] - p[0], c[1] - p[1], c[2] - p[2]};
        double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        // A point at the centre has no direction, so its row cannot be formed.
        if (len < 1e-12)
            return false;
        double e = radius - len;
        // When only the sum of squares is wanted, the matrix and gradient sums stay zero.
        if (mSquaresOnly) {
            as += e * e;
            return true;
        }
        double inv = 1.0 / len;
        double j[4] = {v[0] * inv, v[1] * inv, v[2] * inv, -1.0};
        as += e * e;
        addNormalRow(am, ag, j, e);
        return true;
    };
    if (mUsePositions) {
        const double* xyz = mPositions.data();
        int32_t n = mPositions.count();
        int32_t k = 0;
        // Two points a step, one in each lane. Of the row (v / |v|, -1) only the first three
        // terms vary: the last column of the matrix is minus their sums, its corner the count.
        Lanes2 cx = lanes(c[0]), cy = lanes(c[1]), cz = lanes(c[2]), rr = lanes(radius), one = lanes(1.0);
        Lanes2 least = lanes(HUGE_VAL), s2{};
        if (mSquaresOnly) {
            // Takes whole pairs: with n = 5 it handles points 0 to 3 and leaves k at 4 for the
            // single add after the loops.
            for (; k + 1 < n; k += 2) {
                const double* q = xyz + 3 * k;
                Lanes2 vx = cx - lanesAt(q, 0), vy = cy - lanesAt(q, 1), vz = cz - lanesAt(q, 2);
                Lanes2 len = lanesSqrt(vx * vx + vy * vy + vz * vz);
                // The shortest distance in each lane is remembered and tested once after the loop,
                // which keeps branches out of it.
                least = lanesMin(len, least);
                Lanes2 e = rr - len;
                s2 += e * e;
            }
        } else {
            Lanes2 m00{}, m01{}, m02{}, m11{}, m12{}, m22{}, j0{}, j1{}, j2{}, g0{}, g1{}, g2{}, es{};
            for (; k + 1 < n; k += 2) {
                const double* q = xyz + 3 * k;
                Lanes2 vx = cx - lanesAt(q, 0), vy = cy - lanesAt(q, 1), vz = cz - lanesAt(q, 2);
                Lanes2 len = lanesSqrt(vx * vx + vy * vy + vz * vz);
                least = lanesMin(len, least);
                Lanes2 e = rr - len;
                // A zero length gives infinities here, but the test on least then discards the
                // whole pass.
                Lanes2 inv = one / len;
                Lanes2 ux = vx * inv, uy = vy * inv, uz = vz * inv;
                s2 += e * e;
                m00 += ux * ux;
                m01 += ux * uy;
                m02 += ux * uz;
                m11 += uy * uy;
                m12 += uy * uz;
                m22 += uz * uz;
                j0 += ux;
                j1 += uy;
                j2 += uz;
                g0 += ux * e;
                g1 += uy * e;
                g2 += uz * e;
                es += e;
            }
            // Only the upper triangle is filled here.
            lm[0][0] = laneSum(m00);
            lm[0][1] = laneSum(m01);
            lm[0][2] = laneSum(m02);
            lm[1][1] = laneSum(m11);
            lm[1][2] = laneSum(m12);
            lm[2][2] = laneSum(m22);
            lm[0][3] = -laneSum(j0);
            lm[1][3] = -laneSum(j1);
            lm[2][3] = -laneSum(j2);
            // Each row ends in -1, so this corner counts the points summed so far; an odd last
            // point adds its own 1 through add.
            lm[3][3] = k;
            lg[0] = laneSum(g0);
            lg[1] = laneSum(g1);
            lg[2] = laneSum(g2);
            lg[3] = -laneSum(es);
        }
        if (least[0] < 1e-12 || least[1] < 1e-12)
            return false;
        ls = laneSum(s2);
        // The odd point joins the same sums, so it must come after they are taken out of the
        // lanes.
        if (k < n && !add(xyz + 3 * k, lm, lg, ls))
            return false;
        return copyOut(lm, lg, ls, m, g, ss);
    }
    double p[3];
    reset();
    // The fit points may depend on the centre under test, so they are fetched anew in each pass.
    while (nextFitPoint(p, c))
        if (!add(p, lm, lg, ls))
            return false;
    return copyOut(lm, lg, ls, m, g, ss);
}

namespace {

// Adapts the shape to dampedSolve: pass gives the sums at an estimate, apply makes the next
// estimate and small tells when a step is below tolerance.
struct SphereModel {
    FitSphereBase3D& shape;
    double tolerance;

    bool pass(const double (&x)[4], double (&m)[4][4], double (&g)[4], double& ss)
    {
        return shape.normalPass(x, m, g, ss);
    }
    bool apply(const double (&x)[4], const double (&step)[4], double (&out)[4])
    {
        // The parameters are plain coordinates and a length, so a step is simply added and none is
        // refused.
        for (int i = 0; i < 4; ++i)
            out[i] = x[i] + step[i];
        return true;
    }
    bool small(const double (&step)[4]) const
    {
        for (double d : step)
            if (!(std::fabs(d) <= tolerance))
                return false;
        return true;
    }
};

}  // namespace

// Improves centre and radius, writing them back only on convergence. The sum of squares is
// recorded either way, which lets fit rate a start without moving it.
bool FitSphereBase3D::iterate(double (&center)[3], double& radius, double tolerance, int32_t maxSteps)
{
    // Decided once per call. A gather after removePoint must find the positions invalidated, or
    // old points would take part.
    mUsePositions = rawPositions() && mPositions.gather(*this);
    SphereModel model{*this, tolerance};
    double x[4] = {center[0], center[1], center[2], radius};
    double ss;
    bool ok = dampedSolve(model, x, maxSteps, ss);
    mLastSumOfSquares = ss;
    if (ok) {
        center[0] = x[0];
        center[1] = x[1];
        center[2] = x[2];
        radius = x[3];
    }
    return ok;
}

// Positive for a point outside the sphere, the opposite sign of e in normalPass.
bool FitSphereBase3D::nextResidual(const double (&center)[3], double radius, double& residual, int32_t& index)
{
    FitSample s;
    if (!nextSample(s, index))
        return false;
    double v[3];
    v3::sub(v, s.p, center);
    residual = v3::length(v) - radius;
    return true;
}

// Measures the points against the current sphere and leaves the extremes and the worst point in
// info for the filter loop and for the form. Both branches record the same deviations, one from
// the gathered array and one through nextResidual.
void FitSphereBase3D::residualPass(SphereFitInfo& info)
{
    info.beginPass(true);
    if (rawPositions() && mPositions.gather(*this)) {
        const double* xyz = mPositions.data();
        const int32_t n = mPositions.count();
        const double radius = info.radius;
        Lanes2 cx = lanes(info.center[0]), cy = lanes(info.center[1]), cz = lanes(info.center[2]);
        ResidualTally tally(info);
        int32_t k = 0;
        for (; k + 1 < n; k += 2) {
            const double* q = xyz + 3 * k;
            Lanes2 vx = lanesAt(q, 0) - cx, vy = lanesAt(q, 1) - cy, vz = lanesAt(q, 2) - cz;
            Lanes2 len = lanesSqrt(vx * vx + vy * vy + vz * vz);
            tally.add(k, len[0] - radius);
            tally.add(k + 1, len[1] - radius);
        }
        for (; k < n; ++k) {
            const double* p = xyz + 3 * k;
            double v[3] = {p[0] - info.center[0], p[1] - info.center[1], p[2] - info.center[2]};
            tally.add(k, std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) - radius);
        }
        // The tally gathers in its own storage, so it must be handed over before endPass closes
        // the pass.
        tally.storeInto(info);
    } else {
        double residual;
        int32_t index;
        reset();
        while (nextResidual(info.center, info.radius, residual, index))
            info.addResidual(index, residual);
    }
    info.endPass(count());
}

bool FitSphereBase3D::solveFrom(double (&center)[3], double& radius, double& ss)
{
    // Must precede iterate, since a variant may settle from this centre which side was probed. On
    // failure centre, radius and ss keep their values.
    startChosen(center);
    if (!iterate(center, radius, 1e-6, 50))
        return false;
    ss = mLastSumOfSquares;
    return true;
}

int32_t FitSphereBase3D::fit(SphereFitInfo& info)
{
    if (info.pointCount <= 0)
        info.pointCount = count();
    // Positions gathered in an earlier fit may belong to other points.
    mPositions.invalidate();
    int32_t status = startEstimate(info.center, info.radius);
    if (status != kFitOk)
        return status;
    // The start through four points depends on which four were probed first; the algebraic
    // sphere of all the points does not. The better start is iterated first; a converged sphere
    // whose RMS residual is under a hundredth of its radius ends the search, otherwise the other
    // start is iterated as well and the sphere of the smaller sum of squares is kept.
    double starts[2][4] = {{info.center[0], info.center[1], info.center[2], info.radius}, {}};
    int32_t made = 1;
    // With exactly four points the algebraic sphere is the one through them, so a second start
    // would add nothing.
    if (count() > 4) {
        double c[3], r;
        if (startFromAllPoints(c, r) == kFitOk) {
            starts[1][0] = c[0];
            starts[1][1] = c[1];
            starts[1][2] = c[2];
            starts[1][3] = r;
            made = 2;
        }
    }
    // A start that was not made keeps the infinite value and so sorts last.
    double initial[2] = {HUGE_VAL, HUGE_VAL};
    for (int32_t k = 0; k < made; ++k) {
        double c[3] = {starts[k][0], starts[k][1], starts[k][2]}, r = starts[k][3];
        startChosen(c);
        mSquaresOnly = true;
        // Asks for zero steps: only the sum of squares at the start itself is wanted, and c and r
        // are copies that are then dropped.
        iterate(c, r, 1e-6, 0);
        mSquaresOnly = false;
        initial[k] = mLastSumOfSquares;
    }
    bool solved = false;
    double best = 0.0;
    // Lists the start with the smaller sum first: sums of 0.5 and 0.2 give the order 1, 0, and a
    // tie keeps 0, 1.
    for (int32_t k : {initial[1] < initial[0] ? 1 : 0, initial[1] < initial[0] ? 0 : 1}) {
        if (k >= made)
            continue;
        double c[3] = {starts[k][0], starts[k][1], starts[k][2]}, r = starts[k][3], ss;
        // The second start replaces the first only with a strictly smaller sum, and it alone
        // counts if the first did not converge.
        if (!solveFrom(c, r, ss) || (solved && !(ss < best)))
            continue;
        solved = true;
        best = ss;
        v3::copy(info.center, c);
        info.radius = r;
        // The RMS test without a root: for a radius of 10 and 100 points the limit is a sum of 1,
        // which is an RMS of 0.1.
        if (best < 1e-4 * r * r * count())
            break;
    }
    if (!solved)
        return kFitNoConvergence;
    // The last start tried may not be the one kept, so the side is settled again from the kept
    // centre. It then stays fixed while points are removed.
    startChosen(info.center);
    if (!info.allocateResiduals())
        return kFitNoConvergence;
    residualPass(info);
    info.keptCount = info.pointCount;
    // Removes one point, refits from the current sphere and measures again, because each removal
    // shifts the sphere and so the residuals that decide the next one.
    while (info.filterEnabled && info.shouldRemoveWorst()) {
        if (info.worstIndex < 0 || info.worstIndex >= count())
            break;
        removePoint(info.worstIndex);
        // Without this the refit would still use the removed point.
        mPositions.invalidate();
        --info.keptCount;
        if (!iterate(info.center, info.radius, 1e-6, 50)) {
            // The residual storage is released on this early way out as well as at the end.
            info.releaseResiduals();
            return kFitNoConvergence;
        }
        residualPass(info);
    }
    // True when no point was removed, so the first residual pass stood.
    info.singlePass = info.keptCount == info.pointCount;
    info.releaseResiduals();
    return kFitOk;
}

// Compares the first point's approach with the direction from the centre to it. Outward travel
// means a hollow and gives 2, otherwise 1: with the centre at the origin, a point at (0, 0, 5)
// approached along (0, 0, -1) gives -5 and so 1. Without a point the answer is 1 with a tip radius
// of 0.
int32_t FitSphereBase3D::materialFromFirstPoint(const double (&center)[3], double& tipRadius)
{
    FitSample s;
    reset();
    tipRadius = 0.0;
    if (!nextSample(s))
        return 1;
    tipRadius = s.radius;
    double v[3];
    v3::sub(v, s.p, center);
    return v3::dot(v, s.u) > 0.0 ? 2 : 1;
}

// ---- variants ----------------------------------------------------------------------------

bool FitSphere3D_ZRP::nextFitPoint(double (&p)[3], const double (&center)[3])
{
    (void)center;
    return nextPosition(p);
}

bool FitSphere3D_ZRP::nextStartPoint(double (&p)[3]) { return nextPosition(p); }

int32_t FitSphere3D_ZRP::fit(SphereFitInfo& info)
{
    // Set before the base fit and left at 0, as this variant does not work out a side.
    info.material = 0;
    return FitSphereBase3D::fit(info);
}

int32_t FitSphere3D_SRP::fit(SphereFitInfo& info)
{
    int32_t status = FitSphereBase3D::fit(info);
    if (status != kFitOk)
        return status;
    double r;
    // The side can be told only once the centre is known, so the tip correction follows the fit. A
    // fitted radius of 10 with a tip of 1 becomes 11 in a hollow and 9 on a solid.
    info.material = materialFromFirstPoint(info.center, r);
    info.radius += info.material == 2 ? r : -r;
    return kFitOk;
}

bool FitSphere3D_MRP::nextStartPoint(double (&p)[3])
{
    FitSample s;
    if (!nextSample(s))
        return false;
    double len = v3::length(s.u);
    // No centre is known yet, so the tip centre is moved by its radius along the approach
    // direction. Without a direction it is used as it stands.
    if (len > 1e-12)
        v3::addScaled(p, s.p, s.radius / len, s.u);
    else
        v3::copy(p, s.p);
    return true;
}

bool FitSphere3D_MRP::nextFitPoint(double (&p)[3], const double (&center)[3])
{
    FitSample s;
    if (!nextSample(s))
        return false;
    double v[3];
    v3::sub(v, s.p, center);
    double len = v3::length(v);
    // Moves the tip centre along the ray from the current centre, outward in a hollow and inward
    // on a solid: at distance 10 with a tip of 1 the point lies at 11 or 9. At the centre itself
    // there is no ray, so the point stays.
    if (len > 1e-12)
        v3::addScaled(p, s.p, (mMaterial == 2 ? s.radius : -s.radius) / len, v);
    else
        v3::copy(p, s.p);
    return true;
}

int32_t FitSphere3D_MRP::startEstimate(double (&center)[3], double& radius)
{
    int32_t status = FitSphereBase3D::startEstimate(center, radius);
    // The later passes read mMaterial, so a successful estimate has to set it.
    if (status == kFitOk)
        startChosen(center);
    return status;
}

void FitSphere3D_MRP::startChosen(const double (&center)[3])
{
    double r;
    mMaterial = materialFromFirstPoint(center, r);
}

bool FitSphere3D_MRP::nextResidual(const double (&center)[3], double radius, double& residual, int32_t& index)
{
    FitSample s;
    if (!nextSample(s, index))
        return false;
    double v[3];
    v3::sub(v, s.p, center);
    double len = v3::length(v);
    // The same tip correction as in nextFitPoint, applied to the distance instead of the point.
    residual = mMaterial == 1 ? len - s.radius - radius : len + s.radius - radius;
    return true;
}

int32_t FitSphere3D_MRP::fit(SphereFitInfo& info)
{
    int32_t status = FitSphereBase3D::fit(info);
    if (status != kFitOk)
        return status;
    double r;
    // Only the side is reported here: the points were corrected one by one, so the radius is
    // already that of the surface.
    info.material = materialFromFirstPoint(info.center, r);
    return kFitOk;
}

// ---- entry point -------------------------------------------------------------------------

void GetFitSphereInfo(ProbedPointList& points, FitInfo& info)
{
    GetFitInfoOptions(points.count(), FitSettings::fwdSphere(), "GetFitSphereInfo disabling filtration: ", info);
}

static const TipVariantTexts kSphereTexts = {"FitSphere F3D_ZRP", "FitSphere F3D_SRP", "FitSphere F3D_MRP"};

int32_t FitSphere(const Projection& projection, MathSphere& result, const CountPtr<ProbedPointList>& points)
{
    (void)projection;
    // Comes before the options are worked out, as these depend on the number of points.
    points->restoreSavedPoints();
    SphereFitInfo info;
    GetFitSphereInfo(*points, info);
    int32_t status = fitByTipRadii<FitSphere3D_ZRP, FitSphere3D_SRP, FitSphere3D_MRP>(points, info, kSphereTexts);
    if (status != kFitOk)
        return status;
    gOtLog << "  Center = " << info.center[0] << ", " << info.center[1] << ", " << info.center[2] << '\n';
    gOtLog << "  Diamet = " << 2.0 * info.radius << '\n';
    result.setCenterPos(PosVec(info.center[0], info.center[1], info.center[2]));
    result.setRadius(info.radius);
    result.traits().setMaterial(info.material);
    // A sphere needs no projection plane, so the result is marked 3D whatever the caller passed.
    result.setProjection(static_cast<int32_t>(Projection::k3D));
    result.setProbedPoints(points);
    // The width of the residual band: extremes of 0.02 and -0.01 give a form of 0.03.
    result.setForm(info.maxResidual - info.minResidual);
    result.traits().setExtremePoints(info.minIndex, info.maxIndex);
    if (nistTestActive)
        CheckSphereReference(result, nistDataSetName);
    return kFitOk;
}

// Reads the centre, a line that is passed over and the diameter, in that order, then logs the
// distances. The filtration values come from a second reading of the same file by name.
void CheckSphereReference(const MathSphere& result, const String& dataSetName)
{
    ReferenceFile file;
    if (!file.open(dataSetName))
        return;
    double center[3], unused[3];
    double diameter = 0.0;
    file.readTriple(center);
    // Read only to move on to the diameter's line.
    file.readTriple(unused);
    if (!file.readNumber(diameter))
        diameter = 0.0;
    char name[512];
    for (int i = 0; i < 512; ++i)
        name[i] = file.fileName()[i];
    file.close();
    ReferenceFiltration filtration;
    readReferenceFiltration(name, filtration);

    double r;
    result.getRadius(r);
    double d = (result.getCenterPos() - PosVec(center[0], center[1], center[2])).length();
    // The file holds a diameter, so the radius is doubled before comparing.
    gOtLog << "***** "
           << " d=" << d << " dr=" << std::fabs(2.0 * r - diameter) << '\n';
    logFiltrationDifference(result, filtration);
}
