/*
 * Fits a least-squares plane to probed points and writes center, normal, corners and form into a
 * MathPlane. FitPlane prepares the options and hands the points to one of three variants, whose
 * base class runs the shared sequence: start estimate, iteration, orientation, residuals, optional
 * removal of the worst points, and corners. The passes read packed coordinates when positions()
 * supplies them and otherwise call the variant's reader functions, where tip compensation can
 * enter. Center and normal in the info object are the state passed between the steps, so their
 * order matters.
 */
#include "fitting/FitPlane.h"

#include <cmath>

#include "fitting/FitByTipRadii.h"
#include "fitting/FitMath.h"
#include "fitting/FitSettings.h"
#include "fitting/Vec3Math.h"
#include "geometry/core/MathPlane.h"
#include "geometry/core/ProbedPointList.h"
#include "module/OtLog.h"

// ---- the base ----------------------------------------------------------------------------

bool FitPlaneBase3D::startEstimate(double (&center)[3], double (&normal)[3])
{
    // Both branches below divide by this count, so each must visit exactly that many points.
    int32_t n = count();
    if (n < 3)
        return false;
    double p[3];
    double sum[3] = {0.0, 0.0, 0.0};
    double s[3][3] = {};
    int32_t stored;
    if (const double* xyz = positions(stored)) {
        // One pass about the first point, in scalars: sums in arrays on the stack would make
        // every point wait for the store of the one before.
        const double o[3] = {xyz[0], xyz[1], xyz[2]};
        // Offsets from the first point keep the sums small, so that subtracting the mean's share
        // afterwards loses few digits when the part lies far from the origin.
        double sx = 0.0, sy = 0.0, sz = 0.0, xx = 0.0, xy = 0.0, xz = 0.0, yy = 0.0, yz = 0.0, zz = 0.0;
        for (int32_t k = 0; k < stored; ++k) {
            double x = xyz[3 * k] - o[0], y = xyz[3 * k + 1] - o[1], z = xyz[3 * k + 2] - o[2];
            sx += x;
            sy += y;
            sz += z;
            xx += x * x;
            xy += x * y;
            xz += x * z;
            yy += y * y;
            yz += y * z;
            zz += z * z;
        }
        double mx = sx / n, my = sy / n, mz = sz / n;
        center[0] = o[0] + mx;
        center[1] = o[1] + my;
        center[2] = o[2] + mz;
        // Turns the raw sum of squares into one about the mean. For x = 1000, 1002, 1004 the
        // offsets are 0, 2, 4, so xx = 20, mx = 2 and the result is 20 - 3 * 4 = 8.
        s[0][0] = xx - n * mx * mx;
        s[0][1] = xy - n * mx * my;
        s[0][2] = xz - n * mx * mz;
        s[1][1] = yy - n * my * my;
        s[1][2] = yz - n * my * mz;
        s[2][2] = zz - n * mz * mz;
    } else {
        reset();
        while (nextStartPoint(p))
            for (int i = 0; i < 3; ++i)
                sum[i] += p[i];
        for (int i = 0; i < 3; ++i)
            center[i] = sum[i] / n;
        reset();
        while (nextStartPoint(p)) {
            double d[3];
            v3::sub(d, p, center);
            for (int i = 0; i < 3; ++i)
                for (int j = i; j < 3; ++j)
                    s[i][j] += d[i] * d[j];
        }
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < i; ++j)
            s[i][j] = s[j][i];
    double values[3], vectors[3][3];
    // Without convergence in its sweeps the decomposition still holds usable vectors.
    JacobiEigen(s, values, vectors);
    // After sorting, the last column belongs to the smallest eigenvalue, the direction in which
    // the points scatter least; that is the normal.
    SortEigen(values, vectors);
    // Points on one line (or one spot) leave the plane free to turn about them.
    if (!(values[1] > 1e-12 * values[0]))
        return false;
    for (int i = 0; i < 3; ++i)
        normal[i] = vectors[i][2];
    return true;
}

