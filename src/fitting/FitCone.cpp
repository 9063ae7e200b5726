/*
 * Fits a least-squares cone to probed points and stores it, with its two ends, in a MathCone. A
 * start taken from two rings of points (startEstimate) or from a principal direction (trialFrom)
 * is refined by iterate, whose damped solver gets the sums for its steps from normalPass; the
 * residual and extent passes then measure the finished cone. The variants differ in the points
 * they hand out: measured positions, optionally with the cone shifted by the tip radius
 * afterwards, or contact points worked out anew from the current cone. The latter need their side
 * set by startChosen before they are read. The passes share one point source, so each reading has
 * to begin from a reset.
 */
#include "fitting/FitCone.h"

#include <cmath>

#include "fitting/DampedSolve.h"
#include "fitting/FitByTipRadii.h"
#include "fitting/FitMath.h"
#include "fitting/FitReference.h"
#include "fitting/FitSettings.h"
#include "fitting/Lanes.h"
#include "fitting/Vec3Math.h"
#include "geometry/core/MathCone.h"
#include "geometry/core/ProbedPointList.h"
#include "module/OtLog.h"

// ---- the base ----------------------------------------------------------------------------

int32_t FitConeBase3D::startEstimate(double (&apex)[3], double (&axis)[3], double& halfAngle)
{
    // Example: rings of radius 10 at z = 20 and radius 5 at z = 10 give t = 5 / 10 = 0.5, a half
    // angle of atan(0.5) = 0.4636 rad, and an apex 10 / 0.5 = 20 behind the wide centre, at z = 0.
    RingCircle wide, narrow;
    int32_t status = startRings(wide, narrow);
    if (status != kFitOk)
        return status;
    // Two circles of one radius cannot tell the taper.
    if (std::fabs(wide.radius - narrow.radius) < 1e-6)
        return kFitNoEstimate;
    // The apex lies beyond the narrow ring.
    if (narrow.radius > wide.radius) {
        RingCircle t = wide;
        wide = narrow;
        narrow = t;
    }
    double d[3];
    v3::sub(d, wide.center, narrow.center);
    double length = v3::length(d);
    // Centres closer together than the wide ring's diameter give a poor direction, since small
    // errors in them tilt the line joining them a lot. The ring normals are averaged instead.
    if (length / (2.0 * wide.radius) < 1.0) {
        // A ring's normal may point either way along the axis. Without the sign, two opposed
        // normals would cancel in the sum.
        double sign = v3::dot(wide.normal, narrow.normal) < 0.0 ? -1.0 : 1.0;
        v3::addScaled(axis, wide.normal, sign, narrow.normal);
        double len = v3::length(axis);
        if (len > 0.0)
            for (double& c : axis)
                c /= len;
        // d runs from the narrow to the wide centre, so this turns the axis from the apex into the
        // cone, as the apex formula below requires.
        if (v3::dot(axis, d) < 0.0)
            for (double& c : axis)
                c = -c;
    } else {
        // For rings far apart the line through their centres is the better axis.
        v3::copy(axis, d);
        if (length > 1e-12)
            for (double& c : axis)
                c /= length;
    }
    double t = (wide.radius - narrow.radius) / length;
    halfAngle = std::atan(t);
    v3::addScaled(apex, wide.center, -wide.radius / t, axis);
    return kFitOk;
}

namespace {

constexpr double kPi = 3.141592653589793;

// Accepts half angles from 1e-12 rad up to 89 degrees. Near zero the cone becomes a cylinder with
// its apex at infinity; near 90 degrees it flattens into a plane and the tangent grows without
// bound.
bool halfAngleInRange(double theta) { return !(theta < 1e-12 || theta > kPi / 2.0 - kPi / 180.0); }

}  // namespace

