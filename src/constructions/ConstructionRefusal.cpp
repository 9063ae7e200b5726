/*
 * Keeps the reason for the last failed construction in one variable and detects point sets too
 * flat to fit. refuse stores a reason and answers false, so an algorithm can return its call
 * directly; the reason must be read before the next refuse or clearRefusal replaces it. Both
 * flatness tests build on spanOf, which finds the extent of the points and the one farthest off
 * their line.
 */
#include "constructions/ConstructionRefusal.h"

#include <cmath>
#include <cstdint>

#include "geometry/core/ConstructionGeometry.h"
#include "geometry/core/ProbedPointList.h"
#include "posvec/PosVec.h"
#include "posvec/Projection.h"
#include "posvec/UnitVec.h"
#include "posvec/Vec3.h"

namespace {

Refusal gLastRefusal = Refusal::kNone;

// A share of the span, not a length: points spanning 100 count as flat up to 0.1 off.
constexpr double kNearlyFlat = 1e-3;

// Sets the depth for the given projection to zero, so points that differ only in depth fall
// together. The index must be within the list.
PosVec pointAt(const ProbedPointList& points, int32_t index, int32_t code)
{
    ProbedPt p;
    points.getAt(index, p);
    PosVec at = p.getPosition();
    setDepth(at, 0.0, code);
    return at;
}

// The point farthest from a, and its distance.
int32_t farthestFrom(const ProbedPointList& points, const PosVec& a, int32_t code, double& distance)
{
    int32_t best = 0;
    distance = 0.0;
    for (int32_t i = 0; i < points.count(); ++i) {
        const double d = (pointAt(points, i, code) - a).length();
        // Strictly greater keeps the earliest of equally distant points and leaves index 0 and
        // distance 0 for a single spot.
        if (d > distance) {
            distance = d;
            best = i;
        }
    }
    return best;
}

// The largest distance of a point from the line through a along the unit d, and the point.
int32_t farthestFromLine(const ProbedPointList& points, const PosVec& a, const UnitVec& d, int32_t code,
                         double& distance)
{
    int32_t best = 0;
    distance = 0.0;
    for (int32_t i = 0; i < points.count(); ++i) {
        const double e = pointLineDistance(Projection::k3D, d, a, pointAt(points, i, code));
        if (e > distance) {
            distance = e;
            best = i;
        }
    }
    return best;
}

// The span of the points and the two that span it with the one farthest from their line; false
// for fewer than two points or a single spot.
bool spanOf(const ProbedPointList& points, int32_t code, PosVec& a, UnitVec& d, double& span, double& offLine,
            PosVec& off)
{
    if (points.count() < 2)
        return false;
    double unused = 0.0;
    // The point farthest from the first is one end, and the point farthest from that end is the
    // other: 2, 0 and 10 along a line give 10, then 0, and a span of 10.
    a = pointAt(points, farthestFrom(points, pointAt(points, 0, code), code, unused), code);
    const PosVec b = pointAt(points, farthestFrom(points, a, code, span), code);
    if (!unitOf(b - a, d))
        return false;
    off = pointAt(points, farthestFromLine(points, a, d, code, offLine), code);
    return true;
}

}  // namespace

bool refuse(Refusal reason)
{
    gLastRefusal = reason;
    return false;
}

Refusal lastRefusal() { return gLastRefusal; }

void clearRefusal() { gLastRefusal = Refusal::kNone; }

const char* refusalKey(Refusal reason)
{
    switch (reason) {
    case Refusal::kNoIntersection:
        return "CFNoIntersect";
    case Refusal::kNoCommonPoint:
        return "CFNoCommonPoint";
    case Refusal::kSquareToPlane:
        return "CFSquareToPlane";
    case Refusal::kZeroLength:
        return "CFZeroLength";
    case Refusal::kCollinear:
        return "CFColinear";
    case Refusal::kCoplanar:
        return "CFCoplanar";
    case Refusal::kUnsupported:
        return "CFUnsupported";
    case Refusal::kNone:
        break;
    }
    // runLogged takes nullptr as no reason to print, so a new reason needs its own case above to
    // show in the log.
    return nullptr;
}

// Two separate points count as collinear; a lone point does not.
bool nearlyCollinear(const CountPtr<ProbedPointList>& points, int32_t code)
{
    if (!points.isValid())
        return false;
    PosVec a, off;
    UnitVec d;
    double span = 0.0, offLine = 0.0;
    // Every point on one spot lies on any line.
    if (!spanOf(*points, code, a, d, span, offLine, off))
        return points->count() >= 2;
    return offLine <= kNearlyFlat * span;
}

bool nearlyCoplanar(const CountPtr<ProbedPointList>& points)
{
    // Collinear points answer false: they lie in many planes and give no normal.
    if (!points.isValid() || nearlyCollinear(points, Projection::k3D))
        return false;
    PosVec a, off;
    UnitVec d;
    double span = 0.0, offLine = 0.0;
    if (!spanOf(*points, Projection::k3D, a, d, span, offLine, off))
        return false;
    Vec3 across;
    UnitVec normal;
    if (!unitOf(across.cross(d, off - a), normal))
        return false;
    for (int32_t i = 0; i < points->count(); ++i) {
        if (std::fabs(normal.dot(pointAt(*points, i, Projection::k3D) - a)) > kNearlyFlat * span)
            return false;
    }
    return true;
}
