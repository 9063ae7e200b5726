/*
 * Fits circles to probed points, in a coordinate plane or in space. FitCircle chooses the route
 * from the projection code, the number of points and their tip radii, and FitCircleBase2D::fit
 * does the plane work: a start from three points, least-squares steps, residuals, then removal of
 * the worst points with a refit. The variants differ in how the tip radius enters, steered by
 * mOrientation, which startEstimate must set before the steps and residuals of the mixed-radius
 * variant use it. Circles in space come from three points directly, or from a plane fit in a
 * turned frame that is then refined in space.
 */
#include "fitting/FitCircle.h"

#include <cmath>
#include <cstddef>
#include <new>

#include "fitting/DampedSolve.h"
#include "fitting/FitMath.h"
#include "fitting/FitReference.h"
#include "fitting/FitSettings.h"
#include "fitting/Lanes.h"
#include "fitting/Vec3Math.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/ProbeTip.h"
#include "geometry/core/ProbedPointList.h"
#include "geometry/core/RefFrame.h"
#include "module/OtLog.h"

// hypot guards against overflow the fits cannot meet, at several times the cost.
static inline double planeLength(double a, double b) { return std::sqrt(a * a + b * b); }
#include "containers/CountPtr.h"
#include "misc/SystemConfig.h"
#include "posvec/Error.h"
#include "posvec/PosVec.h"

static double planeDistance(const double (&a)[2], const double (&b)[2])
{
    return planeLength(a[0] - b[0], a[1] - b[1]);
}

// ---- the plane base ----------------------------------------------------------------------

bool FitCircleBase2D::nextPoint3(double (&p)[3]) { return nextSpacePosition(p); }

// Gives the two plane coordinates of one sample by its index; x stays untouched when the index
// yields no sample.
bool FitCircleBase2D::pointAt(int32_t index, double (&x)[2])
{
    FitSample s;
    if (!sampleAt(index, s))
        return false;
    x[0] = s.p[0];
    x[1] = s.p[1];
    return true;
}

// Circle through three points, worked out relative to p3 so that the centre is a weighted sum of
// the two edge vectors a and b. With p3 at the origin, a = (2, 0) and b = (0, 2): c = 4, d = 32,
// alpha = beta = 0.5, so the centre is (1, 1) and the radius sqrt(2).
bool FitCircleBase2D::circleThrough(const double (&p1)[2], const double (&p2)[2], const double (&p3)[2],
                                    double (&center)[2], double& radius)
{
    double a[2] = {p1[0] - p3[0], p1[1] - p3[1]};
    double b[2] = {p2[0] - p3[0], p2[1] - p3[1]};
    double c = a[0] * b[1] - a[1] * b[0];
    double d = 2.0 * c * c;
    // c is twice the triangle's signed area, so d vanishes for collinear or coincident points,
    // which have no finite circle. center and radius are not written in that case.
    if (std::fabs(d) < 1e-12)
        return false;
    double f = a[0] * a[0] + a[1] * a[1];
    double g = a[0] * b[0] + a[1] * b[1];
    double q = b[0] * b[0] + b[1] * b[1];
    double alpha = (f - g) * q / d;
    double beta = f * (q - g) / d;
    double o[2] = {alpha * a[0] + beta * b[0], alpha * a[1] + beta * b[1]};
    center[0] = p3[0] + o[0];
    center[1] = p3[1] + o[1];
    radius = planeLength(o[0], o[1]);
    return true;
}

// Start circle for iterate: through the first point, the point farthest from it, and the point
// with the largest sum of distances to those two. Points spread this widely keep the triangle from
// being thin, where circleThrough would be inaccurate or refuse. Also sets mOrientation.
bool FitCircleBase2D::startEstimate(CircleFitInfo& info)
{
    int32_t n;
    if (const double* xyz = positions(n)) {
        // The same choice of the three points as below, over the positions read once.
        FitSample first;
        // The stored positions carry no probing direction, so the first sample is read as well;
        // its direction decides the orientation below.
        if (n < 2 || !sampleAt(0, first))
            return false;
        auto at = [xyz](int32_t k, double(&x)[2]) {
            x[0] = xyz[3 * k];
            x[1] = xyz[3 * k + 1];
        };
        double p1[2], far[2], x[2], third[2];
        at(0, p1);
        at(1, far);
        int32_t farIndex = 1;
        // Squared distances order the points as the distances do.
        auto squared = [&p1](const double(&q)[2]) {
            double dh = q[0] - p1[0], dv = q[1] - p1[1];
            return dh * dh + dv * dv;
        };
        double best = squared(far);
        for (int32_t k = 2; k < n; ++k) {
            at(k, x);
            double dist = squared(x);
            if (dist > best) {
                best = dist;
                far[0] = x[0];
                far[1] = x[1];
                farIndex = k;
            }
        }
        // The first index that is neither 0 nor the far point seeds the search. With only two
        // points farIndex is 1 and k becomes 2, so the estimate fails for want of a third point.
        int32_t k = farIndex == 1 ? 2 : 1;
        if (k >= n)
            return false;
        at(k, third);
        best = planeDistance(p1, third) + planeDistance(far, third);
        // Both distances of a point in one pair of lanes.
        Lanes2 fromH{p1[0], far[0]}, fromV{p1[1], far[1]};
        // The sum of two distances needs the true square roots, unlike the search for the far
        // point. On equal sums the earlier point stays.
        for (++k; k < n; ++k) {
            if (k == farIndex)
                continue;
            at(k, x);
            Lanes2 dh = lanes(x[0]) - fromH, dv = lanes(x[1]) - fromV;
            double sum = laneSum(lanesSqrt(dh * dh + dv * dv));
            if (sum > best) {
                best = sum;
                third[0] = x[0];
                third[1] = x[1];
            }
        }
        double center[2];
        if (!circleThrough(p1, far, third, center, info.radius))
            return false;
        info.center[0] = center[0];
        info.center[1] = center[1];
        // 1 when the first point's direction runs towards the centre, 2 when it runs away from it
        // or square to the radius. The variants subtract the tip radius for 1 and add it for 2.
        mOrientation = (p1[0] - center[0]) * first.u[0] + (p1[1] - center[1]) * first.u[1] < 0.0 ? 1 : 2;
        return true;
    }
    // Without stored positions the engine is read point by point; restart lets the selection walk
    // the points again from a given offset.
    double p1[2], d1[2], far[2], third[2];
    reset();
    if (!nextEstimatePointWithDirection(p1, d1))
        return false;
    auto next = [this](double(&x)[2]) { return nextEstimatePoint(x); };
    auto restart = [this](int32_t n) {
        reset();
        skip(n);
    };
    if (!pickStartPoints(p1, next, restart, far, third))
        return false;
    double center[2];
    if (!circleThrough(p1, far, third, center, info.radius))
        return false;
    info.center[0] = center[0];
    info.center[1] = center[1];
    mOrientation = (p1[0] - center[0]) * d1[0] + (p1[1] - center[1]) * d1[1] < 0.0 ? 1 : 2;
    return true;
}

