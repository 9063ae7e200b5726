/*
 * Implements the plane feature: its labels and display rows, its fits and its tolerance choices.
 * The measured result is a MathPlane held by the base class, and planeOf checks its type before
 * code here uses it as a plane. Finishing a measurement fits the probed points in space, or takes
 * the separate three-point path when an offset is set; a later refit can switch a measured plane
 * between least squares and best form. The labels follow the dominant axis of the normal, which is
 * worked out anew on each request.
 */
#include "features/core/PlaneFeature.h"

#include "constructions/CompensatedFits.h"
#include "features/core/FeatureClassSupport.h"
#include "features/core/FeatureConstruction.h"
#include "features/core/FeatureDuplication.h"
#include "features/core/FeatureIcons.h"
#include "features/core/ToleranceBinding.h"
#include "fitting/FitBestFormPlane.h"
#include "fitting/FitPlane.h"
#include "geometry/core/MathPlane.h"
#include "geometry/core/ProbedPointList.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "programs/core/ProgramManager.h"

namespace {

constexpr int32_t kPlaneType = 6;
constexpr int32_t kAlignRow = 1;
const char* const kAxisKeys[] = {"XAxisLabel", "YAxisLabel", "ZAxisLabel"};

// The type test is what makes the cast valid. A missing result or one of another type gives null,
// which callers have to test before they use the plane.
MathPlane* planeOf(const CountPtr<MathFeat>& result)
{
    return result.isValid() && result->getType() == kPlaneType ? static_cast<MathPlane*>(&*result) : nullptr;
}

}  // namespace

// A new plane starts with a MathPlane result, so planeOf finds one even before the first fit.
PlaneFeature::PlaneFeature() { setMathFeat(CountPtr<MathFeat>(new MathPlane)); }

// The base is default-constructed and the assignment then does the whole copy; the class has no
// data members of its own to add.
PlaneFeature::PlaneFeature(const PlaneFeature& other) : Feature() { *this = other; }

PlaneFeature& PlaneFeature::operator=(const PlaneFeature& other)
{
    if (this != &other)
        Feature::operator=(other);
    return *this;
}

PlaneFeature::~PlaneFeature() = default;

String PlaneFeature::getTypeText()
{
    return featureClass::text(offset().hasOffset() ? "TypeOffsetPlane" : "TypePlane");
}

String PlaneFeature::getPrintedTypeText() { return featureClass::text("PrintedTypePlane"); }

// Three points, the least that define a plane, stand in while the settings are not loaded.
int32_t PlaneFeature::getMinPoints() { return gSetupSettings.isValid() ? gSetupSettings->getFwdPlane() : 3; }

QuickString PlaneFeature::getProbePrompt()
{
    return QuickString(offset().hasOffset() ? "ProbeOffsetPlane" : "ProbePlane");
}

// The first test wins: outside the three-dimensional class, or for a plane in the current datum,
// the blue icon hides whether the plane has an offset.
ScrBitmap* PlaneFeature::getIcon()
{
    if (!gSystemConfig.isFull3D() || featureConstruction::isInCurrentDatum(*this))
        return &gPlaneBlueBitmap;
    return offset().hasOffset() ? &gOffsetPlaneBitmap : &gPlaneBlackBitmap;
}

// The normal is judged in the current frame, so the answer can change when the coordinate system
// does. If the copy into that frame fails, the stored normal decides, and without a plane the
// answer is 2. A normal of (0.1, 0.2, 0.97) gives 2, which is Z.
int32_t PlaneFeature::getDominantAxis()
{
    const MathPlane* plane = planeOf(getMathFeat());
    if (plane == nullptr)
        return 2;
    CountPtr<MathFeat> copy;
    if (plane->cloneInCurrentFrame(copy) && planeOf(copy) != nullptr)
        return planeOf(copy)->getNormal().largestComponent();
    return plane->getNormal().largestComponent();
}

// Without a result the method returns before it writes valueKind, so a caller must set that itself
// beforehand.
String PlaneFeature::getAxisLabel(int16_t axis, String& secondLabel, int32_t& valueKind)
{
    (void)axis;
    (void)secondLabel;
    if (!getMathFeat().isValid())
        return String();
    valueKind = 0;
    return featureClass::text(kAxisKeys[getDominantAxis()]);
}