// Gauss-Newton on two normal components and the offset d of the plane normal . x + d = 0. The
// third component follows from unit length, which keeps the system at three unknowns. normal is
// updated at each step, even if a later one fails, while center is written only on convergence.
bool FitPlaneBase3D::iterate(double (&center)[3], double (&normal)[3], double tolerance, int32_t maxSteps)
{
    // The dependent component is the largest one, because the derivatives divide by it. The choice
    // and its sign hold for the whole call, so the square root cannot flip the normal.
    int32_t q = LargestAbsComponentIndex(normal);
    int32_t f = (q + 1) % 3;
    int32_t s = (q + 2) % 3;
    double sign = normal[q] < 0.0 ? -1.0 : 1.0;
    double a = normal[f], b = normal[s], nq = normal[q];
    double d = -v3::dot(normal, center);
    for (int32_t step = 0; step < maxSteps; ++step) {
        if (std::fabs(nq) < tolerance)
            return false;
        double m[3][3] = {};
        double g[3] = {0.0, 0.0, 0.0};
        double p[3];
        // Changing a by a small amount changes nq by -a / nq times that amount, hence the
        // correction terms in the rows. For normal (0, 0.6, 0.8), kb is 0.75 and the point (1, 2,
        // 3) gives j1 = 2 - 3 * 0.75 = -0.25.
        double ka = a / nq, kb = b / nq;
        int32_t stored;
        if (const double* xyz = positions(stored)) {
            double m00 = 0.0, m01 = 0.0, m02 = 0.0, m11 = 0.0, m12 = 0.0, m22 = 0.0, g0 = 0.0, g1 = 0.0, g2 = 0.0;
            for (int32_t k = 0; k < stored; ++k) {
                const double* x = xyz + 3 * k;
                // The error is the negated distance, so the solution of the normal equations is
                // the step to add.
                double e = -(normal[0] * x[0] + normal[1] * x[1] + normal[2] * x[2] + d);
                double j0 = x[f] - x[q] * ka, j1 = x[s] - x[q] * kb;
                m00 += j0 * j0;
                m01 += j0 * j1;
                m02 += j0;
                m11 += j1 * j1;
                m12 += j1;
                m22 += 1.0;
                g0 += j0 * e;
                g1 += j1 * e;
                g2 += e;
            }
            m[0][0] = m00;
            m[0][1] = m01;
            m[0][2] = m02;
            m[1][1] = m11;
            m[1][2] = m12;
            m[2][2] = m22;
            g[0] = g0;
            g[1] = g1;
            g[2] = g2;
        } else {
            reset();
            while (nextFitPoint(p, normal)) {
                double e = -(v3::dot(normal, p) + d);
                double j[3] = {p[f] - p[q] * ka, p[s] - p[q] * kb, 1.0};
                addNormalRow(m, g, j, e);
            }
        }
        if (!solveNormalEquations(m, g))
            return false;
        a += g[0];
        b += g[1];
        d += g[2];
        // A step that makes a and b too long for a unit vector has no real third component and
        // ends the fit.
        double rest = 1.0 - a * a - b * b;
        if (rest < 0.0)
            return false;
        nq = sign * std::sqrt(rest);
        normal[f] = a;
        normal[s] = b;
        normal[q] = nq;
        // The two normal components have a fixed limit; tolerance applies to the offset, and also
        // to the smallest usable nq above.
        if (std::fabs(g[0]) <= 5e-7 && std::fabs(g[1]) <= 5e-7 && std::fabs(g[2]) <= tolerance) {
            // The best-fitting plane passes through the mean of its points, so the mean serves as
            // center and later passes can recover the offset from it. Compensated points are read
            // again because they depend on the final normal.
            double sum[3] = {0.0, 0.0, 0.0};
            int32_t n = 0;
            if (const double* xyz = positions(stored)) {
                for (; n < stored; ++n)
                    for (int i = 0; i < 3; ++i)
                        sum[i] += xyz[3 * n + i];
            } else {
                reset();
                while (nextFitPoint(p, normal)) {
                    for (int i = 0; i < 3; ++i)
                        sum[i] += p[i];
                    ++n;
                }
            }
            if (n > 0)
                for (int i = 0; i < 3; ++i)
                    center[i] = sum[i] / n;
            return true;
        }
    }
    return false;
}

