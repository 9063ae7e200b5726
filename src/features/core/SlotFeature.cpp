/*
 * Fits a slot to its probed points and holds the display rules that slots and rectangles share.
 * The centreLineShape functions take the feature as a parameter, so both classes forward their
 * row, group and name overrides to them. finishMeasurement passes the feature's own MathSlot to
 * the fit, and the rows read the outcome through values(). Tolerances are made and rebuilt by
 * toleranceBinding::kCentreLines.
 */
#include "features/core/SlotFeature.h"

#include "features/core/FeatureClassSupport.h"
#include "features/core/FeatureConstruction.h"
#include "features/core/FeatureDuplication.h"
#include "features/core/FeatureIcons.h"
#include "features/core/ToleranceBinding.h"
#include "fitting/FitSlot.h"
#include "geometry/core/CenterLineFeat.h"
#include "geometry/core/FeatureTypes.h"
#include "geometry/core/MathSlot.h"
#include "misc/SystemConfig.h"
#include "programs/core/ProgramManager.h"

namespace centreLineShape {

bool resultRow(Feature& feature, int32_t row, String& label, String& secondLabel, String& value,
               QuickString& valueAction, int32_t& valueKind, LabelToggle& labelToggle, bool keepPositionToggle)
{
    // These outputs are reset before the row is examined, so nothing from an earlier row lingers.
    // For a refused row, label and value stay as the caller passed them.
    secondLabel = String();
    valueAction = QuickString();
    labelToggle = LabelToggle::kPositionDisplay;
    valueKind = 0;
    // The qualified call bypasses the virtual override. A plain getResultRow would enter the
    // slot's or rectangle's override, which calls this function again without end.
    if (row == 0 || row == 1)
        return feature.Feature::getResultRow(row, label, secondLabel, value, valueAction, valueKind, labelToggle);
    if (row != 2 && row != 3)
        return false;
    // Row 2 is the length and row 3 the width, both passed through the same length formatting.
    label = featureClass::text(row == 2 ? "LengthAxisLabel" : "WidthAxisLabel");
    value = featureClass::length(row == 2 ? feature.values().getLength() : feature.values().getWidth());
    if (!keepPositionToggle)
        labelToggle = LabelToggle::kNone;
    return true;
}

bool infoRow(Feature& feature, int32_t row, String& label, String& secondLabel, String& value, int32_t& valueKind)
{
    secondLabel = String();
    valueKind = 0;
    const bool axisRow = gSystemConfig.isZAxisEnabled();
    if (axisRow && row == 0) {
        label = feature.getAxisLabel(2, secondLabel, valueKind);
        value = feature.values().formatAxisValue(2);
        return true;
    }
    // The angle row moves with the Z setting: with the Z axis enabled it is row 1 below the
    // coordinate, without it row 0, and row 1 is then refused.
    if (row != (axisRow ? 1 : 0))
        return false;
    int32_t ignoredKind = 0;
    label = featureClass::text("ThetaAxisLabel");
    value = featureClass::halfAngle(feature.values().getAngle());
    // The name of axis 0 becomes the second label, since the angle is measured from it. Its kind
    // goes to ignoredKind, so that it can't replace the angle's own kind 2 set below.
    secondLabel = feature.getAxisLabel(0, secondLabel, ignoredKind);
    valueKind = 2;
    return true;
}

void toleranceGroups(Stack<ToleranceGroup>& groups)
{
    groups.removeAll();
    groups.push(kTolGroupPosition);
}

void toleranceNames(Feature& feature, TextArray& names)
{
    names.removeAll();
    // Without a current tolerance the list stays empty, without even "None".
    if (feature.tolerances().current().isValid())
        featureClass::appendTexts(names, {"None", "TolBidir"});
}

}  // namespace centreLineShape

SlotFeature::SlotFeature() { setMathFeat(CountPtr<MathFeat>(new MathSlot)); }

// The copy starts from a default Feature and is filled by the assignment below, so both ways of
// copying share one path.
SlotFeature::SlotFeature(const SlotFeature& other) : Feature() { *this = other; }

SlotFeature& SlotFeature::operator=(const SlotFeature& other)
{
    if (this != &other)
        Feature::operator=(other);
    return *this;
}

SlotFeature::~SlotFeature() = default;

String SlotFeature::getTypeText() { return featureClass::text("TypeSlot"); }

String SlotFeature::getPrintedTypeText() { return featureClass::text("PrintedTypeSlot"); }

ScrBitmap* SlotFeature::getIcon()
{
    return featureConstruction::isInCurrentDatum(*this) ? &gSlotBlueBitmap : &gSlotBlackBitmap;
}

bool SlotFeature::getResultRow(int32_t row, String& label, String& secondLabel, String& value, QuickString& valueAction,
                               int32_t& valueKind, LabelToggle& labelToggle)
{
    return centreLineShape::resultRow(*this, row, label, secondLabel, value, valueAction, valueKind, labelToggle,
                                      false);
}

bool SlotFeature::getInfoRow(int32_t row, String& label, String& secondLabel, String& value, int32_t& valueKind)
{
    return centreLineShape::infoRow(*this, row, label, secondLabel, value, valueKind);
}

void SlotFeature::getToleranceGroups(Stack<ToleranceGroup>& groups) { centreLineShape::toleranceGroups(groups); }

FeatureFit SlotFeature::finishMeasurement(const CountPtr<Feature>& self)
{
    Projection projection;
    if (!featureClass::startFinish(*this, projection))
        return CountPtr<Feature>();
    CountPtr<MathFeat> result = getMathFeat();
    if (result->getType() != featureType::kSlot)
        return CountPtr<Feature>();
    // The type check above makes this cast valid. The projection found by startFinish goes into
    // the fit and is written to the result only when the fit returns 0.
    const int32_t status = FitSlot(projection, static_cast<MathSlot&>(*result), getProbedPoints());
    featureClass::logFitResult(*this, "Slot", status);
    if (status != 0)
        return CountPtr<Feature>();
    result->setProjection(projection);
    return self;
}

void SlotFeature::getToleranceNames(TextArray& names) { centreLineShape::toleranceNames(*this, names); }

void SlotFeature::duplicate() { featureDuplication::duplicateInto(*this, CountPtr<Feature>(new SlotFeature), true); }

void SlotFeature::createDefaultTolerance(int32_t group) { toleranceBinding::kCentreLines.createDefault(*this, group); }

void SlotFeature::reapplyTolerance(const CountPtr<Tol>& tolerance)
{
    toleranceBinding::kCentreLines.reapply(*this, tolerance);
}

void SlotFeature::setToleranceByName(const String& toleranceName)
{
    toleranceBinding::kCentreLines.setByName(*this, toleranceName);
}