// Row 0 is the coordinate along the dominant axis and row 1 the tilt. The outputs other than label
// and value are reset first, so nothing from an earlier row remains in them, even when an unknown
// row returns false.
bool PlaneFeature::getResultRow(int32_t row, String& label, String& secondLabel, String& value,
                                QuickString& valueAction, int32_t& valueKind, LabelToggle& labelToggle)
{
    secondLabel = String();
    valueAction = QuickString();
    labelToggle = LabelToggle::kNone;
    valueKind = 0;
    const bool full3D = gSystemConfig.isFull3D();
    String ignored;
    switch (row) {
    case 0:
        label = getAxisLabel(0, ignored, valueKind);
        value = values().formatAxisValue(0);
        valueKind = 0;
        if (full3D)
            valueAction = "zero";
        return true;
    // The second label names the axis the tilt is measured from. Its value kind goes to a
    // throwaway variable, because this row sets its own kind, 2, for an angle.
    case kAlignRow: {
        int32_t ignoredKind = 0;
        label = featureClass::text("PhiAxisLabel");
        value = featureClass::angle(values().getAxisAngle());
        secondLabel = getAxisLabel(0, ignored, ignoredKind);
        valueKind = 2;
        if (full3D)
            valueAction = "align";
        return true;
    }
    default:
        return false;
    }
}

bool PlaneFeature::getInfoRow(int32_t row, String& label, String& secondLabel, String& value, int32_t& valueKind)
{
    secondLabel = String();
    valueKind = 0;
    switch (row) {
    // With Z dominant, (2 + 1) % 3 = 0 names X as the axis the azimuth starts from; with X
    // dominant, (0 + 1) % 3 = 1 names Y.
    case 0:
        label = featureClass::text("ThetaAxisLabel");
        value = featureClass::angle(values().getAzimuth());
        // The azimuth is counted from the axis after the dominant one.
        secondLabel = featureClass::text(kAxisKeys[(getDominantAxis() + 1) % 3]);
        valueKind = 2;
        return true;
    case 1:
        label = featureClass::text("FAxisLabel");
        value = featureClass::length(values().getForm());
        return true;
    default:
        return false;
    }
}

// The normal is read from a copy in the view's frame, so the stored result is not turned. On
// false, axis is left untouched.
bool PlaneFeature::getAxisVector(bool live, UnitVec& axis)
{
    CountPtr<MathFeat> copy;
    if (!featureClass::copyInViewFrame(*this, live, copy) || planeOf(copy) == nullptr)
        return false;
    axis = planeOf(copy)->getNormal();
    return true;
}

// Outside the three-dimensional class flatness is offered only with the Z axis enabled; otherwise
// the list ends up empty.
void PlaneFeature::getToleranceGroups(Stack<ToleranceGroup>& groups)
{
    groups.removeAll();
    if (gSystemConfig.isFull3D()) {
        for (ToleranceGroup group : {kTolGroupPerpendicularity, kTolGroupParallelism, kTolGroupFlatness})
            groups.push(group);
    } else if (gSystemConfig.isZAxisEnabled()) {
        groups.push(kTolGroupFlatness);
    }
}

// The argument is the result row: row 0 goes to the base class, and only row 1 passes true for the
// alignment flag.
bool PlaneFeature::zeroOnFeature(int32_t axis)
{
    if (axis == 0)
        return Feature::zeroOnFeature(axis);
    // The primary axis follows the normal's nearest machine axis in space, else +Z.
    const int32_t axisCode = gSystemConfig.isFull3D() ? 6 : 2;
    return featureClass::zeroOnRowPastBase(*this, axis, axis == kAlignRow, axisCode);
}

void PlaneFeature::duplicate() { featureDuplication::duplicateInto(*this, CountPtr<Feature>(new PlaneFeature), true); }

// Success returns self and failure an empty handle. The offset path branches off before the
// least-squares fit, so an offset plane is never fitted through all its points here.
FeatureFit PlaneFeature::finishMeasurement(const CountPtr<Feature>& self)
{
    if (!featureClass::startFinishInSpace(*this))
        return CountPtr<Feature>();
    MathPlane* plane = planeOf(getMathFeat());
    if (plane == nullptr)
        return CountPtr<Feature>();
    if (offset().hasOffset())
        return finishOffsetPlane(self);
    const int32_t status = FitPlane(Projection(Projection::k3D), *plane, getProbedPoints());
    // Logged before the status is tested, so failed fits show up in the log as well.
    featureClass::logFitResult(*this, "Plane", status);
    if (status != 0)
        return CountPtr<Feature>();
    plane->setProjection(Projection::k3D);
    return self;
}

