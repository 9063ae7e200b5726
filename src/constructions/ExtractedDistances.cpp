/*
 * Copies the two ends of one parent into a distance or line result. Each public construction only
 * picks a shared routine and a flag; copyDistance and copyLine both get their ends and projection
 * from readEnds. The parent's direction is kept except where the reversed copy swaps start and
 * end.
 */
#include "constructions/ExtractedDistances.h"

#include "constructions/ConstructionRefusal.h"
#include "constructions/ResultAccess.h"
#include "geometry/core/MathDistance.h"
#include "geometry/core/MathFeat.h"
#include "geometry/core/MathLine.h"
#include "posvec/PosVec.h"
#include "posvec/UnitVec.h"
#include "posvec/Vec3.h"

namespace {

// The parent's ends, at their common depth in the projection the copy gets.
bool readEnds(ParentResults& parents, bool lineGeometry, PosVec& s, PosVec& e, int32_t& code)
{
    CountPtr<MathFeat> parent = firstParent(parents);
    UnitVec d;
    // With lineGeometry set, the parent must also yield a direction, which is then dropped;
    // otherwise its two ends are enough.
    if (lineGeometry ? !getLineGeometry(parent, s, e, d) : !getLineEnds(parent, s, e))
        return false;
    code = featureProjection(parent, true, true);
    // The ends are levelled before a caller tests or stores them: within XY, z values 0 and 10
    // both become 5.
    equalizeDepth(code, s, e);
    return true;
}

bool copyDistance(ParentResults& parents, CountPtr<MathFeat>& result, bool reversed)
{
    MathDistance* distance = distanceResult(result);
    PosVec s, e;
    int32_t code = 0;
    // Both checks come before the first setter, so a false answer leaves the result as it was.
    if (distance == nullptr || !readEnds(parents, false, s, e, code))
        return false;
    setResultProjection(*distance, code);
    distance->setStartPos(reversed ? e : s);
    distance->setEndPos(reversed ? s : e);
    return true;
}

bool copyLine(ParentResults& parents, CountPtr<MathFeat>& result, bool lineGeometry)
{
    MathLine* line = lineResult(result);
    PosVec s, e;
    int32_t code = 0;
    // A line of zero length has no direction: its axis angle and axis plane would raise the
    // vector error wherever the feature is shown, so a zero distance makes no line.
    if (line == nullptr || !readEnds(parents, lineGeometry, s, e, code))
        return false;
    // This has to follow the levelling, which can close a line up: (1, 2, 0) to (1, 2, 10) is 10
    // long in space, but within XY both ends become (1, 2, 5).
    if ((e - s).isZero())
        return refuse(Refusal::kZeroLength);
    setResultProjection(*line, code);
    line->setStartPos(s);
    line->setEndPos(e);
    return true;
}

}  // namespace

bool constructDupDist(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return copyDistance(parents, result, false);
}

bool constructLineDist(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return copyDistance(parents, result, false);
}

bool constructRevDist(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return copyDistance(parents, result, true);
}

bool constructExtractLine(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return copyLine(parents, result, true);
}

bool constructSlotAxis(ParentResults& parents, CountPtr<MathFeat>& result) { return copyLine(parents, result, true); }

bool constructRectangleAxis(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return copyLine(parents, result, true);
}

bool constructDistLine(ParentResults& parents, CountPtr<MathFeat>& result) { return copyLine(parents, result, false); }
