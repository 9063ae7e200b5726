// The run: one step per idle tick of the main loop, the waits, the CNC moves that steps request,
// repeated runs; the measurement and the main screens it drives are called directly.
#include "partprograms/ProgramControl.h"

#include "devices/DeviceHost.h"
#include "devices/InputEvents.h"
#include "features/Feature.h"
#include "features/FeatureList.h"
#include "geometry/CoordinateConverter.h"
#include "geometry/Datum.h"
#include "geometry/ProbedPointList.h"
#include "measure/MeasureState.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "programs/ProgramCursor.h"
#include "programs/ProgramManager.h"
#include "programs/UndoStack.h"
#include "screens/LivePosition.h"
#include "screens/MainState.h"
#include "screens/MainWindow.h"
#include "services/AxisBoard.h"
#include "services/Machine.h"
#include "services/TitlePane.h"
#include "services/Video.h"
#include "text/TextList.h"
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

int32_t oeProbe() { return gDisplaySettings.isValid() ? gDisplaySettings->getOeProbe() : 3; }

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

// The modal hold of the manager, released on every way out of the block.
class ModalHoldScope {
public:
    ModalHoldScope() { gProgramManager.setModalShown(true); }
    ~ModalHoldScope() { gProgramManager.setModalShown(false); }
    ModalHoldScope(const ModalHoldScope&) = delete;
    ModalHoldScope& operator=(const ModalHoldScope&) = delete;
};

}  // namespace

void ProgramControl::start(bool continueRun)
{
    ProgramManager& m = gProgramManager;
    selectMeasureTab();
    clearUndo();
    m.mRunTick = 0;
    if (m.mProgram.isValid()) {
        for (uint32_t i = 0; i < m.mProgram->count(); ++i) {
            CountPtr<ProgramStep> step;
            if (m.mProgram->get(i, step) && step.isValid())
                step->prepareForRun();
        }
    }
    m.mSavedVideoFlag = video().isVideoAutoEnter();
    video().setVideoAutoEnter(false);
    m.mModalHold = false;
    m.mWaitKind = kWaitNone;
    m.mFirstMoveConfirmed = m.mLoopCounter > 0;
    m.mPathPoints = nullptr;
    m.mPathPointCount = 0;
    m.mFocusOffset = 0.0;
    gCoordinateConverter.getPartPosition(m.mMoveTarget);
    m.mMoveTargetQ = gCoordinateConverter.getCurrentQ();
    if (!continueRun) {
        m.mCurrentStepIndex = 0;
        m.mState = kProgramRunning;
    }
    m.mRunTick = 1;
    markTopRightPad();
}

void ProgramControl::runButton()
{
    ProgramManager& m = gProgramManager;
    if (m.isRecording()) {
        if (!endRecordingSaved())
            return;
    } else if (m.isEditing() && m.mProgram.isValid()) {
        m.mState = kProgramIdle;
        CountPtr<ProgramStep> page;
        if (gProgramCursor.getCurrentStep(page))
            page->save();
        if (!m.saveProgram()) {
            m.saveFailure();
            return;
        }
    }
    if (m.loadSelected()) {
        m.mLoopCount = 1;
        m.mLoopCounter = 0;
        start(false);
    }
}

void ProgramControl::restoreVelocities()
{
    ProgramManager& m = gProgramManager;
    for (int32_t axis = 0; axis < 4; ++axis) {
        const double resolution = axisResolution(axis);
        if (m.isAxisCnc(axis) && resolution > 0.0)
            axisBoard().setCncVelocity(axis, static_cast<float>(machine().cncVelocity(axis) / resolution));
    }
}

