// The run: one step per idle tick of the main loop, the waits, the CNC moves that steps request,
// repeated runs; the measurement and the main screens it drives are called directly.
#include "devices/BusNames.h"
#include "partprograms/BusNames.h"
#include "partprograms/ProgramControl.h"

#include "devices/DeviceHost.h"
#include "devices/InputEvents.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/Datum.h"
#include "geometry/core/ProbedPointList.h"
#include "measure/MeasureState.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "misc/SystemProjection.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "partprograms/RunMotion.h"
#include "programs/core/ProgramCursor.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramRun.h"
#include "programs/core/ProgramStore.h"
#include "programs/core/UndoStack.h"
#include "screens/core/LivePosition.h"
#include "screens/core/MainState.h"
#include "screens/core/MainTopLeftWindow.h"
#include "screens/core/MainWindow.h"
#include "services/AxisBoard.h"
#include "text/TextList.h"
#include "ui/DesktopWindow.h"
#include "ui/MessageBoxWindow.h"
#include "ui/Window.h"
#include "video/core/ProgramOptics.h"
#include "video/core/VideoAutoEnter.h"

namespace {

// The key that stops the run in keyPress() when there is no current step to take it.
constexpr int32_t kQuit = 19;
constexpr int16_t kTopRightPad = 1001;
constexpr int32_t kRecursionLimit = 10;

// Ticks wrap after 49 days; a deadline is passed when the signed difference is positive.
bool tickPassed(uint32_t now, uint32_t deadline) { return static_cast<int32_t>(now - deadline) > 0; }

void markTopRightPad()
{
    CountPtr<Control> pad;
    if (gDesktop.isValid() && gDesktop->findChildById(kTopRightPad, pad) && pad.isValid())
        pad->setDirty(true);
}

// Zero stands for an unknown resolution. Callers skip such an axis, as they divide by this value.
double axisResolution(int32_t axis)
{
    return gSetupSettings.isValid() ? gSetupSettings->getEncoderResolution(axis) : 0.0;
}

// An image feature measured at the target: ENTER as the operator would press it.
void pressEnterOnDesktop()
{
    if (gDesktop.isValid())
        gDesktop->keyPress(kKeyEnter);
}

bool isOeVideoProbe() { return gDisplaySettings.isValid() && gDisplaySettings->isOeProbeVideo(); }

// Without display settings the answer is 3, which matches neither the 0 nor the 1 that callers
// test for.
int32_t oeProbe() { return gDisplaySettings.isValid() ? gDisplaySettings->getOeProbe() : 3; }

// Both limits belong to the zone: for target 10 and zone 0.05, 10.03 is inside and 10.06 is not.
bool withinZone(double value, double target, double zone) { return value >= target - zone && value <= target + zone; }

// The identity of the feature being measured; compared, never dereferenced.
const void* measuredFeature() { return gMeasuredFeature.isValid() ? &*gMeasuredFeature : nullptr; }

// The measure tab made current unless a tab of its kind is.
void selectMeasureTab()
{
    MainWindow* window = mainWindow();
    if (window != nullptr && window->currentTabKind() != kTabMeasure)
        window->selectTab(kTabMeasure);
}

// The run's modal hold, released on every way out of the block.
class ModalHoldScope {
public:
    ModalHoldScope() { gProgramRun.setModalShown(true); }
    ~ModalHoldScope() { gProgramRun.setModalShown(false); }
    // A copy would release the hold when it is destroyed, while the message box is still open.
    // During the hold runTick() executes no step of a running program.
    ModalHoldScope(const ModalHoldScope&) = delete;
    ModalHoldScope& operator=(const ModalHoldScope&) = delete;
};

double lengthToCounts(int32_t axis, double length) { return gProgramRun.lengthToCounts(axis, length); }

// The magnification's offset from the optical axis added to a part position.
void applyMagnificationOffset(PosVec& position)
{
    double offsetX = 0.0;
    double offsetY = 0.0;
    // Without known offsets the position stays as it is.
    if (!currentMagnificationOffsets(offsetX, offsetY))
        return;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    // The offset is added in axis counts, not in part coordinates, so it stays along the stage
    // axes even when the part frame is rotated.
    gCoordinateConverter.partToCounts(position, x, y, z);
    x += lengthToCounts(0, offsetX);
    y += lengthToCounts(1, offsetY);
    gCoordinateConverter.countsToPartPosition(position, x, y, z);
}

}  // namespace

