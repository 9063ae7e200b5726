/*
 * Fits a sphere in space to the probed points and supplies its prompts, rows and tolerance names.
 * finishMeasurement logs the points, fits into the feature's own MathSphere and marks it as 3D;
 * the rows then read the outcome through values(). The probing prompt depends on what
 * featureClient() reports the probe to be doing. Tolerance work goes to
 * toleranceBinding::kSpheres, whose named position kinds stand in the same order as the names
 * listed here.
 */
#include "features/core/SphereFeature.h"

#include "features/core/FeatureClassSupport.h"
#include "features/core/FeatureClient.h"
#include "features/core/FeatureDuplication.h"
#include "features/core/FeatureIcons.h"
#include "features/core/ToleranceBinding.h"
#include "fitting/FitSphere.h"
#include "geometry/core/FeatureTypes.h"
#include "geometry/core/MathSphere.h"
#include "geometry/core/ProbedPointList.h"
#include "misc/SetupSettings.h"
#include "module/OtLog.h"
#include "programs/core/ProgramManager.h"

namespace {

// Returns null both for an absent result and for one of another type, so the caller has a single
// test to make before using the cast pointer.
MathSphere* sphereOf(const CountPtr<MathFeat>& result)
{
    return result.isValid() && result->getType() == featureType::kSphere ? static_cast<MathSphere*>(&*result) : nullptr;
}

// The probe holder manager locates the reference sphere and qualifies tips on it.
bool isLocatingReferenceSphere() { return featureClient().isLocatingReferenceSphere(); }
bool isCalibratingProbe() { return featureClient().isQualifyingTip(); }

void logTriple(const char* label, const Data3& v)
{
    gOtLog << label << v.x() << ", " << v.y() << ", " << v.z() << '\n';
}

}  // namespace

SphereFeature::SphereFeature() { setMathFeat(CountPtr<MathFeat>(new MathSphere)); }

// Copying default-constructs the base and then runs the assignment, which does the actual work.
SphereFeature::SphereFeature(const SphereFeature& other) : Feature() { *this = other; }

SphereFeature& SphereFeature::operator=(const SphereFeature& other)
{
    if (this != &other)
        Feature::operator=(other);
    return *this;
}

SphereFeature::~SphereFeature() = default;

String SphereFeature::getTypeText() { return featureClass::text("TypeSphere"); }

String SphereFeature::getPrintedTypeText() { return featureClass::text("PrintedTypeSphere"); }

// Without settings the minimum is 4, the number of points in general position that determine a
// sphere.
int32_t SphereFeature::getMinPoints() { return gSetupSettings.isValid() ? gSetupSettings->getFwdSphere() : 4; }

QuickString SphereFeature::getProbePrompt()
{
    // Locating the reference sphere is asked first, so its prompt wins if both states are reported
    // at once.
    if (isLocatingReferenceSphere())
        return QuickString("LocateSphere");
    return QuickString(isCalibratingProbe() ? "CalibrateProbe" : "ProbeSphere");
}

ScrBitmap* SphereFeature::getIcon() { return &gSphereBitmap; }

bool SphereFeature::getResultRow(int32_t row, String& label, String& secondLabel, String& value,
                                 QuickString& valueAction, int32_t& valueKind, LabelToggle& labelToggle)
{
    secondLabel = String();
    valueAction = QuickString();
    labelToggle = LabelToggle::kPositionDisplay;
    valueKind = 0;
    switch (row) {
    case 0:
    case 1:
        // The first two coordinates come from the base class, which receives the outputs already
        // reset above.
        return Feature::getResultRow(row, label, secondLabel, value, valueAction, valueKind, labelToggle);
    case 2:
        // Always the third coordinate, whatever the Z row rule of the other classes.
        label = getAxisLabel(2, secondLabel, valueKind);
        value = values().formatAxisValue(2);
        valueAction = "zero";
        return true;
    case 3:
        // The same settings test decides in ToleranceBinding.cpp whether a new sphere tolerance
        // holds the radius. Keep the two alike, or the row and a new tolerance would show
        // different sizes; without settings both take the diameter.
        featureClass::radiusRow(*this, gSetupSettings.isValid() && gSetupSettings->getSphereRadDiam(),
                                LabelToggle::kSphereRadius, label, value, labelToggle);
        return true;
    default:
        return false;
    }
}

bool SphereFeature::getInfoRow(int32_t row, String& label, String& secondLabel, String& value, int32_t& valueKind)
{
    secondLabel = String();
    valueKind = 0;
    if (row != 0)
        return false;
    label = featureClass::text("FAxisLabel");
    value = featureClass::length(values().getForm());
    return true;
}

void SphereFeature::getToleranceGroups(Stack<ToleranceGroup>& groups)
{
    featureClass::setToleranceGroups(groups, {kTolGroupCircularity, kTolGroupConcentricity, kTolGroupPosition});
}

FeatureFit SphereFeature::finishMeasurement(const CountPtr<Feature>& self)
{
    if (!featureClass::startFinishInSpace(*this))
        return CountPtr<Feature>();
    MathSphere* sphere = sphereOf(getMathFeat());
    if (sphere == nullptr)
        return CountPtr<Feature>();
    ProbedPtIterator walk;
    ProbedPt point;
    getProbedPoints()->bindIterator(walk);
    // The points are logged before the fit, so the log holds its input even when the fit fails.
    for (walk.first(); walk.getNext(point);) {
        logTriple("Sphere pt = ", point.getPosition());
        logTriple("Sphere dir = ", point.getDirection());
    }
    const int32_t status = FitSphere(Projection(Projection::k3D), *sphere, getProbedPoints());
    gOtLog << "Sphere Result = " << int(status) << '\n' << *sphere << '\n';
    // The status travels back with the empty feature, so the caller can tell a failed fit from the
    // empty returns above, which carry no status of their own.
    if (status != 0)
        return FeatureFit(CountPtr<Feature>(), status);
    sphere->setProjection(Projection::k3D);
    return self;
}

void SphereFeature::duplicate()
{
    featureDuplication::duplicateInto(*this, CountPtr<Feature>(new SphereFeature), true);
}

void SphereFeature::getToleranceNames(TextArray& names)
{
    // The names offered depend on the group. The position names follow the order used by kSpheres:
    // "TolBidir" is kind 0 and "TolTruePos" kind 1.
    featureClass::toleranceNames(*this, names,
                                 {{kTolGroupPosition, {"None", "TolBidir", "TolTruePos"}},
                                  {kTolGroupConcentricity, {"None", "TolConcentricity"}},
                                  {kTolGroupCircularity, {"None", "TolCircularity"}}});
}

void SphereFeature::createDefaultTolerance(int32_t group) { toleranceBinding::kSpheres.createDefault(*this, group); }

void SphereFeature::reapplyTolerance(const CountPtr<Tol>& tolerance)
{
    toleranceBinding::kSpheres.reapply(*this, tolerance);
}

void SphereFeature::setToleranceByName(const String& toleranceName)
{
    toleranceBinding::kSpheres.setByName(*this, toleranceName);
}
