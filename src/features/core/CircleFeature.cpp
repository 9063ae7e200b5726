/*
 * Ties a circle to its four fits and to the helpers that show and tolerance it. The fit type kept
 * in the feature selects the algorithm: finishMeasurement uses the stored one on the probed
 * points, while refit tries a new one and stores it only on success. Both go through fitCircleBy,
 * and both read or write the MathCircle that the constructor installs as the result. The
 * projection stored at the end of a measurement is the one a later refit uses again.
 */
#include "features/core/CircleFeature.h"

#include "features/core/FeatureClassSupport.h"
#include "features/core/FeatureConstruction.h"
#include "features/core/FeatureDuplication.h"
#include "features/core/FeatureIcons.h"
#include "features/core/ToleranceBinding.h"
#include "fitting/FitCircle.h"
#include "fitting/FitExtremeCircle.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/ProbedPointList.h"
#include "misc/SetupSettings.h"
#include "module/OtLog.h"
#include "programs/core/ProgramManager.h"

namespace {

// Indexed by fit code, so the order must follow CircleFeature::FitCode: code 2, kMinCircumscribed,
// picks "MinSuperscribed". A new fit needs an entry here, a case in fitCircleBy and wider range
// checks in getFitName and refit.
const char* const kCircleFitKeys[] = {"ConLSBFCircle", "MaxInscribed", "MinSuperscribed", "LeastRadialDist"};

// Returns the status of the chosen fit, where 0 means success. The default branch serves
// kLeastSquares and also any unknown code, so a stored fit type out of range still gets an
// ordinary fit.
int32_t fitCircleBy(int32_t code, const Projection& projection, MathCircle& result,
                    const CountPtr<ProbedPointList>& points)
{
    switch (code) {
    case CircleFeature::kMaxInscribed:
        return FitMaxInscribedCircle(projection, result, points);
    case CircleFeature::kMinCircumscribed:
        return FitMinSuperscribedCircle(projection, result, points);
    case CircleFeature::kLeastRadial:
        return FitLeastRadialCircle(projection, result, points);
    default:
        return FitCircle(projection, result, points);
    }
}

}  // namespace

CircleFeature::CircleFeature() { setMathFeat(CountPtr<MathFeat>(new MathCircle)); }

CircleFeature::CircleFeature(const CircleFeature& other) : Feature() { *this = other; }

CircleFeature& CircleFeature::operator=(const CircleFeature& other)
{
    if (this != &other)
        Feature::operator=(other);
    return *this;
}

CircleFeature::~CircleFeature() = default;

String CircleFeature::getTypeText() { return featureClass::text("TypeCircle"); }

String CircleFeature::getPrintedTypeText() { return featureClass::text("PrintedTypeCircle"); }

// Without setup settings three points are asked for, the fewest that determine a circle.
int32_t CircleFeature::getMinPoints() { return gSetupSettings.isValid() ? gSetupSettings->getFwdCircle() : 3; }

ScrBitmap* CircleFeature::getIcon()
{
    return featureConstruction::isInCurrentDatum(*this) ? &gCircleBlueBitmap : &gCircleBlackBitmap;
}

bool CircleFeature::getResultRow(int32_t row, String& label, String& secondLabel, String& value,
                                 QuickString& valueAction, int32_t& valueKind, LabelToggle& labelToggle)
{
    // Without settings this is false and the diameter is shown.
    const bool showRadius = gSetupSettings.isValid() && gSetupSettings->getCircleRadDiam();
    return featureClass::roundResultRow(*this, row, label, secondLabel, value, valueAction, valueKind, labelToggle,
                                        showRadius, LabelToggle::kCircleRadius);
}

bool CircleFeature::getInfoRow(int32_t row, String& label, String& secondLabel, String& value, int32_t& valueKind)
{
    return featureClass::roundInfoRow(*this, row, label, secondLabel, value, valueKind);
}

void CircleFeature::getToleranceGroups(Stack<ToleranceGroup>& groups) { featureClass::roundToleranceGroups(groups); }

