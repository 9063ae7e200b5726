/*
 * Finds the plane in the middle of the thinnest slab that holds the points. FitBestFormPlane
 * starts from the least-squares normal and describes a normal by its two smaller components; the
 * solver varies these while MinFormPlaneSolver::evaluate rebuilds the third and measures the slab.
 * The data engine copies the points once, so that the many evaluations read plain arrays, and
 * walks the list only if there is no copy. An exact slab may replace the searched normal when the
 * radii are not mixed. A last pass over the residuals then gives the form and the shift of the
 * centre to mid-slab.
 */
#include "fitting/FitBestFormPlane.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <new>

#include "fitting/FitMath.h"
#include "fitting/FitPlane.h"
#include "fitting/MinimumZone.h"
#include "geometry/core/MathPlane.h"
#include "module/OtLog.h"

BestFormPlaneDataEngineTix::BestFormPlaneDataEngineTix(const CountPtr<ProbedPointList>& points,
                                                       const Projection& projection)
    : mPoints(points), mProjection(projection.getCode())
{
    mPoints->bindIterator(mIterator);
    int32_t n = mPoints->count();
    if (n <= 0)
        return;
    mXyz = new (std::nothrow) double[3 * static_cast<size_t>(n)];
    mRadii = new (std::nothrow) double[static_cast<size_t>(n)];
    // A failed allocation is no error here: storedPoints then answers false and evaluate reads the
    // points through the iterator instead.
    if (mXyz == nullptr || mRadii == nullptr)
        return;
    ProbedPt point;
    int32_t k = 0;
    for (mIterator.first(); k < n && mIterator.get(point); mIterator.next(), ++k) {
        point.getPosition().get(mXyz[3 * k], mXyz[3 * k + 1], mXyz[3 * k + 2]);
        mRadii[k] = point.getRadius();
    }
    // The copy is a snapshot, so later changes to the list do not reach evaluations that use it.
    // The number copied is kept, not the count, in case the iterator ends early.
    mStored = k;
}

BestFormPlaneDataEngineTix::~BestFormPlaneDataEngineTix()
{
    delete[] mXyz;
    delete[] mRadii;
}

bool BestFormPlaneDataEngineTix::storedPoints(const double*& xyz, const double*& radii, int32_t& n)
{
    if (mXyz == nullptr || mRadii == nullptr)
        return false;
    xyz = mXyz;
    radii = mRadii;
    n = mStored;
    return true;
}

void BestFormPlaneDataEngineTix::reset() { mIterator.first(); }

void BestFormPlaneDataEngineTix::axisIndices(int32_t& first, int32_t& second, int32_t& normal)
{
    first = mProjection.firstAxisIndex();
    second = mProjection.secondAxisIndex();
    normal = mProjection.normalAxisIndex();
}

bool BestFormPlaneDataEngineTix::nextPoint(double (&p)[3], double& radius)
{
    if (!mIterator.get(mCurrent))
        return false;
    mIterator.next();
    mCurrent.getPosition().get(p[0], p[1], p[2]);
    radius = mCurrent.getRadius();
    return true;
}

bool BestFormPlaneDataEngineTix::currentTipRadius(double& radius)
{
    ProbedPt point;
    if (!mIterator.get(point))
        return false;
    radius = point.getRadius();
    return true;
}

bool MinFormPlaneSolver::solve(const double (&start)[2], const double (&tolerances)[2], const double (&bounds)[4],
                               double (&solution)[2], BestFormPlaneDataEngine& engine)
{
    // evaluate reads the engine through this pointer, so it must be set before the search. It is
    // also used when evaluate is called after solve, so the engine has to outlive those calls.
    mEngine = &engine;
    return SolverBase<2>::solve(start, tolerances, bounds, solution, 1e-6, 100);
}

