/*
 * Measures a distance from exactly two hits and supplies its rows, texts and tolerance choices.
 * finishMeasurement lets featureClass::startFinish hand the points to the result and settle the
 * projection, then writes both ends into the MathDistance that the constructor put in place. The
 * row methods read the outcome back through values(), and the projection found there decides how
 * many rows there are. Tolerance changes are passed on to toleranceBinding::kDistances.
 */
#include "features/core/DistanceFeature.h"

#include "features/core/FeatureClassSupport.h"
#include "features/core/FeatureIcons.h"
#include "features/core/ToleranceBinding.h"
#include "geometry/core/ConstructionGeometry.h"
#include "geometry/core/MathDistance.h"
#include "geometry/core/ProbedPointList.h"
#include "geometry/core/ProbedPt.h"
#include "misc/SystemConfig.h"
#include "module/OtLog.h"
#include "programs/core/ProgramManager.h"

#include <cmath>

// finishMeasurement casts the result to MathDistance, so a new distance starts out with one.
DistanceFeature::DistanceFeature() { setMathFeat(CountPtr<MathFeat>(new MathDistance)); }

DistanceFeature::DistanceFeature(const DistanceFeature& other) : Feature() { *this = other; }

DistanceFeature& DistanceFeature::operator=(const DistanceFeature& other)
{
    if (this != &other)
        Feature::operator=(other);
    return *this;
}

DistanceFeature::~DistanceFeature() = default;

String DistanceFeature::getTypeText() { return featureClass::text("TypeDistance"); }

String DistanceFeature::getPrintedTypeText() { return featureClass::text("PrintedTypeDistance"); }

ScrBitmap* DistanceFeature::getIcon() { return &gDistanceBitmap; }

bool DistanceFeature::getResultRow(int32_t row, String& label, String& secondLabel, String& value,
                                   QuickString& valueAction, int32_t& valueKind, LabelToggle& labelToggle)
{
    secondLabel = String();
    valueAction = QuickString();
    labelToggle = LabelToggle::kPositionDisplay;
    valueKind = 0;
    const int32_t p = values().getProjectionCode();
    // The length comes right after the axis rows. With k3D rows 0 to 2 are axes and row 3 is the
    // length; in any other projection rows 0 and 1 are axes and row 2 is the length.
    const int32_t lengthRow = p == Projection::k3D ? 3 : 2;
    if (row == lengthRow) {
        label = featureClass::text("LengthAxisLabel");
        value = featureClass::length(values().getLength());
        static const char* const kSecond[] = {"3DAxisLabel", "YZAxisLabel", "ZXAxisLabel", "XYAxisLabel"};
        // The code indexes a table of four, so one outside 0 to 3 leaves the second label empty.
        if (p >= 0 && p <= 3)
            secondLabel = featureClass::text(kSecond[p]);
        return true;
    }
    if (row < 0 || row >= lengthRow)
        return false;
    const bool shown = Feature::getResultRow(row, label, secondLabel, value, valueAction, valueKind, labelToggle);
    // The base row offers "zero" as its action; clearing it afterwards leaves a distance row
    // without one.
    valueAction = QuickString();
    return shown;
}

bool DistanceFeature::getInfoRow(int32_t row, String& label, String& secondLabel, String& value, int32_t& valueKind)
{
    secondLabel = String();
    valueKind = 0;
    // A plane projection has no result row for axis 2, so its value appears here, provided the Z
    // axis is enabled. With k3D the result rows cover it.
    if (row != 0 || values().getProjectionCode() == Projection::k3D || !gSystemConfig.isZAxisEnabled())
        return false;
    label = getAxisLabel(2, secondLabel, valueKind);
    value = values().formatAxisValue(2);
    return true;
}

void DistanceFeature::getToleranceGroups(Stack<ToleranceGroup>& groups)
{
    groups.removeAll();
    groups.push(kTolGroupDistance);
}

FeatureFit DistanceFeature::finishMeasurement(const CountPtr<Feature>& self)
{
    Projection projection;
    if (!featureClass::startFinish(*this, projection))
        return CountPtr<Feature>();
    CountPtr<MathFeat> result = getMathFeat();
    result->setProjection(projection);
    CountPtr<ProbedPointList>& points = getProbedPoints();
    // The type test has to come before the unchecked static_cast below, and a count of exactly two
    // means that entries 0 and 1 are all the hits.
    if (result->getType() != 4 || points->count() != 2)
        return CountPtr<Feature>();
    ProbedPt first, second;
    if (!points->getAt(0, first) || !points->getAt(1, second))
        return CountPtr<Feature>();
    PosVec p1 = first.getPosition();
    PosVec p2 = second.getPosition();
    if (gSystemConfig.isFull3D()) {
        // Each hit stands a probe radius short of the surface along its approach axis.
        UnitVec d1 = first.getDirection();
        UnitVec d2 = second.getDirection();
        d1.snapToAxis();
        d2.snapToAxis();
        // The shift goes into a separate variable, so pointAlong never writes to the position it
        // starts from. A hit at X 10 approaching along +X with radius 1 ends at X 11.
        PosVec moved;
        pointAlong(p1, d1, first.getRadius(), moved);
        p1 = moved;
        pointAlong(p2, d2, second.getRadius(), moved);
        p2 = moved;
    }
    MathDistance& distance = static_cast<MathDistance&>(*result);
    distance.setStartPos(p1);
    distance.setEndPos(p2);
    // An optical edge calibration may wait for the XY length: the measurement hands it on.
    FeatureFit fit(self);
    fit.reading = FeatureFit::Reading::kXyLength;
    // Read after both ends are set, since the length belongs to the new positions.
    fit.x = distance.getDisplayedXYLength();
    return fit;
}

bool DistanceFeature::hasZ() { return gSystemConfig.isZAxisEnabled(); }

void DistanceFeature::getToleranceNames(TextArray& names)
{
    names.removeAll();
    // Without a current tolerance there is nothing to choose, and the list stays empty.
    if (!tolerances().current().isValid())
        return;
    featureClass::appendTexts(names, {"None", "TolWidth"});
}

void DistanceFeature::createDefaultTolerance(int32_t group)
{
    toleranceBinding::kDistances.createDefault(*this, group);
}

void DistanceFeature::reapplyTolerance(const CountPtr<Tol>& tolerance)
{
    toleranceBinding::kDistances.reapply(*this, tolerance);
}

void DistanceFeature::setToleranceByName(const String& toleranceName)
{
    toleranceBinding::kDistances.setByName(*this, toleranceName);
}