// Adds up the normal equations and the sum of squared residuals at x = (apex i, apex j, apex r, u
// i, u j, theta). The third axis component is not free: it follows from the unit length and the
// frame's sign. False when x describes no usable cone.
bool FitConeBase3D::normalPass(const Frame& f, const double (&x)[6], double (&m)[6][6], double (&g)[6], double& ss)
{
    const int32_t r = f.r, i = f.i, j = f.j;
    const double theta = x[5];
    if (!halfAngleInRange(theta))
        return false;
    double u[3], apex[3];
    apex[i] = x[0];
    apex[j] = x[1];
    apex[r] = x[2];
    u[i] = x[3];
    u[j] = x[4];
    double rest = 1.0 - u[i] * u[i] - u[j] * u[j];
    // Minor components that are together longer than a unit vector leave no real third component.
    if (rest < 0.0)
        return false;
    u[r] = f.sign * std::sqrt(rest);
    double ur = u[r];
    // ki and kj below divide by this component.
    if (std::fabs(ur) < 1e-12)
        return false;
    // The derivatives of u[r] by u[i] and u[j], from u[r] = sqrt(1 - u[i]^2 - u[j]^2): moving a
    // minor component also moves the major one.
    double ki = -u[i] / ur, kj = -u[j] / ur;
    double c = std::cos(theta), s = std::sin(theta), tanTheta = std::tan(theta);
    // One point's share: a is its distance from the apex along the axis, rho its distance from the
    // axis.
    auto add = [&](const double* p, double(&am)[6][6], double(&ag)[6], double& as) {
        double v[3] = {p[0] - apex[0], p[1] - apex[1], p[2] - apex[2]};
        double a = v[0] * u[0] + v[1] * u[1] + v[2] * u[2];
        // Across the axis from the perpendicular itself: |v|^2 - a^2 would cancel far from the apex.
        double w[3] = {v[0] - a * u[0], v[1] - a * u[1], v[2] - a * u[2]};
        double rho = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
        // On the axis the direction of rho is undefined and c / rho would divide by zero, so the
        // pass is given up.
        if (std::fabs(rho) < 1e-12)
            return false;
        // Example: tan(theta) = 0.5, a = 10, rho = 6. The cone's radius there is 5, so the point
        // is 1 too far out across the axis, and e = 6 * 0.894 - 10 * 0.447 = 0.894, the same
        // excess measured square to the surface.
        double e = rho * c - a * s;
        if (mSquaresOnly) {
            as += e * e;
            return true;
        }
        // With v fixed, rho^2 = |v|^2 - a^2 gives d rho = -(a / rho) da, so q is the derivative of
        // e by a when only the axis turns.
        double cr = c / rho;
        double q = -a * cr - s;
        // Derivatives of e in the order of x: the three apex coordinates, the two minor axis
        // components through q, then the half angle.
        double jac[6] = {(apex[i] - p[i] + a * u[i]) * cr + u[i] * s,
                         (apex[j] - p[j] + a * u[j]) * cr + u[j] * s,
                         (apex[r] - p[r] + a * u[r]) * cr + u[r] * s,
                         q * (v[i] + v[r] * ki),
                         q * (v[j] + v[r] * kj),
                         -rho * s - a * c};
        as += e * e;
        // The negated residual is the right-hand side, so the solution is the correction to add to
        // x.
        addNormalRow(am, ag, jac, -e);
        return true;
    };
    // The same sums as add, for pairs of points. Returns how many points were used, an even
    // number: for n = 131 the blocks take 64, 64 and 2 points and 130 is returned, leaving the
    // last one over.
    auto lanePairs = [&](const double* xyz, int32_t n, Lanes2(&am)[6][6], Lanes2(&ag)[6], Lanes2& as, Lanes2& least) {
        // Two points a step, one in each lane, the coordinates in the frame's order (i, j, r).
        const Lanes2 ai = lanes(apex[i]), aj = lanes(apex[j]), ar = lanes(apex[r]), ui = lanes(u[i]), uj = lanes(u[j]),
                     ur2 = lanes(u[r]), cc = lanes(c), sc = lanes(s);
        // A block of pairs at a time: first the square roots and divisions, whose latency would
        // otherwise hold up each pair's long accumulation, then the rows, then their sums, one
        // row of the matrix at a time (the same additions in the same order).
        constexpr int32_t kBlock = 32;
        // The first loop fills a, rho and c / rho for the second. Each row holds the six
        // derivatives and, in column 6, the right-hand side.
        Lanes2 aBlock[kBlock], rhoBlock[kBlock], crBlock[kBlock], rows[kBlock][7];
        int32_t k = 0;
        while (k + 1 < n) {
            const int32_t pairs = (n - k) / 2 < kBlock ? (n - k) / 2 : kBlock;
            const double* block = xyz + 3 * k;
            for (int32_t b = 0; b < pairs; ++b) {
                const double* q = block + 6 * b;
                Lanes2 vi = lanesAt(q, i) - ai, vj = lanesAt(q, j) - aj, vr = lanesAt(q, r) - ar;
                Lanes2 a = vi * ui + vj * uj + vr * ur2;
                Lanes2 wi = vi - a * ui, wj = vj - a * uj, wr = vr - a * ur2;
                Lanes2 rho = lanesSqrt(wi * wi + wj * wj + wr * wr);
                // The lanes do not stop at a point on the axis as add does; the smallest rho is
                // carried out in least instead.
                least = lanesMin(rho, least);
                aBlock[b] = a;
                rhoBlock[b] = rho;
                if (!mSquaresOnly)
                    crBlock[b] = cc / rho;
            }
            for (int32_t b = 0; b < pairs; ++b) {
                const Lanes2 a = aBlock[b], rho = rhoBlock[b];
                Lanes2 e = rho * cc - a * sc;
                as += e * e;
                // crBlock was not filled in this mode and must not be read.
                if (mSquaresOnly)
                    continue;
                const double* q = block + 6 * b;
                Lanes2 pi = lanesAt(q, i), pj = lanesAt(q, j), pr = lanesAt(q, r);
                Lanes2 vi = pi - ai, vj = pj - aj, vr = pr - ar;
                Lanes2 cr = crBlock[b];
                Lanes2 qa = -a * cr - sc;
                Lanes2(&row)[7] = rows[b];
                row[0] = (ai - pi + a * ui) * cr + ui * sc;
                row[1] = (aj - pj + a * uj) * cr + uj * sc;
                row[2] = (ar - pr + a * ur2) * cr + ur2 * sc;
                // ki and kj are plain doubles here, applied to both lanes alike.
                row[3] = qa * (vi + vr * ki);
                row[4] = qa * (vj + vr * kj);
                row[5] = -rho * sc - a * cc;
                row[6] = -e;
            }
            if (!mSquaresOnly)
                addNormalRows(am, ag, rows, pairs);
            k += 2 * pairs;
        }
        return k;
    };
    // Points are requested for the cone at x, because contact points move with the apex, axis and
    // angle.
    auto next = [&](double(&p)[3]) { return nextFitPoint(p, apex, u, tanTheta); };
    return normalSums(add, lanePairs, next, m, g, ss);
}

