/*
 * Ties a cylinder to its fit in space, its display rows and its tolerances. As with the cone, the
 * constructor installs an empty result, finishMeasurement fits the probed points into it and marks
 * it as three-dimensional, and the rows read from it through values(). It differs in showing a
 * radius or diameter in place of a taper, and in offering position and cylindricity tolerances.
 * The align row number is shared by the display and zeroOnFeature, which have to agree on it.
 */
#include "features/core/CylinderFeature.h"

#include "features/core/FeatureClassSupport.h"
#include "features/core/FeatureDuplication.h"
#include "features/core/FeatureIcons.h"
#include "features/core/ToleranceBinding.h"
#include "fitting/FitCylinder.h"
#include "geometry/core/MathCylinder.h"
#include "misc/SetupSettings.h"
#include "module/OtLog.h"
#include "programs/core/ProgramManager.h"

namespace {

// The result type that cylinderOf requires before it casts to MathCylinder.
constexpr int32_t kCylinderType = 3;
// Equal to kCylinderType by coincidence only: this one counts display rows, so changing either
// must not change the other.
constexpr int32_t kCylinderAlignRow = 3;
// The machine axis nearest the cylinder's axis, with its sign.
constexpr int32_t kCylinderAxisCode = 6;

// Gives null for an empty result or one of another type, so a single test covers both. The order
// of the two conditions keeps getType from being called on an empty pointer.
MathCylinder* cylinderOf(const CountPtr<MathFeat>& result)
{
    return result.isValid() && result->getType() == kCylinderType ? static_cast<MathCylinder*>(&*result) : nullptr;
}

}  // namespace

CylinderFeature::CylinderFeature() { setMathFeat(CountPtr<MathFeat>(new MathCylinder)); }

CylinderFeature::CylinderFeature(const CylinderFeature& other) : Feature() { *this = other; }

CylinderFeature& CylinderFeature::operator=(const CylinderFeature& other)
{
    if (this != &other)
        Feature::operator=(other);
    return *this;
}

CylinderFeature::~CylinderFeature() = default;

String CylinderFeature::getTypeText() { return featureClass::text("TypeCylinder"); }

String CylinderFeature::getPrintedTypeText() { return featureClass::text("PrintedTypeCylinder"); }

// Joins the short type text and the feature's name with a space; a cylinder named 5 ends in " 5".
String CylinderFeature::getShortLabel()
{
    String label = featureClass::text("TypeCylinderShort");
    label.append(" ");
    label.append(getName());
    return label;
}

// Five values fix a cylinder, two for the axis position, two for its direction and one for the
// radius. The fallback of six therefore leaves one point over, from which a form error can show.
int32_t CylinderFeature::getMinPoints() { return gSetupSettings.isValid() ? gSetupSettings->getFwdCylinder() : 6; }

ScrBitmap* CylinderFeature::getIcon() { return &gCylinderBitmap; }

bool CylinderFeature::getResultRow(int32_t row, String& label, String& secondLabel, String& value,
                                   QuickString& valueAction, int32_t& valueKind, LabelToggle& labelToggle)
{
    // Cleared for every row first, since the cases below set only what differs; rows 0 and 1 pass
    // the cleared values on to the base class.
    secondLabel = String();
    valueAction = QuickString();
    labelToggle = LabelToggle::kPositionDisplay;
    valueKind = 0;
    switch (row) {
    case 0:
    case 1:
        return Feature::getResultRow(row, label, secondLabel, value, valueAction, valueKind, labelToggle);
    case 2:
        // Without settings the flag is false, so the diameter is shown. The toggle is passed along
        // for radiusRow to set, which is why this case does not assign it.
        featureClass::radiusRow(*this, gSetupSettings.isValid() && gSetupSettings->getCylRadDiam(),
                                LabelToggle::kCylinderRadius, label, value, labelToggle);
        return true;
    case kCylinderAlignRow:
        featureClass::angleRow(*this, "PhiAxisLabel", featureClass::angle(values().getAxisAngle()), 2, label,
                               secondLabel, value, valueKind);
        // Offers alignment on the axis angle; the row number is the one zeroOnFeature compares
        // with.
        valueAction = "align";
        labelToggle = LabelToggle::kNone;
        return true;
    default:
        return false;
    }
}