void ProgramControl::stop()
{
    ProgramManager& m = gProgramManager;
    m.mState = kProgramIdle;
    m.mWaitKind = kWaitNone;
    if (gSystemConfig.isCncEnabled()) {
        axisBoard().stopCnc();
        m.mMoveLegPending = false;
        restoreVelocities();
    }
    m.mRunTick = 0;
    m.mCurrentStepIndex = 0;
    if (m.mProgram.isValid()) {
        for (uint32_t i = 0; i < m.mProgram->count(); ++i) {
            CountPtr<ProgramStep> step;
            if (m.mProgram->get(i, step) && step.isValid())
                step->runStopped();
        }
    }
    endMeasuringState();
    if (m.mSavedVideoFlag)
        video().setVideoAutoEnter(true);
    markTopRightPad();
    titlePane().clearMessages();
    EVT_SetEventName("Show DRO Event");
}

void ProgramControl::stopIfRunning()
{
    ProgramManager& m = gProgramManager;
    if (m.isRunning())
        stop();
}

void ProgramControl::runTick()
{
    ProgramManager& m = gProgramManager;
    if (m.mRunTick <= 0) {
        if (m.mWaitKind == kWaitTime && tickPassed(deviceTickCount(), m.mWaitDeadline))
            m.mWaitKind = kWaitNone;
        return;
    }
    if (m.isRunning() && (gModalActive || m.mModalHold)) {
        m.mRunTick = 1;
        return;
    }
    if (m.mWaitKind == kWaitTime) {
        if (!tickPassed(deviceTickCount(), m.mWaitDeadline)) {
            if (m.isRunning())
                m.mRunTick = 1;
            return;
        }
        m.mWaitKind = kWaitNone;
    } else if (m.mWaitKind != kWaitNone) {
        if (m.isRunning())
            m.mRunTick = 1;
        return;
    }
    if (!m.isRunning())
        return;
    ++m.mRunTick;
    if (!m.mProgram.isValid())
        return;
    CountPtr<ProgramStep> step;
    if (m.getCurrentStep(step)) {
        if (gSystemConfig.isFull3D()) {
            int32_t code = 0;
            m.mStepProjectionValid = step->getFeatureKind(code);
            m.mStepProjection = code;
        }
        CountPtr<ExecuteStepResult> result;
        step->execute(result, m.mRunTick);
        if (result.isValid())
            result->apply();
        return;
    }
    ++m.mLoopCounter;
    if (m.mLoopCounter < m.mLoopCount) {
        start(false);
        return;
    }
    stop();
    if (m.mShowEndMsg)
        EVT_SetEventName("ShowProgEndMsg");
}

void ProgramControl::handleRunEvent(int32_t event)
{
    ProgramManager& m = gProgramManager;
    if (!m.isWaiting())
        return;
    switch (event) {
    case 0:
        if (m.mMoveLegPending && m.mWaitKind != kWaitEnter) {
            const bool wait = m.mWaitKind == kWaitMoveSettle || m.mWaitKind == kWaitFirstLeg ||
                              m.mWaitKind == kWaitScanApproach || m.mWaitKind == kWaitScanEdge;
            m.postGotoPosition(m.mMoveTarget, m.mMoveTargetQ, wait, false);
        } else {
            onMoveArrived(true);
        }
        break;
    case 1:
        if (m.mWaitKind != kWaitScanEdge)
            break;
        m.mWaitKind = kWaitNone;
        if (gSystemConfig.isCncEnabled())
            axisBoard().stopCnc();
        if (oeProbe() != 0)
            m.mWaitKind = kWaitEnter;
        else
            nextPathPoint();
        break;
    case 2:
        if (m.mWaitKind == kWaitEnter)
            nextPathPoint();
        break;
    case 3:
        if (m.isRunning())
            stop();
        m.mWaitKind = kWaitNone;
        break;
    default:
        break;
    }
}