// Gauss-Newton steps on the centre and radius together. Each step sums the normal equations over
// all points and lets applyCircleStep solve and apply them. Returns true once a step counts as
// converged, false when a point lies on the centre, the step cannot be solved or maxSteps run out;
// center and radius may already have moved by then.
bool FitCircleBase2D::iterate(double (&center)[3], double& radius, double tolerance, int32_t maxSteps)
{
    for (int32_t step = 0; step < maxSteps; ++step) {
        double n[3][3] = {};
        double g[3] = {0.0, 0.0, 0.0};
        // Every point has -1 in the radius column, so the sum of its squares is the number of
        // points. Only the upper triangle of n is filled here.
        n[2][2] = count();
        double p[2];
        int32_t stored;
        const double* xyz = positions(stored);
        if (xyz != nullptr) {
            // Two points a step, one in each lane; the lanes' sums are added at the end.
            Lanes2 ch = lanes(center[0]), cv = lanes(center[1]), rr = lanes(radius), one = lanes(1.0);
            Lanes2 a00{}, a01{}, a02{}, a11{}, a12{}, b0{}, b1{}, b2{}, least = lanes(HUGE_VAL);
            // A point's row is (c, s, -1) with right side e = radius - d, where (c, s) is the
            // change of d as the centre moves. For centre (0, 0), radius 4 and point (3, 4): d =
            // 5, e = -1, c = -0.6, s = -0.8, which adds 0.6, 0.8 and 1 to the right side.
            auto add = [&](Lanes2 dh, Lanes2 dv, Lanes2 d, Lanes2 inv) {
                Lanes2 e = rr - d;
                Lanes2 c = dh * inv;
                Lanes2 s = dv * inv;
                b0 += e * c;
                b1 += e * s;
                b2 -= e;
                a00 += c * c;
                a01 += c * s;
                a02 -= c;
                a11 += s * s;
                a12 -= s;
            };
            int32_t k = 0;
            // Four points share one division: 1/d of each pair from 1/(d d') of both pairs.
            for (; k + 3 < stored; k += 4) {
                const double* q = xyz + 3 * k;
                Lanes2 dh = ch - lanesAt(q, 0), dv = cv - lanesAt(q, 1);
                Lanes2 dh2 = ch - lanesAt(q + 6, 0), dv2 = cv - lanesAt(q + 6, 1);
                Lanes2 d = lanesSqrt(dh * dh + dv * dv);
                Lanes2 d2 = lanesSqrt(dh2 * dh2 + dv2 * dv2);
                least = lanesMin(d, lanesMin(d2, least));
                // Multiplying the shared reciprocal by the other distance gives each inverse: for
                // d = 4 and d2 = 5, both = 0.05, then 0.05 * 5 = 0.25 = 1/4 and 0.05 * 4 = 0.2 =
                // 1/5.
                Lanes2 both = one / (d * d2);
                add(dh, dv, d, both * d2);
                add(dh2, dv2, d2, both * d);
            }
            for (; k + 1 < stored; k += 2) {
                const double* q = xyz + 3 * k;
                Lanes2 dh = ch - lanesAt(q, 0), dv = cv - lanesAt(q, 1);
                Lanes2 d = lanesSqrt(dh * dh + dv * dv);
                least = lanesMin(d, least);
                add(dh, dv, d, one / d);
            }
            // The smallest distance is tested once after the loops instead of at each point. A
            // point on the centre has spoilt the sums with a division by zero, so they must be
            // dropped here before they reach n and g.
            if (least[0] < 1e-12 || least[1] < 1e-12)
                return false;
            double n00 = laneSum(a00), n01 = laneSum(a01), n02 = laneSum(a02), n11 = laneSum(a11), n12 = laneSum(a12),
                   g0 = laneSum(b0), g1 = laneSum(b1), g2 = laneSum(b2);
            // At most one point is left over when the number of points is odd.
            for (; k < stored; ++k) {
                double dh = center[0] - xyz[3 * k];
                double dv = center[1] - xyz[3 * k + 1];
                double d = planeLength(dh, dv);
                if (std::fabs(d) < 1e-12)
                    return false;
                double e = radius - d;
                double inv = 1.0 / d;
                double c = dh * inv;
                double s = dv * inv;
                g0 += e * c;
                g1 += e * s;
                g2 -= e;
                n00 += c * c;
                n01 += c * s;
                n02 -= c;
                n11 += s * s;
                n12 -= s;
            }
            n[0][0] = n00;
            n[0][1] = n01;
            n[0][2] = n02;
            n[1][1] = n11;
            n[1][2] = n12;
            g[0] = g0;
            g[1] = g1;
            g[2] = g2;
        }
        reset();
        // Runs only when there are no stored positions; otherwise the points are already in the
        // sums and would count twice.
        while (xyz == nullptr && nextIterationPoint(center, p))
            if (!addCircleStepPoint(n, g, center[0], center[1], radius, p[0], p[1]))
                return false;
        bool converged = false;
        if (!applyCircleStep(n, g, center[0], center[1], radius, tolerance, converged))
            return false;
        if (converged)
            return true;
    }
    return false;
}

