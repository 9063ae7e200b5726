/*
 * Builds distance results from two parents by reading a centre and, where there is one, a radius
 * from each, then moving the centres along one unit direction. The readers for round features and
 * for lines return a grade with the geometry: a failed read ends the construction, while a missing
 * radius ends only the nearest and farthest variants. The plane constructions read through a
 * helper that knows no projection and store code 0. The ends go into the result last, so a refused
 * construction leaves it unwritten.
 */
#include "constructions/CentreDistances.h"

#include <initializer_list>

#include "constructions/ResultAccess.h"
#include "geometry/core/FeatureTypes.h"
#include "geometry/core/MathDistance.h"
#include "geometry/core/MathFeat.h"
#include "misc/SystemConfig.h"
#include "posvec/PosVec.h"
#include "posvec/UnitVec.h"
#include "posvec/Vec3.h"

namespace {

// Returns false, with nothing written, when the result handle does not yield a distance.
bool setDistance(CountPtr<MathFeat>& result, const PosVec& start, const PosVec& end, int32_t code)
{
    MathDistance* distance = distanceResult(result);
    if (distance == nullptr)
        return false;
    distance->setStartPos(start);
    distance->setEndPos(end);
    setResultProjection(*distance, code);
    return true;
}

// The radius of a parent by its kind, as far as the projection in use gives one.
CentresRead radiusOf(const MathFeat& parent, int32_t code, double& radius)
{
    switch (parent.getType()) {
    case featureType::kCircle:
    case featureType::kArc:
        // Under code 0 a circle or an arc has no radius to offer, while the sphere below is read
        // whatever the code.
        if (code == 0 || !circleOrArcRadius(parent, radius))
            return CentresRead::kWithoutRadius;
        return CentresRead::kComplete;
    case featureType::kPoint:
        radius = 0.0;
        return CentresRead::kComplete;
    case featureType::kSphere:
        return sphereRadius(parent, radius) ? CentresRead::kComplete : CentresRead::kWithoutRadius;
    default:
        return CentresRead::kWithoutRadius;
    }
}

enum class Extreme { kNearest, kFarthest };

// Treats the centres as lying on one axis along u, the first at 0 and the second at d, and picks a
// sign for each radius; the ends are then sA * rA and d + sB * rB. With radii 2 and 3 and d = 10
// the nearest ends are 2 and 7, a gap of 5, and the farthest are -2 and 13, a length of 15. Both
// radii have to be known.
bool roundDistance(ParentResults& parents, CountPtr<MathFeat>& result, Extreme extreme)
{
    if (!noSlotOrRectangle(parents))
        return false;
    PosVec cA, cB;
    double rA = 0.0, rB = 0.0;
    int32_t code = 0;
    if (getCentresAndRadii(parents, cA, rA, cB, rB, code) != CentresRead::kComplete)
        return false;
    UnitVec u;
    inPlaneDirection(code, cA, cB, u);
    const double d = projectedDistance(code, cA, cB);
    // The signs of the moves along u of the first and the second centre.
    double sA = 0.0, sB = 0.0;
    const bool nearest = extreme == Extreme::kNearest;
    // Touching counts as apart or as nested, not as crossing: with radii 2 and 3 and d = 5 both
    // nearest ends fall on 2.
    if (rA + rB <= d) {
        sA = nearest ? 1.0 : -1.0;
        sB = nearest ? -1.0 : 1.0;
    } else if (d + rA <= rB) {
        // The first circle lies inside the second. With rA = 1, rB = 5 and d = 2 the nearest ends
        // are -1 and -3, a gap of 2, and the farthest are 1 and 7, the wider gap on the other
        // side. Concentric circles of 1 and 5 come here too, with u the fixed axis.
        sA = nearest ? -1.0 : 1.0;
        sB = nearest ? -1.0 : 1.0;
    } else if (d + rB <= rA) {
        // The mirror case: rA = 5, rB = 1 and d = 2 give 5 and 3 as the nearest ends, -5 and 1 as
        // the farthest.
        sA = nearest ? 1.0 : -1.0;
        sB = nearest ? 1.0 : -1.0;
    } else if (!nearest) {
        sA = -1.0;
        sB = 1.0;
    } else if (rA >= rB) {
        // The circles cross. The larger one keeps its end on the side facing the other centre, and
        // the sign of the smaller depends on whether its centre lies within the larger. With rA =
        // 5 and rB = 4, d = 3 gives the ends 5 and 7, while d = 6 gives 5 and 2.
        sA = 1.0;
        sB = d < rA ? 1.0 : -1.0;
    } else {
        sA = d < rB ? -1.0 : 1.0;
        sB = -1.0;
    }
    PosVec start, end;
    pointAlong(cA, u, sA * rA, start);
    pointAlong(cB, u, sB * rB, end);
    return setDistance(result, start, end, code);
}

bool lineRoundDistance(ParentResults& parents, CountPtr<MathFeat>& result, Extreme extreme)
{
    if (!noSlotOrRectangle(parents))
        return false;
    PosVec s, c, foot;
    UnitVec d, u;
    double r = 0.0;
    int32_t code = 0;
    if (getLineAndPosition(parents, s, d, c, r, code) != CentresRead::kComplete)
        return false;
    // The foot is found without the projection; only the move away from the centre is held to the
    // plane.
    projectPointOnLine(d, s, c, foot);
    inPlaneDirection(code, c, foot, u);
    PosVec end;
    // u points from the centre to the foot, so r shortens the distance and -r lengthens it: within
    // the plane, a centre 10 from the line with r = 3 gives 7 or 13.
    pointAlong(c, u, extreme == Extreme::kNearest ? r : -r, end);
    return setDistance(result, foot, end, code);
}

// Turns the direction round for the farthest end instead of changing the sign of the radius. A
// sphere of radius 2 with its centre 10 from the plane gives 8 and 12.
bool planeRoundDistance(ParentResults& parents, CountPtr<MathFeat>& result, Extreme extreme)
{
    PosVec p, f;
    double r = 0.0;
    UnitVec u;
    if (!getPlaneAndPosition(parents, p, f, r))
        return false;
    // A centre in the plane leaves no side to take.
    if (!unitOf(extreme == Extreme::kNearest ? f - p : p - f, u))
        return false;
    PosVec end;
    pointAlong(p, u, r, end);
    return setDistance(result, f, end, 0);
}

}  // namespace