namespace {

// Checks the parameters alone, without reading a point. normalPass applies the same two bounds and
// also refuses a vanishing u[r] and points on the axis.
bool coneInDomain(const double (&x)[6])
{
    double rest = 1.0 - x[3] * x[3] - x[4] * x[4];
    return rest >= 0.0 && halfAngleInRange(x[5]);
}

}  // namespace

bool FitConeBase3D::iterate(double (&apex)[3], double (&u)[3], double& theta, double tolerance, int32_t maxSteps,
                            double& sumOfSquares)
{
    (void)tolerance;  // the bound is fixed
    // The frame is taken once from the starting axis and kept for the whole solve, so that x[3],
    // x[4] and the sign of the third component keep their meaning from step to step.
    const AxisFrame f(u);
    // Far from its apex a slender cone's apex slides along the axis with its taper, so the
    // bound on the steps is finer than the shapes' 1e-6.
    AxialModel<6, FitConeBase3D> model{*this, f, coneInDomain, 1e-9};
    double x[6] = {apex[f.i], apex[f.j], apex[f.r], u[f.i], u[f.j], theta};
    // The solver works on the copy x, so after a failure apex, u and theta still hold the start.
    if (!dampedSolve(model, x, maxSteps, sumOfSquares))
        return false;
    apex[f.i] = x[0];
    apex[f.j] = x[1];
    apex[f.r] = x[2];
    u[f.i] = x[3];
    u[f.j] = x[4];
    // fmax keeps a rest that rounding pushed just below zero from turning into a NaN.
    u[f.r] = f.sign * std::sqrt(std::fmax(1.0 - x[3] * x[3] - x[4] * x[4], 0.0));
    theta = x[5];
    return true;
}

