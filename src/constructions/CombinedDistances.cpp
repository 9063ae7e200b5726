/*
 * Derives one distance from others: the sum of two, or the mean, the longest or the shortest of a
 * list. For the list variants a template walks the parents, checks each one and hands its ends to
 * a lambda that gathers totals or keeps the best pair. The lambda runs before the later parents
 * have been checked, so what it gathered counts only when the walk returns true.
 */
#include "constructions/CombinedDistances.h"

#include "constructions/ResultAccess.h"
#include "geometry/core/FeatureTypes.h"
#include "geometry/core/MathDistance.h"
#include "geometry/core/MathFeat.h"
#include "posvec/PosVec.h"
#include "posvec/UnitVec.h"
#include "posvec/Vec3.h"

namespace {

// The system's missing value, the start of the search for the shortest.
constexpr double kCombinedNoLength = 99999999.0;

bool isPlaneCode(int32_t code) { return code >= 1 && code <= 3; }

bool setCombinedDistance(CountPtr<MathFeat>& result, const PosVec& start, const PosVec& end, int32_t code)
{
    MathDistance* distance = distanceResult(result);
    if (distance == nullptr)
        return false;
    distance->setStartPos(start);
    distance->setEndPos(end);
    setResultProjection(*distance, code);
    return true;
}

// Walks the parents, all distances of one projection, handing each one's ends to the visitor.
template <class Visit>
bool everyDistance(ParentResults& parents, int32_t& code, Visit visit)
{
    // Also serves to refuse an empty list, since it is then still set after the loop.
    bool first = true;
    ParentIterator walk(parents);
    CountPtr<MathFeat> parent;
    for (walk.first(); walk.get(parent); walk.next()) {
        PosVec s, e;
        if (!isType(parent, featureType::kDistance) || !getLineEnds(parent, s, e))
            return false;
        // The code is set before the first visit, because the search's lambda reads it by
        // reference to measure in the plane.
        if (first)
            code = parent->getProjectionCode();
        else if (parent->getProjectionCode() != code)
            return false;
        first = false;
        visit(s, e);
    }
    return !first;
}

bool extremeDistance(ParentResults& parents, CountPtr<MathFeat>& result, bool longest)
{
    double best = longest ? 0.0 : kCombinedNoLength;
    PosVec bestStart(0.0, 0.0, 0.0), bestEnd(0.0, 0.0, 0.0);
    int32_t code = 0;
    bool ok = everyDistance(parents, code, [&](const PosVec& s, const PosVec& e) {
        const double length = projectedDistance(code, s, e);
        // The comparisons are strict, so among equal lengths the earliest parent is kept.
        if (longest ? best < length : best > length) {
            best = length;
            bestStart = s;
            bestEnd = e;
        }
    });
    return ok && setCombinedDistance(result, bestStart, bestEnd, code);
}

}  // namespace

bool constructSumDist(ParentResults& parents, CountPtr<MathFeat>& result)
{
    CountPtr<MathFeat> a, b;
    takeTwoParents(parents, a, b);
    const int32_t code = commonProjection(a, b, true, true);
    PosVec sA, eA, sB, eB;
    if (!getLineEnds(a, sA, eA) || !getLineEnds(b, sB, eB))
        return false;
    // Hangs the second distance on the end of the first, as vectors: (0, 0, 0) to (3, 0, 0) and
    // (5, 5, 0) to (5, 9, 0) end at (3, 4, 0), a length of 5 and not 7.
    eA += eB - sB;
    equalizeDepth(code, sA, eA);
    return setCombinedDistance(result, sA, eA, code);
}

bool constructAveDistOf(ParentResults& parents, CountPtr<MathFeat>& result)
{
    Vec3 ends(0.0, 0.0, 0.0), vectors(0.0, 0.0, 0.0);
    double lengths = 0.0;
    int32_t code = 0;
    const bool ok = everyDistance(parents, code, [&](const PosVec& s, const PosVec& e) {
        ends += s;
        ends += e;
        const Vec3 v = e - s;
        vectors += v;
        lengths += v.length();
    });
    if (!ok)
        return false;
    // At least 1 here, since the walk refuses an empty list.
    const int32_t n = parents.count();
    const double meanLength = lengths / n;
    vectors.clearNormalComponent(code);
    UnitVec direction;
    // Distances that run opposite ways can cancel and leave no direction.
    if (vectors.isZero() || !unitOf(vectors, direction))
        return false;
    // Outside a projection plane ("3D" or none) the average stands at the origin.
    PosVec base(0.0, 0.0, 0.0);
    if (isPlaneCode(code)) {
        double u = 0.0, v = 0.0, depth = 0.0;
        ends.getComponents(code, u, v, depth);
        // The sum holds two ends for each parent: end depths of 1, 1, 3 and 3 add up to 8, and 8 /
        // 4 gives the mean depth 2.
        base.setComponents(0.0, 0.0, depth / (2.0 * n), code);
    }
    PosVec end;
    pointAlong(base, direction, meanLength, end);
    return setCombinedDistance(result, base, end, code);
}

bool constructMaxDistOf(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return extremeDistance(parents, result, true);
}

bool constructMinDistOf(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return extremeDistance(parents, result, false);
}