// One insert per line: each insert of the log costs as much as the zone of a large set. The
// numbers in their shortest exact form: printf's digit generation cost more than the zone itself.
static void logEvaluation(double a, double b, double width)
{
    char line[96];
    char* at = line;
    // Two bytes are held back for the newline and the terminator. A double in shortest form takes
    // at most 24 characters, so three of them with two separators need 76 of the 94 left.
    char* end = line + sizeof line - 2;
    for (double v : {a, b, width}) {
        if (at != line) {
            *at++ = ',';
            *at++ = ' ';
        }
        at = std::to_chars(at, end, v).ptr;
    }
    *at++ = '\n';
    *at = '\0';
    gOtLog << line;
}

double MinFormPlaneSolver::evaluate(double a, double b)
{
    int32_t first, second, normalAxis;
    mEngine->axisIndices(first, second, normalAxis);
    // A unit normal exists only while a and b lie in the unit disc: 0.6 and 0 leave a third
    // component of 0.8, but 0.6 and 0.9 leave -0.17 under the root. Such a pair gets a fixed
    // value, and mLow and mHigh keep their previous indices.
    double rest = 1.0 - a * a - b * b;
    if (rest < 0.0) {
        logEvaluation(a, b, kOutsideDisc);
        return kOutsideDisc;
    }
    double n[3];
    n[first] = a;
    n[second] = b;
    n[normalAxis] = std::sqrt(rest);
    double p[3], r;
    double low = 0.0, high = 0.0;
    const double *xyz, *radii;
    int32_t stored;
    if (mEngine->storedPoints(xyz, radii, stored)) {
        mLow = mHigh = 0;
        if (stored > 0)
            low = high = n[0] * xyz[0] + n[1] * xyz[1] + n[2] * xyz[2] - radii[0];
        for (int32_t i = 1; i < stored; ++i) {
            // low and high both start at the first point's height, so one height cannot pass both
            // limits and the else is enough. A radius common to all points shifts every height
            // alike and leaves the width unchanged.
            double h = n[0] * xyz[3 * i] + n[1] * xyz[3 * i + 1] + n[2] * xyz[3 * i + 2] - radii[i];
            if (h < low) {
                low = h;
                mLow = i;
            } else if (h > high) {
                high = h;
                mHigh = i;
            }
        }
        logEvaluation(a, b, high - low);
        return high - low;
    }
    mEngine->reset();
    for (int32_t i = 0; mEngine->nextPoint(p, r); ++i) {
        double h = n[0] * p[0] + n[1] * p[1] + n[2] * p[2] - r;
        if (i == 0) {
            low = high = h;
            mLow = mHigh = 0;
        } else if (h < low) {
            low = h;
            mLow = i;
        } else if (h > high) {
            high = h;
            mHigh = i;
        }
    }
    logEvaluation(a, b, high - low);
    return high - low;
}

// The thinnest slab from the searched normal; with one common radius the raw points give the
// slab of the objective. False when the points cannot be copied.
static bool exactSlab(const CountPtr<ProbedPointList>& points, double (&normal)[3])
{
    int32_t n = points->count();
    double* xyz = new (std::nothrow) double[3 * (n > 0 ? n : 1)];
    if (xyz == nullptr)
        return false;
    ProbedPtIterator it;
    points->bindIterator(it);
    ProbedPt point;
    int32_t k = 0;
    for (it.first(); k < n && it.get(point); it.next(), ++k)
        point.getPosition().get(xyz[3 * k], xyz[3 * k + 1], xyz[3 * k + 2]);
    n = k;
    double width;
    bool ok = minimumWidthSlab(xyz, n, normal, width);
    delete[] xyz;
    return ok;
}