void ProgramControl::onMoveArrived(bool settle)
{
    ProgramManager& m = gProgramManager;
    switch (m.mWaitKind) {
    case kWaitNone:
    case kWaitEnter:
        break;
    case kWaitMoveSettle: {
        const double delay = machine().vedMoveDelay();
        if (settle && delay > 0.0) {
            m.waitFor(static_cast<uint32_t>(delay * 1000.0));
            break;
        }
    }
        [[fallthrough]];
    case kWaitMove:
        m.mWaitKind = kWaitNone;
        if (isMeasuringImageFeature() && gDatum.isValid() && gDatum->allAxesZeroed())
            pressEnterOnDesktop();
        break;
    case kWaitScanApproach:
        if (isOeVideoProbe())
            m.postGotoPosition(m.mPathEnd, gCoordinateConverter.getCurrentQ(), true, false);
        break;
    case kWaitScanEdge:
        m.mWaitKind = kWaitNone;
        stop();
        showProgramMessage("OePrgMissingPt", MessageBoxWindow::kNoButtons, MessageBoxWindow::kKindGrey);
        break;
    default:
        m.mWaitKind = kWaitNone;
        break;
    }
}

bool ProgramControl::checkInPosition(const PosVec& target, double q)
{
    ProgramManager& m = gProgramManager;
    PosVec current;
    gCoordinateConverter.getPartPosition(current);
    for (int32_t axis = 0; axis < 3; ++axis) {
        if (m.isAxisCnc(axis) &&
            !withinZone(current.getComponent(axis), target.getComponent(axis), machine().conZone(axis)))
            return false;
    }
    return !m.isAxisCnc(3) || withinZone(gCoordinateConverter.getCurrentQ(), q, machine().conZone(3));
}

void ProgramControl::gotoPosition(const PosVec& position, double q, bool waitForEvent, bool noFocusOffset)
{
    ProgramManager& m = gProgramManager;
    if (!m.canMove(waitForEvent))
        return;
    if (!m.mMoveLegPending) {
        m.mMoveTarget = position;
        m.mMoveTargetQ = q;
    }
    PosVec target = position;
    if (m.mAutoFocusLock && m.isRunning() && !noFocusOffset)
        target.setComponent(2, target.z() + m.mFocusOffset);
    if (checkInPosition(target, q)) {
        if (++m.mInPositionRepeats > kRecursionLimit) {
            gOtLog << "Exceeded recursion limit" << '\n';
            m.mInPositionRepeats = 0;
        }
        onMoveArrived(false);
        return;
    }
    m.mInPositionRepeats = 0;
    const ProgramWaitKind previous = m.mWaitKind;
    m.mWaitKind = kWaitMove;

    const void* measured = measuredFeature();
    const bool warningDue =
        m.isRunning() ? !m.mFirstMoveConfirmed
                      : (m.mLastMovedFeature == nullptr || (measured != nullptr && measured != m.mLastMovedFeature));
    if (m.mWarnOnFirstMove && warningDue) {
        m.mLastMovedFeature = measured;
        int32_t answer = MessageBoxWindow::kAnswerNone;
        {
            ModalHoldScope hold;
            answer = showMessageBox(lookupText("ProgCncMoveWarning"), MessageBoxWindow::kOkCancel,
                                    MessageBoxWindow::kKindYellow, 10, nullptr, true, 475, 200);
        }
        m.mFirstMoveConfirmed = true;
        if (answer != MessageBoxWindow::kAnswerOk) {
            if (m.isRunning())
                stop();
            return;
        }
    }

    if (m.mMoveLegPending) {
        m.mMoveLegPending = false;
    } else {
        PosVec current;
        gCoordinateConverter.getPartPosition(current);
        m.mMoveLegPending = m.isAxisCnc(2) && !withinZone(current.z(), target.z(), machine().conZone(2));
        if (m.mMoveLegPending) {
            if (current.z() < target.z())
                target.set(current.x(), current.y(), target.z());
            else
                target.setComponent(2, current.z());
        }
    }
    if (waitForEvent) {
        if (gSystemConfig.isOeEnabled()) {
            if (!m.mMoveLegPending) {
                if (isOeVideoProbe())
                    m.mWaitKind = previous == kWaitScanApproach ? kWaitScanEdge : kWaitScanApproach;
                else
                    m.mWaitKind = kWaitEnter;
            } else {
                m.mWaitKind = previous != kWaitNone ? previous : kWaitFirstLeg;
            }
        } else {
            m.mWaitKind = kWaitMoveSettle;
        }
    }
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    if (!gCoordinateConverter.partToCounts(target, x, y, z)) {
        // A target without axis counts would send the stage towards count zero.
        gOtLog << "Program move target cannot be converted, program stopped" << '\n';
        m.mWaitKind = kWaitNone;
        m.mMoveLegPending = false;
        stopIfRunning();
        return;
    }
    const double qCounts = gCoordinateConverter.qAngleToCounts(q);
    if (gSystemConfig.isOeEnabled()) {
        for (int32_t axis = 0; axis < 4; ++axis) {
            const double resolution = axisResolution(axis);
            if (!m.isAxisCnc(axis) || resolution <= 0.0)
                continue;
            const double percent =
                m.mWaitKind == kWaitScanEdge ? m.mProbePath.probingVelocity : m.mProbePath.nonProbingVelocity;
            axisBoard().setCncVelocity(axis,
                                       static_cast<float>(machine().cncVelocity(axis) / resolution * percent / 100.0));
        }
    }
    axisBoard().absoluteGoto(x, y, z, qCounts);
    if (axisBoard().isEmulatedBoard())
        handleRunEvent(0);
}

