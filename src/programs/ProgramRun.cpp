// The run: one step per idle tick of the main loop, the waits, the CNC moves that steps request,
// repeated runs and the end message.

#include "devices/DeviceHost.h"
#include "devices/DeviceLinks.h"
#include "devices/InputEvents.h"
#include "geometry/CoordinateConverter.h"
#include "geometry/Datum.h"
#include "geometry/ProbedPointList.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "programs/ProgramCursor.h"
#include "programs/ProgramManager.h"
#include "programs/UndoStack.h"
#include "services/AxisBoard.h"
#include "services/Machine.h"
#include "services/MainScreen.h"
#include "services/Measure.h"
#include "services/PartModel.h"
#include "services/TitlePane.h"
#include "services/Video.h"
#include "ui/DesktopWindow.h"
#include "ui/MessageBoxWindow.h"
#include "ui/Window.h"

namespace {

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

double encoderResolution(int32_t axis)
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

int32_t oeProbe() { return gDisplaySettings.isValid() ? gDisplaySettings->getOeProbe() : 3; }

bool withinZone(double value, double target, double zone) { return value >= target - zone && value <= target + zone; }

// The modal hold of the manager, released on every way out of the block.
class ModalHoldScope {
public:
    ModalHoldScope() { gProgramManager.setModalShown(true); }
    ~ModalHoldScope() { gProgramManager.setModalShown(false); }
    ModalHoldScope(const ModalHoldScope&) = delete;
    ModalHoldScope& operator=(const ModalHoldScope&) = delete;
};

}  // namespace

bool ProgramManager::isAxisCnc(int32_t axis) { return gSystemConfig.isCncAxis(axis); }

void ProgramManager::start(bool continueRun)
{
    mainScreen().selectMeasureTab();
    clearUndo();
    mRunTick = 0;
    if (mProgram.isValid()) {
        for (uint32_t i = 0; i < mProgram->count(); ++i) {
            CountPtr<ProgramStep> step;
            if (mProgram->get(i, step) && step.isValid())
                step->prepareForRun();
        }
    }
    mSavedVideoFlag = video().isVideoAutoEnter();
    video().setVideoAutoEnter(false);
    mModalHold = false;
    mWaitKind = kWaitNone;
    mFirstMoveConfirmed = mLoopCounter > 0;
    mPathPoints = nullptr;
    mPathPointCount = 0;
    mFocusOffset = 0.0;
    gCoordinateConverter.getPartPosition(mMoveTarget);
    mMoveTargetQ = gCoordinateConverter.getCurrentQ();
    if (!continueRun) {
        mCurrentStepIndex = 0;
        mState = kProgramRunning;
    }
    mRunTick = 1;
    markTopRightPad();
}

void ProgramManager::runButton()
{
    if (isRecording() && mProgram.isValid()) {
        mState = kProgramIdle;
        if (saveProgram() && mProgramNames.count() > 0) {
            selectLastName();
        } else {
            saveFailure();
            return;
        }
    } else if (isEditing() && mProgram.isValid()) {
        mState = kProgramIdle;
        CountPtr<ProgramStep> page;
        if (gProgramCursor.getCurrentStep(page))
            page->save();
        if (!saveProgram()) {
            saveFailure();
            return;
        }
    }
    if (loadSelected()) {
        mLoopCount = 1;
        mLoopCounter = 0;
        start(false);
    }
}

void ProgramManager::restoreVelocities()
{
    for (int32_t axis = 0; axis < 4; ++axis) {
        const double resolution = encoderResolution(axis);
        if (isAxisCnc(axis) && resolution > 0.0)
            axisBoard().setCncVelocity(axis, static_cast<float>(machine().cncVelocity(axis) / resolution));
    }
}

void ProgramManager::stop()
{
    mState = kProgramIdle;
    mWaitKind = kWaitNone;
    if (gSystemConfig.isCncEnabled()) {
        axisBoard().stopCnc();
        mMoveLegPending = false;
        restoreVelocities();
    }
    mRunTick = 0;
    mCurrentStepIndex = 0;
    if (mProgram.isValid()) {
        for (uint32_t i = 0; i < mProgram->count(); ++i) {
            CountPtr<ProgramStep> step;
            if (mProgram->get(i, step) && step.isValid())
                step->runStopped();
        }
    }
    measure().endMeasuring();
    if (mSavedVideoFlag)
        video().setVideoAutoEnter(true);
    markTopRightPad();
    titlePane().clearMessages();
    EVT_SetEventName("Show DRO Event");
}