bool CylinderFeature::getInfoRow(int32_t row, String& label, String& secondLabel, String& value, int32_t& valueKind)
{
    secondLabel = String();
    valueKind = 0;
    switch (row) {
    // The azimuth comes before the third coordinate here, the reverse of the cone's order, so row
    // numbers cannot be carried over between the two classes.
    case 0:
        featureClass::angleRow(*this, "ThetaAxisLabel", featureClass::angle(values().getAzimuth()), 0, label,
                               secondLabel, value, valueKind);
        return true;
    case 1:
        label = getAxisLabel(2, secondLabel, valueKind);
        value = values().formatAxisValue(2);
        return true;
    case 2:
        label = featureClass::text("FAxisLabel");
        value = featureClass::length(values().getForm());
        return true;
    default:
        return false;
    }
}

bool CylinderFeature::getAxisVector(bool live, UnitVec& axis)
{
    CountPtr<MathFeat> copy;
    // The direction is taken from a copy in the view frame, leaving the stored cylinder as it was.
    // If the copy cannot be made, the second call is skipped and the empty copy is never
    // dereferenced.
    return featureClass::copyInViewFrame(*this, live, copy) && featureClass::axisDirection(*copy, axis);
}

void CylinderFeature::getToleranceGroups(Stack<ToleranceGroup>& groups)
{
    // Holds the same four groups as getToleranceNames, and the two have to be changed together.
    featureClass::setToleranceGroups(
        groups, {kTolGroupPerpendicularity, kTolGroupParallelism, kTolGroupCylindricity, kTolGroupPosition});
}

bool CylinderFeature::zeroOnFeature(int32_t axis)
{
    // The base class handles the two position rows. Past them, axis 3 is passed on with the align
    // flag true and axis 2, the radius row, with it false.
    if (axis <= 1)
        return Feature::zeroOnFeature(axis);
    return featureClass::zeroOnRowPastBase(*this, axis, axis == kCylinderAlignRow, kCylinderAxisCode);
}

void CylinderFeature::duplicate()
{
    featureDuplication::duplicateInto(*this, CountPtr<Feature>(new CylinderFeature), true);
}

FeatureFit CylinderFeature::finishMeasurement(const CountPtr<Feature>& self)
{
    // No projection is asked for, as the fit below is done in three dimensions whatever the view.
    if (!featureClass::startFinishInSpace(*this))
        return CountPtr<Feature>();
    MathCylinder* cylinder = cylinderOf(getMathFeat());
    // Without a cylinder to write into there is nothing to fit, so the measurement ends with no
    // feature.
    if (cylinder == nullptr)
        return CountPtr<Feature>();
    const int32_t status = FitCylinder(Projection(Projection::k3D), *cylinder, getProbedPoints());
    gOtLog << "Cylinder Result = " << int(status) << '\n' << *cylinder << '\n';
    // The log line above has already recorded the status, which is not handed to the caller.
    if (status != 0)
        return CountPtr<Feature>();
    cylinder->setProjection(Projection::k3D);
    return self;
}

void CylinderFeature::getToleranceNames(TextArray& names)
{
    // Position is the one group with several kinds: true position, or position at maximum (MMC) or
    // least (LMC) material condition. The other groups offer one tolerance or none.
    featureClass::toleranceNames(*this, names,
                                 {{kTolGroupPosition, {"None", "TolTruePos", "TolMMC", "TolLMC"}},
                                  {kTolGroupParallelism, {"None", "TolParallelism"}},
                                  {kTolGroupPerpendicularity, {"None", "TolPerpendicularity"}},
                                  {kTolGroupCylindricity, {"None", "TolCylindricity"}}});
}

void CylinderFeature::createDefaultTolerance(int32_t group)
{
    toleranceBinding::kCylinders.createDefault(*this, group);
}

void CylinderFeature::reapplyTolerance(const CountPtr<Tol>& tolerance)
{
    toleranceBinding::kCylinders.reapply(*this, tolerance);
}

void CylinderFeature::setToleranceByName(const String& toleranceName)
{
    // As in the other classes, the binding does the work and this class supplies just the feature
    // and the chosen name.
    toleranceBinding::kCylinders.setByName(*this, toleranceName);
}