void inPlaneDirection(int32_t code, const Data3& a, const Data3& b, UnitVec& out)
{
    Vec3 v(b);
    v -= a;
    v.clearNormalComponent(code);
    if (v.isZero()) {
        // The replacement has to lie in the plane, so it differs from the axis just cleared.
        // Callers can then move along the result without testing for coinciding centres.
        if (code == 1)
            v.set(0.0, 1.0, 0.0);
        else if (code == 2)
            v.set(0.0, 0.0, 1.0);
        else
            v.set(1.0, 0.0, 0.0);
    }
    unitOf(v, out);
}

CentresRead getCentresAndRadii(ParentResults& parents, PosVec& cA, double& rA, PosVec& cB, double& rB, int32_t& code)
{
    CountPtr<MathFeat> a, b;
    if (!takeTwoParents(parents, a, b))
        return CentresRead::kFailed;
    const int32_t projection = commonProjection(a, b, false, true);
    PosVec centreA, centreB;
    if (!a->getCenter(centreA) || !b->getCenter(centreB))
        return CentresRead::kFailed;
    // A two-dimensional machine with a Z axis keeps the heights it measured.
    if (gSystemConfig.isFull3D() || !gSystemConfig.isZAxisEnabled())
        equalizeDepth(projection, centreA, centreB);
    // The outputs are written once both centres are known, so kFailed leaves them as they were.
    // With kWithoutRadius the centres and the code are already usable, which constructRadDist
    // relies on, but a radius may be unset.
    cA = centreA;
    cB = centreB;
    code = projection;
    if (radiusOf(*a, projection, rA) != CentresRead::kComplete)
        return CentresRead::kWithoutRadius;
    return radiusOf(*b, projection, rB);
}