void ProgramManager::stopIfRunning()
{
    if (isRunning())
        stop();
}

void ProgramManager::waitFor(uint32_t milliseconds)
{
    mWaitDeadline = deviceTickCount() + milliseconds;
    mWaitKind = kWaitTime;
}

void ProgramManager::runTick()
{
    if (mRunTick <= 0) {
        if (mWaitKind == kWaitTime && tickPassed(deviceTickCount(), mWaitDeadline))
            mWaitKind = kWaitNone;
        return;
    }
    if (isRunning() && (gModalActive || mModalHold)) {
        mRunTick = 1;
        return;
    }
    if (mWaitKind == kWaitTime) {
        if (!tickPassed(deviceTickCount(), mWaitDeadline)) {
            if (isRunning())
                mRunTick = 1;
            return;
        }
        mWaitKind = kWaitNone;
    } else if (mWaitKind != kWaitNone) {
        if (isRunning())
            mRunTick = 1;
        return;
    }
    if (!isRunning())
        return;
    ++mRunTick;
    if (!mProgram.isValid())
        return;
    CountPtr<ProgramStep> step;
    if (getCurrentStep(step)) {
        if (gSystemConfig.isFull3D()) {
            int32_t code = 0;
            mStepProjectionValid = step->getFeatureKind(code);
            mStepProjection = code;
        }
        CountPtr<ExecuteStepResult> result;
        step->execute(result, mRunTick);
        if (result.isValid())
            result->apply();
        return;
    }
    ++mLoopCounter;
    if (mLoopCounter < mLoopCount) {
        start(false);
        return;
    }
    stop();
    if (mShowEndMsg)
        EVT_SetEventName("ShowProgEndMsg");
}

void ProgramManager::showEndMessage()
{
    showProgramMessage("ProgEndMsg", MessageBoxWindow::kNoButtons, MessageBoxWindow::kKindBlue);
}

void ProgramManager::handleRunEvent(int32_t event)
{
    if (!isWaiting())
        return;
    switch (event) {
    case 0:
        if (mMoveLegPending && mWaitKind != kWaitEnter) {
            const bool wait = mWaitKind == kWaitMoveSettle || mWaitKind == kWaitFirstLeg ||
                              mWaitKind == kWaitScanApproach || mWaitKind == kWaitScanEdge;
            postGotoPosition(mMoveTarget, mMoveTargetQ, wait, false);
        } else {
            onMoveArrived(true);
        }
        break;
    case 1:
        if (mWaitKind != kWaitScanEdge)
            break;
        mWaitKind = kWaitNone;
        if (gSystemConfig.isCncEnabled())
            axisBoard().stopCnc();
        if (oeProbe() != 0)
            mWaitKind = kWaitEnter;
        else
            nextPathPoint();
        break;
    case 2:
        if (mWaitKind == kWaitEnter)
            nextPathPoint();
        break;
    case 3:
        if (isRunning())
            stop();
        mWaitKind = kWaitNone;
        break;
    default:
        break;
    }
}

void ProgramManager::onMoveArrived(bool settle)
{
    switch (mWaitKind) {
    case kWaitNone:
    case kWaitEnter:
        break;
    case kWaitMoveSettle: {
        const double delay = machine().vedMoveDelay();
        if (settle && delay > 0.0) {
            waitFor(static_cast<uint32_t>(delay * 1000.0));
            break;
        }
    }
        [[fallthrough]];
    case kWaitMove:
        mWaitKind = kWaitNone;
        if (measure().isMeasuringImageFeature() && gDatum.isValid() && gDatum->allAxesZeroed())
            pressEnterOnDesktop();
        break;
    case kWaitScanApproach:
        if (isOeVideoProbe())
            postGotoPosition(mPathEnd, gCoordinateConverter.getCurrentQ(), true, false);
        break;
    case kWaitScanEdge:
        mWaitKind = kWaitNone;
        stop();
        showProgramMessage("OePrgMissingPt", MessageBoxWindow::kNoButtons, MessageBoxWindow::kKindGrey);
        break;
    default:
        mWaitKind = kWaitNone;
        break;
    }
}

