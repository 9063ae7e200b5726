/*
 * Ties an arc to the helpers that show, fit and tolerance it. The constructor gives the feature an
 * empty MathArc as its result, and finishMeasurement later fits the probed points into that same
 * object. Result rows, info rows and tolerance lists come from helpers shared with the other round
 * features, so little here is special to arcs. Making, reapplying and naming tolerances goes
 * through the kArcs binding.
 */
#include "features/core/ArcFeature.h"

#include "features/core/FeatureClassSupport.h"
#include "features/core/FeatureConstruction.h"
#include "features/core/FeatureDuplication.h"
#include "features/core/FeatureIcons.h"
#include "features/core/ToleranceBinding.h"
#include "fitting/FitArc.h"
#include "geometry/core/FeatureTypes.h"
#include "geometry/core/MathArc.h"
#include "misc/SetupSettings.h"
#include "module/OtLog.h"
#include "programs/core/ProgramManager.h"

#include <cmath>

ArcFeature::ArcFeature() { setMathFeat(CountPtr<MathFeat>(new MathArc)); }

// The base starts empty and the assignment then does all the copying, so construction and
// assignment follow one rule.
ArcFeature::ArcFeature(const ArcFeature& other) : Feature() { *this = other; }

ArcFeature& ArcFeature::operator=(const ArcFeature& other)
{
    if (this != &other)
        Feature::operator=(other);
    return *this;
}

ArcFeature::~ArcFeature() = default;

String ArcFeature::getTypeText() { return featureClass::text("TypeArc"); }

String ArcFeature::getPrintedTypeText() { return featureClass::text("PrintedTypeArc"); }

// Without setup settings three points are asked for, the fewest that determine a circular arc.
int32_t ArcFeature::getMinPoints() { return gSetupSettings.isValid() ? gSetupSettings->getFwdArc() : 3; }

ScrBitmap* ArcFeature::getIcon()
{
    return featureConstruction::isInCurrentDatum(*this) ? &gArcBlueBitmap : &gArcBlackBitmap;
}

bool ArcFeature::getResultRow(int32_t row, String& label, String& secondLabel, String& value, QuickString& valueAction,
                              int32_t& valueKind, LabelToggle& labelToggle)
{
    // Without settings the radius is shown; the circle class falls back the other way, to the
    // diameter.
    const bool showRadius = !gSetupSettings.isValid() || gSetupSettings->getArcRadDiam();
    return featureClass::roundResultRow(*this, row, label, secondLabel, value, valueAction, valueKind, labelToggle,
                                        showRadius, LabelToggle::kArcRadius);
}

bool ArcFeature::getInfoRow(int32_t row, String& label, String& secondLabel, String& value, int32_t& valueKind)
{
    return featureClass::roundInfoRow(*this, row, label, secondLabel, value, valueKind);
}

void ArcFeature::getToleranceGroups(Stack<ToleranceGroup>& groups) { featureClass::roundToleranceGroups(groups); }

FeatureFit ArcFeature::finishMeasurement(const CountPtr<Feature>& self)
{
    Projection projection;
    // The projection is handed over to be filled here and is then used for the fit and stored with
    // the result.
    if (!featureClass::startFinish(*this, projection))
        return CountPtr<Feature>();
    CountPtr<MathFeat> result = getMathFeat();
    // The static_cast below is valid only for an arc result, so a result of another type ends the
    // measurement with no feature.
    if (result->getType() != featureType::kArc)
        return CountPtr<Feature>();
    MathArc& arc = static_cast<MathArc&>(*result);
    const int32_t status = FitArc(projection, arc, getProbedPoints());
    // Logged before the status is tested, so failed fits leave a trace as well.
    gOtLog << "Arc Result = " << int(status) << '\n' << arc << '\n';
    if (status != 0)
        return CountPtr<Feature>();
    // Reached only with status 0, so the projection is stored only for a fit that succeeded.
    result->setProjection(projection);
    return self;
}

void ArcFeature::getToleranceNames(TextArray& names) { featureClass::roundToleranceNames(*this, names); }

void ArcFeature::duplicate() { featureDuplication::duplicateInto(*this, CountPtr<Feature>(new ArcFeature), true); }

void ArcFeature::createDefaultTolerance(int32_t group) { toleranceBinding::kArcs.createDefault(*this, group); }

void ArcFeature::reapplyTolerance(const CountPtr<Tol>& tolerance) { toleranceBinding::kArcs.reapply(*this, tolerance); }

void ArcFeature::setToleranceByName(const String& toleranceName)
{
    toleranceBinding::kArcs.setByName(*this, toleranceName);
}