// Residuals of all points about the current circle, distance less radius, so positive outside it;
// iterate uses the opposite sign. A stored point is tallied under its place in the array, a point
// read from the engine under the index the engine reports.
void FitCircleBase2D::residualPass(CircleFitInfo& info)
{
    info.beginPass(true);
    double distance;
    int32_t index;
    int32_t stored;
    if (const double* xyz = positions(stored)) {
        Lanes2 ch = lanes(info.center[0]), cv = lanes(info.center[1]);
        double radius = info.radius;
        ResidualTally tally(info);
        int32_t k = 0;
        for (; k + 1 < stored; k += 2) {
            Lanes2 dh = lanesAt(xyz + 3 * k, 0) - ch, dv = lanesAt(xyz + 3 * k, 1) - cv;
            Lanes2 d = lanesSqrt(dh * dh + dv * dv);
            tally.add(k, d[0] - radius);
            tally.add(k + 1, d[1] - radius);
        }
        for (; k < stored; ++k) {
            double dh = xyz[3 * k] - info.center[0], dv = xyz[3 * k + 1] - info.center[1];
            tally.add(k, planeLength(dh, dv) - radius);
        }
        // The tally has to be written back before endPass closes the pass on info.
        tally.storeInto(info);
    } else {
        reset();
        while (nextDistance(info.center, distance, index))
            info.addResidual(index, distance - info.radius);
    }
    info.endPass(count());
}

// The circle's height, as the mean third coordinate of the points. fit runs it after the removal,
// so removed points no longer count; with no points center[2] keeps its value.
void FitCircleBase2D::closingPass(CircleFitInfo& info)
{
    double p[3];
    double sum = 0.0;
    int32_t n = 0;
    int32_t stored;
    if (const double* xyz = positions(stored)) {
        for (; n < stored; ++n)
            sum += xyz[3 * n + 2];
    } else {
        reset();
        while (nextPoint3(p)) {
            sum += p[2];
            ++n;
        }
    }
    if (n > 0)
        info.center[2] = sum / n;
}

// residualPass and closingPass in a single walk over the engine, which saves reading the points
// twice. The height is stored only after the walk.
void FitCircleBase2D::combinedPass(CircleFitInfo& info)
{
    info.beginPass(true);
    double distance, p[3];
    double sum = 0.0;
    int32_t index, n = 0;
    reset();
    while (nextDistance3(info.center, distance, index, p)) {
        double r = distance - info.radius;
        // The first residual seeds both extremes, so the minimum and maximum belong to real points
        // even when all residuals have the same sign.
        if (n == 0) {
            info.minResidual = info.maxResidual = r;
            info.minIndex = info.maxIndex = index;
        }
        info.addResidual(index, r);
        sum += p[2];
        ++n;
    }
    info.endPass(count());
    if (n > 0)
        info.center[2] = sum / n;
}

// Residuals, extremes and height for the circle already in info; the centre in the plane and the
// radius are inputs and stay as they are.
void FitCircleBase2D::evaluate(CircleFitInfo& info)
{
    if (info.pointCount <= 0)
        info.pointCount = count();
    info.allocateResiduals();
    combinedPass(info);
    info.releaseResiduals();
}