void ProgramControl::start(bool continueRun)
{
    ProgramManager& m = gProgramManager;
    ProgramRun& run = gProgramRun;
    selectMeasureTab();
    clearUndo();
    // Zero parks runTick() while the run is being set up; the tick becomes 1 at the end, when the
    // steps, waits and target are ready.
    run.setRunTick(0);
    if (m.steps().isValid()) {
        for (uint32_t i = 0; i < m.steps()->count(); ++i) {
            CountPtr<ProgramStep> step;
            if (m.steps()->get(i, step) && step.isValid())
                step->prepareForRun();
        }
    }
    mMoves.savedVideoAutoEnter = gVideoAutoEnter.isOn();
    gVideoAutoEnter.setOn(false);
    run.setModalShown(false);
    run.setWaitKind(kWaitNone);
    // A loop counter above zero means a later round, for which the first-move warning is not asked
    // again.
    mMoves.firstMoveConfirmed = run.getLoopCounter() > 0;
    mMoves.pathPoints = nullptr;
    mMoves.pathPointCount = 0;
    m.clearFocusOffset();
    PosVec here;
    gCoordinateConverter.getPartPosition(here);
    // The goto target starts at the present position, so it is defined before a step has asked for
    // a move.
    run.setGotoTarget(here, gCoordinateConverter.getCurrentQ());
    // A continued run keeps its step index and the manager's state; appendInsert() uses this after
    // resumeRecording().
    if (!continueRun) {
        m.setCurrentStepIndex(0);
        m.startRun();
    }
    run.setRunTick(1);
    markTopRightPad();
}

// Whatever is being recorded or edited is saved first, and a failed save ends the request. The
// selected program is then loaded from the store, so the run uses the stored form.
void ProgramControl::runButton()
{
    ProgramManager& m = gProgramManager;
    if (m.isRecording()) {
        if (!endRecordingSaved())
            return;
    } else if (m.isEditing() && m.steps().isValid()) {
        m.becomeIdle();
        CountPtr<ProgramStep> page;
        if (gProgramCursor.getCurrentStep(page))
            page->save();
        if (!gProgramStore.saveProgram()) {
            gProgramStore.saveFailure();
            return;
        }
    }
    if (gProgramStore.loadSelected()) {
        // The rounds are set before start(), which reads the loop counter to decide about the
        // first-move warning.
        gProgramRun.beginRounds(1);
        start(false);
    }
}

// Undoes the percentages that gotoPosition() applies to the axis speeds. Speed divided by
// resolution gives counts: 50 at 0.001 per count is 50000.
void ProgramControl::restoreVelocities()
{
    for (int32_t axis = 0; axis < 4; ++axis) {
        const double resolution = axisResolution(axis);
        if (ProgramRun::isAxisCnc(axis) && resolution > 0.0)
            axisBoard().setCncVelocity(axis, static_cast<float>(runMotion().axisVelocity(axis) / resolution));
    }
}

// Ends the run from any state. The manager goes idle and the wait is cleared before the steps hear
// of it in runStopped(), so they find a run that is already over.
void ProgramControl::stop()
{
    ProgramManager& m = gProgramManager;
    m.becomeIdle();
    gProgramRun.setWaitKind(kWaitNone);
    if (gSystemConfig.isCncEnabled()) {
        axisBoard().stopCnc();
        // Left set, the flag would make the next move skip its split into two legs.
        mMoves.legPending = false;
        restoreVelocities();
    }
    gProgramRun.setRunTick(0);
    m.setCurrentStepIndex(0);
    if (m.steps().isValid()) {
        // All steps of the program are told, not just the one that was current.
        for (uint32_t i = 0; i < m.steps()->count(); ++i) {
            CountPtr<ProgramStep> step;
            if (m.steps()->get(i, step) && step.isValid())
                step->runStopped();
        }
    }
    gMeasurement.abandon();
    if (mMoves.savedVideoAutoEnter)
        gVideoAutoEnter.setOn(true);
    markTopRightPad();
    clearTitleMessages();
    EVT_SetEventName(evt::kShowDroEvent);
}

