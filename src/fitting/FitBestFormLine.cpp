/*
 * Finds the line in the middle of the narrowest band that holds the points in a projection plane.
 * FitBestFormLine starts from the least-squares direction, lets the solver vary the angle while
 * MinFormSolver::evaluate measures the band, and judges the exact answer by the same measure. The
 * data engine walks the points with one iterator shared by its methods, so a pass needs reset, one
 * nextProbedPoint to settle the side of the normal, then nextPointAlong for the rest. The chosen
 * angle gives a line through the centroid, which is shifted to mid-band and converted to world
 * coordinates.
 */
#include "fitting/FitBestFormLine.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "fitting/FitLine.h"
#include "fitting/MinimumZone.h"
#include "geometry/core/MathLine.h"
#include "module/OtLog.h"

namespace {

constexpr double kDegree = 0.0174532925199433;
constexpr double kFullTurn = 6.283185307179586;

}  // namespace

BestFormFitDataEngineTix::BestFormFitDataEngineTix(const Projection& projection,
                                                   const CountPtr<ProbedPointList>& points)
    : mPoints(points), mProjection(projection.getCode())
{
    mPoints->bindIterator(mIterator);
}

void BestFormFitDataEngineTix::reset() { mIterator.first(); }

int32_t BestFormFitDataEngineTix::count() { return mPoints->count(); }

bool BestFormFitDataEngineTix::nextProbedPoint(double (&x)[2], double (&p)[2], double& radius)
{
    if (!mIterator.get(mCurrent))
        return false;
    mIterator.next();
    mCurrent.getPosition().getComponents(mProjection, x[0], x[1]);
    mCurrent.getDirection().getComponents(mProjection, p[0], p[1]);
    radius = mCurrent.getRadius();
    return true;
}

bool BestFormFitDataEngineTix::nextPointAlong(double (&x)[2], const double (&n)[2])
{
    if (!mIterator.get(mCurrent))
        return false;
    mIterator.next();
    mCurrent.getPosition().getComponents(mProjection, x[0], x[1]);
    double r = mCurrent.getRadius();
    if (std::fabs(r) > 1e-6) {
        x[0] += r * n[0];
        x[1] += r * n[1];
    }
    return true;
}

// The width is the spread of the points' heights along n, the normal of the line: at 0 degrees n
// is (0, 1) and the width is the spread of the second plane coordinate. Without points it is 0.
double MinFormSolver::evaluate(double degrees)
{
    double t = degrees * kDegree;
    double n[2] = {-std::sin(t), std::cos(t)};
    double x[2], p[2], r;
    mEngine->reset();
    double low = 0.0, high = 0.0;
    if (mEngine->nextProbedPoint(x, p, r)) {
        // The first point's direction settles the side of n for the whole pass, so that the radii
        // of all points are applied towards one side. With differing radii the width depends on
        // that side.
        if (p[0] * n[0] + p[1] * n[1] < 0.0) {
            n[0] = -n[0];
            n[1] = -n[1];
        }
        if (std::fabs(r) > 1e-6) {
            x[0] += r * n[0];
            x[1] += r * n[1];
        }
        low = high = n[0] * x[0] + n[1] * x[1];
        while (mEngine->nextPointAlong(x, n)) {
            double h = n[0] * x[0] + n[1] * x[1];
            if (h < low)
                low = h;
            else if (h > high)
                high = h;
        }
    }
    // One insert per line: each insert of the log costs as much as the whole zone of a large set.
    char line[64];
    std::snprintf(line, sizeof line, "MinFormSolver = %.15g\n", high - low);
    gOtLog << line;
    return high - low;
}

// The caller must fill center beforehand, because it comes back unchanged when there is no point.
// The first point starts the sum, and n may come back reversed.
void MinFormSolver::centroid(double (&center)[2], double (&n)[2])
{
    double x[2], p[2], r;
    mEngine->reset();
    if (!mEngine->nextProbedPoint(center, p, r))
        return;
    if (p[0] * n[0] + p[1] * n[1] < 0.0) {
        n[0] = -n[0];
        n[1] = -n[1];
    }
    if (std::fabs(r) > 1e-6) {
        center[0] += r * n[0];
        center[1] += r * n[1];
    }
    while (mEngine->nextPointAlong(x, n)) {
        center[0] += x[0];
        center[1] += x[1];
    }
    int32_t count = mEngine->count();
    if (count > 0) {
        center[0] /= count;
        center[1] /= count;
    }
}

