/*
 * Fits circles to probed points by form criteria, working on (h, v) pairs in one projection plane.
 * Both contact fits share one path: a least-squares arc supplies centre, form and first contact, a
 * walk moves the centre from contact to contact, the exact circle is tried against it, and a
 * common tip radius is added last. The least radial fit starts from the least-squares circle and
 * runs a numeric search only where the exact zone fails. Point access goes through one engine
 * whose iterator is shared state, so each walk over the points begins with reset().
 */
#include "fitting/FitExtremeCircle.h"

#include <cmath>
#include <new>

#include "fitting/FitArc.h"
#include "fitting/FitCircle.h"
#include "fitting/MinimumZone.h"
#include "geometry/core/MathArc.h"
#include "geometry/core/MathCircle.h"
#include "module/OtLog.h"

namespace {

constexpr double kExtremePi = 3.141592653589793;
constexpr double kTurn = 6.283185307179586;
constexpr double kGate = 3.0543261909900767;   // 175 degrees
constexpr double kMinSpan = 3.22885911618951;  // 185 degrees
// Distances that agree to this are equal: on a perfect circle rounding must not hide a contact.
constexpr double kContactTolerance = 1e-12;

struct P2 {
    double h, v;
};

// Direction from p to q in radians. A negative atan2 result is raised by a full turn, so that
// angles can be sorted and compared as plain numbers: q straight below p gives -pi/2, returned as
// 3pi/2.
double polarAngle(const P2& p, const P2& q)
{
    double a = std::atan2(q.v - p.v, q.h - p.h);
    return a < 0.0 ? a + kTurn : a;
}

double distance(const P2& a, const P2& b) { return std::sqrt((a.h - b.h) * (a.h - b.h) + (a.v - b.v) * (a.v - b.v)); }

// Sorts the three directions seen from c and tests the gaps between them. Directions of 10, 130
// and 250 degrees have gaps of 120 and a spread of 240, which passes; 10, 60 and 120 spread over
// only 110 and fail. Two equal contacts cannot pass, since the remaining gap would have to be both
// below and above kGate.
bool contactsEnclose(const P2& c, const P2& a, const P2& b, const P2& d)
{
    double t[3] = {polarAngle(c, a), polarAngle(c, b), polarAngle(c, d)};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2 - i; ++j)
            if (t[j] > t[j + 1]) {
                double x = t[j];
                t[j] = t[j + 1];
                t[j + 1] = x;
            }
    return t[1] - t[0] < kGate && t[2] - t[1] < kGate && t[2] - t[0] > kGate;
}

// Tells whether b, seen from c, lies inside the smaller arc between a and d. When the sorted outer
// angles are more than half a turn apart, that arc runs through the zero direction: with 10 and
// 300 degrees, 350 lies between and 100 does not. Exactly opposite directions give false, as
// neither arc is smaller.
bool liesBetween(const P2& c, const P2& a, const P2& b, const P2& d)
{
    double alpha = polarAngle(c, a), gamma = polarAngle(c, d), beta = polarAngle(c, b);
    if (alpha > gamma) {
        double x = alpha;
        alpha = gamma;
        gamma = x;
    }
    if (gamma - alpha < kExtremePi)
        return alpha < beta && beta < gamma;
    return gamma - alpha > kExtremePi && (beta < alpha || beta > gamma);
}

// Unit vector halfway between the headings from a to c and from d to c, so it leads away from both
// contacts.
P2 contactBisector(const P2& c, const P2& a, const P2& d)
{
    double pa = polarAngle(a, c), pd = polarAngle(d, c);
    double m = (pa + pd) / 2;
    P2 u{std::cos(m), std::sin(m)};
    // A plain mean fails across the zero direction: headings of 10 and 350 degrees average to 180
    // although their middle is 0, so the vector is turned round.
    if (std::fabs(pa - pd) > kExtremePi)
        u = P2{-u.h, -u.v};
    return u;
}

P2 unit(P2 u)
{
    double len = std::sqrt(u.h * u.h + u.v * u.v);
    // A vector too short to have a direction is returned as it is, which avoids a division by
    // nearly zero.
    return len > 1e-12 ? P2{u.h / len, u.v / len} : u;
}

P2 pointOf(MinMaxFitDataEngine& engine, int32_t index)
{
    P2 p{0.0, 0.0};
    engine.pointAt(index, p.h, p.v);
    return p;
}