// Turns a start with a radius at a point and a slope (radius gained per unit along the axis) into
// apex, axis and half angle. Example: radius 5 and slope -0.25 reverse the axis, make the slope
// 0.25 and put the apex 5 / 0.25 = 20 behind the point.
bool FitConeBase3D::trialFrom(const AxialStart& start, AxialTrial& out) const
{
    v3::copy(out.axis, start.axis);
    double slope = start.slope;
    // The axis points into the cone, where the radius grows.
    if (slope < 0.0) {
        slope = -slope;
        for (double& c : out.axis)
            c = -c;
    }
    // Without a slope the radius is constant and there is no apex to find.
    if (slope < 1e-12)
        return false;
    v3::addScaled(out.point, start.point, -start.radius / slope, out.axis);
    out.size = std::atan(slope);
    return true;
}

namespace {

// The axial distance counts unsigned, so points beyond the apex belong to the mirrored cone.
double coneResidual(const AxialExtent& extent, const ConeFitInfo& info, const double (&p)[3], double tanTheta,
                    double cosTheta)
{
    // Equals rho cos(theta) - |a| sin(theta). normalPass keeps the sign of a, so the two agree
    // only on the apex's own side: with tan(theta) = 0.5, rho = 5 and a = -10 this gives 0, while
    // the residual there is 8.94.
    double f[3], radial[3], along[3];
    extent.foot(p, f);
    v3::sub(radial, p, f);
    v3::sub(along, info.apex, f);
    return (v3::length(radial) - v3::length(along) * tanTheta) * cosTheta;
}

}  // namespace

