/*
 * Connects the CNC module to the command bus, the event bus and the axis board. registerCncLibrary
 * enters the commands; initializeCnc subscribes the dispatcher, hooks the board events that suit
 * the machine's configuration and, with CNC enabled, runs startCnc to load the settings and send
 * them group by group. shutdownCnc puts the board into open loop, switches the enables off and
 * waits. All board work needs both gAxisBd and gCncBd.
 */
#include "cnc/CncStartup.h"
#include "axisbd/core/BusNames.h"
#include "cnc/BusNames.h"

#include "axisbd/core/AxisBd.h"
#include "axisbd/core/BoardEventQueue.h"
#include "axisbd/core/CncBd.h"
#include "cnc/CncCommands.h"
#include "cnc/CncEvents.h"
#include "cnc/CncSettings.h"
#include "cnc/GotoWindows.h"
#include "cnc/Zoom.h"
#include "devices/DeviceHost.h"
#include "misc/SystemConfig.h"
#include "misc/TimerCmdList.h"
#include "module/CommandBus.h"

namespace {

constexpr uint8_t kEventPriority = 128;
constexpr int32_t kDspLoopTime = 350;
constexpr uint32_t kShutdownWaitMs = 700;

// The module's commands in their registration order.
struct CncCommand {
    CommandName name;
    CommandHandler handler;
};
const CncCommand kCommands[] = {
    {cmd::kGotoPositionDialog, gotoPositionDialogCommand},
    {cmd::kGotoRotaryDialog, gotoRotaryDialogCommand},
    {cmd::kGotoHere, gotoHereCommand},
    {cmd::kGotoSelectedFeature, gotoSelectedFeatureCommand},
    {cmd::kAutoFocus, autoFocusCommand},
    {cmd::kAutoFocusTeach, autoFocusTeachCommand},
    {cmd::kJogUp, jogUpCommand},
    {cmd::kJogDown, jogDownCommand},
    {cmd::kCncProgrammableKey, cncProgrammableKeyCommand},
};

// Every board, CNC or not, reports these.
const int32_t kAlwaysHooked[] = {kEventDspLog, kEventReferenceMark, kEventNull, kEventHardwareError,
                                 kEventLaserAutoFocusEdge};
// Only a CNC machine's board.
const int32_t kCncHooked[] = {kEventInput, kEventFollowingError, kEventContinuationZone, kEventSoftwareFence};

// Kept between calls so that initializeCnc can ask the bus whether its subscription still exists;
// 0 means it has never subscribed.
uint32_t gDispatcherId = 0;

// Every index gets the same return function, so that function has to tell the events apart itself.
void hook(AxisBd* board, int32_t index)
{
    if (board != nullptr)
        board->registerReturnFunction(index, 0, cncBoardReturnFunction);
}

int32_t axisCount()
{
    int32_t axes = 2;
    if (gSystemConfig.isZAxisEnabled())
        axes = 3;
    // Q is axis index 3, so a machine with Q but no Z still needs a count of 4: the count must
    // reach the highest index in use.
    if (gSystemConfig.isQAxisEnabled())
        axes = 4;
    return axes;
}

// The order matters: the settings are loaded before any group is sent, the number of axes is set
// and the events are hooked before the groups go out, and CNC is switched on last, when the board
// has its parameters. The caller has already checked both board pointers.
void startCnc()
{
    gCncSettings.load();
    if (gAxisBd->isPciBoard())
        gCncBd->motion().setDspLoopTime(kDspLoopTime);
    gCncBd->settings().setNumberOfAxes(axisCount());
    for (int32_t index : kCncHooked)
        hook(gCncBd, index);
    gCncSettings.applyGeneralSettings();
    gCncSettings.applyJoystickSettings();
    gCncSettings.applyDigitalPositionerSettings();
    gCncSettings.applyLimitSwitchSettings();
    gCncSettings.applyButtonSettings();
    gCncSettings.applyProbePathSettings();
    gCncSettings.applyModeSettings();
    gCncSettings.applyMotionSettings();
    gCncSettings.applyPidSettings();
    gCncSettings.enableCnc(true);
}

}  // namespace

void registerCncLibrary()
{
    for (const CncCommand& command : kCommands)
        CMD_Register(command.name, command.handler);
}

void initializeCnc()
{
    // One subscription per run of the bus: a second start must not dispatch each report twice.
    if (gDispatcherId == 0 || !EVT_IsSubscribed(gDispatcherId))
        gDispatcherId = EVT_Register(evt::kCncEventCallback, kEventPriority, true, cncEventDispatcher);
    // The dispatcher stays subscribed even without a board, but the hooks, the zoom settings and
    // the jog idle callback are all skipped.
    if (gAxisBd == nullptr || gCncBd == nullptr)
        return;
    for (int32_t index : kAlwaysHooked)
        hook(gAxisBd, index);
    // Recorded before the configuration is asked about CNC below.
    gSystemConfig.setCncBoardPresent(gAxisBd->isCncAllowed());
    // The probe event is hooked here only on a full 3D machine without CNC.
    if (gSystemConfig.isCncEnabled())
        startCnc();
    else if (gSystemConfig.isFull3D())
        hook(gAxisBd, kEventProbe);
    if (gSystemConfig.isOeEnabled())
        hook(gAxisBd, kEventOpticalEdge);
    if (gSystemConfig.isZoomAvailable()) {
        hook(gAxisBd, kEventZoomMoveComplete);
        gZoom.load();
    }
    // Once, however often the layer starts.
    removeIdleCallback(cncJogIdleCallback);
    addIdleCallback(cncJogIdleCallback, nullptr);
}

void shutdownCnc()
{
    if (gAxisBd == nullptr || gCncBd == nullptr || !gSystemConfig.isCncEnabled() || !gAxisBd->isCncBoard())
        return;
    // Speaks to the board directly instead of through gCncSettings, so the mode that isCncEnabled
    // reports there does not change. The sleep blocks the caller.
    gCncBd->motion().enableOpenLoopMode(true);
    gCncBd->motion().enableCnc(true, false, false, false, false, false);
    deviceSleep(kShutdownWaitMs);
}
