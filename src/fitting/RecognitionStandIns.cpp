/*
 * Pairs a candidate shape with a default-built result object of the matching class, and later has
 * that result filled by the fit for the shape. The constructor picks the class, the point list is
 * set afterwards, and finishMeasurement runs fitResult and hands back either the same candidate or
 * an empty pointer. The shape has no setter, and fitResult relies on it to know the class of the
 * result.
 */
#include "fitting/RecognitionStandIns.h"

#include "fitting/FitArc.h"
#include "fitting/FitCircle.h"
#include "fitting/FitCone.h"
#include "fitting/FitCylinder.h"
#include "fitting/FitLine.h"
#include "fitting/FitPlane.h"
#include "fitting/FitPoint.h"
#include "fitting/FitSphere.h"
#include "geometry/core/MathArc.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/MathCone.h"
#include "geometry/core/MathCylinder.h"
#include "geometry/core/MathLine.h"
#include "geometry/core/MathPlane.h"
#include "geometry/core/MathPoint.h"
#include "geometry/core/MathSphere.h"

CandidateFeature::CandidateFeature(Shape shape, const Projection& projection)
    : mShape(shape), mProjection(projection.getCode())
{
    MathFeat* result = nullptr;
    switch (shape) {
    case kPoint:
        result = new MathPoint;
        break;
    case kLine:
        result = new MathLine;
        break;
    case kCircle:
        result = new MathCircle;
        break;
    case kArc:
        result = new MathArc;
        break;
    case kPlane:
        result = new MathPlane;
        break;
    case kCylinder:
        result = new MathCylinder;
        break;
    case kCone:
        result = new MathCone;
        break;
    case kSphere:
        result = new MathSphere;
        break;
    }
    setMathFeat(CountPtr<MathFeat>(result));
}

double CandidateFeature::getArcLength() const
{
    CountPtr<MathFeat> result;
    getMathFeat(result);
    return result.isValid() ? result->GetDisplayedArcLength() : 0.0;
}

int32_t CandidateFeature::fitResult()
{
    CountPtr<MathFeat> result;
    getMathFeat(result);
    // The count comes from the list itself; mPointCount takes no part in the fit.
    if (!result.isValid() || !mPoints.isValid() || mPoints->count() == 0)
        return kFitTooFew;
    // r is the object that mResult points to, so what a fit writes into it is seen through
    // getMathFeat without storing it back.
    MathFeat& r = *result;
    // The casts below are unchecked: a result given to setMathFeat must be of the class that the
    // constructor chooses for mShape.
    switch (mShape) {
    case kPoint:
        return FitPoint(mProjection, static_cast<MathPoint&>(r), mPoints);
    case kLine:
        return FitLine(mProjection, static_cast<MathLine&>(r), mPoints);
    case kCircle:
        return FitCircle(mProjection, static_cast<MathCircle&>(r), mPoints);
    case kArc:
        return FitArc(mProjection, static_cast<MathArc&>(r), mPoints);
    case kPlane:
        return FitPlane(mProjection, static_cast<MathPlane&>(r), mPoints);
    case kCylinder:
        return FitCylinder(mProjection, static_cast<MathCylinder&>(r), mPoints);
    case kCone:
        return FitCone(mProjection, static_cast<MathCone&>(r), mPoints);
    case kSphere:
        return FitSphere(mProjection, static_cast<MathSphere&>(r), mPoints);
    }
    return kFitNoEstimate;
}

CountPtr<CandidateFeature> CandidateFeature::finishMeasurement(const CountPtr<CandidateFeature>& feature)
{
    // The fit code ends here; the caller learns only success or an empty pointer.
    if (!feature.isValid() || feature->fitResult() != kFitOk)
        return CountPtr<CandidateFeature>();
    return feature;
}
