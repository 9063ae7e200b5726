/*
 * Runs a recorded measure step as a small state machine that replayMeasureStep advances on each
 * call. The started and finished flags in MeasureReplayRun choose the phase: set-up, waiting,
 * finishing, then a short pause before NextStep. Nothing here blocks: Wait hands control back, and
 * the next call reads whatever gMeasurement and gPointsEntered have become in between. A step that
 * runs again needs prepareMeasureStepRun first, because flags left from the previous run would
 * skip the set-up.
 */
#include "measure/MeasureReplay.h"
#include "programs/core/BusNames.h"

#include "features/core/AngleFeature.h"
#include "features/core/Feature.h"
#include "features/core/FeatureConstruction.h"
#include "features/core/FeatureList.h"
#include "features/core/FeatureNeighbours.h"
#include "geometry/core/Datum.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/MathFeat.h"
#include "geometry/core/MathLine.h"
#include "geometry/core/ProbedPointList.h"
#include "geometry/core/RefFrame.h"
#include "measure/Finish.h"
#include "measure/MeasureState.h"
#include "measure/Measurement.h"
#include "measure/MeasurementListener.h"
#include "measure/MeasurementProgramClient.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "module/ParamList.h"
#include "probes/core/OpticalEdgeState.h"
#include "programs/core/ProgramManager.h"
#include "video/core/LiveVideo.h"
#include "video/core/Magnification.h"
#include "video/core/MultiEdge.h"

#include <new>