bool ProgramManager::canMove(bool evenUnzeroed)
{
    return gSystemConfig.isCncEnabled() &&
           (!isRunning() || evenUnzeroed || (gDatum.isValid() && gDatum->allAxesZeroed()));
}

bool ProgramManager::checkInPosition(const PosVec& target, double q)
{
    PosVec current;
    gCoordinateConverter.getPartPosition(current);
    for (int32_t axis = 0; axis < 3; ++axis) {
        if (isAxisCnc(axis) &&
            !withinZone(current.getComponent(axis), target.getComponent(axis), machine().conZone(axis)))
            return false;
    }
    return !isAxisCnc(3) || withinZone(gCoordinateConverter.getCurrentQ(), q, machine().conZone(3));
}

void ProgramManager::gotoPosition(const PosVec& position, double q, bool waitForEvent, bool noFocusOffset)
{
    if (!canMove(waitForEvent))
        return;
    if (!mMoveLegPending) {
        mMoveTarget = position;
        mMoveTargetQ = q;
    }
    PosVec target = position;
    if (mAutoFocusLock && isRunning() && !noFocusOffset)
        target.setComponent(2, target.z() + mFocusOffset);
    if (checkInPosition(target, q)) {
        if (++mInPositionRepeats > kRecursionLimit) {
            gOtLog << "Exceeded recursion limit" << '\n';
            mInPositionRepeats = 0;
        }
        onMoveArrived(false);
        return;
    }
    mInPositionRepeats = 0;
    const ProgramWaitKind previous = mWaitKind;
    mWaitKind = kWaitMove;

    const void* measured = partModel().measuredFeature();
    const bool warningDue =
        isRunning() ? !mFirstMoveConfirmed
                    : (mLastMovedFeature == nullptr || (measured != nullptr && measured != mLastMovedFeature));
    if (mWarnOnFirstMove && warningDue) {
        mLastMovedFeature = measured;
        int32_t answer = MessageBoxWindow::kAnswerNone;
        {
            ModalHoldScope hold;
            answer = showMessageBox(deviceText("ProgCncMoveWarning"), MessageBoxWindow::kOkCancel,
                                    MessageBoxWindow::kKindYellow, 10, nullptr, true, 475, 200);
        }
        mFirstMoveConfirmed = true;
        if (answer != MessageBoxWindow::kAnswerOk) {
            if (isRunning())
                stop();
            return;
        }
    }

    if (mMoveLegPending) {
        mMoveLegPending = false;
    } else {
        PosVec current;
        gCoordinateConverter.getPartPosition(current);
        mMoveLegPending = isAxisCnc(2) && !withinZone(current.z(), target.z(), machine().conZone(2));
        if (mMoveLegPending) {
            if (current.z() < target.z())
                target.set(current.x(), current.y(), target.z());
            else
                target.setComponent(2, current.z());
        }
    }
    if (waitForEvent) {
        if (gSystemConfig.isOeEnabled()) {
            if (!mMoveLegPending) {
                if (isOeVideoProbe())
                    mWaitKind = previous == kWaitScanApproach ? kWaitScanEdge : kWaitScanApproach;
                else
                    mWaitKind = kWaitEnter;
            } else {
                mWaitKind = previous != kWaitNone ? previous : kWaitFirstLeg;
            }
        } else {
            mWaitKind = kWaitMoveSettle;
        }
    }
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    gCoordinateConverter.partToCounts(target, x, y, z);
    const double qCounts = gCoordinateConverter.qAngleToCounts(q);
    if (gSystemConfig.isOeEnabled()) {
        for (int32_t axis = 0; axis < 4; ++axis) {
            const double resolution = encoderResolution(axis);
            if (!isAxisCnc(axis) || resolution <= 0.0)
                continue;
            const double percent =
                mWaitKind == kWaitScanEdge ? mProbePath.probingVelocity : mProbePath.nonProbingVelocity;
            axisBoard().setCncVelocity(axis,
                                       static_cast<float>(machine().cncVelocity(axis) / resolution * percent / 100.0));
        }
    }
    axisBoard().absoluteGoto(x, y, z, qCounts);
    if (axisBoard().isEmulatedBoard())
        handleRunEvent(0);
}