// Point indices of the current contacts. c1 and c3 are the outer pair that steers the next move,
// c2 is the one set aside. Equal c1 and c3 mean that there is only one contact so far.
struct Contacts {
    int32_t c1, c2, c3;
};

// Moves centre along u, keeping the circle through c1, until another point touches it. At a
// contact it goes back one step and continues with a tenth of the step, so the centre ends just
// short of the contact. A form of 0.05 starts with steps of 0.01, then 0.001, then 0.0001. When it
// returns false, centre has already moved and must not be used.
bool lineSearch(MinMaxFitDataEngine& engine, P2& centre, double& radius, double form, const P2& u, Contacts& k,
                bool inscribed)
{
    P2 p1 = pointOf(engine, k.c1);
    double step = std::fabs(form / 5);
    int32_t found = -1;
    for (int32_t refinement = 0; refinement < 5; ++refinement) {
        int32_t blocking = -1;
        // Ten of the reduced steps make up the previous one; the eleventh leaves room for
        // rounding, so that the contact is met again. In the first round the steps reach 2.2 times
        // the form.
        for (int32_t advance = 0; advance < 11 && blocking < 0; ++advance) {
            centre.h += step * u.h;
            centre.v += step * u.v;
            double r = distance(centre, p1);
            P2 q;
            engine.reset();
            for (int32_t j = 0; engine.nextPoint(q.h, q.v); ++j) {
                // These two lie on the circle already and would block the first step.
                if (j == k.c1 || j == k.c3)
                    continue;
                double d = distance(centre, q);
                // An inscribed circle is stopped by a point on or inside it, a superscribed one by
                // a point on or outside it.
                if (inscribed ? r >= d - kContactTolerance : r <= d + kContactTolerance) {
                    blocking = j;
                    break;
                }
            }
        }
        if (blocking < 0)
            return false;
        found = blocking;
        centre.h -= step * u.h;
        centre.v -= step * u.v;
        if (std::fabs(step) < 1e-6)
            break;
        step /= 10;
    }
    radius = distance(centre, p1);
    k.c2 = found;
    P2 pf = pointOf(engine, found);
    if (contactsEnclose(centre, p1, pointOf(engine, k.c3), pf))
        return true;
    // The second contact simply joins the first. Later the new point becomes an outer contact, and
    // the old one in the middle moves to c2: c3 if it lies between c1 and the new point, otherwise
    // c1.
    if (k.c1 == k.c3) {
        k.c3 = found;
    } else if (liesBetween(centre, p1, pointOf(engine, k.c3), pf)) {
        k.c2 = k.c3;
        k.c3 = found;
    } else {
        k.c2 = k.c1;
        k.c1 = found;
    }
    return true;
}

// Starts from a single contact and moves the centre away from it for the inscribed circle, which
// grows, or towards it for the superscribed one, which shrinks. Up to four more moves follow the
// bisector of c1 and c3. center is written only on success, but radius may hold an intermediate
// value after a failure.
bool contactSearch(MinMaxFitDataEngine& engine, double (&center)[2], double& radius, int32_t start, double form,
                   bool inscribed)
{
    const P2 c0{center[0], center[1]};
    P2 centre = c0;
    Contacts k{start, start, start};
    P2 pk = pointOf(engine, start);
    P2 u = inscribed ? unit(P2{c0.h - pk.h, c0.v - pk.v}) : unit(P2{pk.h - c0.h, pk.v - c0.v});
    if (!lineSearch(engine, centre, radius, form, u, k, inscribed))
        return false;
    for (int32_t i = 0; i < 4; ++i) {
        if (contactsEnclose(c0, pointOf(engine, k.c1), pointOf(engine, k.c2), pointOf(engine, k.c3)))
            break;
        u = contactBisector(c0, pointOf(engine, k.c1), pointOf(engine, k.c3));
        if (!inscribed)
            u = P2{-u.h, -u.v};
        if (!lineSearch(engine, centre, radius, form, u, k, inscribed))
            return false;
    }
    center[0] = centre.h;
    center[1] = centre.v;
    return true;
}