// The order matters: the estimate gives iterate its start, the residuals need the converged
// circle, and the removal needs the residuals. The variants call this first and apply tip radius,
// material and arc ends only when it returns kFitOk.
int32_t FitCircleBase2D::fit(CircleFitInfo& info)
{
    if (info.pointCount <= 0)
        info.pointCount = count();
    // Positions read for an earlier set of points must not be used for this one.
    mPositions.invalidate();
    if (!startEstimate(info))
        return kFitNoEstimate;
    if (!iterate(info.center, info.radius, 1e-10, 50))
        return kFitNoConvergence;
    if (!info.allocateResiduals())
        return kFitNoConvergence;
    if (info.singlePass)
        combinedPass(info);
    else
        residualPass(info);
    // The removal changes which points are in use, so the stored positions are dropped before the
    // steps run again. The circle reached so far serves as the start, without a new estimate.
    auto refit = [&] {
        mPositions.invalidate();
        return iterate(info.center, info.radius, 1e-10, 50);
    };
    if (!removeWorstPoints(*this, info, refit, [&] { residualPass(info); }))
        return kFitNoConvergence;
    if (!info.singlePass)
        closingPass(info);
    // singlePass is an input up to this point and a result from here on: true only when no point
    // was removed.
    info.singlePass = info.keptCount == info.pointCount;
    info.releaseResiduals();
    return kFitOk;
}

// Moves the ends of an arc along their radius onto the circle; full circles are left alone. Call
// it once the radius is final, after any tip correction. With centre (0, 0) and radius 5 an end at
// (6, 8) has d = 10 and goes to (3, 4). An end exactly on the centre has no direction and stays.
void FitCircleBase2D::moveEndsOntoCircle(CircleFitInfo& info)
{
    if (!info.isArc)
        return;
    for (double* p : {info.startPos, info.endPos}) {
        double dh = p[0] - info.center[0];
        double dv = p[1] - info.center[1];
        double d = planeLength(dh, dv);
        if (d > 0.0) {
            p[0] = info.center[0] + dh * info.radius / d;
            p[1] = info.center[1] + dv * info.radius / d;
        }
    }
}

// ---- plane variants ----------------------------------------------------------------------

bool FitCircle2D_ZRP::nextEstimatePoint(double (&x)[2]) { return nextPlanePosition(x); }

bool FitCircle2D_ZRP::nextEstimatePointWithDirection(double (&x)[2], double (&u)[2])
{
    return nextPlanePosition(x, u, false);
}

// Without a tip correction the points do not depend on the trial centre, so each step sees the
// same positions as the estimate.
bool FitCircle2D_ZRP::nextIterationPoint(const double (&c)[3], double (&x)[2])
{
    (void)c;
    return nextEstimatePoint(x);
}

bool FitCircle2D_ZRP::nextDistance(const double (&c)[3], double& distance, int32_t& index)
{
    FitSample s;
    if (!nextSample(s, index))
        return false;
    distance = planeLength(s.p[0] - c[0], s.p[1] - c[1]);
    return true;
}

bool FitCircle2D_ZRP::nextDistance3(const double (&c)[3], double& distance, int32_t& index, double (&p)[3])
{
    FitSample s;
    if (!nextSample(s, index))
        return false;
    distance = planeLength(s.p[0] - c[0], s.p[1] - c[1]);
    for (int i = 0; i < 3; ++i)
        p[i] = s.p[i];
    return true;
}

int32_t FitCircle2D_ZRP::fit(CircleFitInfo& info)
{
    int32_t status = FitCircleBase2D::fit(info);
    if (status != kFitOk)
        return status;
    info.material = 0;
    moveEndsOntoCircle(info);
    return kFitOk;
}

// With one tip radius for all points the circle is fitted first and the radius corrected once at
// the end. The shift is the same for every point, so centre and residuals remain valid.
int32_t FitCircle2D_SRP::fit(CircleFitInfo& info)
{
    int32_t status = FitCircleBase2D::fit(info);
    if (status != kFitOk)
        return status;
    info.material = mOrientation;
    FitSample s;
    currentSample(s);
    // For a fitted radius of 10 and a tip of 1 the result is 9 with orientation 1 and 11 with
    // orientation 2. The ends are moved afterwards, so that they land on the corrected circle.
    info.radius += mOrientation == 1 ? -s.radius : s.radius;
    moveEndsOntoCircle(info);
    return kFitOk;
}

bool FitCircle2D_MRP::nextEstimatePoint(double (&x)[2]) { return nextPlanePosition(x, true); }

bool FitCircle2D_MRP::nextEstimatePointWithDirection(double (&x)[2], double (&u)[2])
{
    return nextPlanePosition(x, u, true);
}

// Shifts each point by its own tip radius along the line from the trial centre: inwards for
// orientation 1, outwards otherwise. With the centre at the origin, (10, 0) and tip 1 give (9, 0)
// or (11, 0). The shift follows the centre, so it has to be worked out anew in every step.
bool FitCircle2D_MRP::nextIterationPoint(const double (&c)[3], double (&x)[2])
{
    FitSample s;
    if (!nextSample(s))
        return false;
    double dh = s.p[0] - c[0];
    double dv = s.p[1] - c[1];
    double d = planeLength(dh, dv);
    x[0] = s.p[0];
    x[1] = s.p[1];
    // On the centre itself the line has no direction, so the point is passed on unshifted.
    if (d > 1e-12) {
        double r = mOrientation == 1 ? -s.radius : s.radius;
        x[0] += r * dh / d;
        x[1] += r * dv / d;
    }
    return true;
}

// Distance from the centre to the point as nextIterationPoint shifts it, without building that
// point. The absolute value covers a tip larger than the distance: d = 1 and tip 3 put the shifted
// point 2 beyond the centre. Keep the two methods in step, or the residuals will not belong to the
// fitted circle.
double FitCircle2D_MRP::distanceFrom(const FitSample& s, const double (&c)[3]) const
{
    double d = planeLength(s.p[0] - c[0], s.p[1] - c[1]);
    return mOrientation == 1 ? std::fabs(d - s.radius) : d + s.radius;
}

