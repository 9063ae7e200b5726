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

const bool& gMeasuring = gUnitState.measuringRef();
MeasurementState gMeasurement;

namespace {

constexpr int32_t kStateMagicType = 15;

}  // namespace

void startNewPointList()
{
    gMeasurement.points = new (std::nothrow) ProbedPointList;
    gPointsEntered = 0;
    vedClearPendingMarks();
}

bool isAutoFinishOn()
{
    if (!gMeasuredFeature.isValid() || gMeasuredFeature->getType() == kStateMagicType)
        return false;
    if (gProgramManager.isRunning())
        return true;
    // The multi-edge tool finishes the features it completes from their first points; a target
    // playback finishes what it plays.
    if ((isVedMultiEdgeMode() && isLinearOrRoundType()) || gPlayback.active)
        return true;
    return gSetupSettings.isValid() && gSetupSettings->getAnnotation() == 0;
}

void MeasurementState::begin(bool keepEntered)
{
    if (!keepEntered) {
        startNewPointList();
        gParentCount = 0;
        constructionSelect = false;
    }
    UnitState::setMeasuring(MeasuringKey(), true);
}

void MeasurementState::beginConstruction()
{
    UnitState::setMeasuring(MeasuringKey(), true);
    constructionSelect = true;
}

void MeasurementState::beginCreate()
{
    UnitState::setMeasuring(MeasuringKey(), true);
    createMode = true;
}

void MeasurementState::endCreate()
{
    UnitState::setMeasuring(MeasuringKey(), false);
    createMode = false;
}

void MeasurementState::endForViewChange() { UnitState::setMeasuring(MeasuringKey(), false); }

void MeasurementState::abandon()
{
    startNewPointList();
    gParentCount = 0;
    UnitState::setMeasuring(MeasuringKey(), false);
    constructionSelect = false;
    createMode = false;
}