// The points in use as (h, v) pairs; nullptr when they cannot be copied.
double* copyPoints(MinMaxFitDataEngine& engine, int32_t n)
{
    // Holds h at 2i and v at 2i + 1, with room for one pair even when n is 0. The caller releases
    // it with delete[].
    double* xy = new (std::nothrow) double[2 * (n > 0 ? n : 1)];
    if (xy == nullptr)
        return nullptr;
    engine.reset();
    for (int32_t i = 0; i < n && engine.nextPoint(xy[2 * i], xy[2 * i + 1]); ++i) {
    }
    return xy;
}

// Radius of the largest circle about c with no point inside; 1e300 when there are no points.
double nearestDistance(const double* xy, int32_t n, const double (&c)[2])
{
    double best = 1e300;
    for (int32_t i = 0; i < n; ++i) {
        double d = std::sqrt((xy[2 * i] - c[0]) * (xy[2 * i] - c[0]) + (xy[2 * i + 1] - c[1]) * (xy[2 * i + 1] - c[1]));
        if (d < best)
            best = d;
    }
    return best;
}

double farthestDistance(const double* xy, int32_t n, const double (&c)[2])
{
    double best = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        double d = std::sqrt((xy[2 * i] - c[0]) * (xy[2 * i] - c[0]) + (xy[2 * i + 1] - c[1]) * (xy[2 * i + 1] - c[1]));
        if (d > best)
            best = d;
    }
    return best;
}

// Replaces the searched circle by the exact one when that is better.
void finishExactly(MinMaxFitDataEngine& engine, int32_t n, double (&center)[2], double& radius, bool inscribed)
{
    double* xy = copyPoints(engine, n);
    if (xy == nullptr)
        return;
    double c[2] = {center[0], center[1]};
    double r;
    if (inscribed) {
        // Measured again over all points, because the walk stops a little short of its last
        // contact. The candidate's radius is measured the same way, so the two compare on equal
        // terms.
        radius = nearestDistance(xy, n, center);
        if (largestEmptyCircleFrom(xy, n, c, r)) {
            r = nearestDistance(xy, n, c);
            if (r > radius) {
                center[0] = c[0];
                center[1] = c[1];
                radius = r;
            }
        }
    } else {
        radius = farthestDistance(xy, n, center);
        if (minimumEnclosingCircle(xy, n, c, r)) {
            r = farthestDistance(xy, n, c);
            if (r < radius) {
                center[0] = c[0];
                center[1] = c[1];
                radius = r;
            }
        }
    }
    delete[] xy;
}

// The exact zone replaces the circle about the centre given when strictly narrower (else the
// radius is that centre's mid-range); false when the exchange found none.
bool finishMinimumZone(MinMaxFitDataEngine& engine, int32_t n, double (&center)[2], double& radius)
{
    double* xy = copyPoints(engine, n);
    if (xy == nullptr)
        return false;
    double low = 0.0, high = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        double d = std::sqrt((xy[2 * i] - center[0]) * (xy[2 * i] - center[0]) +
                             (xy[2 * i + 1] - center[1]) * (xy[2 * i + 1] - center[1]));
        low = i == 0 || d < low ? d : low;
        high = i == 0 || d > high ? d : high;
    }
    double c[2] = {center[0], center[1]};
    double zone, mid;
    bool found = minimumZoneCircleFrom(xy, n, c, zone, mid);
    // When nothing is found, centre and radius keep the caller's values; the second call in
    // FitLeastRadialCircle relies on this. Distances from 9.98 to 10.04 make a width of 0.06 and a
    // mid-range of 10.01.
    if (found && zone < high - low) {
        center[0] = c[0];
        center[1] = c[1];
        radius = mid;
    } else if (found) {
        radius = (high + low) / 2.0;
    }
    delete[] xy;
    return found;
}

// Takes the residuals of the finished circle and stores both. The engine needs the centre in (h,
// v, depth) order, so CircleToWorld has to follow evaluate and precede setCenterPos. Residuals
// from -0.01 to 0.02 give a form of 0.03.
void writeCircle(const Projection& projection, MathCircle& result, const CountPtr<ProbedPointList>& points,
                 const double (&center)[2], double depth, double radius, const UnitVec& normal)
{
    CircleFitInfo info;
    info.center[0] = center[0];
    info.center[1] = center[1];
    info.center[2] = depth;
    info.radius = radius;
    info.pointCount = points->count();
    FitEngine3<FitCircle2D_ZRP> engine(points, projection);
    engine.evaluate(info);
    CircleToWorld(info, projection.getCode());
    result.setCenterPos(PosVec(info.center[0], info.center[1], info.center[2]));
    result.setRadius(radius);
    result.setForm(info.maxResidual - info.minResidual);
    result.traits().setExtremePoints(info.minIndex, info.maxIndex);
    result.setProjection(projection);
    result.setProjectionVec(normal);
}

