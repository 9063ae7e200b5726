/*
 * Computes where lines, circles, cylinders, spheres and planes meet and writes one point with its
 * projection. For paired crossings, takeCrossing runs a shared function that answers both points
 * and keeps the one asked for, so the two constructions of a pair agree on the numbering. The
 * other constructions compute their single point directly. All of them write through setPoint,
 * after the geometry has succeeded. Parents given in the other order are swapped by type or radius
 * before their geometry is read.
 */
#include "constructions/IntersectionPoints.h"

#include <cmath>

#include "constructions/ConstructionRefusal.h"
#include "constructions/ResultAccess.h"
#include "geometry/core/FeatureTypes.h"
#include "geometry/core/MathFeat.h"
#include "geometry/core/MathPoint.h"
#include "posvec/PosVec.h"
#include "posvec/UnitVec.h"
#include "posvec/Vec3.h"

namespace {

using Crossings = bool (*)(ParentResults&, PosVec&, PosVec&, int32_t&);

bool setPoint(CountPtr<MathFeat>& result, const PosVec& position, int32_t code)
{
    MathPoint* point = pointResult(result);
    if (point == nullptr)
        return false;
    point->setPos(position);
    setResultProjection(*point, code);
    return true;
}

// The result is tested before the crossing is computed, so a result of the wrong type fails
// without a refusal being raised for the geometry.
bool takeCrossing(Crossings crossings, bool first, ParentResults& parents, CountPtr<MathFeat>& result)
{
    if (pointResult(result) == nullptr)
        return false;
    PosVec point1, point2;
    int32_t code = 0;
    if (!crossings(parents, point1, point2, code))
        return false;
    return setPoint(result, first ? point1 : point2, code);
}

}  // namespace

bool constructLLInt(ParentResults& parents, CountPtr<MathFeat>& result)
{
    CountPtr<MathFeat> a, b;
    takeTwoParents(parents, a, b);
    if (pointResult(result) == nullptr)
        return false;
    PosVec s1, e1, s2, e2;
    UnitVec d1, d2;
    if (!getLineGeometry(a, s1, e1, d1) || !getLineGeometry(b, s2, e2, d2))
        return false;
    const int32_t code = commonProjection(a, b, true, false);
    PosVec point1, point2;
    if (!closestPointsOfLines(code, d1, s1, d2, s2, point1, point2))
        return refuse(Refusal::kNoIntersection);
    // Lines in space need not touch, so the point lies halfway between their closest points: the x
    // axis and a line along y at z = 2 give (0, 0, 1).
    PosVec middle;
    middle.midpoint(point1, point2);
    return setPoint(result, middle, code);
}

bool cylinderAxisCrossings(ParentResults& parents, PosVec& point1, PosVec& point2, int32_t& code)
{
    CountPtr<MathFeat> thick, thin;
    if (!takeTwoParents(parents, thick, thin))
        return false;
    // Taken before the parents may be swapped, so it is formed from them in their given order.
    const int32_t projection = commonProjection(thick, thin, false, true);
    double R = 0.0, r = 0.0;
    if (!cylinderRadius(*thick, R) || !cylinderRadius(*thin, r))
        return false;
    // The names must be true before the axes are read, since the chord below is cut from the
    // larger radius. Equal radii keep the given order.
    if (r > R) {
        swapParents(thick, thin);
        const double k = R;
        R = r;
        r = k;
    }
    PosVec s1, e1, s2, e2;
    UnitVec d1, d2;
    if (!getLineGeometry(thick, s1, e1, d1) || !getLineGeometry(thin, s2, e2, d2))
        return false;
    PosVec onThick, nearest;
    if (!closestPointsOfLines(0, d1, s1, d2, s2, onThick, nearest))
        return false;
    // The closest approach of the two axes. A thin axis that only touches the thick cylinder (g
    // equal to R) is refused too, so h below is the root of a positive number.
    const double g = projectedDistance(0, onThick, nearest);
    if (R <= g)
        return refuse(Refusal::kNoIntersection);
    // Half the chord that the thin axis cuts through the thick cylinder, seen along the thick
    // axis: R = 5 and g = 3 give h = 4.
    const double h = std::sqrt(R * R - g * g);
    Vec3 cross;
    UnitVec n, w;
    // n is square to both axes; w is square to the thick axis and to n, so h is measured along w.
    // Parallel axes have no such n.
    if (!unitOf(cross.cross(d1, d2), n) || !unitOf(cross.cross(d1, n), w))
        return false;
    const double a = d2.dot(w);
    if (std::fabs(a) < 1e-12)
        return false;
    // Stretches h from the direction of w to that of the thin axis. By the order of the cross
    // products a is minus the sine of the angle between the axes: with h = 4, square axes give t =
    // -4 and axes at 30 degrees give t = -8. The negative t puts point 1 against d2, so changing
    // the order of a product would exchange the two points.
    const double t = h / a;
    pointAlong(nearest, d2, t, point1);
    pointAlong(nearest, d2, -t, point2);
    code = projection;
    return true;
}

bool constructCylAxInt1(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return takeCrossing(cylinderAxisCrossings, true, parents, result);
}

bool constructCylAxInt2(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return takeCrossing(cylinderAxisCrossings, false, parents, result);
}

