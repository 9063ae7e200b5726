/*
 * Fits a cylinder to probed points by least squares and stores its ends, radius and material in a
 * MathCylinder. The shared base does the mathematics: a start from two rings, a damped iteration
 * over normalPass, then passes for the residuals and the axial ends. The variants differ in the
 * points they feed it: one reads positions as probed, one does the same and corrects the radius
 * afterwards by the tip radius, and one recomputes contact points from the current axis. That last
 * one needs its side chosen before the iteration runs. Reading a point advances a position shared
 * by the passes, so a loop over the points resets it first.
 */
#include "fitting/FitCylinder.h"

#include <cmath>

#include "fitting/DampedSolve.h"
#include "fitting/FitByTipRadii.h"
#include "fitting/FitMath.h"
#include "fitting/FitReference.h"
#include "fitting/FitSettings.h"
#include "fitting/Lanes.h"
#include "fitting/Vec3Math.h"
#include "geometry/core/MathCylinder.h"
#include "geometry/core/ProbedPointList.h"
#include "module/OtLog.h"

// ---- the base ----------------------------------------------------------------------------

int32_t FitCylinderBase3D::startEstimate(double (&axisPoint)[3], double (&axis)[3], double& radius)
{
    RingCircle a, b;
    int32_t status = startRings(a, b);
    if (status != kFitOk)
        return status;
    radius = (a.radius + b.radius) / 2.0;
    double d[3];
    v3::sub(d, b.center, a.center);
    double length = v3::length(d);
    for (int i = 0; i < 3; ++i)
        axisPoint[i] = (a.center[i] + b.center[i]) / 2.0;
    // The ratio compares the ring spacing with the diameter. With radius 10, a spacing of 0.5
    // gives 0.025 and the normals are used; a spacing of 1 gives 0.05 and the line between the
    // centres is used.
    if (length / (2.0 * radius) < 0.033) {
        // Both circles in nearly one plane: their normals tell the axis better than the centres.
        double sign = v3::dot(a.normal, b.normal) < 0.0 ? -1.0 : 1.0;
        // The two normals may point opposite ways; the sign turns the second one so that they add
        // up instead of cancelling.
        v3::addScaled(axis, a.normal, sign, b.normal);
        double len = v3::length(axis);
        if (len > 0.0)
            for (double& c : axis)
                c /= len;
    } else {
        v3::copy(axis, d);
        // Coinciding centres with zero radius give a NaN ratio, which fails the test above and
        // lands here, so the division still needs its guard.
        if (length > 1e-12)
            for (double& c : axis)
                c /= length;
    }
    OrientByLargestComponent(axis);
    return kFitOk;
}

