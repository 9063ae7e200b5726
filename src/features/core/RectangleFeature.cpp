/*
 * Fits a rectangle to its probed points and shows and tolerances it through code shared with
 * slots. The constructor installs a MathRectangle, finishMeasurement hands that same object to the
 * fit, and the rows are read from the feature afterwards. Row and name queries go to
 * centreLineShape and tolerance work to toleranceBinding::kCentreLines, so a change in either
 * reaches slots as well.
 */
#include "features/core/RectangleFeature.h"

#include "features/core/FeatureClassSupport.h"
#include "features/core/FeatureConstruction.h"
#include "features/core/FeatureDuplication.h"
#include "features/core/FeatureIcons.h"
#include "features/core/SlotFeature.h"
#include "features/core/ToleranceBinding.h"
#include "fitting/FitRectangle.h"
#include "geometry/core/MathRectangle.h"

namespace {

// Guards the cast to MathRectangle in finishMeasurement: a result of another type ends the
// measurement before the fit.
constexpr int32_t kRectangleType = 11;

}  // namespace

RectangleFeature::RectangleFeature() { setMathFeat(CountPtr<MathFeat>(new MathRectangle)); }

// The base starts out default-constructed and the assignment then fills it, so copying has a
// single implementation. No MathRectangle is made here.
RectangleFeature::RectangleFeature(const RectangleFeature& other) : Feature() { *this = other; }

RectangleFeature& RectangleFeature::operator=(const RectangleFeature& other)
{
    if (this != &other)
        Feature::operator=(other);
    return *this;
}

RectangleFeature::~RectangleFeature() = default;

String RectangleFeature::getTypeText() { return featureClass::text("TypeRectangle"); }

String RectangleFeature::getPrintedTypeText() { return featureClass::text("PrintedTypeRectangle"); }

ScrBitmap* RectangleFeature::getIcon()
{
    return featureConstruction::isInCurrentDatum(*this) ? &gRectangleDatumBitmap : &gRectangleBitmap;
}

bool RectangleFeature::getResultRow(int32_t row, String& label, String& secondLabel, String& value,
                                    QuickString& valueAction, int32_t& valueKind, LabelToggle& labelToggle)
{
    // The final true keeps the position toggle on the length and width rows, where a slot passes
    // false.
    return centreLineShape::resultRow(*this, row, label, secondLabel, value, valueAction, valueKind, labelToggle, true);
}

bool RectangleFeature::getInfoRow(int32_t row, String& label, String& secondLabel, String& value, int32_t& valueKind)
{
    return centreLineShape::infoRow(*this, row, label, secondLabel, value, valueKind);
}

void RectangleFeature::getToleranceGroups(Stack<ToleranceGroup>& groups) { centreLineShape::toleranceGroups(groups); }

FeatureFit RectangleFeature::finishMeasurement(const CountPtr<Feature>& self)
{
    Projection projection;
    if (!featureClass::startFinish(*this, projection))
        return CountPtr<Feature>();
    CountPtr<MathFeat> result = getMathFeat();
    if (result->getType() != kRectangleType)
        return CountPtr<Feature>();
    // The fit receives the feature's own result by reference, not a copy. The projection is stored
    // in it only after a status of 0; any other status returns an empty pointer.
    const int32_t status = FitRectangle(projection, static_cast<MathRectangle&>(*result), getProbedPoints());
    featureClass::logFitResult(*this, "Rectangle", status);
    if (status != 0)
        return CountPtr<Feature>();
    result->setProjection(projection);
    return self;
}

void RectangleFeature::getToleranceNames(TextArray& names) { centreLineShape::toleranceNames(*this, names); }

void RectangleFeature::duplicate()
{
    featureDuplication::duplicateInto(*this, CountPtr<Feature>(new RectangleFeature), true);
}

void RectangleFeature::createDefaultTolerance(int32_t group)
{
    // The table behind kCentreLines has a row for the position group alone, so another group adds
    // no tolerance.
    toleranceBinding::kCentreLines.createDefault(*this, group);
}

void RectangleFeature::reapplyTolerance(const CountPtr<Tol>& tolerance)
{
    toleranceBinding::kCentreLines.reapply(*this, tolerance);
}

void RectangleFeature::setToleranceByName(const String& toleranceName)
{
    toleranceBinding::kCentreLines.setByName(*this, toleranceName);
}