bool resolvedPlane(const Projection& projection)
{
    int32_t code = projection.getCode();
    return code >= Projection::kYZ && code <= Projection::kXY;
}

int32_t fitExtreme(const Projection& projection, MathCircle& result, const CountPtr<ProbedPointList>& points,
                   bool inscribed)
{
    const char* name = inscribed ? "FitMaxInscribedCircle" : "FitMinSuperscribedCircle";
    if (projection.getCode() == Projection::k3D)
        return 7;
    if (points->hasMixedRadii())
        return kFitMixedRadii;
    points->restoreSavedPoints();
    if (!resolvedPlane(projection)) {
        gOtLog << name << " needs a resolved projection, got code " << static_cast<int>(projection.getCode()) << '\n';
        return kFitNoEstimate;
    }
    MathArc arc(result);
    int32_t status = FitArc(projection, arc, points);
    if (status != kFitOk)
        return status;
    if (points->count() == 3)
        return FitCircle(projection, result, points);
    // On a shorter arc the contacts may never surround the centre, and the walk would have no
    // place to end.
    if (arc.getSweepAngle() < kMinSpan)
        return 8;
    // The arc's extreme points supply the first contact, minIndex for the inscribed circle and
    // maxIndex for the superscribed one; its form sets the step length.
    int32_t minIndex, maxIndex;
    arc.traits().getExtremePoints(minIndex, maxIndex);
    double form = arc.getForm();
    MinMaxFitDataEngineTix engine(projection, points);
    const PosVec& c = arc.getCenterPos();
    double center[2] = {c.getComponent(projection.firstAxisIndex()), c.getComponent(projection.secondAxisIndex())};
    double depth = c.getComponent(projection.normalAxisIndex());
    double radius = 0.0;
    bool zero = points->allRadiiZero();
    gOtLog << name << (zero ? " FitCircle2D_ZRP" : " FitCircle2D_SRP") << '\n';
    bool found = inscribed ? maxInscribedSearch(engine, center, radius, minIndex, form)
                           : minSuperscribedSearch(engine, center, radius, maxIndex, form);
    if (!found)
        return kFitNoConvergence;
    // Search and exact finish both work on the probed positions, so the tip radius may only be
    // applied after them. It changes the radius and leaves the centre alone.
    finishExactly(engine, points->count(), center, radius, inscribed);
    if (!zero)
        applyTipRadius(engine, center, radius);
    writeCircle(projection, result, points, center, depth, radius, arc.getProjectionVec());
    return kFitOk;
}

}  // namespace

MinMaxFitDataEngineTix::MinMaxFitDataEngineTix(const Projection& projection, const CountPtr<ProbedPointList>& points)
    : mPoints(points), mProjection(projection.getCode())
{
    mPoints->bindIterator(mIterator);
}

void MinMaxFitDataEngineTix::reset() { mIterator.first(); }

// Reads the entry before moving the iterator on. At the end of the list h and v stay as they were.
bool MinMaxFitDataEngineTix::nextPoint(double& h, double& v)
{
    if (!mIterator.get(mCurrent))
        return false;
    mIterator.next();
    mCurrent.getPosition().getComponents(mProjection, h, v);
    return true;
}

bool MinMaxFitDataEngineTix::pointAt(int32_t index, double& h, double& v)
{
    ProbedPt point;
    if (!mPoints->getAt(index, point))
        return false;
    point.getPosition().getComponents(mProjection, h, v);
    return true;
}

bool MinMaxFitDataEngineTix::nextPointWithProbe(double (&p)[2], double (&u)[2], double& radius)
{
    if (!mIterator.get(mCurrent))
        return false;
    mIterator.next();
    mCurrent.getPosition().getComponents(mProjection, p[0], p[1]);
    mCurrent.getDirection().getComponents(mProjection, u[0], u[1]);
    radius = mCurrent.getRadius();
    return true;
}