// The free parameters are x = {o[i], o[j], u[i], u[j], radius}. The remaining component r of the
// axis follows from unit length, and that of the axis point from o . u = 0, which pins the point
// to the foot of the perpendicular from the origin. With u[i] = 0.6 and u[j] = 0, u[r] is 0.8 with
// the frame's sign. Returns false where these cannot be recovered.
bool FitCylinderBase3D::normalPass(const Frame& f, const double (&x)[5], double (&m)[5][5], double (&g)[5], double& ss)
{
    const int32_t r = f.r, i = f.i, j = f.j;
    double u[3], o[3];
    u[i] = x[2];
    u[j] = x[3];
    double rest = 1.0 - u[i] * u[i] - u[j] * u[j];
    if (rest < 0.0)
        return false;
    u[r] = f.sign * std::sqrt(rest);
    double ur = u[r];
    double ur3 = ur * ur * ur;
    // The cube is a divisor below, and its test is the stricter one: any |ur| under 1e-4 already
    // fails it.
    if (std::fabs(ur) < 1e-12 || std::fabs(ur3) < 1e-12)
        return false;
    o[i] = x[0];
    o[j] = x[1];
    o[r] = -(o[i] * u[i] + o[j] * u[j]) / ur;
    const double radius = x[4];
    // ki and kj are the derivatives of u[r] by u[i] and u[j], and equally of o[r] by o[i] and
    // o[j]. mi and mj are the derivatives of o[r] by u[i] and u[j]. They carry the two dependent
    // components into the Jacobian, so a change to how u[r] or o[r] is formed must be matched
    // here.
    double ki = -u[i] / ur, kj = -u[j] / ur;
    double mi = -(o[i] * (1.0 - u[j] * u[j]) + o[j] * u[i] * u[j]) / ur3;
    double mj = -(o[j] * (1.0 - u[i] * u[i]) + o[i] * u[i] * u[j]) / ur3;
    auto add = [&](const double* p, double(&am)[5][5], double(&ag)[5], double& as) {
        double v[3] = {p[0] - o[0], p[1] - o[1], p[2] - o[2]};
        double t = p[0] * u[0] + p[1] * u[1] + p[2] * u[2];
        // Across the axis from the perpendicular itself (v . u = t): |v|^2 - t^2 would cancel.
        double w[3] = {v[0] - t * u[0], v[1] - t * u[1], v[2] - t * u[2]};
        double rho = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
        // A point on the axis has no radial direction, and the Jacobian divides by rho, so the
        // point is refused.
        if (std::fabs(rho) < 1e-12)
            return false;
        double e = rho - radius;
        if (mSquaresOnly) {
            as += e * e;
            return true;
        }
        double inv = 1.0 / rho;
        // Derivatives of the residual by the five parameters, in the order of x. They are written
        // with v and p instead of w, because the terms along the axis drop out through u . u = 1
        // and o . u = 0. The lane version below must stay the same formula.
        double jac[5] = {(-v[i] - v[r] * ki) * inv, (-v[j] - v[r] * kj) * inv,
                         -(t * p[i] + t * p[r] * ki + v[r] * mi) * inv, -(t * p[j] + t * p[r] * kj + v[r] * mj) * inv,
                         -1.0};
        as += e * e;
        addNormalRow(am, ag, jac, -e);
        return true;
    };
    auto lanePairs = [&](const double* xyz, int32_t n, Lanes2(&am)[5][5], Lanes2(&ag)[5], Lanes2& as, Lanes2& least) {
        // Two points a step, one in each lane, the coordinates in the frame's order (i, j, r).
        const Lanes2 oi = lanes(o[i]), oj = lanes(o[j]), orr = lanes(o[r]), ui = lanes(u[i]), uj = lanes(u[j]),
                     ur2 = lanes(u[r]), one = lanes(1.0), rr = lanes(radius);
        int32_t k = 0;
        // Handles whole pairs only and returns how many points were done: with n = 7 it stops at k
        // = 6, leaving the last point over.
        for (; k + 1 < n; k += 2) {
            const double* q = xyz + 3 * k;
            Lanes2 pi = lanesAt(q, i), pj = lanesAt(q, j), pr = lanesAt(q, r);
            Lanes2 vi = pi - oi, vj = pj - oj, vr = pr - orr;
            Lanes2 t = pi * ui + pj * uj + pr * ur2;
            Lanes2 wi = vi - t * ui, wj = vj - t * uj, wr = vr - t * ur2;
            Lanes2 rho = lanesSqrt(wi * wi + wj * wj + wr * wr);
            // A pair cannot be refused midway as in the scalar version, so the smallest rho is
            // kept for the caller to judge.
            least = lanesMin(rho, least);
            Lanes2 e = rho - rr;
            as += e * e;
            if (mSquaresOnly)
                continue;
            Lanes2 inv = one / rho;
            Lanes2 jac[5] = {(-vi - vr * ki) * inv, (-vj - vr * kj) * inv, -(t * pi + t * pr * ki + vr * mi) * inv,
                             -(t * pj + t * pr * kj + vr * mj) * inv, -one};
            addNormalRow(am, ag, jac, -e);
        }
        return k;
    };
    // The current axis goes along with each read, since a variant may derive the point from it.
    auto next = [&](double(&p)[3]) { return nextFitPoint(p, o, u); };
    return normalSums(add, lanePairs, next, m, g, ss);
}

