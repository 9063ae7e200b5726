/*
 * Fits a line through the points gathered from the parents and writes it into a line result. Both
 * constructions gather points and a projection code, test the point count and the system
 * projection in their own order, fit into a local line, and pass it to writeFittedLine.
 */
#include "constructions/FittedLines.h"

#include "constructions/ConstructionPrompts.h"
#include "constructions/MultipointCloud.h"
#include "fitting/FitLine.h"
#include "geometry/core/FeatureTypes.h"
#include "geometry/core/MathLine.h"
#include "geometry/core/ProbedPointList.h"
#include "misc/SetupSettings.h"
#include "module/OtLog.h"
#include "posvec/Projection.h"

namespace {

// Without loaded settings the minimum is two, the fewest points that determine a line.
int32_t minimumLinePoints() { return gSetupSettings.isValid() ? gSetupSettings->getFwdLine() : 2; }

bool firstIsMeasuredPoint(ParentResults& parents)
{
    ParentIterator walk(parents);
    walk.first();
    CountPtr<MathFeat> first = takeNextParent(walk);
    return first.isValid() && first->getType() == featureType::kPoint && first->getProbedPoints().isValid();
}

// A shortage is shown as well as answered: with a minimum of 3 and 2 points gathered,
// showMissingPoints receives 3 and 2.
bool enoughPoints(const CountPtr<ProbedPointList>& points)
{
    const int32_t needed = minimumLinePoints();
    if (points->count() >= needed)
        return true;
    showMissingPoints(needed, points->count());
    return false;
}

// Ends and form come from the fit, but the projection is the code the fit was made in.
bool writeFittedLine(const MathLine& fitted, CountPtr<MathFeat>& result, int32_t code)
{
    MathLine* line = result.isValid() ? dynamic_cast<MathLine*>(&*result) : nullptr;
    if (line == nullptr)
        return false;
    PosVec start, end;
    fitted.getStart(start);
    fitted.getEnd(end);
    line->setStartPos(start);
    line->setEndPos(end);
    line->setForm(fitted.getForm());
    gOtLog << "compare fp.getProjection() with pp?" << '\n';
    setResultProjection(*line, code);
    return true;
}

}  // namespace

bool constructLSBFLine(ParentResults& parents, CountPtr<MathFeat>& result)
{
    CountPtr<ProbedPointList> points;
    int32_t code = Projection::k3D;
    if (!gatherMultipointPoints(parents, points, code))
        return false;
    const int32_t s = systemProjectionCode();
    // With kNone any code passes. A mismatch returns before the count is tested, so no shortage is
    // shown for it.
    if (s != Projection::kNone && s != code)
        return false;
    // A line in space through measured points is not fitted with their probe radius.
    if (code == Projection::k3D && firstIsMeasuredPoint(parents))
        return false;
    if (!enoughPoints(points))
        return false;
    MathLine fitted;
    // FitLine answers 0 for success; the local line keeps a failed fit out of the result.
    if (FitLine(Projection(code), fitted, points) != 0)
        return false;
    return writeFittedLine(fitted, result, code);
}

bool constructISOLine(ParentResults& parents, CountPtr<MathFeat>& result)
{
    CountPtr<ProbedPointList> points;
    int32_t code = Projection::k3D;
    if (!gatherMultipointPoints(parents, points, code))
        return false;
    if (!enoughPoints(points))
        return false;
    const int32_t s = systemProjectionCode();
    // The count was tested first, so a shortage is shown even where this would refuse. A system
    // projection of k3D fails even when it equals code.
    if (s != Projection::kNone && (s != code || s == Projection::k3D))
        return false;
    MathLine fitted;
    if (FitLine(Projection(code), fitted, points) != 0)
        return false;
    gOtLog << "Need iso line fit here...  Curently calling LSBF line" << '\n';
    if (!result.isValid())
        return false;
    return writeFittedLine(fitted, result, code);
}