namespace {

constexpr int32_t kAngleType = 0;
constexpr int32_t kCircleType = 1;
constexpr int32_t kLineType = 5;
// The feature model still reads its own copy of the second-leg flag.
void setSecondLeg(bool on)
{
    gMeasurement.setAngleSecondLeg(on);
    featureNeighbours::gAngleSecondLeg = on;
}

// Ticks a constructed step waits after its set-up and after its finish.
constexpr int32_t kSettleTicks = 3;

// The comparison is strict, so the pause covers kSettleTicks full ticks: with finishTick 100,
// ticks 101 to 103 wait and tick 104 gives NextStep.
ReplayAnswer afterFinish(const MeasureReplayRun& run, int32_t tick)
{
    return tick > run.finishTick + kSettleTicks ? ReplayAnswer::NextStep : ReplayAnswer::Wait;
}

// Returns StopProgram when the recorded result or the current frame is missing.
bool takeCurrentFrame(Feature& recorded)
{
    gOtLog << "generating new context in probed measure" << '\n';
    CountPtr<MathFeat> result = recorded.getMathFeat();
    if (!result.isValid()) {
        gOtLog << "Invalid mathfeat in programmed feature" << '\n';
        return false;
    }
    CountPtr<RefFrame> frame;
    if (!findCurrentRefFrame(frame) || !frame.isValid()) {
        gOtLog << "Invalid gCurrentRefFrame in program playback" << '\n';
        return false;
    }
    // Both frames are set from the same pointer; measureStepNeedsReference compares these two by
    // address to decide whether the recorded result belongs to one frame.
    result->setMeasureFrame(frame);
    result->setRefFrame(frame);
    return true;
}

ReplayAnswer setUpProbed(const CountPtr<Feature>& recorded, MeasureReplayRun& run, int32_t tick)
{
    run.started = true;
    setSecondLeg(false);
    const int32_t type = recorded->getType();
    // For an angle the first target is the first leg alone; enoughPoints sets the target for the
    // remaining points once that leg is in.
    gMeasurement.setProgrammedPointCount(type == kAngleType ? recorded->getLegCount()
                                                            : recorded->counts().getPointCount());
    // The answer of the set-up's start holds for the targets too.
    const bool referenced = measureStepNeedsReference(recorded);
    // Kept in the run because enoughPoints needs the same answer many ticks later, when it starts
    // the second leg's targets.
    run.referenced = referenced;
    if (referenced && !takeCurrentFrame(*recorded))
        return ReplayAnswer::StopProgram;
    if (gFeatureList.isValid())
        gFeatureList->raiseNext(recorded->getId());
    gMeasurement.setStepFeature(recorded);
    run.startTick = tick;
    // Must come before the targets are copied from this list further down, so that they are built
    // from the restored points.
    if (recorded->getProbedPoints().isValid())
        recorded->getProbedPoints()->restoreSavedPoints();
    beginMeasurement(type, false);
    if (gMeasuredFeature.isValid()) {
        gMeasuredFeature->copyResultFrom(recorded);
        gMeasuredFeature->flags().setHeightFeature(recorded->flags().isHeightFeature());
    }
    // A program file's modes: only the modes there are.
    if (run.halvane >= 0 && run.halvane <= 2)
        setCurMagHalvaneType(static_cast<uint8_t>(run.halvane));
    if (gSystemConfig.isVedEnabled()) {
        if (run.toolMode >= videoTool::kCrosshair && run.toolMode <= videoTool::kMultiEdge)
            vedSetToolAndColour(run.toolMode, run.toolColour);
        if (referenced && recorded->getProbedPoints().isValid()) {
            // transformPoints gets a new list and not the recorded one, which the next run of the
            // step starts from again. If the allocation fails, no targets are played and the step
            // simply waits for points.
            CountPtr<ProbedPointList> taught(new (std::nothrow) ProbedPointList(*recorded->getProbedPoints()));
            if (taught.isValid()) {
                gProgramManager.transformPoints(taught);
                StartPlaybackMode(taught, type == kAngleType ? recorded->getLegCount() : 0, false);
            }
        }
    } else {
        // The step's edge probe: with the edge selected, a referenced run takes edges only
        // inside the box round the recorded feature.
        OeSetProbeForStep(run.oeProbe);
    }
    return ReplayAnswer::Wait;
}

// Counts the points in; true when enough are there to finish.
bool enoughPoints(Feature& recorded, const MeasureReplayRun& run)
{
    // Types other than the angle have a single group of points, so the entered count is compared
    // directly with the recorded one.
    if (recorded.getType() != kAngleType)
        return gPointsEntered >= recorded.counts().getPointCount();
    auto* measured = dynamic_cast<AngleFeature*>(gMeasuredFeature.isValid() ? &*gMeasuredFeature : nullptr);
    const int32_t legs = recorded.getLegCount();
    // First phase of an angle. With 5 recorded points and a leg count of 2, the second point
    // closes the leg: the leg count is set to 2, the target becomes 5 - 2 = 3 and the entered
    // count restarts at 0. Later calls add the stored first leg, so 2 + 3 >= 5 lets the step
    // finish.
    if (measured != nullptr && measured->hasNoLegs()) {
        if (gPointsEntered == legs) {
            measured->setLegCount(gPointsEntered);
            gMeasurement.setProgrammedPointCount(recorded.counts().getPointCount() - legs);
            gMeasurement.setPointsNeeded(gMeasurement.programmedPointCount());
            gPointsEntered = 0;
            if (gMeasurement.points().isValid()) {
                // The copy has to be made before removeAll empties the current list, or the first
                // leg's points would be lost.
                gMeasurement.takeFirstLegPoints(new (std::nothrow) ProbedPointList(*gMeasurement.points()));
                gMeasurement.points()->removeAll();
            }
            setSecondLeg(true);
            measurementListener().pointCountChanged();
            if (gSystemConfig.isVedEnabled() && run.referenced)
                PlayRemainingTargets();
        }
        // Also reached on the tick that closes the first leg, so the finish cannot run before the
        // second phase has been checked.
        return false;
    }
    const int32_t first = gMeasurement.firstLegPoints().isValid() ? gMeasurement.firstLegPoints()->count() : 0;
    return first + gPointsEntered >= recorded.counts().getPointCount();
}

ReplayAnswer replayProbed(const CountPtr<Feature>& recorded, MeasureReplayRun& run, int32_t tick, ReplayFinish finish)
{
    // Tested ahead of the run flags, so a measurement completed elsewhere moves on at once, with
    // no second finish and no settling pause. Clearing the flag keeps the next step from taking it
    // as its own.
    if (gMeasurement.stepDone()) {
        gMeasurement.setStepDone(false);
        return ReplayAnswer::NextStep;
    }
    if (!run.started)
        return setUpProbed(recorded, run, tick);
    if (run.finished)
        return afterFinish(run, tick);
    if (!enoughPoints(*recorded, run))
        return ReplayAnswer::Wait;
    // A null finish counts as a failed one and falls through to the retry test, which ends in
    // either a new set-up or StopProgram.
    if (finish != nullptr && finish()) {
        ParamList arguments;
        arguments.setLong(0, 1);
        EVT_SendEventName(evt::kShowFlEvent, arguments);
        run.finished = true;
        run.finishTick = tick;
        return ReplayAnswer::Wait;
    }
    if (gMeasurement.retry()) {
        // The next tick goes through setUpProbed again, which resets the point target and the
        // second-leg flag and begins the measurement anew.
        run.started = false;
        return ReplayAnswer::Wait;
    }
    return ReplayAnswer::StopProgram;
}

// Works in three phases without waiting for points. If the set-up runs at tick 10, ticks 11 to 13
// wait, tick 14 marks the parents and finishes, and tick 18 is the first to answer NextStep.
ReplayAnswer replayConstructed(const CountPtr<Feature>& recorded, MeasureReplayRun& run, int32_t tick)
{
    if (!run.started) {
        if (gFeatureList.isValid())
            gFeatureList->raiseNext(recorded->getId());
        gMeasurement.setProgrammedPointCount(recorded->counts().getFeatureCount());
        run.startTick = tick;
        beginMeasurement(recorded->getType(), false);
        if (gMeasuredFeature.isValid()) {
            if (recorded->binding().getConstructionList().isValid())
                gMeasuredFeature->binding().setConstructionList(recorded->binding().getConstructionList());
            if (recorded->binding().getConstruction().isValid())
                gMeasuredFeature->binding().setConstruction(recorded->binding().getConstruction());
            CountPtr<MathFeat> from = recorded->getMathFeat();
            CountPtr<MathFeat> to = gMeasuredFeature->getMathFeat();
            if (from.isValid() && to.isValid()) {
                PosVec start, end;
                auto* line = dynamic_cast<MathLine*>(&*to);
                // Both ends must be readable before either is written, so the line cannot end up
                // with one recorded end and one of its own.
                if (recorded->getType() == kLineType && line != nullptr && from->getStart(start) && from->getEnd(end)) {
                    line->setStartPos(start);
                    line->setEndPos(end);
                }
                auto* circle = dynamic_cast<MathCircle*>(&*to);
                auto* source = dynamic_cast<MathCircle*>(&*from);
                if (recorded->getType() == kCircleType && circle != nullptr && source != nullptr) {
                    double radius = 0.0;
                    source->getRadius(radius);
                    circle->setRadius(radius);
                }
            }
        }
        run.started = true;
        return ReplayAnswer::Wait;
    }
    if (tick <= run.startTick + kSettleTicks)
        return ReplayAnswer::Wait;
    if (run.finished)
        return afterFinish(run, tick);
    gMeasurement.setConstructionSelect(true);
    featureConstruction::markParents(*recorded);
    // Set before the finish is attempted, so later ticks take the afterFinish path and do not
    // finish the construction again.
    run.finished = true;
    run.finishTick = tick;
    // The panes hear of it first, as they heard FINISH before the measurement did; none of them
    // keeps the construction from its finish.
    measurementListener().replayFinishesConstruction();
    if (gMeasuring)
        finishMeasurement(true);
    return ReplayAnswer::Wait;
}

}  // namespace