bool FitCircle2D_MRP::nextDistance(const double (&c)[3], double& distance, int32_t& index)
{
    FitSample s;
    if (!nextSample(s, index))
        return false;
    distance = distanceFrom(s, c);
    return true;
}

bool FitCircle2D_MRP::nextDistance3(const double (&c)[3], double& distance, int32_t& index, double (&p)[3])
{
    FitSample s;
    if (!nextSample(s, index))
        return false;
    distance = distanceFrom(s, c);
    // The position is handed out without the tip shift, which acts only in the plane; combinedPass
    // takes just the third coordinate from it.
    for (int i = 0; i < 3; ++i)
        p[i] = s.p[i];
    return true;
}

// No radius correction here, unlike the single-radius variant: the points were already shifted one
// by one during the steps, so the fitted radius includes the tips.
int32_t FitCircle2D_MRP::fit(CircleFitInfo& info)
{
    int32_t status = FitCircleBase2D::fit(info);
    if (status != kFitOk)
        return status;
    info.material = mOrientation;
    moveEndsOntoCircle(info);
    return kFitOk;
}

// ---- three points in space ---------------------------------------------------------------

static bool circleThrough3(const double (&p1)[3], const double (&p2)[3], const double (&p3)[3], CircleFitInfo& info)
{
    // The same construction as circleThrough, with the length of the cross product in place of the
    // signed area.
    double a[3], b[3];
    for (int i = 0; i < 3; ++i) {
        a[i] = p1[i] - p3[i];
        b[i] = p2[i] - p3[i];
    }
    // The normal's sense follows the order of the points: seen from its tip, p1, p2, p3 run
    // counterclockwise. Swapping two points reverses it.
    double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    double nn = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
    double d = 2.0 * nn;
    if (std::fabs(d) < 1e-12)
        return false;
    double f = a[0] * a[0] + a[1] * a[1] + a[2] * a[2];
    double g = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    double q = b[0] * b[0] + b[1] * b[1] + b[2] * b[2];
    double alpha = (f - g) * q / d;
    double beta = f * (q - g) / d;
    double len = std::sqrt(nn);
    double o2 = 0.0;
    for (int i = 0; i < 3; ++i) {
        double o = alpha * a[i] + beta * b[i];
        info.center[i] = p3[i] + o;
        info.normal[i] = n[i] / len;
        o2 += o * o;
    }
    info.radius = std::sqrt(o2);
    return true;
}

// Takes the first three samples and computes the circle directly, with no iteration and no
// residuals, since three points determine it exactly.
int32_t FitCircle3D_ZRP::fit(CircleFitInfo& info)
{
    FitSample s1, s2, s3;
    reset();
    if (!nextSample(s1) || !nextSample(s2) || !nextSample(s3))
        return kFitTooFew;
    if (!circleThrough3(s1.p, s2.p, s3.p, info))
        return kFitNoEstimate;
    info.material = 0;
    return kFitOk;
}

int32_t FitCircle3D_SRP::fit(CircleFitInfo& info)
{
    FitSample s1, s2, s3;
    reset();
    if (!nextSample(s1) || !nextSample(s2) || !nextSample(s3))
        return kFitTooFew;
    if (!circleThrough3(s1.p, s2.p, s3.p, info))
        return kFitNoEstimate;
    // As in the plane, the first point's direction against its radius decides the side. The tip
    // correction is again 1 for subtracting and 2 for adding, and uses the first sample's radius.
    double dot = 0.0;
    for (int i = 0; i < 3; ++i)
        dot += (s1.p[i] - info.center[i]) * s1.u[i];
    info.material = dot < 0.0 ? 1 : 2;
    info.radius += info.material == 1 ? -s1.radius : s1.radius;
    return kFitOk;
}

// ---- entry point -------------------------------------------------------------------------

void CircleToWorld(CircleFitInfo& info, int32_t code)
{
    // Any other code, 3D included, is treated as the XY plane.
    if (code != Projection::kYZ && code != Projection::kZX)
        code = Projection::kXY;
    // The arc ends take the circle's height so that they lie in its plane. Centre and ends are
    // converted in place, so a second call with a code that reorders the coordinates would move
    // them again.
    info.startPos[2] = info.endPos[2] = info.center[2];
    for (double* p : {info.center, info.startPos, info.endPos}) {
        Data3 w;
        w.setComponents(p[0], p[1], p[2], code);
        w.get(p[0], p[1], p[2]);
    }
    info.normal[0] = code == Projection::kYZ ? 1.0 : 0.0;
    info.normal[1] = code == Projection::kZX ? 1.0 : 0.0;
    info.normal[2] = code == Projection::kXY ? 1.0 : 0.0;
}

// Picks the plane variant by the tip radii. The radii are judged on flags and the points taken
// from fitted: these are the same list for a coordinate plane, but the turned copy and its source
// when fitting in the plane of all points.
static int32_t fitInPlane(const CountPtr<ProbedPointList>& fitted, ProbedPointList& flags, const Projection& projection,
                          CircleFitInfo& info)
{
    if (flags.allRadiiZero()) {
        logLine("FitCircle FitCircle2D_ZRP");
        FitEngine3<FitCircle2D_ZRP> engine(fitted, projection);
        return engine.fit(info);
    }
    if (flags.hasMixedRadii()) {
        logLine("FitCircle FitCircle2D_MRP");
        FitEngine3<FitCircle2D_MRP> engine(fitted, projection);
        return engine.fit(info);
    }
    logLine("FitCircle FitCircle2D_SRP");
    FitEngine3<FitCircle2D_SRP> engine(fitted, projection);
    return engine.fit(info);
}