void FitPlaneBase3D::residualPass(PlaneFitInfo& info)
{
    // Residuals are signed distances, positive on the side the normal points to: with normal (0,
    // 0, 1) and center z = 5, a point at z = 5.2 gives 0.2.
    double h = v3::dot(info.normal, info.center);
    info.beginPass(false);
    double p[3];
    int32_t index;
    int32_t stored;
    if (const double* xyz = positions(stored)) {
        const double(&n)[3] = info.normal;
        for (int32_t k = 0; k < stored; ++k)
            info.addResidual(k, n[0] * xyz[3 * k] + n[1] * xyz[3 * k + 1] + n[2] * xyz[3 * k + 2] - h);
    } else {
        reset();
        while (nextResidualPoint(p, index, info.normal))
            info.addResidual(index, v3::dot(info.normal, p) - h);
    }
    formAndSigma(info);
}

void FitPlaneBase3D::cornersFrom(PlaneFitInfo& info, const double (&low)[2], const double (&high)[2])
{
    const double(&n)[3] = info.normal;
    int32_t q = LargestAbsComponentIndex(n);
    int32_t f = (q + 1) % 3;
    int32_t s = (q + 2) % 3;
    double h = v3::dot(n, info.center);
    // The corner order is low-low, high-low, low-high, high-high; FitPlane relies on it when it
    // assigns the four corners of the result.
    const double first[4] = {low[0], high[0], low[0], high[0]};
    const double second[4] = {low[1], low[1], high[1], high[1]};
    for (int k = 0; k < 4; ++k) {
        double* c = info.corners[k];
        c[f] = first[k];
        c[s] = second[k];
        // Solves the plane equation for the remaining axis. The largest component of a unit vector
        // is at least 0.577, so the division is well conditioned. With n = (0, 0.6, 0.8), h = 4
        // and second = 2 the result is (4 - 1.2) / 0.8 = 3.5.
        c[q] = (h - n[f] * first[k] - n[s] * second[k]) / n[q];
    }
}

namespace {

// The bounding values of the two minor axes of the normal.
struct ExtentTracker {
    // These axes must match those cornersFrom derives, so tracker and corners have to use the same
    // normal.
    int32_t f, s;
    bool seeded = false;
    double low[2] = {0.0, 0.0};
    double high[2] = {0.0, 0.0};

    explicit ExtentTracker(const double (&normal)[3])
    {
        int32_t q = LargestAbsComponentIndex(normal);
        f = (q + 1) % 3;
        s = (q + 2) % 3;
    }
    void add(const double (&p)[3])
    {
        double x[2] = {p[f], p[s]};
        // The first point sets both bounds; starting from zero would stretch the box to the
        // origin. It also makes the else below sufficient, since low never exceeds high.
        if (!seeded) {
            seeded = true;
            for (int k = 0; k < 2; ++k)
                low[k] = high[k] = x[k];
            return;
        }
        for (int k = 0; k < 2; ++k) {
            if (x[k] < low[k])
                low[k] = x[k];
            else if (x[k] > high[k])
                high[k] = x[k];
        }
    }
};

}  // namespace

void FitPlaneBase3D::extentCorners(PlaneFitInfo& info)
{
    ExtentTracker tracker(info.normal);
    double p[3];
    int32_t stored;
    if (const double* xyz = positions(stored)) {
        for (int32_t k = 0; k < stored; ++k) {
            for (int i = 0; i < 3; ++i)
                p[i] = xyz[3 * k + i];
            tracker.add(p);
        }
    } else {
        reset();
        while (nextExtentPoint(p, info.normal))
            tracker.add(p);
    }
    cornersFrom(info, tracker.low, tracker.high);
}

void FitPlaneBase3D::residualAndExtentPass(PlaneFitInfo& info)
{
    double h = v3::dot(info.normal, info.center);
    info.beginPass(false);
    ExtentTracker tracker(info.normal);
    double p[3];
    int32_t index;
    reset();
    while (nextResidualPoint(p, index, info.normal)) {
        // The tracker is still unseeded only at the first point, whose index then starts both
        // extremes; the test must therefore come before tracker.add.
        if (!tracker.seeded)
            info.minIndex = info.maxIndex = index;
        info.addResidual(index, v3::dot(info.normal, p) - h);
        tracker.add(p);
    }
    formAndSigma(info);
    cornersFrom(info, tracker.low, tracker.high);
}

