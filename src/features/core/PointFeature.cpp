/*
 * Implements the point feature: its texts and icon, its display rows, the fit of its hits and its
 * position tolerances. The result is a MathPoint held by the base class, created with the feature
 * and filled in by finishMeasurement. The base class supplies the result rows, while the info rows
 * depend on the machine class and the projection.
 */
#include "features/core/PointFeature.h"

#include "features/core/FeatureClassSupport.h"
#include "features/core/FeatureConstruction.h"
#include "features/core/FeatureDuplication.h"
#include "features/core/FeatureIcons.h"
#include "features/core/ToleranceBinding.h"
#include "fitting/FitPoint.h"
#include "geometry/core/MathPoint.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "programs/core/ProgramManager.h"

// addTestPointFeature casts the result of a new point to MathPoint, so it must be created here.
PointFeature::PointFeature() { setMathFeat(CountPtr<MathFeat>(new MathPoint)); }

PointFeature::PointFeature(const PointFeature& other) : Feature() { *this = other; }

PointFeature& PointFeature::operator=(const PointFeature& other)
{
    if (this != &other)
        Feature::operator=(other);
    return *this;
}

PointFeature::~PointFeature() = default;

String PointFeature::getTypeText() { return featureClass::text("TypePoint"); }

String PointFeature::getPrintedTypeText() { return featureClass::text("PrintedTypePoint"); }

// One hit is enough when the settings are not loaded.
int32_t PointFeature::getMinPoints() { return gSetupSettings.isValid() ? gSetupSettings->getFwdPoint() : 1; }

QuickString PointFeature::getProbePrompt()
{
    return QuickString(flags().isHeightFeature() ? "ProbeHeightPoint" : "ProbePoint");
}

ScrBitmap* PointFeature::getIcon()
{
    return featureConstruction::isInCurrentDatum(*this) ? &gPointBlueBitmap : &gPointBlackBitmap;
}

// The outputs are preset and then passed on by reference, so the base class can still replace
// them, the position toggle included.
bool PointFeature::getResultRow(int32_t row, String& label, String& secondLabel, String& value,
                                QuickString& valueAction, int32_t& valueKind, LabelToggle& labelToggle)
{
    secondLabel = String();
    valueAction = QuickString();
    labelToggle = LabelToggle::kPositionDisplay;
    valueKind = 0;
    return Feature::getResultRow(row, label, secondLabel, value, valueAction, valueKind, labelToggle);
}

bool PointFeature::getInfoRow(int32_t row, String& label, String& secondLabel, String& value, int32_t& valueKind)
{
    secondLabel = String();
    valueKind = 0;
    // The Z value leads only in a plane projection of the three-dimensional class.
    const bool axisRow = gSystemConfig.isFull3D() && values().getProjectionCode() != Projection::k3D;
    // With the Z row shown, Z is row 0 and the form row 1. Without it the form moves up to row 0,
    // and row 1 returns false, so the list has no gap.
    const int32_t formRow = axisRow ? 1 : 0;
    if (row == formRow) {
        label = featureClass::text("FAxisLabel");
        value = featureClass::length(values().getForm());
        return true;
    }
    if (axisRow && row == 0) {
        label = getAxisLabel(2, secondLabel, valueKind);
        value = values().formatAxisValue(2);
        return true;
    }
    return false;
}

void PointFeature::getToleranceGroups(Stack<ToleranceGroup>& groups)
{
    groups.removeAll();
    groups.push(kTolGroupPosition);
}

void PointFeature::duplicate() { featureDuplication::duplicateInto(*this, CountPtr<Feature>(new PointFeature), true); }

// Returns self when the fit succeeds and an empty handle otherwise. The projection chosen by
// startFinish is used for the fit and stored in the result only after success.
FeatureFit PointFeature::finishMeasurement(const CountPtr<Feature>& self)
{
    Projection projection;
    if (!featureClass::startFinish(*this, projection))
        return CountPtr<Feature>();
    CountPtr<MathFeat> result = getMathFeat();
    // Type 7 is the point result; the test must come before the cast to MathPoint.
    if (result->getType() != 7)
        return CountPtr<Feature>();
    const int32_t status = FitPoint(projection, static_cast<MathPoint&>(*result), getProbedPoints());
    featureClass::logFitResult(*this, "Point", status);
    if (status != 0)
        return CountPtr<Feature>();
    result->setProjection(projection);
    return self;
}

// The names appear only while the feature has a current tolerance; otherwise the list is left
// empty.
void PointFeature::getToleranceNames(TextArray& names)
{
    names.removeAll();
    if (!tolerances().current().isValid())
        return;
    featureClass::appendTexts(names, {"None", "TolBidir", "TolTruePos"});
}

// Creating, reapplying and choosing by name all go through the shared kPoints binding.
void PointFeature::createDefaultTolerance(int32_t group) { toleranceBinding::kPoints.createDefault(*this, group); }

void PointFeature::reapplyTolerance(const CountPtr<Tol>& tolerance)
{
    toleranceBinding::kPoints.reapply(*this, tolerance);
}

void PointFeature::setToleranceByName(const String& toleranceName)
{
    toleranceBinding::kPoints.setByName(*this, toleranceName);
}