// Takes the residuals of the finished cone and leaves its start and end alone.
void FitConeBase3D::residualPass(ConeFitInfo& info)
{
    info.beginPass(false);
    double tanTheta = std::tan(info.halfAngle), cosTheta = std::cos(info.halfAngle);
    AxialExtent extent(info.apex, info.axis);
    double p[3];
    int32_t index;
    int32_t n;
    // Buffered positions are possible only where they do not depend on the cone. Otherwise the
    // points are read one at a time below.
    if (const double* xyz = positions(n)) {
        // Two points a step, the operations of coneResidual in each lane; the tally in point order.
        ResidualTally tally(info);
        const Lanes2 x0 = lanes(extent.axis[0]), x1 = lanes(extent.axis[1]), x2 = lanes(extent.axis[2]);
        const Lanes2 f0 = lanes(extent.f0[0]), f1 = lanes(extent.f0[1]), f2 = lanes(extent.f0[2]);
        const Lanes2 q0 = lanes(info.apex[0]), q1 = lanes(info.apex[1]), q2 = lanes(info.apex[2]);
        const Lanes2 tt = lanes(tanTheta), ct = lanes(cosTheta);
        int32_t k = 0;
        for (; k + 1 < n; k += 2) {
            const double* q = xyz + 3 * k;
            Lanes2 p0 = lanesAt(q, 0), p1 = lanesAt(q, 1), p2 = lanesAt(q, 2);
            // t is measured from the origin, not from the apex, so f0 has to be the axis point
            // where t is zero for f0 + t * axis to be the foot of the perpendicular.
            Lanes2 t = p0 * x0 + p1 * x1 + p2 * x2;
            Lanes2 g0 = f0 + t * x0, g1 = f1 + t * x1, g2 = f2 + t * x2;
            Lanes2 r0 = p0 - g0, r1 = p1 - g1, r2 = p2 - g2;
            Lanes2 a0 = q0 - g0, a1 = q1 - g1, a2 = q2 - g2;
            Lanes2 radial = lanesSqrt(r0 * r0 + r1 * r1 + r2 * r2), along = lanesSqrt(a0 * a0 + a1 * a1 + a2 * a2);
            Lanes2 residual = (radial - along * tt) * ct;
            tally.add(k, residual[0]);
            tally.add(k + 1, residual[1]);
        }
        // An odd count leaves one point without a partner, which goes through the scalar formula.
        if (k < n) {
            for (int i = 0; i < 3; ++i)
                p[i] = xyz[3 * k + i];
            tally.add(k, coneResidual(extent, info, p, tanTheta, cosTheta));
        }
        tally.storeInto(info);
    } else {
        reset();
        while (nextResidualPoint(p, index, info.apex, info.axis, tanTheta))
            info.addResidual(index, coneResidual(extent, info, p, tanTheta, cosTheta));
    }
    info.endPass(count());
}

// Gathers residuals and axial ends in one reading, which spares a second run through the points.
void FitConeBase3D::residualAndExtentPass(ConeFitInfo& info)
{
    info.beginPass(false);
    double tanTheta = std::tan(info.halfAngle), cosTheta = std::cos(info.halfAngle);
    AxialExtent extent(info.apex, info.axis);
    double p[3];
    int32_t index;
    reset();
    while (nextResidualPoint(p, index, info.apex, info.axis, tanTheta)) {
        info.addResidual(index, coneResidual(extent, info, p, tanTheta, cosTheta));
        double f[3];
        extent.add(p, f, info.start, info.end);
    }
    info.endPass(count());
}

// Finds the ends only; the residual figures in info stay as they are.
void FitConeBase3D::extentPass(ConeFitInfo& info)
{
    AxialExtent extent(info.apex, info.axis);
    extentOfPositions(extent, info.start, info.end);
}

// Measured positions need nothing from the start. FitCone3D_MRP overrides this to pick its contact
// side.
void FitConeBase3D::startChosen(const double (&apex)[3], const double (&axis)[3], double halfAngle)
{
    (void)apex;
    (void)axis;
    (void)halfAngle;
}

// The combined pass already took the extent of the points in use.
int32_t FitConeBase3D::fit(ConeFitInfo& info) { return fitAlongAxis(*this, info, info.apex, info.halfAngle, false); }

// ---- variants ----------------------------------------------------------------------------

bool FitCone3D_ZRP::nextFitPoint(double (&p)[3], const double (&apex)[3], const double (&axis)[3], double tanTheta)
{
    (void)apex;
    (void)axis;
    (void)tanTheta;
    int32_t index;
    return nextPosition(p, index);
}

bool FitCone3D_ZRP::nextResidualPoint(double (&p)[3], int32_t& index, const double (&apex)[3], const double (&axis)[3],
                                      double tanTheta)
{
    (void)apex;
    (void)axis;
    (void)tanTheta;
    return nextPosition(p, index);
}