// Uses exactly the first three points: with fewer the measurement fails, and later ones have no
// influence. The caller has already checked that the result is a plane, which is why it is used
// here without a null test.
CountPtr<Feature> PlaneFeature::finishOffsetPlane(const CountPtr<Feature>& self)
{
    double offsets[3];
    int32_t offsetType = 0;
    offset().getOffset(offsets, offsetType);
    // The offset kind names the axis the plane must face: 0 Z, 1 X, 2 Y.
    static const int32_t kExpectedAxis[] = {2, 0, 1};
    // The kind indexes kExpectedAxis further down, so it has to be within 0 to 2 before going on.
    if (offsetType < 0 || offsetType > 2)
        return CountPtr<Feature>();
    // The offsets act as extra tip radii, point by point, on copies of the first three points.
    CountPtr<ProbedPointList> raised(new ProbedPointList);
    for (int32_t i = 0; i < 3; ++i) {
        ProbedPt point;
        if (!getProbedPoints()->getAt(i, point))
            return CountPtr<Feature>();
        // A new tip is made for each point because the radius differs per point: a radius of 1
        // with offsets 5, 5 and 8 gives tips of 6, 6 and 9. Changing the existing tip instead
        // could alter other points that use it.
        CountPtr<ProbeTip> tip(new ProbeTip);
        tip->setMajorRadius(point.getRadius() + offsets[i]);
        point.setTip(tip);
        raised->addPoint(point);
    }
    MathPlane* plane = planeOf(getMathFeat());
    if (!fitPlaneThreePoints(raised, *plane))
        return CountPtr<Feature>();
    // With offset kind 1 the table gives 0, so the normal's largest component must be X; a plane
    // facing Y or Z is refused.
    if (plane->getNormal().largestComponent() != kExpectedAxis[offsetType])
        return CountPtr<Feature>();
    plane->setProjection(Projection::k3D);
    return self;
}

void PlaneFeature::getToleranceNames(TextArray& names)
{
    featureClass::toleranceNames(*this, names,
                                 {{kTolGroupParallelism, {"None", "TolCoplanarity"}},
                                  {kTolGroupPerpendicularity, {"None", "TolPerpendicularity"}},
                                  {kTolGroupFlatness, {"None", "TolFlatness"}}});
}

String PlaneFeature::getFitName()
{
    switch (getFitType()) {
    case kLeastSquares:
        return featureClass::text("ConLSBFPlane");
    case kBestForm:
        return featureClass::text("BestFormPlane");
    default:
        return String();
    }
}

// Planes that were not measured, or have fewer than three points, get an empty list.
void PlaneFeature::getFitNames(TextArray& names)
{
    names.removeAll();
    if (counts().getOrigin() == kMeasured && counts().getPointCount() >= 3)
        featureClass::appendTexts(names, {"ConLSBFPlane", "BestFormPlane"});
}

// An empty answer means the refit was not attempted, {false, status} that the fit failed, and
// {true, 0} that the new plane was taken over.
FitChange PlaneFeature::refit(int32_t fitType)
{
    MathPlane* plane = planeOf(getMathFeat());
    // The fit names are offered from three points, but three points define the plane.
    if (counts().getOrigin() != kMeasured || counts().getPointCount() <= 3 ||
        (fitType != kLeastSquares && fitType != kBestForm) || plane == nullptr)
        return {};
    // A failed fit may leave its result half written: fit a copy and take it over on success only.
    MathPlane fitted(*plane);
    const CountPtr<ProbedPointList> points = plane->getProbedPoints();
    Projection projection = plane->getProjection();
    const int32_t status =
        fitType == kBestForm ? FitBestFormPlane(projection, fitted, points) : FitPlane(projection, fitted, points);
    if (status != 0)
        return {false, status};
    // The fit type is stored only together with the new result, so getFitName keeps naming the fit
    // that produced the plane.
    plane->copyFrom(fitted);
    setFitType(fitType);
    return {true, 0};
}

// This and the two methods below pass the feature to the shared kPlanes binding, which does the
// work for plane tolerances.
void PlaneFeature::createDefaultTolerance(int32_t group) { toleranceBinding::kPlanes.createDefault(*this, group); }

void PlaneFeature::reapplyTolerance(const CountPtr<Tol>& tolerance)
{
    toleranceBinding::kPlanes.reapply(*this, tolerance);
}

void PlaneFeature::setToleranceByName(const String& toleranceName)
{
    toleranceBinding::kPlanes.setByName(*this, toleranceName);
}
