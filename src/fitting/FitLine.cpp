/*
 * Fits lines to probed points, in a projection plane or in space, and stores the result in a
 * MathLine. In the plane one base class does the work: a start estimate from centroid and scatter
 * matrix, an optional iterative refinement, residuals with removal of the worst points, then the
 * end points. The variants differ in how a point is read and when the tip radius is applied. Space
 * fits have neither refinement nor compensation. FitLine picks the engine by projection and tip
 * radii and turns plane results into x, y, z afterwards.
 */
#include "fitting/FitLine.h"

#include <cmath>

#include "fitting/FitMath.h"
#include "fitting/FitReference.h"
#include "geometry/core/MathLine.h"
#include "geometry/core/ProbedPointList.h"
#include "module/OtLog.h"

// hypot guards against overflow the fits cannot meet, at several times the cost.
static inline double linePlaneLength(double a, double b) { return std::sqrt(a * a + b * b); }

// ---- two dimensions: the base ------------------------------------------------------------

bool FitLineBase2D::nextRawPoint(double (&x)[2]) { return nextPlanePosition(x); }

// Walks the points twice: first for the centroid, including the mean depth in center[2], then for
// the scatter about it, whose first eigenvector becomes the direction. Without points the centre
// is the origin.
bool FitLineBase2D::startEstimate(double (&center)[3], double (&direction)[3], LineFitInfo& info)
{
    info.material = 0;
    double sum[3] = {0.0, 0.0, 0.0};
    int32_t n = 0;
    double x3[3];
    reset();
    while (nextPoint3Compensated(x3)) {
        for (int i = 0; i < 3; ++i)
            sum[i] += x3[i];
        ++n;
    }
    for (int i = 0; i < 3; ++i)
        center[i] = n > 0 ? sum[i] / n : 0.0;
    double s[2][2] = {{0.0, 0.0}, {0.0, 0.0}};
    double x[2];
    reset();
    while (nextPointCompensated(x)) {
        double dh = x[0] - center[0];
        double dv = x[1] - center[1];
        s[0][0] += dh * dh;
        s[0][1] += dh * dv;
        s[1][1] += dv * dv;
    }
    s[1][0] = s[0][1];
    double d[2];
    double v[2][2];
    // A 2 x 2 matrix needs a single rotation, so the answer is used whatever is reported.
    SolveEigen(s, d, v);
    direction[0] = v[0][0];
    direction[1] = v[1][0];
    direction[2] = 0.0;
    return true;
}

// Gauss-Newton refinement of the line n . x + c = 0 with n of unit length. Only one component of n
// and the offset c are unknowns; the other component follows from the length. center and direction
// are written only on convergence, so a failure leaves the start values in place.
bool FitLineBase2D::iterate(double (&center)[3], double (&direction)[3], double tolerance, int32_t maxSteps)
{
    // Coordinates are taken about the start centre: far from the machine zero the offset c
    // would otherwise dwarf its own correction and the normal equations lose their digits.
    const double origin[2] = {center[0], center[1]};
    double n[2] = {-direction[1], direction[0]};
    double c = -(n[0] * (center[0] - origin[0]) + n[1] * (center[1] - origin[1]));
    // The larger component is the dependent one, because the step divides by it; its sign is kept,
    // since the square root below loses it.
    const int s = std::fabs(n[0]) >= std::fabs(n[1]) ? 0 : 1;
    const int o = 1 - s;
    const double sign = n[s] < 0.0 ? -1.0 : 1.0;
    for (int32_t step = 0; step < maxSteps; ++step) {
        if (std::fabs(n[s]) < 1e-12)
            return false;
        // Derivative of the dependent component by the free one, from n[0]^2 + n[1]^2 = 1. For a
        // direction of (1, 0), n is (0, 1) and k is 0, so j is simply the h coordinate.
        double k = -n[o] / n[s];
        double q = -c;  // n . p0 with p0 = -c n
        double a[2][2] = {{0.0, 0.0}, {0.0, 0.0}};
        double b[2] = {0.0, 0.0};
        double sumH = 0.0, sumV = 0.0;
        int32_t count = 0;
        double x[2];
        reset();
        // Read afresh with the current normal in every step, because a variant may shift its
        // points along n.
        while (nextPointAlong(x, n)) {
            sumH += x[0];
            sumV += x[1];
            double l[2] = {x[0] - origin[0], x[1] - origin[1]};
            double r = q - (n[0] * l[0] + n[1] * l[1]);
            double j = l[o] + l[s] * k;
            a[0][0] += j * j;
            a[0][1] += j;
            b[0] += r * j;
            b[1] += r;
            ++count;
        }
        a[1][0] = a[0][1];
        a[1][1] = count;
        if (!SolveLinear(a, b))
            return false;
        // SolveLinear leaves the corrections in b: first the free component, then the offset.
        n[o] += b[0];
        c += b[1];
        // A free component beyond 1 cannot belong to a unit normal, so the step has diverged.
        double rest = 1.0 - n[o] * n[o];
        if (rest < 0.0)
            return false;
        n[s] = sign * std::sqrt(rest);
        if (std::fabs(b[0]) <= 5e-7 && std::fabs(b[1]) <= tolerance) {
            if (count > 0) {
                center[0] = sumH / count;
                center[1] = sumV / count;
            }
            direction[0] = n[1];
            direction[1] = -n[0];
            return true;
        }
    }
    return false;
}