// The surface is parallel to the cone of the tip centres at the tip radius: the half angle and
// the axis stay, the apex and the ends move along the axis.
int32_t FitCone3D_SRP::fit(ConeFitInfo& info)
{
    int32_t status = FitConeBase3D::fit(info);
    if (status != kFitOk)
        return status;
    // Example: half angle 30 degrees and tip radius 2 move the ends by 2 * 0.5 = 1 and the apex by
    // 2 / 0.5 = 4.
    double s = std::sin(info.halfAngle);
    FitSample first;
    // The base fit has already run through the points.
    reset();
    if (!nextSample(first))
        return kFitOk;
    double f[3], out[3];
    v3::foot(f, first.p, info.apex, info.axis);
    v3::sub(out, first.p, f);
    // An approach direction pointing away from the axis means an inner cone: the surface lies
    // outside the tip centres, so the apex moves back. Otherwise the surface lies inside them and
    // the apex moves forward along the axis.
    double sense = v3::dot(first.u, out) > 0.0 ? -1.0 : 1.0;
    // The first sample's radius stands for the whole set, so this variant requires a single tip
    // radius.
    double r = first.radius;
    v3::addScaled(info.start, info.start, sense * r * s, info.axis);
    v3::addScaled(info.end, info.end, sense * r * s, info.axis);
    // Must come after the ends only in the sense that all three shifts use the unchanged axis and
    // half angle; the apex shift differs from theirs because it divides by the sine.
    v3::addScaled(info.apex, info.apex, sense * r / s, info.axis);
    return kFitOk;
}

// g: the point of the axis on the surface normal through the point.
static void normalFoot(const double (&p)[3], const double (&apex)[3], const double (&axis)[3], double tanTheta,
                       double (&g)[3])
{
    // The normal leans against the axis by the half angle, so it meets the axis rho * tan(theta)
    // beyond the foot. Example: rho = 6 and tan(theta) = 0.5 put g 3 further along.
    double f[3], d[3];
    v3::foot(f, p, apex, axis);
    v3::sub(d, p, f);
    v3::addScaled(g, f, v3::length(d) * tanTheta, axis);
}

// The contact point is sought along the surface normal, from the tip centre towards the axis; side
// tells on which side of the centre the surface lies.
void FitCone3D_MRP::contact(const FitSample& s, const double (&apex)[3], const double (&axis)[3], double tanTheta,
                            double (&p)[3]) const
{
    double g[3], n[3];
    normalFoot(s.p, apex, axis, tanTheta, g);
    v3::sub(n, g, s.p);
    contactPoint(s, n, side, p);
}

bool FitCone3D_MRP::nextFitPoint(double (&p)[3], const double (&apex)[3], const double (&axis)[3], double tanTheta)
{
    FitSample s;
    if (!nextSample(s))
        return false;
    contact(s, apex, axis, tanTheta, p);
    return true;
}

bool FitCone3D_MRP::nextResidualPoint(double (&p)[3], int32_t& index, const double (&apex)[3], const double (&axis)[3],
                                      double tanTheta)
{
    FitSample s;
    if (!nextSample(s, index))
        return false;
    contact(s, apex, axis, tanTheta, p);
    return true;
}

int32_t FitCone3D_MRP::startEstimate(double (&apex)[3], double (&axis)[3], double& halfAngle)
{
    int32_t status = FitConeBase3D::startEstimate(apex, axis, halfAngle);
    if (status != kFitOk)
        return status;
    // The side has to fit this start before contact points are requested from it. A failed start
    // leaves the former side in place.
    startChosen(apex, axis, halfAngle);
    return kFitOk;
}

void FitCone3D_MRP::startChosen(const double (&apex)[3], const double (&axis)[3], double halfAngle)
{
    FitSample first;
    // Only the first sample decides, so the points must all be probed from the same side. The
    // source is left past that sample.
    reset();
    if (nextSample(first)) {
        double g[3], d[3];
        normalFoot(first.p, apex, axis, std::tan(halfAngle), g);
        v3::sub(d, g, first.p);
        // Approaching towards the axis means an outer cone; a direction away from it, or exactly
        // across, counts as an inner one.
        side = v3::dot(first.u, d) > 0.0 ? 1 : 2;
    }
}

// ---- entry point -------------------------------------------------------------------------