void ProgramManager::postGotoPosition(const PosVec& position, double q, bool waitForEvent, bool noFocusOffset)
{
    ParamList input;
    ParamList output;
    input.setDouble(0, position.x());
    input.setDouble(1, position.y());
    input.setDouble(2, position.z());
    input.setDouble(3, q);
    input.setInt(4, waitForEvent ? 1 : 0);
    input.setInt(5, noFocusOffset ? 1 : 0);
    CMD_Post("ProgGotoPosition", input, output);
}

void ProgramManager::beginPointMoves(const CountPtr<ProbedPointList>& points, int32_t count)
{
    mPathPoints = points;
    mPathPointCount = count;
    nextPathPoint();
}

void ProgramManager::nextPathPoint()
{
    if (mPathPointCount > 0 && mPathPointCount == partModel().pointsEntered()) {
        mPathPointCount = 0;
        runTick();
    }
    if (!isRunning() || !canMove(false) || !mPathPoints.isValid())
        return;
    ProbedPt point;
    if (!mPathPoints->takeFirstPoint(point)) {
        mWaitKind = kWaitNone;
        return;
    }
    mWaitKind = kWaitNone;
    if (gSystemConfig.isOeEnabled() && isOeVideoProbe()) {
        // The measured feature's scan line: from the approach distance before the point along its
        // direction to the search distance after it.
        if (partModel().measuredFeature() == nullptr)
            return;
        mPathStart = point.getPosition() - point.getDirection() * mProbePath.approachDistance;
        mPathEnd = point.getPosition() + point.getDirection() * mProbePath.searchDistance;
        applyMagnificationOffset(mPathStart);
        applyMagnificationOffset(mPathEnd);
        postGotoPosition(mPathStart, gCoordinateConverter.getCurrentQ(), true, false);
        return;
    }
    mPathEnd = point.getPosition();
    postGotoPosition(mPathEnd, gCoordinateConverter.getCurrentQ(), true, false);
}

void ProgramManager::getGotoTarget(PosVec& position, double& q) const
{
    position = mMoveTarget;
    q = mMoveTargetQ;
}

double ProgramManager::lengthToCounts(int32_t axis, double length) const
{
    const double resolution = encoderResolution(axis);
    if (resolution == 0.0)
        return 0.0;
    const double counts = length / resolution;
    return gSetupSettings.isValid() && gSetupSettings->isAxisReversed(axis) ? -counts : counts;
}

void ProgramManager::applyMagnificationOffset(PosVec& position)
{
    double offsetX = 0.0;
    double offsetY = 0.0;
    if (!video().magnificationOffsets(offsetX, offsetY))
        return;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    gCoordinateConverter.partToCounts(position, x, y, z);
    x += lengthToCounts(0, offsetX);
    y += lengthToCounts(1, offsetY);
    gCoordinateConverter.countsToPartPosition(position, x, y, z);
}

bool ProgramManager::keyPress(int32_t key)
{
    if (!isRunning() || !mProgram.isValid())
        return false;
    CountPtr<ProgramStep> step;
    if (getCurrentStep(step))
        return step->keyPress(key);
    if (key == kQuit)
        stop();
    return false;
}

void ProgramManager::promptCurrent(String& text)
{
    CountPtr<ProgramStep> step;
    if (isRunning() && getCurrentStep(step))
        step->getPrompt(text);
}

bool ProgramManager::isTargetInEdgeView()
{
    Measure& measurement = measure();
    const bool zeroed = gDatum.isValid() && gDatum->allAxesZeroed();
    if (measurement.isMeasuring() && !zeroed)
        return true;
    if (mWaitKind == kWaitScanEdge || mWaitKind == kWaitEnter)
        return true;
    if (!measurement.isMeasuring() || !gSystemConfig.isOeEnabled() || gSystemConfig.isCncEnabled())
        return false;
    if (oeProbe() == 1)
        return true;
    if (oeProbe() != 0 || video().opticalEdgeSize() <= 1e-6)
        return false;
    PosVec position;
    gCoordinateConverter.getProbePartPosition(position);
    return mainScreen().isInProgramFeatureBox(position, gCoordinateConverter.getCurrentQ());
}

bool ProgramManager::getStepProjection(int32_t& code) const
{
    code = mStepProjection;
    return mStepProjectionValid;
}

bool ProgramManager::getProgramProjection(int32_t& code) const
{
    return gSystemConfig.isFull3D() && isRunning() && getStepProjection(code);
}