// Signed distances from the line, positive on the side of n, which is the direction turned by +90
// degrees. The index comes from the point source, since removePoint is later called with the worst
// one.
void FitLineBase2D::residualPass(LineFitInfo& info)
{
    const double n[2] = {-info.direction[1], info.direction[0]};
    const double c = -(info.center[0] * n[0] + info.center[1] * n[1]);
    info.beginPass(true);
    double x[2];
    int32_t index;
    reset();
    while (nextPointAlongIndexed(x, n, index))
        info.addResidual(index, n[0] * x[0] + n[1] * x[1] + c);
    info.endPass(count());
}

bool FitLineBase2D::readExtremePoint(bool along, const double (&n)[2], double (&x)[2])
{
    return along ? nextPointAlong(x, n) : nextRawPoint(x);
}

static double distance2(const double (&a)[2], const double (&b)[2])
{
    return linePlaneLength(a[0] - b[0], a[1] - b[1]);
}

// Second half of the search for the end points: first is the point farthest from the start of the
// list, and the point farthest from it becomes the other end. Both are projected onto the line and
// ordered along its direction, and the centre moves to their middle.
void FitLineBase2D::finishExtremes(LineFitInfo& info, bool along, double (&first)[2])
{
    const double n[2] = {-info.direction[1], info.direction[0]};
    double start[2] = {first[0], first[1]};
    double end[2] = {start[0], start[1]};
    double best = 0.0;
    double x[2];
    reset();
    while (readExtremePoint(along, n, x)) {
        double dist = distance2(x, start);
        if (dist > best) {
            best = dist;
            end[0] = x[0];
            end[1] = x[1];
        }
    }
    // base is the foot of the perpendicular from the origin, so a point's position on the line is
    // just dir . x. Centre (3, 2) and direction (1, 0) give base (0, 2); points at h = 9 and h = 1
    // then become start (1, 2), end (9, 2) and centre (5, 2).
    const double* dir = info.direction;
    double dc = dir[0] * info.center[0] + dir[1] * info.center[1];
    double base[2] = {info.center[0] - dir[0] * dc, info.center[1] - dir[1] * dc};
    double ts = dir[0] * start[0] + dir[1] * start[1];
    double te = dir[0] * end[0] + dir[1] * end[1];
    if (te - ts < 0.0) {
        double t = ts;
        ts = te;
        te = t;
    }
    for (int i = 0; i < 2; ++i) {
        info.start[i] = base[i] + ts * dir[i];
        info.end[i] = base[i] + te * dir[i];
        info.center[i] = (info.start[i] + info.end[i]) * 0.5;
    }
}