void ProgramControl::stopIfRunning()
{
    if (gProgramManager.isRunning())
        stop();
}

// One pass of the run. The checks go from the outside in: a parked tick, an open modal window, a
// wait, a manager that is not running. Past them, the current step is executed, or, when there is
// none left, the next round begins or the run stops.
void ProgramControl::runTick()
{
    ProgramManager& m = gProgramManager;
    ProgramRun& run = gProgramRun;
    if (run.getRunTick() <= 0) {
        // A timed wait also runs out while the tick is parked, so a delay after a move outside a
        // run does not stay pending.
        if (run.getWaitKind() == kWaitTime && tickPassed(deviceTickCount(), run.getWaitDeadline()))
            run.setWaitKind(kWaitNone);
        return;
    }
    if (m.isRunning() && (gModalActive || run.isModalShown())) {
        // Setting the tick back to 1 restarts the step's count after the interruption. The
        // increment further down comes before execute(), so the first execution then sees 2, the
        // next 3.
        run.setRunTick(1);
        return;
    }
    if (run.getWaitKind() == kWaitTime) {
        if (!tickPassed(deviceTickCount(), run.getWaitDeadline())) {
            if (m.isRunning())
                run.setRunTick(1);
            return;
        }
        // The deadline has passed, so this same tick goes on to execute the step.
        run.setWaitKind(kWaitNone);
    } else if (run.getWaitKind() != kWaitNone) {
        if (m.isRunning())
            run.setRunTick(1);
        // Waits of other kinds have no deadline here; they end through handleRunEvent() or the
        // functions it calls.
        return;
    }
    if (!m.isRunning())
        return;
    run.setRunTick(run.getRunTick() + 1);
    if (!m.steps().isValid())
        return;
    CountPtr<ProgramStep> step;
    if (m.getCurrentStep(step)) {
        if (gSystemConfig.isFull3D()) {
            int32_t code = 0;
            // Asked again on each execution, so the prescribed projection follows the current step
            // and is withdrawn for a step that names none.
            mMoves.stepProjectionValid = step->getFeatureKind(code);
            mMoves.stepProjection = code;
            gSystemProjection.setPrescribed(mMoves.stepProjectionValid, code);
        }
        CountPtr<ExecuteStepResult> result;
        step->execute(result, run.getRunTick());
        if (result.isValid())
            result->apply();
        return;
    }
    if (run.nextRound()) {
        start(false);
        return;
    }
    // The run is stopped before the end message is raised, so the message appears over an idle
    // program.
    stop();
    if (m.isShowEndMessage())
        EVT_SetEventName(evt::kShowProgEndMsg);
}

// Takes what happened outside and moves the wait on. Event 0 reports a finished move, 1 counts
// just while scanning for an edge, 2 just while waiting for ENTER, and 3 gives up the wait and
// stops a running program. With no wait pending, all of them are ignored.
void ProgramControl::handleRunEvent(int32_t event)
{
    ProgramManager& m = gProgramManager;
    if (!gProgramRun.isWaiting())
        return;
    switch (event) {
    case 0:
        if (mMoves.legPending && gProgramRun.getWaitKind() != kWaitEnter) {
            // The first leg has arrived. Whether the second must wait for an event is read back
            // from the wait kind: the kinds listed are ones gotoPosition() sets for waiting moves,
            // while kWaitMove gives false.
            const bool wait =
                gProgramRun.getWaitKind() == kWaitMoveSettle || gProgramRun.getWaitKind() == kWaitFirstLeg ||
                gProgramRun.getWaitKind() == kWaitScanApproach || gProgramRun.getWaitKind() == kWaitScanEdge;
            PosVec target;
            double q = 0.0;
            gProgramRun.getGotoTarget(target, q);
            gProgramRun.postGotoPosition(target, q, wait, false);
        } else {
            onMoveArrived(true);
        }
        break;
    case 1:
        if (gProgramRun.getWaitKind() != kWaitScanEdge)
            break;
        // The edge was found on the way, so the rest of the scan move is cut short. With probe 0
        // the path goes straight on to its next point; otherwise ENTER is awaited.
        gProgramRun.setWaitKind(kWaitNone);
        if (gSystemConfig.isCncEnabled())
            axisBoard().stopCnc();
        if (oeProbe() != 0)
            gProgramRun.setWaitKind(kWaitEnter);
        else
            nextPathPoint();
        break;
    case 2:
        if (gProgramRun.getWaitKind() == kWaitEnter)
            nextPathPoint();
        break;
    case 3:
        if (m.isRunning())
            stop();
        gProgramRun.setWaitKind(kWaitNone);
        break;
    default:
        break;
    }
}

