/*
 * Computes the two end points of a distance between two parents and writes them into the distance
 * result. The constructions on lines start from getLongerLineFirst, which fixes the line that
 * carries the foot, and those on cylinders from getCylinderAxisPoints, whose axis points are then
 * shifted by the radii. Success always goes through setDistance, so a result of another type is
 * refused only after the geometry is worked out.
 */
#include "constructions/LinePlaneDistances.h"

#include <cmath>

#include "constructions/ResultAccess.h"
#include "geometry/core/MathDistance.h"
#include "geometry/core/MathFeat.h"
#include "posvec/PosVec.h"
#include "posvec/UnitVec.h"
#include "posvec/Vec3.h"

namespace {

// cos of two degrees: axes closer to parallel than this have no usable common perpendicular.
const double kNearlyParallelAxes = std::cos(0.0349065850398866);

bool setDistance(CountPtr<MathFeat>& result, const PosVec& start, const PosVec& end, int32_t code, bool project)
{
    MathDistance* distance = distanceResult(result);
    if (distance == nullptr)
        return false;
    distance->setStartPos(start);
    distance->setEndPos(end);
    // Without this call the distance stays in the projection it already had; only
    // constructUnboundDist asks for that.
    if (project)
        setResultProjection(*distance, code);
    return true;
}

void swapPoints(PosVec& a, PosVec& b)
{
    PosVec t = a;
    a = b;
    b = t;
}

enum class EndChoice { kNearest, kFarthest };

// Drops both ends of the shorter line onto the longer one and keeps one pair. With squared
// distances of 9 at the start and 4 at the end, the nearest choice takes the end and the farthest
// takes the start. Only a point and a direction of the longer line go in, so a foot may lie beyond
// its ends.
bool linesEndDistance(ParentResults& parents, CountPtr<MathFeat>& result, EndChoice choice)
{
    int32_t code = 0;
    PosVec s1, e1, s2, e2;
    UnitVec d1;
    if (!getLongerLineFirst(parents, code, s1, e1, s2, e2) || !unitOf(e1 - s1, d1))
        return false;
    PosVec fs, fe;
    projectPointOnLine(d1, s1, s2, fs);
    projectPointOnLine(d1, s1, e2, fe);
    const double fromStart = projectedDistanceSquared(code, fs, s2);
    const double fromEnd = projectedDistanceSquared(code, fe, e2);
    // Equal distances take the shorter line's start.
    const bool takeEnd = choice == EndChoice::kNearest ? fromStart > fromEnd : fromStart < fromEnd;
    PosVec foot = takeEnd ? fe : fs;
    PosVec end = takeEnd ? e2 : s2;
    equalizeDepth(code, foot, end);
    return setDistance(result, foot, end, code, true);
}

// Shifts each axis point by its radius along the direction from A to B. With axes 10 apart and
// radii 3 and 2, the nearest surfaces give 3 to 8, a length of 5, and the farthest give -3 to 12,
// a length of 15. With axes only 4 apart the nearest give 3 to 2, so the segment then points from
// B towards A.
bool cylindersDistance(ParentResults& parents, CountPtr<MathFeat>& result, bool nearest)
{
    PosVec pA, pB;
    double rA = 0.0, rB = 0.0;
    UnitVec u;
    // Crossing axes leave no direction between them.
    if (!getCylinderAxisPoints(parents, pA, pB, rA, rB) || !unitOf(pB - pA, u))
        return false;
    const double sign = nearest ? 1.0 : -1.0;
    PosVec start, end;
    pointAlong(pA, u, sign * rA, start);
    pointAlong(pB, u, -sign * rB, end);
    return setDistance(result, start, end, 0, true);
}

}  // namespace

bool getLongerLineFirst(ParentResults& parents, int32_t& code, PosVec& s1, PosVec& e1, PosVec& s2, PosVec& e2)
{
    ParentIterator walk(parents);
    walk.first();
    CountPtr<MathFeat> a = takeNextParent(walk);
    CountPtr<MathFeat> b = takeNextParent(walk);
    // Set before the lines are read, so the caller gets it even on failure; the four points are
    // written only on success.
    code = commonProjection(a, b, false, false);
    PosVec as, ae, bs, be;
    UnitVec d;
    if (!getLineGeometry(a, as, ae, d) || !getLineGeometry(b, bs, be, d))
        return false;
    if (projectedDistanceSquared(code, as, ae) < projectedDistanceSquared(code, bs, be)) {
        swapPoints(as, bs);
        swapPoints(ae, be);
    }
    s1 = as;
    e1 = ae;
    s2 = bs;
    e2 = be;
    return true;
}