bool constructPlnLinInt(ParentResults& parents, CountPtr<MathFeat>& result)
{
    CountPtr<MathFeat> plane, line;
    if (!takeTwoParents(parents, plane, line))
        return false;
    const int32_t code = commonProjection(plane, line, false, true);
    // Only the first parent's type is looked at; a pair without a plane or a line is left to the
    // geometry readers below to turn down.
    if (plane->getType() != featureType::kPlane) {
        swapParents(plane, line);
    }
    PosVec c, s, e, crossing;
    UnitVec n, d;
    if (!getPlaneCenterNormal(plane, c, n) || !getLineGeometry(line, s, e, d))
        return false;
    // The line goes in as a direction and one point, so the crossing may lie beyond its ends.
    if (!intersectLinePlane(n, c, d, s, crossing))
        return refuse(Refusal::kNoIntersection);
    return setPoint(result, crossing, code);
}

bool circleCrossings(ParentResults& parents, PosVec& point1, PosVec& point2, int32_t& code)
{
    CountPtr<MathFeat> a, b;
    if (!takeTwoParents(parents, a, b))
        return false;
    PosVec c1, c2;
    double r1 = 0.0, r2 = 0.0;
    if (!a->getCenter(c1) || !b->getCenter(c2) || !circleOrArcRadius(*a, r1) || !circleOrArcRadius(*b, r2))
        return false;
    // The crossing needs the parents' own plane; the system plane only decides the result's.
    const int32_t plane = commonProjection(a, b, false, false);
    PosVec p1, p2;
    if (!intersectCircles(plane, c1, r1, c2, r2, p1, p2))
        return refuse(Refusal::kNoIntersection);
    // Levels the two crossings in the plane they were computed in, before the result's own
    // projection is chosen.
    equalizeDepth(plane, p1, p2);
    point1 = p1;
    point2 = p2;
    code = commonProjection(a, b, true, false);
    return true;
}

bool constructCCInt1(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return takeCrossing(circleCrossings, true, parents, result);
}

bool constructCCInt2(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return takeCrossing(circleCrossings, false, parents, result);
}

bool lineCircleCrossings(ParentResults& parents, PosVec& point1, PosVec& point2, int32_t& code)
{
    CountPtr<MathFeat> line, circle;
    if (!takeTwoParents(parents, line, circle))
        return false;
    // Arcs are treated as full circles here, since only centre and radius are used; a crossing may
    // fall outside the arc's sweep.
    if (line->getType() == featureType::kCircle || line->getType() == featureType::kArc) {
        swapParents(line, circle);
    }
    const int32_t plane = commonProjection(line, circle, false, false);
    PosVec s, e, q, c;
    UnitVec d;
    double r = 0.0;
    if (!getLineGeometry(line, s, e, d) || !circle->getCenter(c) || !circleOrArcRadius(*circle, r))
        return false;
    // The line is represented by its midpoint and direction, so its length does not limit the
    // crossings.
    q.midpoint(s, e);
    PosVec p1, p2;
    if (!intersectLineCircle(plane, d, q, c, r, p1, p2))
        return refuse(Refusal::kNoIntersection);
    point1 = p1;
    point2 = p2;
    code = commonProjection(line, circle, true, false);
    return true;
}

bool constructLCInt1(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return takeCrossing(lineCircleCrossings, true, parents, result);
}

bool constructLCInt2(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return takeCrossing(lineCircleCrossings, false, parents, result);
}

bool lineSphereCrossings(ParentResults& parents, PosVec& point1, PosVec& point2, int32_t& code)
{
    CountPtr<MathFeat> line, sphere;
    if (!takeTwoParents(parents, line, sphere))
        return false;
    // Brings the sphere into second place; the projection is taken after this swap.
    if (line->getType() == featureType::kSphere) {
        swapParents(line, sphere);
    }
    const int32_t projection = commonProjection(line, sphere, false, true);
    PosVec s, e, c;
    UnitVec d;
    double r = 0.0;
    if (!getLineGeometry(line, s, e, d) || !sphere->getCenter(c) || !sphereRadius(*sphere, r))
        return false;
    PosVec p1, p2;
    // Works with the centre and start point in space; the projection is only passed on to the
    // result.
    if (!intersectLineSphere(d, s, c, r, p1, p2))
        return refuse(Refusal::kNoIntersection);
    point1 = p1;
    point2 = p2;
    code = projection;
    return true;
}

bool constructLSInt1(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return takeCrossing(lineSphereCrossings, true, parents, result);
}

bool constructLSInt2(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return takeCrossing(lineSphereCrossings, false, parents, result);
}

// Each plane is given by a centre and a normal, read in list order. Further parents are ignored.
bool construct3PlnInt(ParentResults& parents, CountPtr<MathFeat>& result)
{
    ParentIterator walk(parents);
    walk.first();
    PosVec c[3];
    UnitVec n[3];
    for (int32_t k = 0; k < 3; ++k) {
        if (!getPlaneCenterNormal(takeNextParent(walk), c[k], n[k]))
            return false;
    }
    PosVec common;
    if (!intersectThreePlanes(n[0], c[0], n[1], c[1], n[2], c[2], common))
        return refuse(Refusal::kNoCommonPoint);
    // Three planes meet in space, so the result gets code 0, the three-dimensional projection,
    // whatever the parents carry.
    return setPoint(result, common, 0);
}