int32_t FitPlaneBase3D::fit(PlaneFitInfo& info)
{
    // A positive count set by the caller is kept, and it is the base for keptCount below.
    if (info.pointCount <= 0)
        info.pointCount = count();
    // Invalidated before the first read and again after each removal, because the set of points
    // may have changed.
    mPositions.invalidate();
    if (!startEstimate(info.center, info.normal))
        return kFitTooFew;
    if (!iterate(info.center, info.normal, 1e-6, 50))
        return kFitNoConvergence;
    // Orientation precedes the residuals because their sign depends on it. Later iterations keep
    // the sign of the dominant component, so it is not repeated after a removal.
    orientNormal(info);
    if (!info.allocateResiduals())
        return kFitNoConvergence;
    bool combined = info.singlePass;
    if (combined)
        residualAndExtentPass(info);
    else
        residualPass(info);
    info.keptCount = info.pointCount;
    bool removed = false;
    // Removes one point at a time and refits, starting from the last plane, since each removal
    // changes all the residuals. An index outside the list ends the filtering.
    while (info.filterEnabled && info.shouldRemoveWorst()) {
        if (info.worstIndex < 0 || info.worstIndex >= count())
            break;
        removePoint(info.worstIndex);
        mPositions.invalidate();
        --info.keptCount;
        removed = true;
        if (!iterate(info.center, info.normal, 1e-6, 50)) {
            info.releaseResiduals();
            return kFitNoConvergence;
        }
        residualPass(info);
    }
    // Corners from the combined pass remain valid only if no point was removed after it.
    if (!combined || removed)
        extentCorners(info);
    // singlePass was an input up to here and now reports whether all points were kept: 8 of 10
    // kept makes it false.
    info.singlePass = info.keptCount == info.pointCount;
    info.releaseResiduals();
    return kFitOk;
}

// ---- variants ----------------------------------------------------------------------------

static bool readPosition(FitPointSource& source, double (&p)[3], int32_t& index)
{
    FitSample s;
    if (!source.nextSample(s, index))
        return false;
    // Hands on the measured position as it is, without a tip radius.
    v3::copy(p, s.p);
    return true;
}

// The four readers of this variant deliver the same uncompensated position, so fit, residuals and
// corners see identical points.
bool FitPlane3D_ZRP::nextStartPoint(double (&p)[3])
{
    int32_t index;
    return readPosition(*this, p, index);
}

bool FitPlane3D_ZRP::nextFitPoint(double (&p)[3], const double (&normal)[3])
{
    (void)normal;
    int32_t index;
    return readPosition(*this, p, index);
}

bool FitPlane3D_ZRP::nextResidualPoint(double (&p)[3], int32_t& index, const double (&normal)[3])
{
    (void)normal;
    return readPosition(*this, p, index);
}

bool FitPlane3D_ZRP::nextExtentPoint(double (&p)[3], const double (&normal)[3])
{
    (void)normal;
    int32_t index;
    return readPosition(*this, p, index);
}

void FitPlane3D_ZRP::orientNormal(PlaneFitInfo& info) { OrientByLargestComponent(info.normal); }

// Against the probing direction of the last point in use (the last one the passes read).
static void orientAgainstProbe(FitPointSource& source, PlaneFitInfo& info)
{
    FitSample s;
    // If the sample can't be read, the normal keeps its direction.
    if (!source.sampleAt(source.count() - 1, s))
        return;
    // A positive product means that normal and probing direction agree: u = (0, 0, -1) with normal
    // (0, 0, -1) gives 1, and the normal becomes (0, 0, 1).
    if (v3::dot(info.normal, s.u) > 0.0)
        for (double& c : info.normal)
            c = -c;
}

void FitPlane3D_SRP::orientNormal(PlaneFitInfo& info) { orientAgainstProbe(*this, info); }

int32_t FitPlane3D_SRP::fit(PlaneFitInfo& info)
{
    int32_t status = FitPlaneBase3D::fit(info);
    if (status != kFitOk)
        return status;
    applyTipRadius(info);
    return kFitOk;
}

