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

void MeasurementState::setMeasuring(bool on) { UnitState::setMeasuring(MeasuringKey(), on); }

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

void endMeasuringState()
{
    startNewPointList();
    gParentCount = 0;
    gMeasurement.setMeasuring(false);
    gMeasurement.constructionSelect = false;
    gMeasurement.createMode = false;
}
