/*
 * Connects the part programs to the command bus and the idle loop. Handlers unpack a ParamList
 * where they need one and call gProgramControl, gProgramStore or gProgramManager; the command
 * handlers return 1 and the event handlers 0. registerProgramLibrary() installs the full set,
 * including registerProgramServices(), which can also be used alone for the settings event. Both
 * remember their subscription id and do nothing while it still stands.
 */
#include "partprograms/ProgramLibrary.h"
#include "clientex/BusNames.h"
#include "partprograms/BusNames.h"

#include "misc/TimerCmdList.h"
#include "module/CommandBus.h"
#include "partprograms/ProgramControl.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStore.h"
#include "ui/MessageBoxWindow.h"

namespace {

constexpr uint8_t kPriority = 128;

int32_t startRecording(ParamList&, ParamList&, ParamList&)
{
    gProgramControl.record();
    return 1;
}

int32_t progGotoPosition(ParamList& input, ParamList&, ParamList&)
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double q = 0.0;
    int32_t wait = 0;
    int32_t noOffset = 0;
    // The indices 0 to 5 are a contract with postProgGotoPosition(), which fills them in the same
    // order; the two flags travel as integers.
    input.getDouble(0, x);
    input.getDouble(1, y);
    input.getDouble(2, z);
    input.getDouble(3, q);
    input.getInt(4, wait);
    input.getInt(5, noOffset);
    gProgramControl.gotoPosition(PosVec(x, y, z), q, wait != 0, noOffset != 0);
    return 1;
}

int32_t showEndMessage(ParamList&, ParamList&)
{
    showProgramMessage("ProgEndMsg", MessageBoxWindow::kNoButtons, MessageBoxWindow::kKindBlue);
    return 0;
}

int32_t loadProgramSettings(ParamList&, ParamList&)
{
    gProgramManager.loadSettings();
    return 0;
}

int32_t deleteProgArea(ParamList&, ParamList&, ParamList&)
{
    gProgramStore.deleteProgramArea();
    return 1;
}

}  // namespace

// Gives the handler, which is local to this file, a name that can be linked from elsewhere.
int32_t deleteProgAreaCommand(ParamList& input, ParamList& output, ParamList& registered)
{
    return deleteProgArea(input, output, registered);
}

void programIdleTick(void*) { gProgramControl.runTick(); }

int32_t startRecordingCommand(ParamList& input, ParamList& output, ParamList& registered)
{
    return startRecording(input, output, registered);
}

int32_t progGotoPositionCommand(ParamList& input, ParamList& output, ParamList& registered)
{
    return progGotoPosition(input, output, registered);
}

int32_t showProgEndMsgEvent(ParamList& arguments, ParamList& registered)
{
    return showEndMessage(arguments, registered);
}

void registerProgramServices()
{
    // Once while the subscription stands: a run that restores the bus's registrations takes it out.
    static uint32_t started = 0;
    if (started != 0 && EVT_IsSubscribed(started))
        return;
    started = EVT_Register(evt::kStartTarvoEvent, kPriority, false, loadProgramSettings);
}

void registerProgramLibrary()
{
    // A second subscription would show the end message twice; once the bus's registrations are
    // restored it is gone, and the library registers again.
    static uint32_t endMessage = 0;
    if (endMessage != 0 && EVT_IsSubscribed(endMessage))
        return;
    // Has its own guard, so it may already have been called separately.
    registerProgramServices();
    CMD_Register(cmd::kStartRecording, startRecording);
    CMD_Register(cmd::kProgGotoPosition, progGotoPosition);
    CMD_Register(cmd::kDeleteProgArea, deleteProgArea);
    endMessage = EVT_Register(evt::kShowProgEndMsg, kPriority, true, showEndMessage);
    // Removed before it is added, so that a callback left from an earlier registration does not
    // make the run tick twice per idle tick.
    removeIdleCallback(programIdleTick);
    addIdleCallback(programIdleTick, nullptr);
}