ReplayAnswer replayMeasureStep(const CountPtr<Feature>& recorded, MeasureReplayRun& run, int32_t tick,
                               ReplayFinish finish)
{
    if (!recorded.isValid()) {
        gOtLog << "mFeatPtr is invalid" << '\n';
        return ReplayAnswer::StopProgram;
    }
    // A feature without parent features was measured from points; one parent or more makes it a
    // construction.
    if (recorded->counts().getFeatureCount() < 1)
        return replayProbed(recorded, run, tick, finish);
    return replayConstructed(recorded, run, tick);
}

// A fully zeroed datum settles the answer at once. Otherwise a gCurrentRefFrame of 1 is refused, 2
// needs a valid frame with a tilted primary axis, and other values go straight to the feature's
// own frames. The axes are marked only after these tests pass, so a false answer leaves the datum
// as it was.
bool measureStepNeedsReference(const CountPtr<Feature>& recorded)
{
    if (gDatum.isValid() && gDatum->allAxesZeroed())
        return true;
    if (gCurrentRefFrame == 1)
        return false;
    if (gCurrentRefFrame == 2) {
        CountPtr<RefFrame> frame;
        // A frame whose primary axis lies along a machine axis says nothing of the part.
        if (!findCurrentRefFrame(frame) || !frame.isValid() || !frame->isPrimaryTilted())
            return false;
    }
    if (!recorded.isValid() || !recorded->getMathFeat().isValid())
        return false;
    CountPtr<MathFeat> result = recorded->getMathFeat();
    CountPtr<RefFrame> measure = result->getMeasureFrame();
    CountPtr<RefFrame> reference = result->getRefFrame();
    // Compares the addresses of the two frames: separate frames with equal contents do not count
    // as the same.
    if (!measure.isValid() || !reference.isValid() || &*measure != &*reference)
        return false;
    if (gDatum.isValid())
        gDatum->setAxesZeroed(true);
    if (gProgramManager.isRunning()) {
        CountPtr<RefFrame> current;
        // The function still returns true after stopping the run; setUpProbed then looks the frame
        // up itself and answers StopProgram if it is missing.
        if (!findCurrentRefFrame(current))
            measurementProgramClient().stopRun();
        else
            gProgramManager.noteRunValue(current);
    }
    return true;
}

// The tick fields may keep old values, since each is written again before the phase that reads it.
// The step-done flag is cleared too, because replayProbed would otherwise skip the step on its
// first tick.
void prepareMeasureStepRun(MeasureReplayRun& run)
{
    run.started = false;
    run.finished = false;
    gMeasurement.setStepDone(false);
}

void measureStepRunStopped(MeasureReplayRun& run) { prepareMeasureStepRun(run); }
