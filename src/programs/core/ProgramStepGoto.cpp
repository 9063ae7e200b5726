/*
 * Sends the stage to a recorded position, or has the operator do it. mState is 0 at the start, 1
 * while ENTER is awaited and 2 once it was pressed; keyPress makes the change from 1 to 2 and
 * execute acts on it at the next tick. When the move can be posted, the step is finished in its
 * first tick and mState stays 0.
 */
#include "programs/core/ProgramStepGoto.h"

#include "misc/SystemConfig.h"
#include "programs/core/ProgramClient.h"
#include "programs/core/ProgramIcons.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramRun.h"
#include "text/TextList.h"

ProgramStepGoto::ProgramStepGoto() : ProgramStepGoto(PosVec(0.0, 0.0, 0.0), 0.0) {}

ProgramStepGoto::ProgramStepGoto(const PosVec& position, double q)
    : PositionStep(kTypeName, position, q, gSystemConfig.isXyCncEnabled(true), gSystemConfig.isZCncEnabled(true))
{}

String ProgramStepGoto::getDisplayName() { return lookupText("ProgStepGoto"); }

bool ProgramStepGoto::keyPress(int32_t key)
{
    if (mState == 1 && key == kEnterKey) {
        mState = 2;
        return true;
    }
    return Window::keyPress(key);
}

void ProgramStepGoto::execute(CountPtr<ExecuteStepResult>& result, int32_t tick)
{
    setRunTick(tick);
    if (mState == 0) {
        if (gProgramRun.canMove(false)) {
            // A copy is converted, so the recorded position survives for the next round.
            PosVec target = mPosition;
            gProgramManager.toProgramFrame(target);
            // The last argument leaves the focus offset in force for this move, unlike the move of
            // the auto focus step.
            gProgramRun.postGotoPosition(target, mQPosition, false, false);
            result = new ExecuteStepResultNextStep;
            return;
        }
        mState = 1;
        pushPrompt();
        result = new ExecuteStepResult;
        return;
    }
    if (mState == 2) {
        programClient().clearPrompts();
        result = new ExecuteStepResultNextStep;
        return;
    }
    // State 1: the prompt is already up, so the step just repeats until ENTER.
    result = new ExecuteStepResult;
}

ScrBitmap* ProgramStepGoto::getIcon() { return &gGotoStepBitmap; }