void CircleFeature::duplicate()
{
    featureDuplication::duplicateInto(*this, CountPtr<Feature>(new CircleFeature), true);
}

FeatureFit CircleFeature::finishMeasurement(const CountPtr<Feature>& self)
{
    Projection projection;
    if (!featureClass::startFinish(*this, projection))
        return CountPtr<Feature>();
    CountPtr<MathFeat> result = getMathFeat();
    // Type 1 is the one the cast to MathCircle below relies on; any other result ends the
    // measurement with no feature.
    if (result->getType() != 1)
        return CountPtr<Feature>();
    MathCircle& circle = static_cast<MathCircle&>(*result);
    // Uses the fit type already stored in the feature, so a circle measured with type 1 gets the
    // maximum inscribed fit at once, without a refit.
    const int32_t status = fitCircleBy(getFitType(), projection, circle, getProbedPoints());
    featureClass::logFitResult(*this, "Circle", status);
    // The status travels with the empty feature, so the caller can tell which failure the fit
    // reported.
    if (status != 0)
        return FeatureFit(CountPtr<Feature>(), status);
    result->setProjection(projection);
    // An optical edge calibration may wait for the centre: the measurement hands it on.
    FeatureFit fit(self, status);
    // Marks x and y as a circle centre, so the receiver knows how to read the two numbers.
    fit.reading = FeatureFit::Reading::kCircleCentre;
    fit.x = circle.getCenterPos().x();
    fit.y = circle.getCenterPos().y();
    return fit;
}

void CircleFeature::getToleranceNames(TextArray& names) { featureClass::roundToleranceNames(*this, names); }

String CircleFeature::getFitName()
{
    const int32_t code = getFitType();
    // The range check keeps the index inside the four keys; a code such as -1 or 4 gives an empty
    // name.
    return code >= 0 && code <= 3 ? featureClass::text(kCircleFitKeys[code]) : String();
}

void CircleFeature::getFitNames(TextArray& names)
{
    names.removeAll();
    // The list is emptied first, so a constructed or typed-in circle, or one with two points,
    // offers no fits to choose from. These are the same origin and point conditions that refit
    // tests.
    if (counts().getOrigin() != kMeasured || counts().getPointCount() < 3)
        return;
    for (const char* key : kCircleFitKeys)
        names.append(CountPtr<String>(new String(featureClass::text(key))));
}

FitChange CircleFeature::refit(int32_t fitType)
{
    CountPtr<MathFeat> result = getMathFeat();
    // A request that cannot be carried out returns a default FitChange without running a fit. The
    // validity test must come before getType, which would otherwise be called through an empty
    // pointer.
    if (counts().getOrigin() != kMeasured || counts().getPointCount() < 3 || fitType < 0 || fitType > 3 ||
        !result.isValid() || result->getType() != 1)
        return {};
    MathCircle& circle = static_cast<MathCircle&>(*result);
    // A failed fit may leave its result half written: fit a copy and take it over on success only.
    MathCircle fitted(circle);
    // Projection and points come from the current result, so the refit differs from the last fit
    // in its algorithm alone.
    const int32_t status = fitCircleBy(fitType, circle.getProjection(), fitted, circle.getProbedPoints());
    if (status != 0)
        return {false, status};
    // Values are copied into the existing result object instead of replacing it, so those who hold
    // that object see the new circle. The fit type follows only now, which keeps the stored code
    // in step with the values; after a failure both stay as they were.
    circle.copyFrom(fitted);
    setFitType(fitType);
    return {true, 0};
}

void CircleFeature::createDefaultTolerance(int32_t group) { toleranceBinding::kCircles.createDefault(*this, group); }

void CircleFeature::reapplyTolerance(const CountPtr<Tol>& tolerance)
{
    toleranceBinding::kCircles.reapply(*this, tolerance);
}

void CircleFeature::setToleranceByName(const String& toleranceName)
{
    toleranceBinding::kCircles.setByName(*this, toleranceName);
}
