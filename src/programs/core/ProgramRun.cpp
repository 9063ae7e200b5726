// What the steps and the modules below ask of the run: its rounds, its timed wait, whether it may
// move, the posted moves, the running step's prompt.
#include "programs/core/ProgramRun.h"

#include "devices/DeviceHost.h"
#include "devices/InputEvents.h"
#include "geometry/core/Datum.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "programs/core/ProgramClient.h"
#include "programs/core/ProgramManager.h"

namespace {

// Answers 0.0 when no setup settings are loaded. lengthToCounts takes that as having no scale and
// does not divide by it.
double encoderResolution(int32_t axis)
{
    return gSetupSettings.isValid() ? gSetupSettings->getEncoderResolution(axis) : 0.0;
}

}  // namespace

ProgramRun gProgramRun;

bool ProgramRun::isAxisCnc(int32_t axis) { return gSystemConfig.isCncAxis(axis); }

// There is one wait kind and one deadline, so a timed wait replaces whatever the run was waiting
// for.
void ProgramRun::waitFor(uint32_t milliseconds)
{
    mWaitDeadline = deviceTickCount() + milliseconds;
    mWaitKind = kWaitTime;
}

void ProgramRun::beginRounds(int32_t count)
{
    mLoopCount = count;
    mLoopCounter = 0;
}

// Counts the finished round before comparing: after beginRounds(3) the answers are true, true,
// false. A count of 0 or 1 gives false at once.
bool ProgramRun::nextRound() { return ++mLoopCounter < mLoopCount; }

// CNC must be enabled in every case. Outside a running program that is enough; during a run the
// datum's axes must also be zeroed, unless evenUnzeroed waives it.
bool ProgramRun::canMove(bool evenUnzeroed)
{
    return gSystemConfig.isCncEnabled() &&
           (!gProgramManager.isRunning() || evenUnzeroed || (gDatum.isValid() && gDatum->allAxesZeroed()));
}

void ProgramRun::postGotoPosition(const PosVec& position, double q, bool waitForEvent, bool noFocusOffset)
{
    programClient().gotoPosition(position, q, waitForEvent, noFocusOffset);
}

void ProgramRun::setGotoTarget(const PosVec& position, double q)
{
    mMoveTarget = position;
    mMoveTargetQ = q;
}

void ProgramRun::getGotoTarget(PosVec& position, double& q) const
{
    position = mMoveTarget;
    q = mMoveTargetQ;
}

// With a resolution of 0.005, a length of 10 gives 2000 counts, or -2000 on a reversed axis.
double ProgramRun::lengthToCounts(int32_t axis, double length) const
{
    const double resolution = encoderResolution(axis);
    if (resolution == 0.0)
        return 0.0;
    const double counts = length / resolution;
    return gSetupSettings.isValid() && gSetupSettings->isAxisReversed(axis) ? -counts : counts;
}

// Leaves text as the caller passed it when no program runs or there is no current step.
void ProgramRun::promptCurrent(String& text)
{
    CountPtr<ProgramStep> step;
    if (gProgramManager.isRunning() && gProgramManager.getCurrentStep(step))
        step->getPrompt(text);
}

// The deadline and the move target keep their old values. The deadline counts only under
// kWaitTime, and waitFor sets both together.
void ProgramRun::reset()
{
    mRunTick = 0;
    mLoopCount = 0;
    mLoopCounter = 0;
    mWaitKind = kWaitNone;
    mModalHold = false;
}