int32_t FitBestFormPlane(Projection& projection, MathPlane& result, const CountPtr<ProbedPointList>& points)
{
    points->restoreSavedPoints();
    int32_t status = FitPlane(projection, result, points);
    if (status != kFitOk || points->count() <= 3)
        return status;
    const UnitVec& lsNormal = result.getNormal();
    double n[3] = {lsNormal.x(), lsNormal.y(), lsNormal.z()};
    int32_t q = LargestAbsComponentIndex(n);
    // The axis of the largest component becomes the one that evaluate rebuilds. Its root is
    // positive, so a normal pointing the other way is reversed first: (0.1, 0.2, -0.97) becomes
    // (-0.1, -0.2, 0.97), and flipped remembers to turn the result back.
    projection.setCode(q + 1);
    int32_t first = projection.firstAxisIndex(), second = projection.secondAxisIndex();
    bool flipped = n[q] < 0.0;
    if (flipped)
        for (double& c : n)
            c = -c;
    double start[2] = {n[first], n[second]};
    // The largest component of a unit normal is at least 0.577, so the squares of the other two
    // sum to at most 2/3. Moving both by 0.04 raises that to about 0.762 at most, so the whole box
    // stays inside the unit disc.
    double bounds[4] = {start[0] - 0.04, start[0] + 0.04, start[1] - 0.04, start[1] + 0.04};
    double tolerances[2] = {1e-10, 1e-10};
    double solution[2];
    BestFormPlaneDataEngineTix engine(points, projection);
    MinFormPlaneSolver solver;
    if (!solver.solve(start, tolerances, bounds, solution, engine)) {
        gOtLog << "FitBestFormPlane solver failed" << '\n';
        return kFitNoConvergence;
    }
    if (!points->hasMixedRadii()) {
        double m[3];
        m[first] = solution[0];
        m[second] = solution[1];
        m[q] = std::sqrt(std::fmax(0.0, 1.0 - solution[0] * solution[0] - solution[1] * solution[1]));
        if (exactSlab(points, m)) {
            // The slab's normal may point either way, while evaluate assumes a positive component
            // q. Without this turn the pair would describe a different plane.
            if (m[q] < 0.0)
                for (double& c : m)
                    c = -c;
            // The exact normal must be strictly better on the solver's own objective; otherwise
            // the searched one stays.
            if (solver.evaluate(m[first], m[second]) < solver.evaluate(solution[0], solution[1])) {
                solution[0] = m[first];
                solution[1] = m[second];
            }
        }
    }
    PlaneFitInfo info;
    info.normal[first] = solution[0];
    info.normal[second] = solution[1];
    info.normal[q] = std::sqrt(std::fmax(0.0, 1.0 - solution[0] * solution[0] - solution[1] * solution[1]));
    const PosVec& c = result.getCenterPos();
    c.get(info.center[0], info.center[1], info.center[2]);
    info.pointCount = points->count();
    if (!info.allocateResiduals())
        return kFitNoConvergence;
    if (points->allRadiiZero()) {
        FitEngine3<FitPlane3D_ZRP> pass(points);
        pass.residualAndExtentPass(info);
    } else {
        FitEngine3<FitPlane3D_MRP> pass(points);
        pass.residualAndExtentPass(info);
    }
    info.releaseResiduals();
    // The centre moves along the same normal that the residuals were measured with, so this comes
    // before the sign is restored. Residuals from -1 to 3 move it by 1, leaving 2 on either side
    // and a form of 4.
    double mid = (info.minResidual + info.maxResidual) / 2;
    PosVec center(info.center[0] + info.normal[0] * mid, info.center[1] + info.normal[1] * mid,
                  info.center[2] + info.normal[2] * mid);
    double sign = flipped ? -1.0 : 1.0;
    result.setCenterPos(center);
    result.setNormal(UnitVec(sign * info.normal[0], sign * info.normal[1], sign * info.normal[2]));
    result.traits().setMaterial(0);
    // The projection only lent its axes to the search; the result is a plane in space, so the code
    // is set to 3D before the result receives it.
    projection.setCode(Projection::k3D);
    result.setProjection(projection);
    result.setProbedPoints(points);
    result.setForm(info.maxResidual - info.minResidual);
    result.traits().setExtremePoints(info.minIndex, info.maxIndex);
    return kFitOk;
}