namespace {

// Tells whether u[r] can be rebuilt from the two free axis components, without visiting the
// points.
bool cylinderInDomain(const double (&x)[5])
{
    double rest = 1.0 - x[2] * x[2] - x[3] * x[3];
    return rest >= 0.0 && std::fabs(std::sqrt(rest)) >= 1e-12;
}

}  // namespace

bool FitCylinderBase3D::iterate(double (&o)[3], double (&u)[3], double& radius, double tolerance, int32_t maxSteps,
                                double& sumOfSquares)
{
    (void)tolerance;  // the bound is fixed
    double foot[3];
    // Slides the axis point along the axis until o . u = 0, as normalPass assumes. For o = (1, 2,
    // 5) and axis (0, 0, 1) the foot is (1, 2, 0); the line itself is unchanged.
    v3::addScaled(foot, o, -v3::dot(u, o), u);
    const AxisFrame f(u);
    AxialModel<5, FitCylinderBase3D> model{*this, f, cylinderInDomain, 1e-6};
    double x[5] = {foot[f.i], foot[f.j], u[f.i], u[f.j], radius};
    // The solver works on x, so a failed solve leaves the caller's axis point, axis and radius as
    // they were.
    if (!dampedSolve(model, x, maxSteps, sumOfSquares))
        return false;
    u[f.i] = x[2];
    u[f.j] = x[3];
    // Clamped at zero so that rounding cannot put a negative value under the root. The axis must
    // be complete before o[f.r], which is computed from it.
    u[f.r] = f.sign * std::sqrt(std::fmax(1.0 - x[2] * x[2] - x[3] * x[3], 0.0));
    o[f.i] = x[0];
    o[f.j] = x[1];
    o[f.r] = -(o[f.i] * u[f.i] + o[f.j] * u[f.j]) / u[f.r];
    radius = x[4];
    return true;
}

// Accepts every start; the size of a cylinder trial is its radius.
bool FitCylinderBase3D::trialFrom(const AxialStart& start, AxialTrial& out) const
{
    v3::copy(out.point, start.point);
    v3::copy(out.axis, start.axis);
    OrientByLargestComponent(out.axis);
    out.size = start.radius;
    return true;
}

namespace {

// Makes start to end run along the axis, then moves the axis point to their midpoint. With axis
// (0, 0, 1), start z = 5 and end z = 1 the dot product is -4, so they are swapped and the centre
// gets z = 3.
void orderAndCentre(CylinderFitInfo& info)
{
    double d[3];
    v3::sub(d, info.end, info.start);
    if (v3::dot(info.axis, d) < 0.0)
        for (int i = 0; i < 3; ++i) {
            double t = info.start[i];
            info.start[i] = info.end[i];
            info.end[i] = t;
        }
    for (int i = 0; i < 3; ++i)
        info.axisPoint[i] = (info.start[i] + info.end[i]) / 2.0;
}

}  // namespace

void FitCylinderBase3D::residualPass(CylinderFitInfo& info)
{
    info.beginPass(false);
    AxialExtent extent(info.axisPoint, info.axis);
    double p[3], foot[3];
    int32_t index;
    int32_t n;
    // Where a gathered copy of the positions is available, k is also the index among the points in
    // use, because the copy keeps list order. Otherwise the variant delivers each point together
    // with its index.
    if (const double* xyz = positions(n)) {
        for (int32_t k = 0; k < n; ++k) {
            for (int i = 0; i < 3; ++i)
                p[i] = xyz[3 * k + i];
            extent.add(p, foot, info.start, info.end);
            double d[3];
            v3::sub(d, p, foot);
            info.addResidual(k, v3::length(d) - info.radius);
        }
    } else {
        reset();
        while (nextResidualPoint(info.axisPoint, info.axis, p, index)) {
            extent.add(p, foot, info.start, info.end);
            double d[3];
            v3::sub(d, p, foot);
            info.addResidual(index, v3::length(d) - info.radius);
        }
    }
    info.endPass(count());
    // Must come last, as it overwrites the axis point that the feet and residuals were measured
    // from.
    orderAndCentre(info);
}

