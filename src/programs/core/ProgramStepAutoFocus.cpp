/*
 * Runs an auto focus as a small state machine that advances by one state at most on each execute
 * call. The first call either posts a move to the recorded place or prompts the operator; later
 * calls wait for the move or for ENTER, then scan. keyPress and execute share mState: the key only
 * changes the state, and the scan starts on the next tick. A good scan leaves a focus offset in
 * the program manager for later moves.
 */
#include "programs/core/ProgramStepAutoFocus.h"
#include "devices/BusNames.h"

#include "module/CommandBus.h"
#include "programs/core/ProgramClient.h"
#include "programs/core/ProgramIcons.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramRun.h"
#include "text/TextList.h"
#include "ui/MessageBoxWindow.h"

namespace {

// kWaitingForEnter has no case of its own in execute: the default branch repeats the step until
// keyPress changes the state.
enum State : int32_t { kStart = 0, kMovePosted = 1, kWaitingForEnter = 2, kEnterGiven = 3 };

}  // namespace

ProgramStepAutoFocus::ProgramStepAutoFocus() : ProgramStepAutoFocus(PosVec(0.0, 0.0, 0.0), 0.0) {}

ProgramStepAutoFocus::ProgramStepAutoFocus(const PosVec& position, double q)
    : PositionStep(kTypeName, position, q, true, true)
{}

String ProgramStepAutoFocus::getDisplayName() { return lookupText("AutoFocus"); }

bool ProgramStepAutoFocus::keyPress(int32_t key)
{
    if (mState == kWaitingForEnter && key == kEnterKey) {
        mState = kEnterGiven;
        return true;
    }
    // The page's boxes take their keys, as on the goto page.
    return Window::keyPress(key);
}

void ProgramStepAutoFocus::prepare()
{
    EVT_SetEventName(evt::kShowDroEvent);
    programClient().prepareAutoFocus();
}

void ProgramStepAutoFocus::execute(CountPtr<ExecuteStepResult>& result, int32_t tick)
{
    setRunTick(tick);
    switch (mState) {
    case kStart:
        prepare();
        // An automatic approach needs both axis 0 and axis 1 under CNC; with just one of them the
        // operator positions the stage.
        if (gProgramRun.canMove(false) && ProgramRun::isAxisCnc(0) && ProgramRun::isAxisCnc(1)) {
            mState = kMovePosted;
            // Clears the offset of an earlier auto focus step before this one's move is posted.
            gProgramManager.setFocusOffset(0.0);
            // The conversion changes its argument, so it works on a copy and mPosition stays as
            // recorded for the next round.
            PosVec target = mPosition;
            gProgramManager.toProgramFrame(target);
            // This move's Z is the recorded one: no focus offset on it.
            gProgramRun.postGotoPosition(target, mQPosition, false, true);
        } else {
            mState = kWaitingForEnter;
            pushPrompt();
        }
        result = new ExecuteStepResult;
        return;
    case kMovePosted:
        // The scan must not begin while the posted move is still being waited for.
        if (gProgramRun.isWaiting()) {
            result = new ExecuteStepResult;
            return;
        }
        focus(result, kWaitingForEnter);
        return;
    case kEnterGiven:
        programClient().clearPrompts();
        focus(result, kStart);
        return;
    default:
        result = new ExecuteStepResult;
        return;
    }
}

void ProgramStepAutoFocus::focus(CountPtr<ExecuteStepResult>& result, int32_t retryState)
{
    gProgramRun.setModalShown(true);
    // Cleared before the scan, so that the abort test below speaks of this scan and not of an
    // earlier request.
    programClient().clearAbortRequest();
    PosVec found;
    if (programClient().autoFocusScan(found) == 1) {
        // toProgramFrame converts only with all datum axes zeroed and the fixture frame in use.
        PosVec recorded = mPosition;
        gProgramManager.toProgramFrame(recorded);
        // Both heights must be in the same frame before they are subtracted. A recorded Z of 12.0
        // and a found Z of 12.3 give an offset of 0.3.
        gProgramManager.setFocusOffset(found.z() - recorded.z());
    } else if (!programClient().isAbortRequested()) {
        const int32_t answer = showMessageBox(lookupText("HeightFailedPrg"), MessageBoxWindow::kYesNo,
                                              MessageBoxWindow::kKindBlue, 10, nullptr, true, 400, 170);
        if (answer == MessageBoxWindow::kAnswerYes) {
            // A retry by hand enters the waiting state directly, so the preparation and the prompt
            // are done here. A retry from kStart gets both from execute.
            if (retryState == kWaitingForEnter) {
                prepare();
                pushPrompt();
            }
            mState = retryState;
            // This early return needs its own clearing of the flag, or the run would go on
            // counting a box as shown.
            gProgramRun.setModalShown(false);
            result = new ExecuteStepResult;
            return;
        }
        programClient().stopRun();
    }
    gProgramRun.setModalShown(false);
    result = new ExecuteStepResultNextStep;
}

ScrBitmap* ProgramStepAutoFocus::getIcon() { return &gAutoFocusStepBitmap; }