// First half of the search, on raw positions. That suffices because a shift along the normal does
// not change the position along the line. An empty list leaves the ends untouched, a single point
// serves as both.
void FitLineBase2D::extremesPass(LineFitInfo& info)
{
    const double n[2] = {-info.direction[1], info.direction[0]};
    double start[2], end[2], x[2];
    reset();
    if (!readExtremePoint(false, n, start))
        return;
    if (!readExtremePoint(false, n, end)) {
        end[0] = start[0];
        end[1] = start[1];
    }
    double best = distance2(start, end);
    while (readExtremePoint(false, n, x)) {
        double dist = distance2(x, start);
        if (dist > best) {
            best = dist;
            end[0] = x[0];
            end[1] = x[1];
        }
    }
    finishExtremes(info, false, end);
}

// Joins residualPass and the first half of extremesPass in one walk over the points. The local
// index counts in list order, which holds because fit() uses this pass only before any point has
// been removed.
void FitLineBase2D::residualAndExtremesPass(LineFitInfo& info)
{
    const double n[2] = {-info.direction[1], info.direction[0]};
    const double c = -(info.center[0] * n[0] + info.center[1] * n[1]);
    info.beginPass(true);
    double start[2] = {0.0, 0.0}, end[2] = {0.0, 0.0}, x[2];
    double best = 0.0;
    int32_t index = 0;
    reset();
    while (nextPointAlong(x, n)) {
        info.addResidual(index, n[0] * x[0] + n[1] * x[1] + c);
        if (index == 0) {
            start[0] = end[0] = x[0];
            start[1] = end[1] = x[1];
        } else if (index == 1 || distance2(x, start) > best) {
            best = distance2(x, start);
            end[0] = x[0];
            end[1] = x[1];
        }
        ++index;
    }
    info.endPass(count());
    finishExtremes(info, true, end);
}

// Turns the line round when its normal points the same way as the probe direction, so that
// afterwards u . n is not positive. It uses the engine's current sample and does not walk the
// points.
void FitLineBase2D::orientByCurrentProbe(LineFitInfo& info)
{
    FitSample s;
    currentSample(s);
    double n[2] = {-info.direction[1], info.direction[0]};
    if (s.u[0] * n[0] + s.u[1] * n[1] > 0.0) {
        info.direction[0] = -info.direction[0];
        info.direction[1] = -info.direction[1];
    }
}

// A plane fit determines no slope in depth, so both ends take the centre's mean depth.
void FitLineBase2D::depthRule(LineFitInfo& info)
{
    info.start[2] = info.end[2] = info.center[2];
    info.direction[2] = 0.0;
}

// Common course of the plane fits. iterateFlag selects the refinement; without it the start
// estimate is the answer, also after each removal. Residual storage is sized by pointCount, which
// must therefore be set first.
int32_t FitLineBase2D::fit(LineFitInfo& info, bool iterateFlag)
{
    info.pointCount = count();
    startEstimate(info.center, info.direction, info);
    orientDirection(info);
    if (iterateFlag && !iterate(info.center, info.direction, 1e-5, 50))
        return kFitNoEstimate;
    if (!info.allocateResiduals())
        return kFitNoConvergence;
    if (info.singlePass)
        residualAndExtremesPass(info);
    else
        residualPass(info);
    auto refit = [&] {
        if (iterateFlag && !iterate(info.center, info.direction, 1e-5, 50))
            return false;
        if (!iterateFlag)
            startEstimate(info.center, info.direction, info);
        orientDirection(info);
        return true;
    };
    if (!removeWorstPoints(*this, info, refit, [&] { residualPass(info); }))
        return kFitNoEstimate;
    // removeWorstPoints clears singlePass after a removal, so ends found in the joint pass are
    // searched again on the remaining points.
    if (!info.singlePass)
        extremesPass(info);
    // On return the flag has another meaning: true when no point was dropped.
    info.singlePass = info.keptCount == info.pointCount;
    info.releaseResiduals();
    return kFitOk;
}

// ---- two dimensions: the variants --------------------------------------------------------

bool FitLine2D_ZRP::nextPointAlong(double (&x)[2], const double (&n)[2])
{
    (void)n;
    return nextRawPoint(x);
}

bool FitLine2D_ZRP::nextPointCompensated(double (&x)[2]) { return nextRawPoint(x); }

bool FitLine2D_ZRP::nextPoint3Compensated(double (&x)[3]) { return nextSpacePosition(x); }