void FitCylinderBase3D::extentPass(CylinderFitInfo& info)
{
    AxialExtent extent(info.axisPoint, info.axis);
    extentOfPositions(extent, info.start, info.end);
    orderAndCentre(info);
}

// Nothing here depends on the start; a variant that keeps state per start overrides this.
void FitCylinderBase3D::startChosen(const double (&axisPoint)[3], const double (&axis)[3])
{
    (void)axisPoint;
    (void)axis;
}

int32_t FitCylinderBase3D::fit(CylinderFitInfo& info)
{
    // The residual pass finds its ends among the contact points; the extent is that of the
    // points as probed.
    return fitAlongAxis(*this, info, info.axisPoint, info.radius, true);
}

// Compares the probe direction with the vector from the point to its foot on the axis. A point at
// (10, 0, 0) probed along (-1, 0, 0) towards the z axis gives 10, hence true. A point on the axis,
// or no point at all, gives false. The read position is left after the first point.
bool FitCylinderBase3D::firstPointTowardsAxis(const CylinderFitInfo& info, FitSample& first)
{
    reset();
    if (!nextSample(first))
        return false;
    double f[3], d[3];
    v3::foot(f, first.p, info.axisPoint, info.axis);
    v3::sub(d, f, first.p);
    return v3::dot(first.u, d) > 0.0;
}

// ---- variants ----------------------------------------------------------------------------

bool FitCylinder3D_ZRP::nextFitPoint(double (&p)[3], const double (&axisPoint)[3], const double (&axis)[3])
{
    (void)axisPoint;
    (void)axis;
    int32_t index;
    return nextPosition(p, index);
}

bool FitCylinder3D_ZRP::nextResidualPoint(const double (&axisPoint)[3], const double (&axis)[3], double (&p)[3],
                                          int32_t& index)
{
    (void)axisPoint;
    (void)axis;
    return nextPosition(p, index);
}

int32_t FitCylinder3D_SRP::fit(CylinderFitInfo& info)
{
    int32_t status = FitCylinderBase3D::fit(info);
    if (status != kFitOk)
        return status;
    // The base fit ran through uncorrected positions, so the radius is off by the tip radius. Only
    // the first point's tip is consulted, so one radius must hold for the whole set.
    FitSample first;
    bool towards = firstPointTowardsAxis(info, first);
    double r = first.radius;
    // With tip radius 2, a fitted 12 probed towards the axis becomes 10, and a fitted 8 probed
    // away from it also becomes 10. Probed towards the axis with a fitted 1.5, the difference is
    // reversed to give 0.5, so the radius does not turn negative.
    if (towards && info.radius > r) {
        info.material = 1;
        info.radius -= r;
    } else if (towards) {
        info.material = 2;
        info.radius = r - info.radius;
    } else {
        info.material = 2;
        info.radius += r;
    }
    return kFitOk;
}

void FitCylinder3D_MRP::contact(const FitSample& s, const double (&axisPoint)[3], const double (&axis)[3],
                                double (&p)[3]) const
{
    // The contact point depends on the axis passed in, so it shifts as the iteration moves the
    // axis and cannot be computed once beforehand.
    double f[3], n[3];
    v3::foot(f, s.p, axisPoint, axis);
    v3::sub(n, f, s.p);
    contactPoint(s, n, side, p);
}

bool FitCylinder3D_MRP::nextFitPoint(double (&p)[3], const double (&axisPoint)[3], const double (&axis)[3])
{
    FitSample s;
    if (!nextSample(s))
        return false;
    contact(s, axisPoint, axis, p);
    return true;
}

bool FitCylinder3D_MRP::nextResidualPoint(const double (&axisPoint)[3], const double (&axis)[3], double (&p)[3],
                                          int32_t& index)
{
    FitSample s;
    if (!nextSample(s, index))
        return false;
    // Uses the same correction as the iteration, so residuals refer to the points that were
    // fitted.
    contact(s, axisPoint, axis, p);
    return true;
}