// Decides what follows a finished move by its wait kind. settle is false when the stage was
// already in position: nothing moved, so no settling time is needed.
void ProgramControl::onMoveArrived(bool settle)
{
    switch (gProgramRun.getWaitKind()) {
    case kWaitNone:
    case kWaitEnter:
        break;
    case kWaitMoveSettle: {
        const double delay = runMotion().settleDelay();
        if (settle && delay > 0.0) {
            // Seconds to milliseconds: a delay of 0.25 waits 250 ticks. With no delay the case
            // falls through and is handled as a plain move.
            gProgramRun.waitFor(static_cast<uint32_t>(delay * 1000.0));
            break;
        }
    }
        [[fallthrough]];
    case kWaitMove:
        gProgramRun.setWaitKind(kWaitNone);
        if (isMeasuringImageFeature() && gDatum.isValid() && gDatum->allAxesZeroed())
            pressEnterOnDesktop();
        break;
    // The start of the scan line is reached. The move to its end is posted while this wait kind
    // still stands, because gotoPosition() takes it as the sign to wait for the edge next.
    case kWaitScanApproach:
        if (isOeVideoProbe())
            gProgramRun.postGotoPosition(mMoves.pathEnd, gCoordinateConverter.getCurrentQ(), true, false);
        break;
    // Arriving here means the scan line ended without an edge event, so the point is missing. The
    // run is stopped before the message is shown.
    case kWaitScanEdge:
        gProgramRun.setWaitKind(kWaitNone);
        stop();
        showProgramMessage("OePrgMissingPt", MessageBoxWindow::kNoButtons, MessageBoxWindow::kKindGrey);
        break;
    default:
        gProgramRun.setWaitKind(kWaitNone);
        break;
    }
}

// Axes without CNC are passed over, since a move could not change them. With no CNC axis at all
// the answer is therefore true.
bool ProgramControl::checkInPosition(const PosVec& target, double q)
{
    PosVec current;
    gCoordinateConverter.getPartPosition(current);
    for (int32_t axis = 0; axis < 3; ++axis) {
        if (ProgramRun::isAxisCnc(axis) &&
            !withinZone(current.getComponent(axis), target.getComponent(axis), runMotion().inPositionZone(axis)))
            return false;
    }
    return !ProgramRun::isAxisCnc(3) ||
           withinZone(gCoordinateConverter.getCurrentQ(), q, runMotion().inPositionZone(3));
}