// Shifts the finished plane against its normal by one sample's radius: radius 1.5 and normal (0,
// 0, 1) take a center from z = 10 to 8.5. The residuals are unaffected by a parallel shift. It
// needs the oriented normal and must run once per fit, as a second call would shift again.
void FitPlane3D_SRP::applyTipRadius(PlaneFitInfo& info)
{
    FitSample s;
    currentSample(s);
    v3::addScaled(info.center, info.center, -s.radius, info.normal);
    for (double(&c)[3] : info.corners)
        v3::addScaled(c, c, -s.radius, info.normal);
}

void FitPlane3D_MRP::contact(const FitSample& s, const double (&normal)[3], double (&p)[3])
{
    // The side follows the probing direction, so the contact point is the same for either sign of
    // the normal. For z = 10, radius 2 and u = (0, 0, -1), normal (0, 0, 1) gives side -1 and
    // normal (0, 0, -1) gives side 1; both yield z = 8.
    double side = v3::dot(s.u, normal) > 0.0 ? 1.0 : -1.0;
    v3::addScaled(p, s.p, side * s.radius, normal);
}

bool FitPlane3D_MRP::nextStartPoint(double (&p)[3])
{
    FitSample s;
    if (!nextSample(s))
        return false;
    // No normal exists yet, so the radius is applied along the probing direction as a first
    // approximation.
    v3::addScaled(p, s.p, s.radius, s.u);
    return true;
}

bool FitPlane3D_MRP::nextFitPoint(double (&p)[3], const double (&normal)[3])
{
    FitSample s;
    if (!nextSample(s))
        return false;
    contact(s, normal, p);
    return true;
}

bool FitPlane3D_MRP::nextResidualPoint(double (&p)[3], int32_t& index, const double (&normal)[3])
{
    FitSample s;
    if (!nextSample(s, index))
        return false;
    // Uses the same compensation as the iteration, so the residuals refer to the points that were
    // actually fitted.
    contact(s, normal, p);
    return true;
}

bool FitPlane3D_MRP::nextExtentPoint(double (&p)[3], const double (&normal)[3]) { return nextFitPoint(p, normal); }

void FitPlane3D_MRP::orientNormal(PlaneFitInfo& info) { orientAgainstProbe(*this, info); }

// ---- entry point -------------------------------------------------------------------------

void GetFitPlaneInfo(ProbedPointList& points, FitInfo& info)
{
    GetFitInfoOptions(points.count(), FitSettings::minLevelPoints(), "GetFitPlaneInfo disabling filtration: ", info);
}

static PosVec toPlanePos(const double (&p)[3]) { return PosVec(p[0], p[1], p[2]); }

// The texts follow the order of the template arguments passed to fitByTipRadii.
static const TipVariantTexts kPlaneTexts = {"FitPlane FitPlane3D_ZRP", "FitPlane FitPlane3D_SRP",
                                            "FitPlane FitPlane3D_MRP"};

int32_t FitPlane(const Projection& projection, MathPlane& result, const CountPtr<ProbedPointList>& points)
{
    (void)projection;
    // Restoring comes first so that the count check and the options see the restored list. On any
    // failure result stays untouched.
    points->restoreSavedPoints();
    if (points->count() < 3)
        return kFitTooFew;
    PlaneFitInfo info;
    GetFitPlaneInfo(*points, info);
    int32_t status = fitByTipRadii<FitPlane3D_ZRP, FitPlane3D_SRP, FitPlane3D_MRP>(points, info, kPlaneTexts);
    if (status != kFitOk)
        return status;
    result.setCenterPos(toPlanePos(info.center));
    result.setNormal(UnitVec(info.normal[0], info.normal[1], info.normal[2]));
    result.m_ll = toPlanePos(info.corners[0]);
    result.m_lr = toPlanePos(info.corners[1]);
    result.m_ul = toPlanePos(info.corners[2]);
    result.m_ur = toPlanePos(info.corners[3]);
    result.setProjection(static_cast<int32_t>(Projection::k3D));
    result.setProbedPoints(points);
    result.traits().setExtremePoints(info.minIndex, info.maxIndex);
    // Form is the full spread of the residuals: a maximum of 0.03 and a minimum of -0.02 give
    // 0.05.
    result.setForm(info.maxResidual - info.minResidual);
    return kFitOk;
}
