/*
 * Carries out the transitions between probing, choosing parents, creating from typed values and
 * idle. A state is the measuring flag in gUnitState combined with the selection and create flags
 * held here. The global counts gPointsEntered and gParentCount sit outside the object, so
 * operations that drop points or parents reset them as well.
 */
#include "measure/MeasureState.h"

#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "geometry/core/ProbedPointList.h"
#include "misc/SetupSettings.h"
#include "programs/core/ProgramManager.h"
#include "string/String.h"
#include "video/core/LiveVideo.h"
#include "video/core/MultiEdge.h"

#include <new>

// The key to the unit's measuring flag, which only this file makes.
class MeasuringKey {};

// Refers to the flag itself and not to a copy, so readers see a change made through setMeasuring
// at once.
const bool& gMeasuring = gUnitState.measuringRef();
MeasurementState gMeasurement;

void MeasurementState::takePoints(CountPtr<ProbedPointList> list) { mPoints = list; }
void MeasurementState::setCreateTitle(CountPtr<String> title) { mCreateTitle = title; }
void MeasurementState::setCreateTitlePlural(CountPtr<String> title) { mCreateTitlePlural = title; }
void MeasurementState::takeFirstLegPoints(CountPtr<ProbedPointList> list) { mFirstLegPoints = list; }
void MeasurementState::setStepFeature(CountPtr<Feature> feature) { mStepFeature = feature; }

namespace {

constexpr int32_t kStateMagicType = 15;

}  // namespace

void startNewPointList()
{
    gMeasurement.takePoints(new (std::nothrow) ProbedPointList);
    gPointsEntered = 0;
    vedClearPendingMarks();
}

bool isAutoFinishOn()
{
    // This test comes first, so type 15 does not finish by itself even while a program runs or
    // targets are played.
    if (!gMeasuredFeature.isValid() || gMeasuredFeature->getType() == kStateMagicType)
        return false;
    if (gProgramManager.isRunning())
        return true;
    // The multi-edge tool finishes the features it completes from their first points; a target
    // playback finishes what it plays.
    if ((isVedMultiEdgeMode() && isLinearOrRoundType()) || gPlayback.active)
        return true;
    // Outside those cases the setup decides: annotation 0 turns the automatic finish on, and
    // missing settings leave it off.
    return gSetupSettings.isValid() && gSetupSettings->getAnnotation() == 0;
}

void MeasurementState::begin(bool keepEntered)
{
    // With keepEntered set, only the measuring flag changes, so points, parents and the
    // construction selection carry over.
    if (!keepEntered) {
        startNewPointList();
        gParentCount = 0;
        mConstructionSelect = false;
    }
    UnitState::setMeasuring(MeasuringKey(), true);
}

void MeasurementState::beginConstruction()
{
    UnitState::setMeasuring(MeasuringKey(), true);
    mConstructionSelect = true;
}

void MeasurementState::beginCreate()
{
    UnitState::setMeasuring(MeasuringKey(), true);
    mCreateMode = true;
}

void MeasurementState::endCreate()
{
    UnitState::setMeasuring(MeasuringKey(), false);
    mCreateMode = false;
}

void MeasurementState::startParentSelection()
{
    mConstructionSelect = true;
    startNewPointList();
    gParentCount = 0;
}

// Differs from abandon only in leaving the measuring flag set, so measuring() stays true until a
// later call clears it.
void MeasurementState::quitPointTaking()
{
    startNewPointList();
    gParentCount = 0;
    mConstructionSelect = false;
    mCreateMode = false;
}

void MeasurementState::endForViewChange() { UnitState::setMeasuring(MeasuringKey(), false); }

void MeasurementState::abandon()
{
    startNewPointList();
    gParentCount = 0;
    UnitState::setMeasuring(MeasuringKey(), false);
    mConstructionSelect = false;
    mCreateMode = false;
}