// The quantity the solver minimises: the width of the ring about (x, y) that holds all points. The
// mid-range is a by-product, so midRange() belongs to the centre evaluated last.
double LeastRadialSolver::evaluate(double x, double y)
{
    P2 c{x, y}, q;
    double low = 0.0, high = 0.0;
    mEngine->reset();
    for (int32_t i = 0; mEngine->nextPoint(q.h, q.v); ++i) {
        double d = distance(c, q);
        if (i == 0)
            low = high = d;
        else if (d < low)
            low = d;
        else if (d > high)
            high = d;
    }
    mMidRange = (high + low) / 2;
    return high - low;
}

bool maxInscribedSearch(MinMaxFitDataEngine& engine, double (&center)[2], double& radius, int32_t start, double form)
{
    return contactSearch(engine, center, radius, start, form, true);
}

bool minSuperscribedSearch(MinMaxFitDataEngine& engine, double (&center)[2], double& radius, int32_t start, double form)
{
    return contactSearch(engine, center, radius, start, form, false);
}

// Limits the search to twice the form on either side of the start: a form of 0.02 about (5, 5)
// allows 4.96 to 5.04 on both axes. center and radius are unchanged when the solver fails.
bool leastRadialSearch(MinMaxFitDataEngine& engine, double (&center)[2], double& radius, double form)
{
    LeastRadialSolver solver(engine);
    double start[2] = {center[0], center[1]};
    double tolerances[2] = {1e-5, 1e-5};
    double f2 = 2.0 * form;
    double bounds[4] = {start[0] - f2, start[0] + f2, start[1] - f2, start[1] + f2};
    double solution[2];
    if (!solver.solve(start, tolerances, bounds, solution, 1e-6, 100))
        return false;
    center[0] = solution[0];
    center[1] = solution[1];
    radius = solver.midRange();
    return true;
}

// One point is enough, since the callers have already turned away mixed radii. Its probe direction
// gives the sign: with the centre at the origin, a point at (9, 0), direction (1, 0) and tip
// radius 1, a radius of 9 becomes 10; the opposite direction makes it 8.
void applyTipRadius(MinMaxFitDataEngineTix& engine, const double (&center)[2], double& radius)
{
    double p[2], u[2], r;
    engine.reset();
    if (!engine.nextPointWithProbe(p, u, r))
        return;
    radius += (p[0] - center[0]) * u[0] + (p[1] - center[1]) * u[1] < 0.0 ? -r : r;
}

int32_t FitMaxInscribedCircle(const Projection& projection, MathCircle& result, const CountPtr<ProbedPointList>& points)
{
    return fitExtreme(projection, result, points, true);
}

int32_t FitMinSuperscribedCircle(const Projection& projection, MathCircle& result,
                                 const CountPtr<ProbedPointList>& points)
{
    return fitExtreme(projection, result, points, false);
}

int32_t FitLeastRadialCircle(const Projection& projection, MathCircle& result, const CountPtr<ProbedPointList>& points)
{
    if (projection.getCode() == Projection::k3D)
        return 7;
    if (points->hasMixedRadii())
        return kFitMixedRadii;
    points->restoreSavedPoints();
    if (!resolvedPlane(projection))
        return kFitNoEstimate;
    int32_t status = FitCircle(projection, result, points);
    if (status != kFitOk || points->count() == 3)
        return status;
    MinMaxFitDataEngineTix engine(projection, points);
    const PosVec& c = result.getCenterPos();
    double center[2] = {c.getComponent(projection.firstAxisIndex()), c.getComponent(projection.secondAxisIndex())};
    double depth = c.getComponent(projection.normalAxisIndex());
    double radius = 0.0;
    // The exchange runs from the least-squares centre; the search only stands in where it fails.
    if (!finishMinimumZone(engine, points->count(), center, radius)) {
        if (!leastRadialSearch(engine, center, radius, result.getForm()))
            return kFitNoConvergence;
        // Tries the exact zone again from the searched centre. If that fails too, the searched
        // circle stands, so the result needs no test.
        finishMinimumZone(engine, points->count(), center, radius);
    }
    if (!points->allRadiiZero())
        applyTipRadius(engine, center, radius);
    writeCircle(projection, result, points, center, depth, radius, result.getProjectionVec());
    return kFitOk;
}
