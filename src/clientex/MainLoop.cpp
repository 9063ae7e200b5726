#include "clientex/MainLoop.h"

#include "clientex/DemoStage.h"
#include "clientex/HostShell.h"
#include "misc/TimerCmdList.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "platform/host/Host.h"

namespace {

constexpr const char* kStartEvent = "Start Tarvo Event";
constexpr uint8_t kStartEventPriority = 128;

bool gUnitStarted = false;

int32_t onStartEvent(ParamList&, ParamList&)
{
    gUnitStarted = true;
    return 0;
}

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

void idleTick()
{
    runIdleCallbacks();
    if (shellParts().idleTick != nullptr)
        shellParts().idleTick();
}

}  // namespace

bool unitStarted() { return gUnitStarted; }

void setUnitStarted(bool started) { gUnitStarted = started; }

void subscribeStartEvent() { EVT_Register(kStartEvent, kStartEventPriority, false, onStartEvent); }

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
        CMD_Post("Paint");
        break;
    default:
        break;
    }
}

bool mainLoopStep(bool pump, bool forceIdle)
{
    Host* host = shellHost();
    if (pump && host != nullptr) {
        HostEvent event = host->waitEvent();
        if (event.kind == HostEvent::Quit)
            return false;
        runPart("message", [&] { dispatchHostEvent(event); });
    }
    const ShellParts& parts = shellParts();
    runPart("serviceBoard", runBoardServiceHook);
    if (parts.processInputEvents != nullptr)
        runPart("processInputEvents", parts.processInputEvents);
    if (gUnitStarted) {
        if (!pump && parts.statusStep != nullptr)
            runPart("statusStep", parts.statusStep);
        if (!pump || forceIdle)
            runPart("idleTick", idleTick);
    }
    runPart("EVT_ProcessEvents", EVT_ProcessEvents);
    runPart("CMD_ProcessPosted", CMD_ProcessPosted);
    return host == nullptr || !host->quitPending();
}
