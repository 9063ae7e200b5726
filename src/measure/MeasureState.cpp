#include "measure/MeasureState.h"

#include "features/Feature.h"
#include "features/FeatureList.h"
#include "geometry/ProbedPointList.h"
#include "misc/SetupSettings.h"
#include "programs/ProgramManager.h"
#include "services/Video.h"
#include "string/String.h"

#include <new>

// The key to the unit's measuring flag, which only this file makes.
class MeasuringKey {};

void MeasurementState::setMeasuring(bool on) { UnitState::setMeasuring(MeasuringKey(), on); }

const bool& gMeasuring = gUnitState.measuringRef();
MeasurementState gMeasurement;

namespace {

constexpr int32_t kStateMagicType = 15;

// The measured feature's type code, or -1 without one.
int32_t measuredType() { return gMeasuredFeature.isValid() ? gMeasuredFeature->getType() : -1; }
int32_t measuredVirtualType() { return gMeasuredFeature.isValid() ? gMeasuredFeature->getTypeCode() : -1; }
bool measuringType(int32_t code) { return gMeasuring && measuredType() == code; }

bool isLinearOrRoundCode(int32_t type, int32_t virtualType)
{
    return type == 0 || type == 1 || type == 5 || type == 10 || virtualType == 12;
}

}  // namespace

bool isMeasuring() { return gMeasuring; }

bool isMeasuringHeightPoint()
{
    return gMeasuring && gMeasuredFeature.isValid() && gMeasuredFeature->flags().isHeightFeature();
}

bool isMeasuringMultiEdgeType()
{
    if (!gMeasuring)
        return false;
    const int32_t type = measuredType();
    return type == 1 || type == 5 || type == 6 || type == 7 || type == 10 || measuredVirtualType() == 12;
}

bool isPlaybackTargetType()
{
    const int32_t type = measuredType();
    return type >= 0 && type != 8 && type != 11;
}

bool isLinearOrRoundType() { return measuredType() >= 0 && isLinearOrRoundCode(measuredType(), measuredVirtualType()); }

bool isMeasuringLinearOrRoundType() { return gMeasuring && isLinearOrRoundType(); }

bool isMeasuringLineLike()
{
    return gMeasuring && (measuredType() == 5 || measuredType() == 0 || measuredVirtualType() == 12);
}

bool isMeasuringLineOrAngle() { return gMeasuring && (measuredType() == 5 || measuredType() == 0); }

bool isMeasuringAngle() { return measuringType(0); }

bool isMeasuringImageFeature() { return measuringType(14); }

bool isMeasuringSkewLine() { return gMeasuring && measuredVirtualType() == 12; }

bool isMeasuringCircle() { return measuringType(1); }

bool isMeasuringArc() { return measuringType(10); }

bool canTakeMorePoints() { return gMeasuring && canAddPoint(); }

int32_t getMeasuredLegCount() { return gMeasuredFeature.isValid() ? gMeasuredFeature->getLegCount() : 0; }

void startNewPointList()
{
    gMeasurement.points = new (std::nothrow) ProbedPointList;
    gPointsEntered = 0;
    video().clearPendingEdgeMarks();
}

bool canAddPoint()
{
    if (!gMeasuredFeature.isValid())
        return false;
    return gPointsEntered < gMeasuredFeature->getMaxPoints() && gPointsEntered < kMaxMeasurePoints;
}

bool isAutoFinishOn()
{
    if (!gMeasuredFeature.isValid() || gMeasuredFeature->getType() == kStateMagicType)
        return false;
    if (gProgramManager.isRunning())
        return true;
    // The multi-edge tool finishes the features it completes from their first points; a target
    // playback finishes what it plays.
    if ((video().isMultiEdgeMode() && isLinearOrRoundType()) || video().isTargetPlaybackActive())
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