// Copies the shape, the projection and the points. Extreme points and form are left to the
// callers, because a circle through three points has no residuals to take them from.
static void fillCircle(MathCircle& result, const CircleFitInfo& info, const UnitVec& normal,
                       const Projection& projection, const CountPtr<ProbedPointList>& points)
{
    result.setCenterPos(PosVec(info.center[0], info.center[1], info.center[2]));
    result.setProjectionVec(normal);
    result.setRadius(info.radius);
    result.traits().setMaterial(info.material);
    result.setProjection(projection);
    result.setProbedPoints(points);
}

namespace {

// The circle in space of least squared distances from the points (x, y, z triples), from a
// start whose normal is the z axis: the centre, the normal (a, b, 1) normalised, the radius.
// Each point counts with two residuals, its height over the circle's plane and its distance from
// the axis less the radius, so the sum of squares is that of the distances from the circle.
struct SpaceCircleModel {
    // Borrowed: the array must outlive the model and is freed by whoever made it.
    const double* xyz;
    int32_t n;

    // Adds two rows per point to the normal equations at x = (centre, a, b, radius) and sums the
    // squared residuals into ss. ss is cleared here, m and g are not. Fails for a point on the
    // circle's axis, where the radial direction is undefined.
    bool pass(const double (&x)[6], double (&m)[6][6], double (&g)[6], double& ss) const
    {
        double len = std::sqrt(x[3] * x[3] + x[4] * x[4] + 1.0);
        double nrm[3] = {x[3] / len, x[4] / len, 1.0 / len};
        ss = 0.0;
        for (int32_t k = 0; k < n; ++k) {
            const double* p = xyz + 3 * k;
            double w[3] = {p[0] - x[0], p[1] - x[1], p[2] - x[2]};
            // h is the height over the plane, q the remainder within it and rho the distance from
            // the axis. For normal (0, 0, 1) and w = (3, 4, 2): h = 2, q = (3, 4, 0), rho = 5.
            double h = w[0] * nrm[0] + w[1] * nrm[1] + w[2] * nrm[2];
            double q[3] = {w[0] - h * nrm[0], w[1] - h * nrm[1], w[2] - h * nrm[2]};
            double rho = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
            if (rho < 1e-12)
                return false;
            double t[3] = {q[0] / rho, q[1] / rho, q[2] / rho};
            double e = rho - x[5];
            // d n / d a = (e_x - n_x n) / len; t is square to n, so only the first terms remain.
            double jh[6] = {-nrm[0], -nrm[1], -nrm[2], q[0] / len, q[1] / len, 0.0};
            // The tilt entries carry the factor h: for a point in the plane, a small tilt does not
            // change the distance from the axis to first order.
            double je[6] = {-t[0], -t[1], -t[2], -h * t[0] / len, -h * t[1] / len, -1.0};
            // The right sides are the negated residuals, so the solved step works against them.
            addNormalRow(m, g, jh, -h);
            addNormalRow(m, g, je, -e);
            ss += h * h + e * e;
        }
        return true;
    }
    // Refuses a step that would leave the radius zero or negative; out has been written even then.
    bool apply(const double (&x)[6], const double (&step)[6], double (&out)[6]) const
    {
        for (int k = 0; k < 6; ++k)
            out[k] = x[k] + step[k];
        return out[5] > 0.0;
    }
    // The tilt terms a and b are ratios and get a tighter limit than the lengths. The negated
    // comparison makes a NaN step count as not small.
    bool small(const double (&step)[6]) const
    {
        for (int k = 0; k < 6; ++k)
            if (!(std::fabs(step[k]) < (k == 3 || k == 4 ? 1e-13 : 1e-11)))
                return false;
        return true;
    }
};

// The points in use of a list as x, y, z triples; null when there are none or no memory.
double* positionsOf(ProbedPointList& list, int32_t& n)
{
    // The caller owns the array and releases it with delete[]. n is corrected to the number of
    // points actually read, and the loop never writes past the count allocated.
    n = list.count();
    if (n <= 0)
        return nullptr;
    double* xyz = new (std::nothrow) double[3 * static_cast<size_t>(n)];
    if (xyz == nullptr)
        return nullptr;
    ProbedPtIterator it;
    list.bindIterator(it);
    ProbedPt point;
    int32_t k = 0;
    for (it.first(); k < n && it.get(point); it.next(), ++k)
        point.getPosition().get(xyz[3 * k], xyz[3 * k + 1], xyz[3 * k + 2]);
    n = k;
    return xyz;
}

}  // namespace