bool FitLine2D_ZRP::nextPointAlongIndexed(double (&x)[2], const double (&n)[2], int32_t& index)
{
    (void)n;
    FitSample s;
    if (!nextSample(s, index))
        return false;
    x[0] = s.p[0];
    x[1] = s.p[1];
    return true;
}

int32_t FitLine2D_ZRP::fit(LineFitInfo& info)
{
    int32_t status = FitLineBase2D::fit(info, true);
    if (status == kFitOk)
        depthRule(info);
    return status;
}

// With one common radius the line through the tip centres runs parallel to the wanted one. The raw
// positions are fitted without iteration and the result is shifted once at the end.
int32_t FitLine2D_SRP::fit(LineFitInfo& info)
{
    int32_t status = FitLineBase2D::fit(info, false);
    if (status == kFitOk)
        compensateResult(info);
    return status;
}

// Moves centre and both ends by the tip radius, to the side the probe direction points to. With
// direction (1, 0) the normal is (0, 1); a probe direction of (0, -1) and radius 2 move the line
// by -2 in v.
void FitLine2D_SRP::compensateResult(LineFitInfo& info)
{
    const double n[2] = {-info.direction[1], info.direction[0]};
    FitSample s;
    currentSample(s);
    double r = s.radius;
    if (s.u[0] * n[0] + s.u[1] * n[1] < 0.0)
        r = -r;
    for (int i = 0; i < 2; ++i) {
        info.center[i] += r * n[i];
        info.start[i] += r * n[i];
        info.end[i] += r * n[i];
    }
    depthRule(info);
}

// Shifts a position by its own tip radius along the line normal, on the side given by the probe
// direction. The result depends on n, so it must be worked out again whenever the normal changes.
static void alongNormal(const FitSample& s, const double (&n)[2], double (&x)[2])
{
    double r = s.u[0] * n[0] + s.u[1] * n[1] > 0.0 ? s.radius : -s.radius;
    x[0] = s.p[0] + r * n[0];
    x[1] = s.p[1] + r * n[1];
}

bool FitLine2D_MRP::nextPointAlong(double (&x)[2], const double (&n)[2])
{
    FitSample s;
    if (!nextSample(s))
        return false;
    alongNormal(s, n, x);
    return true;
}

// Serves the start estimate, where no line normal exists yet to shift along.
bool FitLine2D_MRP::nextPointCompensated(double (&x)[2]) { return nextPlanePosition(x, true); }

bool FitLine2D_MRP::nextPoint3Compensated(double (&x)[3]) { return nextSpacePosition(x, true); }

bool FitLine2D_MRP::nextPointAlongIndexed(double (&x)[2], const double (&n)[2], int32_t& index)
{
    FitSample s;
    if (!nextSample(s, index))
        return false;
    alongNormal(s, n, x);
    return true;
}

int32_t FitLine2D_MRP::fit(LineFitInfo& info)
{
    int32_t status = FitLineBase2D::fit(info, true);
    if (status == kFitOk)
        depthRule(info);
    return status;
}

// ---- three dimensions --------------------------------------------------------------------

bool FitLineBase3D::startEstimate(double (&center)[3], double (&direction)[3])
{
    // Two points are the least that fix a direction; the test also keeps n above zero in the
    // division below.
    if (count() < 2)
        return false;
    FitSample s;
    double sum[3] = {0.0, 0.0, 0.0};
    int32_t n = 0;
    reset();
    while (nextSample(s)) {
        for (int i = 0; i < 3; ++i)
            sum[i] += s.p[i];
        ++n;
    }
    for (int i = 0; i < 3; ++i)
        center[i] = sum[i] / n;
    double a[3][3] = {};
    reset();
    while (nextSample(s)) {
        double d[3] = {s.p[0] - center[0], s.p[1] - center[1], s.p[2] - center[2]};
        for (int i = 0; i < 3; ++i)
            for (int j = i; j < 3; ++j)
                a[i][j] += d[i] * d[j];
    }
    // Only the upper triangle was summed; the matrix is symmetric, so the rest is mirrored.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < i; ++j)
            a[i][j] = a[j][i];
    double values[3];
    double vectors[3][3];
    if (!SolveEigen(a, values, vectors))
        return false;
    for (int i = 0; i < 3; ++i)
        direction[i] = vectors[i][0];
    // An eigenvector's sign is arbitrary, so a fixed rule chooses which way the line runs.
    OrientByLargestComponent(direction);
    return true;
}

