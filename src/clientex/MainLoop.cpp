#include "clientex/MainLoop.h"
#include "clientex/BusNames.h"

#include "clientex/DemoStage.h"
#include "clientex/HostShell.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "platform/boarddrv/DspModel.h"
#include "platform/host/Host.h"

namespace {

// One part of the step; a throw is logged and the rest of the step still runs, so that one
// faulty window or device does not stop the events and posted commands of everybody else.
template <class Part>
void runPart(const char* name, Part part)
{
    try {
        part();
    } catch (...) {
        logCaughtException("mainLoopStep exception, part = ", name);
    }
}

bool readShellClock(uint32_t& ms)
{
    Host* host = shellHost();
    if (host == nullptr)
        return false;
    ms = host->tickCount();
    return true;
}

// The stage runs on the shell's clock: the step's tick, and the host's tick itself for a command
// sent later in the step.
void publishClock(uint32_t now)
{
    platform::boarddrv::setStageClockReader(readShellClock);
    platform::boarddrv::publishStageClock(now);
}

}  // namespace

void dispatchHostEvent(const HostEvent& event)
{
    // The stage window takes its own messages; the timer beat also drives its live picture.
    if (event.window == kStageWindow || event.kind == HostEvent::Timer) {
        demoStageWndProc(event);
        if (event.window == kStageWindow)
            return;
    }
    switch (event.kind) {
    case HostEvent::Touch:
    case HostEvent::KeyPress:
    case HostEvent::KeyRelease:
        if (shellParts().panelInput != nullptr)
            shellParts().panelInput(event);
        break;
    case HostEvent::Paint:
        // The window shows the retained screen bitmap; nobody registers a command "Paint" today,
        // so this asks nothing more of the screens.
        CMD_Post(cmd::kPaint);
        break;
    default:
        break;
    }
}

void publishShellClock()
{
    if (Host* host = shellHost())
        publishClock(host->tickCount());
}

namespace {

// The step after its message: the camera, the board, the input, the status step and the idle tick
// as asked, the events and the posted commands.
bool runStep(bool statusStep, bool idle)
{
    Host* host = shellHost();
    const ShellParts& parts = shellParts();
    const ShellStages& stages = shellStages();
    // The simulated CNC stage runs on the shell's clock; the camera's frames due meanwhile are
    // taken first, each where the stage stood at its own tick.
    if (host != nullptr) {
        const uint32_t now = host->tickCount();
        runPart("cameraFrames", [now] { deliverCameraFrames(now); });
        publishClock(now);
    }
    runPart("serviceBoard", runBoardServiceHook);
    if (parts.processInputEvents != nullptr)
        runPart("processInputEvents", parts.processInputEvents);
    // The main screens' status step and idle tick wait for "Start Tarvo Event" themselves.
    if (statusStep && stages.statusStep != nullptr)
        runPart("statusStep", stages.statusStep);
    if (idle && stages.idleTick != nullptr)
        runPart("idleTick", stages.idleTick);
    runPart("EVT_ProcessEvents", EVT_ProcessEvents);
    runPart("CMD_ProcessPosted", CMD_ProcessPosted);
    return host == nullptr || !host->quitPending();
}

}  // namespace

bool mainLoopStep(bool pump, bool forceIdle)
{
    Host* host = shellHost();
    if (pump && host != nullptr) {
        HostEvent event = host->waitEvent();
        if (event.kind == HostEvent::Quit)
            return false;
        runPart("message", [&] { dispatchHostEvent(event); });
    }
    return runStep(!pump, !pump || forceIdle);
}

bool serviceStep()
{
    Host* host = shellHost();
    HostEvent event;
    while (host != nullptr && host->pollEvent(event)) {
        if (event.kind == HostEvent::Quit)
            return false;
        runPart("message", [&] { dispatchHostEvent(event); });
    }
    const bool going = runStep(true, false);
    // What the step drew is shown now, as the outer loop shows it before it waits: the panel of a
    // long operation never stands half drawn (a title's fill without its text) until it ends.
    if (host != nullptr && host->screenDamage() != nullptr && !host->screenDamage()->empty())
        host->present();
    return going;
}