// The plane of all the points, the circle in it, then the circle in space nearest to the points.
static int32_t fitInPlaneOfAllPoints(const Projection& projection, MathCircle& result,
                                     const CountPtr<ProbedPointList>& points, CircleFitInfo& info)
{
    // Works in a frame whose z axis is the normal of the least-squares plane, so that the plane
    // variants can be reused; the centre and the normal are turned back at the end.
    int32_t n;
    double* xyz = positionsOf(*points, n);
    if (xyz == nullptr)
        return kFitTooFew;
    double c[3] = {0.0, 0.0, 0.0};
    for (int32_t k = 0; k < n; ++k)
        for (int i = 0; i < 3; ++i)
            c[i] += xyz[3 * k + i] / n;
    // s collects the products of the offsets from the mean; its eigenvector of least spread is the
    // plane's normal. turn sums the cross products of successive offsets and points to the side
    // from which the points run counterclockwise.
    double s[3][3] = {};
    double turn[3] = {0.0, 0.0, 0.0};
    for (int32_t k = 0; k < n; ++k) {
        double d[3] = {xyz[3 * k] - c[0], xyz[3 * k + 1] - c[1], xyz[3 * k + 2] - c[2]};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                s[i][j] += d[i] * d[j];
        if (k + 1 < n) {
            // The sense in which the points were probed about their centre orients the normal.
            double e[3] = {xyz[3 * k + 3] - c[0], xyz[3 * k + 4] - c[1], xyz[3 * k + 5] - c[2]};
            double x[3];
            v3::cross(x, d, e);
            for (int i = 0; i < 3; ++i)
                turn[i] += x[i];
        }
    }
    delete[] xyz;
    double values[3], vectors[3][3];
    // The values are taken in descending order. When the second is negligible beside the first,
    // the points lie on a line or coincide, and the normal would be arbitrary. The negated
    // comparison rejects NaN too.
    if (!SolveEigen(s, values, vectors) || !(values[1] > 1e-12 * values[0])) {
        logLine("FitCircle points span no plane");
        return kFitNoEstimate;
    }
    double nv[3] = {vectors[0][2], vectors[1][2], vectors[2][2]};
    // An eigenvector's sign is arbitrary, so it is turned to agree with the probing sense.
    if (v3::dot(nv, turn) < 0.0)
        for (double& x : nv)
            x = -x;
    UnitVec normal;
    RefFrame frame;
    try {
        normal = UnitVec(nv[0], nv[1], nv[2]);
        // A failed alignment is thrown so that it ends in the same handler as a normal that cannot
        // be built.
        if (!frame.alignPrimary(normal, 2))
            throw Error(__FILE__, __LINE__, __DATE__, Error::kTooShort, "alignPrimary");
    } catch (const Error&) {
        logLine("FitCircle points span no plane");
        return kFitNoEstimate;
    }
    CountPtr<ProbedPointList> inPlane(new ProbedPointList);
    ProbedPtIterator it;
    points->bindIterator(it);
    ProbedPt point;
    // Directions are turned along with the positions, because startEstimate compares them with the
    // radius to find the orientation.
    for (it.first(); it.get(point); it.next()) {
        PosVec position = point.getPosition();
        UnitVec direction = point.getDirection();
        frame.worldToFrame(position);
        frame.dirWorldToFrame(direction);
        point.setPosition(position);
        point.setDirection(direction);
        inPlane->addPoint(point);
    }
    Projection xy(Projection::kXY);
    int32_t status = fitInPlane(inPlane, *points, xy, info);
    if (status != kFitOk)
        return status;
    // The result is still in the turned frame; the call gives the ends the circle's height and
    // sets the normal to the frame's z axis.
    CircleToWorld(info, Projection::kXY);
    // The circle in the plane of least squares is not the circle in space nearest to the points;
    // the refinement tilts the plane. Points compensated one by one keep the plane's circle.
    if (!points->hasMixedRadii()) {
        double tip = 0.0;
        if (!points->allRadiiZero()) {
            ProbedPt first;
            inPlane->getAt(0, first);
            CountPtr<ProbeTip> t = first.getTip();
            tip = t.isValid() ? t->getMajorRadius() : 0.0;
        }
        // Undoes the tip correction, because the refinement works on the probed positions
        // themselves. With material 1, a radius of 9 and a tip of 1, it starts from 10.
        double centres = info.radius + (info.material == 1 ? tip : info.material == 2 ? -tip : 0.0);
        int32_t m;
        double* q = positionsOf(*inPlane, m);
        if (q != nullptr) {
            SpaceCircleModel model{q, m};
            double x[6] = {info.center[0], info.center[1], info.center[2], 0.0, 0.0, centres};
            double ss;
            // When the solver fails, or the positions could not be copied, info keeps the circle
            // and residuals of the plane fit and the function carries on with them.
            if (m >= 3 && dampedSolve(model, x, 100, ss)) {
                // The unnormalised normal has z = 1, so the refined one cannot flip over and keeps
                // the probing sense chosen above.
                double len = std::sqrt(x[3] * x[3] + x[4] * x[4] + 1.0);
                double nf[3] = {x[3] / len, x[4] / len, 1.0 / len};
                // The radial residuals about the refined circle.
                info.beginPass(true);
                // Only the distance from the axis less the radius counts towards the form; the
                // height over the plane is left out. x[5] has no tip correction yet, which matches
                // the uncorrected positions.
                for (int32_t k = 0; k < m; ++k) {
                    double w[3] = {q[3 * k] - x[0], q[3 * k + 1] - x[1], q[3 * k + 2] - x[2]};
                    double h = v3::dot(w, nf);
                    double r[3] = {w[0] - h * nf[0], w[1] - h * nf[1], w[2] - h * nf[2]};
                    info.addResidual(k, v3::length(r) - x[5]);
                }
                info.endPass(m);
                for (int i = 0; i < 3; ++i)
                    info.center[i] = x[i];
                // Puts the tip correction back, with signs opposite to those that gave centres.
                info.radius = x[5] + (info.material == 1 ? -tip : info.material == 2 ? tip : 0.0);
                UnitVec refined(nf[0], nf[1], nf[2]);
                frame.dirFrameToWorld(refined);
                normal = refined;
            }
            delete[] q;
        }
    }
    // The normal is already in world directions; the centre still has to follow. The result
    // receives the original points, not the turned copy.
    PosVec center(info.center[0], info.center[1], info.center[2]);
    frame.frameToWorld(center);
    center.get(info.center[0], info.center[1], info.center[2]);
    fillCircle(result, info, normal, projection, points);
    result.traits().setExtremePoints(info.minIndex, info.maxIndex);
    result.setForm(info.maxResidual - info.minResidual);
    return kFitOk;
}

