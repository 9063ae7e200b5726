// What the steps and the modules below ask of the run: its timed wait, whether it may move, the
// posted moves, the magnification offset, the running step's prompt and projection, the end message.

#include "devices/DeviceHost.h"
#include "devices/InputEvents.h"
#include "geometry/CoordinateConverter.h"
#include "geometry/Datum.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "programs/ProgramManager.h"
#include "services/Video.h"
#include "text/TextList.h"
#include "ui/DesktopWindow.h"
#include "ui/MessageBoxWindow.h"

namespace {

// Returns 0.0 while there are no setup settings; lengthToCounts tests for that value before it
// divides.
double encoderResolution(int32_t axis)
{
    return gSetupSettings.isValid() ? gSetupSettings->getEncoderResolution(axis) : 0.0;
}

}  // namespace

bool ProgramManager::isAxisCnc(int32_t axis) { return gSystemConfig.isCncAxis(axis); }

void ProgramManager::waitFor(uint32_t milliseconds)
{
    // Stores an absolute tick and returns at once, so nothing blocks here; the wait lasts until
    // the tick count reaches the deadline.
    mWaitDeadline = deviceTickCount() + milliseconds;
    mWaitKind = kWaitTime;
}

void ProgramManager::showEndMessage()
{
    showProgramMessage("ProgEndMsg", MessageBoxWindow::kNoButtons, MessageBoxWindow::kKindBlue);
}

// CNC must be enabled in every case. The zeroed datum is asked for only during a run, and
// evenUnzeroed waives that part alone.
bool ProgramManager::canMove(bool evenUnzeroed)
{
    return gSystemConfig.isCncEnabled() &&
           (!isRunning() || evenUnzeroed || (gDatum.isValid() && gDatum->allAxesZeroed()));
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

void ProgramManager::getGotoTarget(PosVec& position, double& q) const
{
    position = mMoveTarget;
    q = mMoveTargetQ;
}

// Divides by the axis resolution and flips the sign for a reversed axis: length 1.0 at resolution
// 0.005 gives 200 counts, or -200 when reversed. An axis without a resolution gives 0.0, so it
// adds no offset.
double ProgramManager::lengthToCounts(int32_t axis, double length) const
{
    const double resolution = encoderResolution(axis);
    if (resolution == 0.0)
        return 0.0;
    const double counts = length / resolution;
    return gSetupSettings.isValid() && gSetupSettings->isAxisReversed(axis) ? -counts : counts;
}

// Works in counts because the offsets belong to the X and Y axes, while the position is in part
// coordinates. Z takes part in both conversions but gets no offset. Without magnification offsets
// the position stays as it was.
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

void ProgramManager::promptCurrent(String& text)
{
    CountPtr<ProgramStep> step;
    if (isRunning() && getCurrentStep(step))
        step->getPrompt(text);
}

// The code is written even when the answer is false, so callers must test the result before using
// it.
bool ProgramManager::getStepProjection(int32_t& code) const
{
    code = mStepProjection;
    return mStepProjectionValid;
}

// The tests run from left to right: outside full 3D or a run, the code is not written at all.
bool ProgramManager::getProgramProjection(int32_t& code) const
{
    return gSystemConfig.isFull3D() && isRunning() && getStepProjection(code);
}