// Length of the cross product of u and a - p, which is the distance only when u has unit length.
// For the x axis through the origin and p = (5, 3, 4) it is 5.
static double distanceToLine(const double (&u)[3], const double (&a)[3], const double (&p)[3])
{
    double w[3] = {a[0] - p[0], a[1] - p[1], a[2] - p[2]};
    double c[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    return std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
}

// Distances in space have no sign, so only the largest is tracked, and endPass is told to take it
// as the worst.
void FitLine3D_ZRP::residualPass(LineFitInfo& info)
{
    info.beginPass(true);
    FitSample s;
    int32_t index;
    reset();
    while (nextSample(s, index))
        info.addDistance(index, distanceToLine(info.direction, info.center, s.p));
    info.endPass(count(), true);
}

static double distance3(const double (&a)[3], const double (&b)[3])
{
    double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Finds the two ends as the plane version does, with both walks in one method: the point farthest
// from the first one, then the point farthest from that.
void FitLine3D_ZRP::extremesPass(LineFitInfo& info)
{
    FitSample s;
    double start[3], end[3];
    reset();
    if (!nextSample(s))
        return;
    for (int i = 0; i < 3; ++i)
        start[i] = end[i] = s.p[i];
    if (nextSample(s))
        for (int i = 0; i < 3; ++i)
            end[i] = s.p[i];
    double best = distance3(start, end);
    while (nextSample(s)) {
        double dist = distance3(s.p, start);
        if (dist > best) {
            best = dist;
            for (int i = 0; i < 3; ++i)
                end[i] = s.p[i];
        }
    }
    for (int i = 0; i < 3; ++i)
        start[i] = end[i];
    best = 0.0;
    reset();
    while (nextSample(s)) {
        double dist = distance3(s.p, start);
        if (dist > best) {
            best = dist;
            for (int i = 0; i < 3; ++i)
                end[i] = s.p[i];
        }
    }
    const double* dir = info.direction;
    double dc = dir[0] * info.center[0] + dir[1] * info.center[1] + dir[2] * info.center[2];
    double ts = dir[0] * start[0] + dir[1] * start[1] + dir[2] * start[2];
    double te = dir[0] * end[0] + dir[1] * end[1] + dir[2] * end[2];
    if (te - ts < 0.0) {
        double t = ts;
        ts = te;
        te = t;
    }
    // The centre is overwritten component by component, so dc must be taken before the loop and
    // base read before the last assignment.
    for (int i = 0; i < 3; ++i) {
        double base = info.center[i] - dir[i] * dc;
        info.start[i] = base + ts * dir[i];
        info.end[i] = base + te * dir[i];
        info.center[i] = (info.start[i] + info.end[i]) * 0.5;
    }
}

// The eigenvector line already is the least-squares line in space, so every refit is just a new
// start estimate on the remaining points.
int32_t FitLine3D_ZRP::fit(LineFitInfo& info)
{
    info.pointCount = count();
    if (!startEstimate(info.center, info.direction))
        return kFitNoEstimate;
    if (!info.allocateResiduals())
        return kFitNoConvergence;
    residualPass(info);
    auto refit = [&] { return startEstimate(info.center, info.direction); };
    if (!removeWorstPoints(*this, info, refit, [&] { residualPass(info); }))
        return kFitNoEstimate;
    extremesPass(info);
    info.singlePass = info.keptCount == info.pointCount;
    info.releaseResiduals();
    return kFitOk;
}

// ---- entry point -------------------------------------------------------------------------

static void toWorld(double (&x)[3], int32_t code)
{
    Data3 w;
    w.setComponents(x[0], x[1], x[2], code);
    w.get(x[0], x[1], x[2]);
}

// Reorders all four vectors from (h, v, depth) to x, y, z. It must run exactly once, and only
// after a plane fit, as space fits work in x, y, z throughout.
void LineToWorld(LineFitInfo& info, const Projection& projection)
{
    int32_t code = projection.getCode();
    toWorld(info.center, code);
    toWorld(info.direction, code);
    toWorld(info.start, code);
    toWorld(info.end, code);
}

// Relies on the codes from k3D to kXY being consecutive; other codes are logged and refused.
static bool resolvedProjection(const Projection& projection, const char* entry)
{
    int32_t code = projection.getCode();
    if (code >= Projection::k3D && code <= Projection::kXY)
        return true;
    gOtLog << entry << " needs a resolved projection, got code " << static_cast<int>(code) << '\n';
    return false;
}

// Refuses unusable input before fitting and writes to result only once the fit has succeeded and
// its ends differ. Zero radii are tested before mixed ones, so the cheaper raw variant serves
// points that need no compensation.
int32_t FitLine(const Projection& projection, MathLine& result, const CountPtr<ProbedPointList>& points)
{
    points->restoreSavedPoints();
    if (points->count() < 2)
        return kFitTooFew;
    if (!resolvedProjection(projection, "FitLine"))
        return kFitNoEstimate;
    LineFitInfo info;
    GetFitLineInfo(*points, info);
    int32_t status;
    bool threeD = projection.getCode() == Projection::k3D;
    if (threeD) {
        if (!points->allRadiiZero())
            return kFitNo3DCompensation;
        FitEngine3<FitLine3D_ZRP> engine(points);
        status = engine.fit(info);
    } else if (points->allRadiiZero()) {
        FitEngine3<FitLine2D_ZRP> engine(points, projection);
        status = engine.fit(info);
    } else if (points->hasMixedRadii()) {
        FitEngine3<FitLine2D_MRP> engine(points, projection);
        status = engine.fit(info);
    } else {
        FitEngine3<FitLine2D_SRP> engine(points, projection);
        status = engine.fit(info);
    }
    if (status != kFitOk)
        return status;
    if (!threeD)
        LineToWorld(info, projection);
    PosVec start(info.start[0], info.start[1], info.start[2]);
    PosVec end(info.end[0], info.end[1], info.end[2]);
    // Coinciding ends give no direction, as when all points share one position.
    if ((end - start).isZero())
        return kFitTooFew;
    result.setStartPos(start);
    result.setEndPos(end);
    result.traits().setMaterial(0);
    result.setProjection(projection);
    result.setProbedPoints(points);
    // In space the form is the largest distance and one index stands for both extremes. In the
    // plane it is the width of the band: residuals from -0.01 to 0.02 give 0.03.
    if (threeD) {
        result.setForm(info.maxResidual);
        result.traits().setExtremePoints(info.maxIndex, info.maxIndex);
    } else {
        result.setForm(info.maxResidual - info.minResidual);
        result.traits().setExtremePoints(info.minIndex, info.maxIndex);
    }
    if (nistTestActive)
        CheckLineReference(result, nistDataSetName);
    return kFitOk;
}

// Logs how far the fitted line is from a reference file that holds a point on the line followed by
// its direction. It changes neither the result nor the status; a missing file or a line without
// length ends it quietly.
void CheckLineReference(const MathLine& result, const String& dataSetName)
{
    ReferenceFile file;
    if (!file.open(dataSetName))
        return;
    double point[3], ref[3];
    file.readTriple(point);
    file.readTriple(ref);
    file.close();
    PosVec start, end;
    result.getStart(start);
    result.getEnd(end);
    Vec3 d = end - start;
    if (d.isZero())
        return;
    d.normalize();
    double dir[3] = {d.x(), d.y(), d.z()};
    // A line has no preferred sense, so the direction is oriented by rule before the comparison;
    // an opposite sign would otherwise show up as a large dv.
    OrientByLargestComponent(dir);
    double a[3] = {start.x(), start.y(), start.z()};
    double dist = distanceToLine(dir, a, point);
    double dv = std::fabs(dir[0] - ref[0]) + std::fabs(dir[1] - ref[1]) + std::fabs(dir[2] - ref[2]);
    gOtLog << "***** "
           << " d=" << dist << " dv=" << dv << '\n';
}