// Entry point: checks the input, chooses the fit and fills result only when that fit succeeds.
// Points set aside earlier are put back before they are counted.
int32_t FitCircle(const Projection& projection, MathCircle& result, const CountPtr<ProbedPointList>& points)
{
    points->restoreSavedPoints();
    if (points->count() < 3)
        return kFitTooFew;
    int32_t code = projection.getCode();
    if (code < Projection::k3D || code > Projection::kXY) {
        gOtLog << "FitCircle needs a resolved projection, got code " << static_cast<int>(code) << '\n';
        return kFitNoEstimate;
    }
    CircleFitInfo info;
    GetFitCircleInfo(*points, info);
    // In a coordinate plane the list serves both as the points and as the source of the tip radii.
    // CircleToWorld has to come before fillCircle, since it sets the normal passed there.
    if (code != Projection::k3D) {
        int32_t status = fitInPlane(points, *points, projection, info);
        if (status != kFitOk)
            return status;
        CircleToWorld(info, code);
        fillCircle(result, info, UnitVec(info.normal[0], info.normal[1], info.normal[2]), projection, points);
        result.traits().setExtremePoints(info.minIndex, info.maxIndex);
        result.setForm(info.maxResidual - info.minResidual);
    } else if (gSystemConfig.isFull3D() && points->count() >= 6) {
        // Taken for six or more points when the full 3D setting is on.
        int32_t status = fitInPlaneOfAllPoints(projection, result, points, info);
        if (status != kFitOk)
            return status;
    } else {
        // Without that route only exactly three points are accepted, so four or five points end as
        // kFitTooFew even with the setting on.
        if (points->count() != 3)
            return kFitTooFew;
        int32_t status;
        if (points->allRadiiZero()) {
            logLine("FitCircle FitCircle3D_ZRP");
            FitEngine3<FitCircle3D_ZRP> engine(points);
            status = engine.fit(info);
        } else if (points->hasMixedRadii()) {
            // The direct circle corrects the radius by a single tip, so differing tips are
            // refused.
            return kFitMixedRadii;
        } else {
            logLine("FitCircle FitCircle3D_SRP");
            FitEngine3<FitCircle3D_SRP> engine(points);
            status = engine.fit(info);
        }
        if (status != kFitOk)
            return status;
        fillCircle(result, info, UnitVec(info.normal[0], info.normal[1], info.normal[2]), projection, points);
    }
    // The comparison only writes to the log; neither the result nor the status depends on it.
    if (nistTestActive)
        CheckCircleReference(result, nistDataSetName);
    return kFitOk;
}

// Logs how far a fitted circle lies from the reference for a data set: d between the centres, dv
// between the normals, dr between the diameters. Returns without a log line of its own when the
// reference cannot be opened.
void CheckCircleReference(const MathCircle& result, const String& dataSetName)
{
    ReferenceFile file;
    if (!file.open(dataSetName))
        return;
    double center[3], normal[3];
    double diameter = 0.0;
    bool normalFields = false;
    file.readTriple(center);
    file.readTriple(normal, &normalFields);
    // The diameter is read only when the fields of the normal were found; otherwise it stays 0 and
    // dr shows the full fitted diameter.
    if (normalFields)
        file.readNumber(diameter);
    // The name is copied before the file is closed, as the filtration data are read by name
    // afterwards. The loop takes a fixed 512 characters, so fileName() must provide that many.
    char name[512];
    for (int i = 0; i < 512; ++i)
        name[i] = file.fileName()[i];
    file.close();
    ReferenceFiltration filtration;
    readReferenceFiltration(name, filtration);

    PosVec c = result.getCenterPos();
    UnitVec n = result.getProjectionVec();
    double r;
    result.getRadius(r);
    double d = (c - PosVec(center[0], center[1], center[2])).length();
    // Sum of the component differences, so the sense of the normal matters: (0, 0, 1) against (0,
    // 0, -1) gives 2, not 0.
    double dv = std::fabs(n.x() - normal[0]) + std::fabs(n.y() - normal[1]) + std::fabs(n.z() - normal[2]);
    double dr = std::fabs(2.0 * r - diameter);
    gOtLog << "***** "
           << " d=" << d << " dv=" << dv << " dr=" << dr << '\n';
    logFiltrationDifference(result, filtration);
}