int32_t FitCylinder3D_MRP::startEstimate(double (&axisPoint)[3], double (&axis)[3], double& radius)
{
    int32_t status = FitCylinderBase3D::startEstimate(axisPoint, axis, radius);
    if (status != kFitOk)
        return status;
    // The side has to match this axis before contact points are computed from it.
    startChosen(axisPoint, axis);
    return kFitOk;
}

void FitCylinder3D_MRP::startChosen(const double (&axisPoint)[3], const double (&axis)[3])
{
    // Only the axis point and axis are read from this temporary; its radius stays 0. The side then
    // holds until another start is chosen.
    CylinderFitInfo estimate;
    v3::copy(estimate.axisPoint, axisPoint);
    v3::copy(estimate.axis, axis);
    FitSample first;
    side = firstPointTowardsAxis(estimate, first) ? 1 : 2;
}

// ---- entry point -------------------------------------------------------------------------

void GetFitCylinderInfo(ProbedPointList& points, FitInfo& info)
{
    GetFitInfoOptions(points.count(), FitSettings::minLevelPoints(), "GetFitCylinderInfo disabling filtration: ", info);
}

static PosVec toCylinderPos(const double (&p)[3]) { return PosVec(p[0], p[1], p[2]); }

static const TipVariantTexts kCylinderTexts = {"FitCylinder F3D_ZRP", "FitCylinder F3D_SRP", "FitCylinder F3D_MRP"};

int32_t FitCylinder(const Projection& projection, MathCylinder& result, const CountPtr<ProbedPointList>& points)
{
    (void)projection;
    CylinderFitInfo info;
    info.material = 0;
    int32_t status = fitInSpaceByTipRadii<FitCylinder3D_ZRP, FitCylinder3D_SRP, FitCylinder3D_MRP>(
        points, info, GetFitCylinderInfo, kCylinderTexts);
    // The result has not been touched yet, so a failed fit leaves the caller's cylinder unchanged.
    if (status != kFitOk)
        return status;
    gOtLog << "  Center = " << info.axisPoint[0] << ", " << info.axisPoint[1] << ", " << info.axisPoint[2] << '\n';
    gOtLog << "  Diamet = " << 2.0 * info.radius << '\n';
    result.setStartPos(toCylinderPos(info.start));
    result.setEndPos(toCylinderPos(info.end));
    result.setRadius(info.radius);
    storeInSpace(result, info, points);
    result.traits().setMaterial(info.material);
    if (nistTestActive) {
        CylinderReference reference;
        if (readCylinderReference(nistDataSetName, reference))
            compareCylinderWithReference(result, reference);
    }
    return kFitOk;
}

bool readCylinderReference(const String& dataSetName, CylinderReference& out)
{
    ReferenceFile file;
    bool fields;
    if (!file.openAxis(dataSetName, out.point, out.direction, fields, out.fileName))
        return false;
    // Without the extra fields the diameter keeps its previous value, and the call still succeeds.
    if (fields)
        file.readNumber(out.diameter);
    return true;
}

void compareCylinderWithReference(const MathCylinder& result, const CylinderReference& reference)
{
    Vec3 u = result.getEndPos() - result.getStartPos();
    u.normalize();
    Vec3 w = result.getStartPos() - PosVec(reference.point[0], reference.point[1], reference.point[2]);
    Vec3 c;
    // With u a unit vector, the length of the cross product is the distance of the reference point
    // from the fitted axis. For u = (0, 0, 1) and w = (3, 4, 7) it is 5, whatever the offset along
    // the axis.
    c.cross(u, w);
    double d = c.length();
    // Sums the component differences, so direction matters: (0, 0, 1) against (0, 0, -1) gives 2
    // although the line is the same.
    double dv = std::fabs(u.x() - reference.direction[0]) + std::fabs(u.y() - reference.direction[1]) +
                std::fabs(u.z() - reference.direction[2]);
    double r;
    result.getRadius(r);
    double dr = std::fabs(2.0 * r - reference.diameter);
    gOtLog << "***** "
           << " d=" << d << " dv=" << dv << " dr=" << dr << '\n';
    ReferenceFiltration filtration;
    readReferenceFiltration(reference.fileName, filtration);
    logFiltrationDifference(result, filtration);
}