// Moves the stage to a part position, in two legs when Z has to change. The first call sends one
// leg and leaves legPending set; its arrival makes handleRunEvent() post the stored target again,
// and the second call sends the rest. The wait kind chosen on the way tells the event handlers
// what the arrival will mean.
void ProgramControl::gotoPosition(const PosVec& position, double q, bool waitForEvent, bool noFocusOffset)
{
    ProgramManager& m = gProgramManager;
    if (!gProgramRun.canMove(waitForEvent))
        return;
    // Stored without the focus offset, since the second leg comes through here again and adds it
    // itself; otherwise it would be added twice.
    if (!mMoves.legPending)
        gProgramRun.setGotoTarget(position, q);
    PosVec target = position;
    if (m.isAutoFocusLock() && m.isRunning() && !noFocusOffset)
        target.setComponent(2, target.z() + m.getFocusOffset());
    if (checkInPosition(target, q)) {
        // The eleventh in-position call in a row is logged and the count starts over; the arrival
        // is reported either way.
        if (++mMoves.inPositionRepeats > kRecursionLimit) {
            gOtLog << "Exceeded recursion limit" << '\n';
            mMoves.inPositionRepeats = 0;
        }
        onMoveArrived(false);
        return;
    }
    mMoves.inPositionRepeats = 0;
    // Read before it is overwritten: the choice of the scan waits below depends on the kind that
    // stood at the call.
    const ProgramWaitKind previous = gProgramRun.getWaitKind();
    gProgramRun.setWaitKind(kWaitMove);

    const void* measured = measuredFeature();
    // Within a run one confirmation is enough. Outside it the question returns when another
    // feature is measured, or when no feature was noted at the last warning.
    const bool warningDue = m.isRunning() ? !mMoves.firstMoveConfirmed
                                          : (mMoves.lastMovedFeature == nullptr ||
                                             (measured != nullptr && measured != mMoves.lastMovedFeature));
    if (m.isWarnOnFirstMove() && warningDue) {
        mMoves.lastMovedFeature = measured;
        int32_t answer = MessageBoxWindow::kAnswerNone;
        {
            ModalHoldScope hold;
            answer = showMessageBox(lookupText("ProgCncMoveWarning"), MessageBoxWindow::kOkCancel,
                                    MessageBoxWindow::kKindYellow, 10, nullptr, true, 475, 200);
        }
        mMoves.firstMoveConfirmed = true;
        if (answer != MessageBoxWindow::kAnswerOk) {
            if (m.isRunning())
                stop();
            return;
        }
    }

    if (mMoves.legPending) {
        mMoves.legPending = false;
    } else {
        PosVec current;
        gCoordinateConverter.getPartPosition(current);
        // Sideways travel takes place at the higher of the two Z values. From Z 5 to 20 the first
        // leg rises to 20 above the present X and Y; from 20 to 5 it goes to the new X and Y at
        // 20, and the second leg descends.
        mMoves.legPending =
            ProgramRun::isAxisCnc(2) && !withinZone(current.z(), target.z(), runMotion().inPositionZone(2));
        if (mMoves.legPending) {
            if (current.z() < target.z())
                target.set(current.x(), current.y(), target.z());
            else
                target.setComponent(2, current.z());
        }
    }
    if (waitForEvent) {
        if (gSystemConfig.isOeEnabled()) {
            if (!mMoves.legPending) {
                if (isOeVideoProbe())
                    gProgramRun.setWaitKind(previous == kWaitScanApproach ? kWaitScanEdge : kWaitScanApproach);
                else
                    gProgramRun.setWaitKind(kWaitEnter);
            } else {
                // The kind is carried through the first leg so the second call can read it. A scan
                // point starting from no wait goes kWaitFirstLeg, then kWaitScanApproach; the move
                // to the line's end finds that kind and gets kWaitScanEdge.
                gProgramRun.setWaitKind(previous != kWaitNone ? previous : kWaitFirstLeg);
            }
        } else {
            gProgramRun.setWaitKind(kWaitMoveSettle);
        }
    }
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    if (!gCoordinateConverter.partToCounts(target, x, y, z)) {
        // A target without axis counts would send the stage towards count zero.
        gOtLog << "Program move target cannot be converted, program stopped" << '\n';
        // Cleared here as well, because stopIfRunning() does nothing for a move made outside a
        // run.
        gProgramRun.setWaitKind(kWaitNone);
        mMoves.legPending = false;
        stopIfRunning();
        return;
    }
    const double qCounts = gCoordinateConverter.qAngleToCounts(q);
    if (gSystemConfig.isOeEnabled()) {
        for (int32_t axis = 0; axis < 4; ++axis) {
            const double resolution = axisResolution(axis);
            if (!ProgramRun::isAxisCnc(axis) || resolution <= 0.0)
                continue;
            // The slower or faster share is chosen by the wait kind, so that must be final by now.
            // A speed of 50 at resolution 0.001 and 20 percent gives 10000 counts.
            const double percent = gProgramRun.getWaitKind() == kWaitScanEdge ? m.getProbePathData().probingVelocity
                                                                              : m.getProbePathData().nonProbingVelocity;
            axisBoard().setCncVelocity(
                axis, static_cast<float>(runMotion().axisVelocity(axis) / resolution * percent / 100.0));
        }
    }
    // All wait state has to be set before this point: with an emulated board the arrival is
    // handled immediately below, inside this call.
    axisBoard().absoluteGoto(x, y, z, qCounts);
    if (axisBoard().isEmulatedBoard())
        handleRunEvent(0);
}

void ProgramControl::beginPointMoves(const CountPtr<ProbedPointList>& points, int32_t count)
{
    mMoves.pathPoints = points;
    mMoves.pathPointCount = count;
    nextPathPoint();
}