bool constructPlnPlnDist(ParentResults& parents, CountPtr<MathFeat>& result)
{
    CountPtr<MathFeat> a, b;
    takeTwoParents(parents, a, b);
    PosVec cA, cB, cornersA[4], cornersB[4];
    UnitVec nA, nB;
    if (!getPlaneGeometry(a, cA, nA, cornersA) || !getPlaneGeometry(b, cB, nB, cornersB))
        return false;
    const double sizeA = (cornersA[3] - cornersA[0]).length();
    const double sizeB = (cornersB[3] - cornersB[0]).length();
    // The normal must travel with its centre, because the projection below needs both from the
    // same plane.
    if (sizeA < sizeB) {
        swapPoints(cA, cB);
        UnitVec t = nA;
        nA = nB;
        nB = t;
    }
    PosVec foot;
    projectPointOnPlane(nA, cA, cB, foot);
    return setDistance(result, foot, cB, 0, true);
}

bool constructLinesDist(ParentResults& parents, CountPtr<MathFeat>& result)
{
    int32_t code = 0;
    PosVec s1, e1, s2, e2;
    UnitVec d1;
    if (!getLongerLineFirst(parents, code, s1, e1, s2, e2) || !unitOf(e1 - s1, d1))
        return false;
    PosVec middle, foot;
    middle.midpoint(s2, e2);
    projectPointOnLine(d1, s1, middle, foot);
    equalizeDepth(code, foot, middle);
    return setDistance(result, foot, middle, code, true);
}

bool constructLinesNearDist(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return linesEndDistance(parents, result, EndChoice::kNearest);
}

bool constructLinesFarDist(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return linesEndDistance(parents, result, EndChoice::kFarthest);
}

bool constructUnboundDist(ParentResults& parents, CountPtr<MathFeat>& result)
{
    int32_t code = 0;
    PosVec s1, e1, s2, e2;
    UnitVec d1, d2;
    if (!getLongerLineFirst(parents, code, s1, e1, s2, e2) || !unitOf(e1 - s1, d1) || !unitOf(e2 - s2, d2))
        return false;
    // Lines of one projection plane have the plane's distances instead.
    if (code != 0)
        return false;
    PosVec start, end;
    // The limit is an angle of about 0.26 degrees. Closer to parallel than that, the segment runs
    // from the shorter line's middle to its foot on the longer; otherwise it starts on the longer
    // line.
    if (std::fabs(d1.dot(d2)) >= 0.99999) {
        start.midpoint(s2, e2);
        projectPointOnLine(d1, s1, start, end);
    } else if (!closestPointsOfLines(0, d1, s1, d2, s2, start, end)) {
        return false;
    }
    return setDistance(result, start, end, code, false);
}

// pA and rA belong to the first parent and pB and rB to the second in every branch, whichever axis
// is shorter. Nothing is written unless all steps succeed.
bool getCylinderAxisPoints(ParentResults& parents, PosVec& pA, PosVec& pB, double& rA, double& rB)
{
    CountPtr<MathFeat> a, b;
    double radiusA = 0.0, radiusB = 0.0;
    if (!takeTwoParents(parents, a, b) || !cylinderRadius(*a, radiusA) || !cylinderRadius(*b, radiusB))
        return false;
    PosVec sA, eA, sB, eB;
    UnitVec dA, dB;
    if (!getLineGeometry(a, sA, eA, dA) || !getLineGeometry(b, sB, eB, dB))
        return false;
    PosVec onA, onB;
    // At small angles the closest points can run far off the cylinders: axes in one plane, 10
    // apart and tilted by 1 degree, meet about 573 away. Axes of equal length use the middle of A.
    if (std::fabs(dA.dot(dB)) < kNearlyParallelAxes) {
        if (!closestPointsOfLines(0, dA, sA, dB, sB, onA, onB))
            return false;
    } else if ((eB - sB).length() < (eA - sA).length()) {
        onB.midpoint(sB, eB);
        projectPointOnLine(dA, sA, onB, onA);
    } else {
        onA.midpoint(sA, eA);
        projectPointOnLine(dB, sB, onA, onB);
    }
    pA = onA;
    pB = onB;
    rA = radiusA;
    rB = radiusB;
    return true;
}

bool constructNearBtCyls(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return cylindersDistance(parents, result, true);
}

bool constructFarBtCyls(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return cylindersDistance(parents, result, false);
}
