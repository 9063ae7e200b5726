/*
 * Computes a single position from the centres, line ends or planes of the parents and stores it in
 * the result point. Each algorithm fetches its parents, reads their geometry and returns false if
 * a piece is missing, before it has set a position. Except for constructPerpPtPln, they then give
 * the result a projection code drawn from the parents.
 */
#include "constructions/DerivedPoints.h"

#include "constructions/ResultAccess.h"
#include "geometry/core/MathFeat.h"
#include "geometry/core/MathPoint.h"
#include "posvec/PosVec.h"
#include "posvec/UnitVec.h"

bool constructMidPt(ParentResults& parents, CountPtr<MathFeat>& result)
{
    CountPtr<MathFeat> a, b;
    MathPoint* point = pointResult(result);
    if (!takeTwoParents(parents, a, b) || point == nullptr)
        return false;
    PosVec p1, p2;
    if (!a->getCenter(p1) || !b->getCenter(p2))
        return false;
    const int32_t code = commonProjection(a, b, true, true);
    PosVec middle;
    middle.midpoint(p1, p2);
    point->setPos(middle);
    setResultProjection(*point, code);
    return true;
}

// Adds up the centres and divides by their number; one parent without a centre fails the whole
// average instead of being left out. The lower bound on n also protects the division.
bool constructAvePt(ParentResults& parents, CountPtr<MathFeat>& result)
{
    MathPoint* point = pointResult(result);
    const int32_t n = parents.count();
    if (point == nullptr || n < 1 || n > kMaxAveragedParents)
        return false;
    PosVec sum(0.0, 0.0, 0.0);
    int32_t code = 0;
    bool first = true;
    ParentIterator walk(parents);
    CountPtr<MathFeat> parent;
    for (walk.first(); walk.get(parent); walk.next()) {
        PosVec p;
        if (!parent.isValid() || !parent->getCenter(p))
            return false;
        sum += p;
        // The first parent sets the code and any different one resets it to 0, where it stays:
        // codes 2, 2, 2 give 2, while 2, 3, 2 give 0.
        if (first)
            code = parent->getProjectionCode();
        else if (parent->getProjectionCode() != code)
            code = 0;
        first = false;
    }
    sum *= 1.0 / n;
    point->setPos(sum);
    setResultProjection(*point, code);
    setResultProjection(*point, featureProjection(result, true, true));
    return true;
}

bool constructPerpPt(ParentResults& parents, CountPtr<MathFeat>& result)
{
    CountPtr<MathFeat> line, position;
    MathPoint* point = pointResult(result);
    if (point == nullptr || !takeTwoParents(parents, line, position))
        return false;
    // The parents may come in either order; after this the positional one is in position.
    if (line->traits().isPositional())
        swapParents(line, position);
    const int32_t code = commonProjection(line, position, true, false);
    PosVec s, e, p, foot;
    UnitVec d;
    if (!getLineGeometry(line, s, e, d) || !position->getCenter(p))
        return false;
    // Gets a point and a direction but not the end e, so the foot may lie beyond the ends: for a
    // line from (0,0,0) to (10,0,0) and the position (15,4,0) it is (15,0,0).
    projectPointOnLine(d, s, p, foot);
    point->setPos(foot);
    setResultProjection(*point, code);
    return true;
}

bool constructPerpPtPln(ParentResults& parents, CountPtr<MathFeat>& result)
{
    CountPtr<MathFeat> plane, position;
    if (!takeTwoParents(parents, plane, position))
        return false;
    if (plane->traits().isPositional())
        swapParents(plane, position);
    PosVec c, p, foot;
    UnitVec n;
    if (!getPlaneCenterNormal(plane, c, n) || !position->getCenter(p))
        return false;
    projectPointOnPlane(n, c, p, foot);
    MathPoint* point = pointResult(result);
    if (point == nullptr)
        return false;
    point->setPos(foot);
    return true;
}

bool constructCPtA(ParentResults& parents, CountPtr<MathFeat>& result)
{
    CountPtr<MathFeat> a, b;
    takeTwoParents(parents, a, b);
    PosVec s1, e1, s2, e2;
    UnitVec d1, d2;
    if (!getLineGeometry(a, s1, e1, d1) || !getLineGeometry(b, s2, e2, d2))
        return false;
    const int32_t code = commonProjection(a, b, false, true);
    // In space whatever the projection: the point lies halfway along the common perpendicular.
    PosVec point1, point2;
    if (!closestPointsOfLines(0, d1, s1, d2, s2, point1, point2))
        return false;
    MathPoint* point = pointResult(result);
    if (point == nullptr)
        return false;
    PosVec middle;
    middle.midpoint(point1, point2);
    point->setPos(middle);
    // The common code is only recorded on the result; it plays no part in the calculation.
    setResultProjection(*point, code);
    return true;
}

bool constructOffPt(ParentResults& parents, CountPtr<MathFeat>& result)
{
    CountPtr<MathFeat> position, distance;
    MathPoint* point = pointResult(result);
    if (point == nullptr || !takeTwoParents(parents, position, distance))
        return false;
    // Makes sure that the positional parent is the one being moved.
    if (!position->traits().isPositional())
        swapParents(position, distance);
    PosVec p, s, e;
    if (!position->getCenter(p) || !getLineEnds(distance, s, e))
        return false;
    const int32_t code = commonProjection(position, distance, true, true);
    // The offset runs from the distance's start to its end, so reversing the distance reverses the
    // move. With (0,0,0) to (3,4,5), the position (10,10,10) goes to (13,14,15); in a projection
    // whose depth is z it ends at (13,14,10).
    PosVec moved = p + (e - s);
    // Within a projection plane the offset moves the point in that plane only.
    if (code >= 1 && code <= 3)
        setDepth(moved, depthOf(p, code), code);
    point->setPos(moved);
    setResultProjection(*point, code);
    return true;
}