void GetFitConeInfo(ProbedPointList& points, FitInfo& info)
{
    GetFitInfoOptions(points.count(), FitSettings::minLevelPoints(), "GetFitConeInfo disabling filtration: ", info);
}

static PosVec toPos(const double (&p)[3]) { return PosVec(p[0], p[1], p[2]); }

// In the order of the template arguments in FitCone.
static const TipVariantTexts kConeTexts = {"FitCone F3D_ZRP", "FitCone F3D_SRP", "FitCone F3D_MRP"};

// Writes to result only after a successful fit, so on failure the caller's cone is unchanged.
int32_t FitCone(const Projection& projection, MathCone& result, const CountPtr<ProbedPointList>& points)
{
    (void)projection;
    ConeFitInfo info;
    int32_t status =
        fitInSpaceByTipRadii<FitCone3D_ZRP, FitCone3D_SRP, FitCone3D_MRP>(points, info, GetFitConeInfo, kConeTexts);
    if (status != kFitOk)
        return status;
    gOtLog << "  Apex = " << info.apex[0] << ", " << info.apex[1] << ", " << info.apex[2] << '\n';
    gOtLog << "  Dir = " << info.axis[0] << ", " << info.axis[1] << ", " << info.axis[2] << '\n';
    gOtLog << "  Angle = " << info.halfAngle << '\n';
    result.setTaper(info.halfAngle);
    result.setApex(toPos(info.apex));
    result.setStartPos(toPos(info.start));
    result.setEndPos(toPos(info.end));
    storeInSpace(result, info, points);
    // The comparison only logs; it changes neither the result nor the status.
    if (nistTestActive) {
        ConeReference reference;
        if (readConeReference(nistDataSetName, reference))
            compareConeWithReference(result, reference);
    }
    return kFitOk;
}

// False when the reference cannot be opened. Without further fields, distance and includedAngle
// keep the values they came in with.
bool readConeReference(const String& dataSetName, ConeReference& out)
{
    ReferenceFile file;
    bool fields;
    if (!file.openAxis(dataSetName, out.point, out.direction, fields, out.fileName))
        return false;
    if (fields) {
        file.readNumber(out.distance);
        file.readNumber(out.includedAngle);
    }
    return true;
}

void compareConeWithReference(const MathCone& result, const ConeReference& reference)
{
    // The axis is taken from the stored ends, so start and end must differ for it to have a
    // direction.
    Vec3 u = result.getEndPos() - result.getStartPos();
    u.normalize();
    double theta;
    result.getTaper(theta);
    PosVec point(reference.point[0], reference.point[1], reference.point[2]);
    Vec3 c;
    c.cross(u, result.getStartPos() - point);
    // The cross product with a unit vector gives the distance of the reference point from the
    // fitted axis.
    double d = c.length();
    // A point on the axis at k from the apex lies k * sin(theta) from the surface, so the division
    // treats distance as measured square to the surface. Example: 5 at 30 degrees gives k = 10.
    double k = reference.distance / std::sin(theta);
    PosVec expectedApex(point.x() - k * u.x(), point.y() - k * u.y(), point.z() - k * u.z());
    double da = (result.getApex() - expectedApex).length();
    // The sign of the direction counts: opposite unit vectors along z differ by 2.
    double dv = std::fabs(u.x() - reference.direction[0]) + std::fabs(u.y() - reference.direction[1]) +
                std::fabs(u.z() - reference.direction[2]);
    double pi = std::atan2(0.0, -1.0);
    // theta is half the angle and in radians, the reference is the full angle in degrees: 0.5236
    // becomes 60.
    double dt = std::fabs(2.0 * theta * 180.0 / pi - reference.includedAngle);
    gOtLog << "***** d=" << d << " da=" << da << " dv=" << dv << " dt=" << dt << '\n';
    ReferenceFiltration filtration;
    readReferenceFiltration(reference.fileName, filtration);
    logFiltrationDifference(result, filtration);
}