void ProgramControl::beginPointMoves(const CountPtr<ProbedPointList>& points, int32_t count)
{
    ProgramManager& m = gProgramManager;
    m.mPathPoints = points;
    m.mPathPointCount = count;
    nextPathPoint();
}

void ProgramControl::nextPathPoint()
{
    ProgramManager& m = gProgramManager;
    if (m.mPathPointCount > 0 && m.mPathPointCount == gPointsEntered) {
        m.mPathPointCount = 0;
        runTick();
    }
    if (!m.isRunning() || !m.canMove(false) || !m.mPathPoints.isValid())
        return;
    ProbedPt point;
    if (!m.mPathPoints->takeFirstPoint(point)) {
        m.mWaitKind = kWaitNone;
        return;
    }
    m.mWaitKind = kWaitNone;
    if (gSystemConfig.isOeEnabled() && isOeVideoProbe()) {
        // The measured feature's scan line: from the approach distance before the point along its
        // direction to the search distance after it.
        if (measuredFeature() == nullptr)
            return;
        m.mPathStart = point.getPosition() - point.getDirection() * m.mProbePath.approachDistance;
        m.mPathEnd = point.getPosition() + point.getDirection() * m.mProbePath.searchDistance;
        m.applyMagnificationOffset(m.mPathStart);
        m.applyMagnificationOffset(m.mPathEnd);
        m.postGotoPosition(m.mPathStart, gCoordinateConverter.getCurrentQ(), true, false);
        return;
    }
    m.mPathEnd = point.getPosition();
    m.postGotoPosition(m.mPathEnd, gCoordinateConverter.getCurrentQ(), true, false);
}

bool ProgramControl::keyPress(int32_t key)
{
    ProgramManager& m = gProgramManager;
    if (!m.isRunning() || !m.mProgram.isValid())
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
    ProgramManager& m = gProgramManager;
    const bool zeroed = gDatum.isValid() && gDatum->allAxesZeroed();
    if (isMeasuring() && !zeroed)
        return true;
    if (m.mWaitKind == kWaitScanEdge || m.mWaitKind == kWaitEnter)
        return true;
    if (!isMeasuring() || !gSystemConfig.isOeEnabled() || gSystemConfig.isCncEnabled())
        return false;
    if (oeProbe() == 1)
        return true;
    if (oeProbe() != 0)
        return false;
    // Edges count within the magnification's edge zone round the step feature's box.
    const double edgeZone = video().opticalEdgeSize();
    if (edgeZone <= 1e-6)
        return false;
    PosVec position;
    gCoordinateConverter.getProbePartPosition(position);
    PosVec low, high;
    return isInsideProgramFeatureBox(position, edgeZone, low, high);
}