// Sends the stage to the next point of the path. It is called once by beginPointMoves() and then
// after each edge or ENTER that ends a point.
void ProgramControl::nextPathPoint()
{
    ProgramManager& m = gProgramManager;
    if (mMoves.pathPointCount > 0 && mMoves.pathPointCount == gPointsEntered) {
        // Zeroed before runTick(), so that a step which comes back here does not meet the same
        // condition again. With a count of 4, this happens once 4 points are entered.
        mMoves.pathPointCount = 0;
        runTick();
    }
    // Tested after runTick(), since the step it executes may have ended the run or begun a wait.
    if (!m.isRunning() || !gProgramRun.canMove(false) || !mMoves.pathPoints.isValid())
        return;
    ProbedPt point;
    if (!mMoves.pathPoints->takeFirstPoint(point)) {
        // No points are left; with the wait gone, runTick() can execute the step again.
        gProgramRun.setWaitKind(kWaitNone);
        return;
    }
    gProgramRun.setWaitKind(kWaitNone);
    if (gSystemConfig.isOeEnabled() && isOeVideoProbe()) {
        // The measured feature's scan line: from the approach distance before the point along its
        // direction to the search distance after it.
        if (measuredFeature() == nullptr)
            return;
        // For a point at X 10 with direction +X, an approach distance of 2 and a search distance
        // of 3, the scan runs from 8 to 13.
        mMoves.pathStart = point.getPosition() - point.getDirection() * m.getProbePathData().approachDistance;
        mMoves.pathEnd = point.getPosition() + point.getDirection() * m.getProbePathData().searchDistance;
        // Both ends get the same offset, so the scan line is shifted but keeps its direction.
        applyMagnificationOffset(mMoves.pathStart);
        applyMagnificationOffset(mMoves.pathEnd);
        gProgramRun.postGotoPosition(mMoves.pathStart, gCoordinateConverter.getCurrentQ(), true, false);
        return;
    }
    mMoves.pathEnd = point.getPosition();
    gProgramRun.postGotoPosition(mMoves.pathEnd, gCoordinateConverter.getCurrentQ(), true, false);
}

// The current step decides what a key means, and its answer is returned. False also comes back
// after kQuit has stopped the run.
bool ProgramControl::keyPress(int32_t key)
{
    ProgramManager& m = gProgramManager;
    if (!m.isRunning() || !m.steps().isValid())
        return false;
    CountPtr<ProgramStep> step;
    if (m.getCurrentStep(step))
        return step->keyPress(key);
    if (key == kQuit)
        stop();
    return false;
}

bool ProgramControl::isTargetInEdgeView()
{
    // A missing datum counts as not zeroed, so measuring without one gives true.
    const bool zeroed = gDatum.isValid() && gDatum->allAxesZeroed();
    if (isMeasuring() && !zeroed)
        return true;
    if (gProgramRun.getWaitKind() == kWaitScanEdge || gProgramRun.getWaitKind() == kWaitEnter)
        return true;
    // From here on the question concerns manual stages with OE during a measurement; the probe
    // setting decides.
    if (!isMeasuring() || !gSystemConfig.isOeEnabled() || gSystemConfig.isCncEnabled())
        return false;
    if (oeProbe() == 1)
        return true;
    if (oeProbe() != 0)
        return false;
    // Edges count within the magnification's edge zone round the step feature's box.
    const double edgeZone = currentOpticalEdgeSize();
    // A zone this small has no usable width, so the box test is skipped.
    if (edgeZone <= 1e-6)
        return false;
    PosVec position;
    gCoordinateConverter.getProbePartPosition(position);
    PosVec low, high;
    return isInsideProgramFeatureBox(position, edgeZone, low, high);
}

bool ProgramControl::getStepProjection(int32_t& code) const
{
    // The code is written even when the result is false, so callers must go by the result.
    code = mMoves.stepProjection;
    return mMoves.stepProjectionValid;
}

void ProgramControl::resetRun()
{
    // Fresh structures also drop the reference to the path's points and set the frame stored by
    // edit() back to -1.
    mMoves = Moves();
    gSystemProjection.setPrescribed(false, 0);
    mEdit = EditAside();
}
