/*
 * Ties a cone to its fit in space, its display rows and its tolerances. Measuring needs no choice
 * of projection: finishMeasurement fits the probed points into the MathCone that the constructor
 * installed and marks it as three-dimensional. The rows then read taper, axis angle, azimuth and
 * form through values(). The row number doubles as the axis argument of zeroOnFeature, which is
 * how the align row leads to an alignment.
 */
#include "features/core/ConeFeature.h"

#include "features/core/FeatureClassSupport.h"
#include "features/core/FeatureDuplication.h"
#include "features/core/FeatureIcons.h"
#include "features/core/ToleranceBinding.h"
#include "fitting/FitCone.h"
#include "geometry/core/FeatureTypes.h"
#include "geometry/core/MathCone.h"
#include "misc/SetupSettings.h"
#include "module/OtLog.h"
#include "programs/core/ProgramManager.h"

namespace {

// Used by both getResultRow and zeroOnFeature, so the row that shows "align" and the row that
// performs it move together.
constexpr int32_t kConeAlignRow = 3;
// The machine axis nearest the cone's axis, with its sign.
constexpr int32_t kConeAxisCode = 6;

// Gives null for an empty result or one of another type, so callers need a single test before
// using the cone. The pointer is borrowed and shares no ownership.
MathCone* coneOf(const CountPtr<MathFeat>& result)
{
    return result.isValid() && result->getType() == featureType::kCone ? static_cast<MathCone*>(&*result) : nullptr;
}

}  // namespace

ConeFeature::ConeFeature() { setMathFeat(CountPtr<MathFeat>(new MathCone)); }

ConeFeature::ConeFeature(const ConeFeature& other) : Feature() { *this = other; }

ConeFeature& ConeFeature::operator=(const ConeFeature& other)
{
    if (this != &other)
        Feature::operator=(other);
    return *this;
}

ConeFeature::~ConeFeature() = default;

String ConeFeature::getTypeText() { return featureClass::text("TypeCone"); }

String ConeFeature::getPrintedTypeText() { return featureClass::text("PrintedTypeCone"); }

// The fallback of six matches the unknowns of a cone: three for the apex, two for the axis
// direction and one for the taper.
int32_t ConeFeature::getMinPoints() { return gSetupSettings.isValid() ? gSetupSettings->getFwdCone() : 6; }

ScrBitmap* ConeFeature::getIcon() { return &gConeBitmap; }

bool ConeFeature::getResultRow(int32_t row, String& label, String& secondLabel, String& value, QuickString& valueAction,
                               int32_t& valueKind, LabelToggle& labelToggle)
{
    // Set before the switch because the caller's variables may still hold another row's values,
    // and not every case writes all of them. Label and value are left alone when the row does not
    // exist.
    secondLabel = String();
    valueAction = QuickString();
    labelToggle = LabelToggle::kPositionDisplay;
    valueKind = 0;
    switch (row) {
    case 0:
    case 1:
        return Feature::getResultRow(row, label, secondLabel, value, valueAction, valueKind, labelToggle);
    case 2:
        label = featureClass::text("TaperAxisLabel");
        value = featureClass::angle(values().getTaper());
        // The taper has no alternative display to switch to, so the default toggle set above is
        // taken back.
        labelToggle = LabelToggle::kNone;
        return true;
    case kConeAlignRow:
        featureClass::angleRow(*this, "PhiAxisLabel", featureClass::angle(values().getAxisAngle()), 2, label,
                               secondLabel, value, valueKind);
        // Names the action offered on this value; zeroOnFeature accepts the same row number.
        valueAction = "align";
        labelToggle = LabelToggle::kNone;
        return true;
    default:
        return false;
    }
}

bool ConeFeature::getInfoRow(int32_t row, String& label, String& secondLabel, String& value, int32_t& valueKind)
{
    secondLabel = String();
    valueKind = 0;
    switch (row) {
    case 0:
        // The third coordinate has index 2, following the two position rows that getResultRow
        // leaves to the base class.
        label = getAxisLabel(2, secondLabel, valueKind);
        value = values().formatAxisValue(2);
        return true;
    case 1:
        featureClass::angleRow(*this, "ThetaAxisLabel", featureClass::angle(values().getAzimuth()), 0, label,
                               secondLabel, value, valueKind);
        return true;
    case 2:
        label = featureClass::text("FAxisLabel");
        value = featureClass::length(values().getForm());
        return true;
    default:
        return false;
    }
}

bool ConeFeature::getAxisVector(bool live, UnitVec& axis)
{
    CountPtr<MathFeat> copy;
    // Works on a copy, so bringing the cone into the view frame leaves the stored result
    // unchanged. The order matters: the copy may be dereferenced only after copyInViewFrame has
    // succeeded.
    return featureClass::copyInViewFrame(*this, live, copy) && featureClass::axisDirection(*copy, axis);
}

void ConeFeature::getToleranceGroups(Stack<ToleranceGroup>& groups)
{
    // Holds the same three groups as getToleranceNames; a group added to one belongs in the other
    // too.
    featureClass::setToleranceGroups(groups, {kTolGroupAngle, kTolGroupPerpendicularity, kTolGroupParallelism});
}

bool ConeFeature::zeroOnFeature(int32_t axis)
{
    // Values up to 1 are the base class's position rows. Axis 3 goes on as the align row with
    // kConeAxisCode, while axis 2, the taper, is passed with the align flag false.
    if (axis <= 1)
        return Feature::zeroOnFeature(axis);
    return featureClass::zeroOnRowPastBase(*this, axis, axis == kConeAlignRow, kConeAxisCode);
}

void ConeFeature::duplicate() { featureDuplication::duplicateInto(*this, CountPtr<Feature>(new ConeFeature), true); }

FeatureFit ConeFeature::finishMeasurement(const CountPtr<Feature>& self)
{
    if (!featureClass::startFinishInSpace(*this))
        return CountPtr<Feature>();
    // The feature must keep its result until the end of this method, because the cone is reached
    // through a plain pointer from here on.
    MathCone* cone = coneOf(getMathFeat());
    if (cone == nullptr)
        return CountPtr<Feature>();
    const int32_t status = FitCone(Projection(Projection::k3D), *cone, getProbedPoints());
    gOtLog << "Cone Result = " << int(status) << '\n' << *cone << '\n';
    // A failed fit returns no feature and, unlike the circle's, passes no status on.
    if (status != 0)
        return CountPtr<Feature>();
    cone->setProjection(Projection::k3D);
    return self;
}

void ConeFeature::getToleranceNames(TextArray& names)
{
    // "None" stands first in each group's list, so the operator can choose to have no tolerance in
    // that group.
    featureClass::toleranceNames(*this, names,
                                 {{kTolGroupParallelism, {"None", "TolParallelism"}},
                                  {kTolGroupPerpendicularity, {"None", "TolPerpendicularity"}},
                                  {kTolGroupAngle, {"None", "TolAngle"}}});
}

void ConeFeature::createDefaultTolerance(int32_t group) { toleranceBinding::kCones.createDefault(*this, group); }

void ConeFeature::reapplyTolerance(const CountPtr<Tol>& tolerance)
{
    toleranceBinding::kCones.reapply(*this, tolerance);
}

void ConeFeature::setToleranceByName(const String& toleranceName)
{
    toleranceBinding::kCones.setByName(*this, toleranceName);
}