// The angle in degrees of the exact narrowest band, nearest to the searched one modulo a half
// turn. Only with one common radius: every point then moves by the same offset and the band of
// the raw points is the band of the objective.
static bool exactBandAngle(const CountPtr<ProbedPointList>& points, const Projection& projection, double near,
                           double& degrees)
{
    int32_t n = points->count();
    double* xy = new (std::nothrow) double[2 * (n > 0 ? n : 1)];
    if (xy == nullptr)
        return false;
    ProbedPtIterator it;
    points->bindIterator(it);
    ProbedPt point;
    int32_t k = 0;
    for (it.first(); k < n && it.get(point); it.next(), ++k)
        point.getPosition().getComponents(projection, xy[2 * k], xy[2 * k + 1]);
    n = k;
    double normal[2], width;
    bool ok = minimumWidthBand(xy, n, normal, width);
    delete[] xy;
    if (!ok)
        return false;
    // Inverts n = (-sin t, cos t) from evaluate. A normal and its opposite describe the same band,
    // so half turns are free: normal (1, 0) gives -90 degrees, and with near at 100 the second
    // loop lifts it to 90, which is 10 away.
    double a = std::atan2(-normal[0], normal[1]) / kDegree;
    while (a - near > 90.0)
        a -= 180.0;
    while (a - near < -90.0)
        a += 180.0;
    degrees = a;
    return true;
}

int32_t FitBestFormLine(const Projection& projection, MathLine& result, const CountPtr<ProbedPointList>& points)
{
    if (projection.getCode() == Projection::k3D)
        return 7;
    points->restoreSavedPoints();
    int32_t status = FitLine(projection, result, points);
    if (status != kFitOk)
        return status;
    if (points->count() == 2)
        return kFitOk;
    PosVec lsStart, lsEnd;
    result.getStart(lsStart);
    result.getEnd(lsEnd);
    int32_t code = projection.getCode();
    double s[3], e[3];
    lsStart.getComponents(code, s[0], s[1], s[2]);
    lsEnd.getComponents(code, e[0], e[1], e[2]);
    // The angle is brought into 0 to 360 degrees: a line from (0, 0) to (-1, -1) gives -135, which
    // becomes 225, and the search then runs from 223 to 227.
    double theta0 = std::atan2(e[1] - s[1], e[0] - s[0]);
    if (theta0 < 0.0)
        theta0 += kFullTurn;
    theta0 /= kDegree;

    BestFormFitDataEngineTix engine(projection, points);
    MinFormSolver solver(engine);
    double theta;
    // From here on the result already holds the least-squares line, even when an error is
    // returned, so callers must go by the status.
    if (!solver.minimize(theta0, theta, 1e-10, theta0 - 2.0, theta0 + 2.0)) {
        gOtLog << "FitBestFormLine solver failed" << '\n';
        return kFitNoConvergence;
    }
    double exact;
    // Both angles go through evaluate, so they are compared on the same objective, and a tie keeps
    // the searched one. This must happen while theta is still in degrees.
    if (!points->hasMixedRadii() && exactBandAngle(points, projection, theta, exact) &&
        solver.evaluate(exact) < solver.evaluate(theta))
        theta = exact;
    theta *= kDegree;

    LineFitInfo info;
    info.pointCount = points->count();
    if (!info.allocateResiduals())
        return kFitNoConvergence;
    double center[3] = {(s[0] + e[0]) / 2, (s[1] + e[1]) / 2, (s[2] + e[2]) / 2};
    double n[2] = {-std::sin(theta), std::cos(theta)};
    double c2[2] = {center[0], center[1]};
    solver.centroid(c2, n);
    info.direction[0] = std::cos(theta);
    info.direction[1] = std::sin(theta);
    info.direction[2] = 0.0;
    info.center[0] = c2[0];
    info.center[1] = c2[1];
    info.center[2] = center[2];
    if (points->allRadiiZero()) {
        FitEngine3<FitLine2D_ZRP> pass(points, projection);
        pass.residualAndExtremesPass(info);
    } else {
        FitEngine3<FitLine2D_MRP> pass(points, projection);
        pass.residualAndExtremesPass(info);
    }
    // The line through the centroid is generally not mid-band. Residuals from -1 to 3 give mid 1,
    // and after moving by 1 along the normal the extremes are 2 on either side; the form stays 4,
    // which is why it can be taken from the unshifted residuals.
    double mid = (info.maxResidual + info.minResidual) / 2;
    const double shift[2] = {-std::sin(theta) * mid, std::cos(theta) * mid};
    for (double* p : {info.center, info.start, info.end}) {
        p[0] += shift[0];
        p[1] += shift[1];
    }
    info.start[2] = info.end[2] = center[2];
    LineToWorld(info, projection);
    info.releaseResiduals();
    PosVec start(info.start[0], info.start[1], info.start[2]);
    PosVec end(info.end[0], info.end[1], info.end[2]);
    // Ends that coincide define no direction, so the result keeps the least-squares line.
    if ((end - start).isZero())
        return kFitTooFew;
    result.setStartPos(start);
    result.setEndPos(end);
    result.traits().setMaterial(0);
    result.setProjection(projection);
    result.setProbedPoints(points);
    result.setForm(info.maxResidual - info.minResidual);
    result.traits().setExtremePoints(info.minIndex, info.maxIndex);
    return kFitOk;
}