bool noSlotOrRectangle(ParentResults& parents)
{
    CountPtr<MathFeat> a, b;
    // The return value is not needed, since each caller goes on to a reader that fails without two
    // parents.
    takeTwoParents(parents, a, b);
    for (const CountPtr<MathFeat>* p : {&a, &b}) {
        if (isType(*p, featureType::kSlot) || isType(*p, featureType::kRectangle))
            return false;
    }
    return true;
}

CentresRead getLineAndPosition(ParentResults& parents, PosVec& start, UnitVec& direction, PosVec& centre,
                               double& radius, int32_t& code)
{
    CountPtr<MathFeat> line, other;
    if (!takeTwoParents(parents, line, other))
        return CentresRead::kFailed;
    // Only the first parent is tested; if the one now in front has no line geometry, the read
    // below refuses it.
    if (line->traits().isPositional())
        swapParents(line, other);
    const int32_t projection = commonProjection(line, other, false, false);
    PosVec s, e, c;
    UnitVec d;
    if (!getLineGeometry(line, s, e, d) || !other->getCenter(c))
        return CentresRead::kFailed;
    start = s;
    direction = d;
    centre = c;
    code = projection;
    return radiusOf(*other, projection, radius);
}

bool getPlaneAndPosition(ParentResults& parents, PosVec& p, PosVec& f, double& radius)
{
    CountPtr<MathFeat> plane, other;
    if (!takeTwoParents(parents, plane, other))
        return false;
    if (plane->traits().isPositional())
        swapParents(plane, other);
    PosVec pc, c;
    UnitVec n;
    if (!getPlaneCenterNormal(plane, pc, n) || !other->getCenter(c))
        return false;
    p = c;
    projectPointOnPlane(n, pc, c, f);
    // A circle or an arc is measured from its centre here, so its nearest and farthest distances
    // to the plane agree.
    radius = 0.0;
    if (other->getType() == featureType::kSphere)
        sphereRadius(*other, radius);
    return true;
}

bool constructRadDist(ParentResults& parents, CountPtr<MathFeat>& result)
{
    PosVec cA, cB;
    double rA = 0.0, rB = 0.0;
    int32_t code = 0;
    // The centres are enough: circles without a common plane still have a centre distance.
    if (getCentresAndRadii(parents, cA, rA, cB, rB, code) == CentresRead::kFailed)
        return false;
    return setDistance(result, cA, cB, code);
}

bool constructRadNearDist(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return roundDistance(parents, result, Extreme::kNearest);
}

bool constructRadFarDist(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return roundDistance(parents, result, Extreme::kFarthest);
}

bool constructToLineDist(ParentResults& parents, CountPtr<MathFeat>& result)
{
    PosVec s, c, foot;
    UnitVec d;
    double r = 0.0;
    int32_t code = 0;
    // The radius is not used, so a parent without one still gives a distance.
    if (getLineAndPosition(parents, s, d, c, r, code) == CentresRead::kFailed)
        return false;
    projectPointOnLine(d, s, c, foot);
    return setDistance(result, foot, c, code);
}

bool constructNearToLineDist(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return lineRoundDistance(parents, result, Extreme::kNearest);
}

bool constructFarToLineDist(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return lineRoundDistance(parents, result, Extreme::kFarthest);
}

bool constructCenterToPlane(ParentResults& parents, CountPtr<MathFeat>& result)
{
    PosVec p, f;
    double r = 0.0;
    if (!getPlaneAndPosition(parents, p, f, r))
        return false;
    return setDistance(result, f, p, 0);
}

bool constructNearToPlane(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return planeRoundDistance(parents, result, Extreme::kNearest);
}

bool constructFarToPlane(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return planeRoundDistance(parents, result, Extreme::kFarthest);
}
