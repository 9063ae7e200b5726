#include "tarvo/ProgramEntry.h"
#include "clientex/BusNames.h"

#include "archive/VideoArchive.h"
#include "containers/MemoryAllocator.h"
#include "devices/AxisMotion.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "geometry/core/Datum.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "partprograms/ProgramControl.h"
#include "probes/core/ProbeHolderManager.h"
#include "probes/core/ProbeSettings.h"
#include "programs/core/ProgramCursor.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStore.h"
#include "programs/core/UndoStack.h"
#include "screens/core/MainTopLeftWindow.h"
#include "screens/core/MainWindow.h"
#include "screens/shell/MainCommands.h"
#include "services/UnitState.h"
#include "setup/SetupWindow.h"
#include "tarvo/Registration.h"
#include "tarvo/Wiring.h"
#include "ui/DesktopWindow.h"
#include "video/core/VideoPowerOn.h"

// The end of a run leaves the unit state as at power-on, with the key only this file makes.
class SwitchOnKey {};

class RunEnd {
public:
    static void switchOn() { UnitState::switchOn(SwitchOnKey()); }
};

namespace {

constexpr const char* kSourcePath = "tarvo/tarvo";

// The managers a run made end with it, so that a later run in the same process starts as a unit
// switched on afresh (the start keeps singletons it finds). Each module's power-on state is a step
// of its own here, after the links are back at their defaults.
void forgetRun()
{
    resetArchiveToPowerOn();
    resetVideoToPowerOn();
    forgetSetupCentre();
    gMainWindow = CountPtr<Control>();
    gDesktop = nullptr;
    clearTitleMessages();
    resetMainStartup();
    RunEnd::switchOn();
    clearUndo();
    gProgramStore.resetStore();
    gProgramControl.resetRun();
    gProgramCursor.reset();
    gMeasuredFeature = nullptr;
    gLastFeature = nullptr;
    gMarkedFeatureIds.removeAll();
    gFeatureList = nullptr;
    gDatum = nullptr;
    gDisplaySettings = nullptr;
    gSetupSettings = nullptr;
    gProbeHolderManager = nullptr;
    gProbeSettings = ProbeSettings();
}

}  // namespace

int runProgram()
{
    createHeap();
    takeRestartRequest();  // one left by an earlier run in this process
    gOtLog << "Main begin: " << kSourcePath << '\n';
    gOtLog << "Loading Libraries... " << kSourcePath << '\n';
    installLinks();
    // The run leaves the bus with the registrations it found, so that a run after it (in one
    // process) registers its libraries first again.
    BusRegistrations found;
    commandBus().saveRegistrations(found);
    registerLibraries();
    G_moduleState = true;
    gOtLog << "Execute... " << kSourcePath << '\n';
    int32_t shellResult = 0;
    {
        ParamList input;
        ParamList output;
        // Returns only when the unit shuts down. The command's own result is always 1; the shell
        // leaves its outcome in cell 0, so that a unit that could not start ends with a failure.
        CMD_Execute(cmd::kTarvoMain, input, output);
        if (output.count() > 0 && !output.getInt(0, shellResult))
            shellResult = 0;
    }
    gOtLog << "Shutdown... " << kSourcePath << '\n';
    G_moduleState = false;
    restoreLinks();
    commandBus().restoreRegistrations(found);
    forgetRun();
    reportNullDeletes();
    gOtLog << "Main end: " << kSourcePath << '\n';
    // A run whose settings were not kept ends as a failure, not in a restart that would start
    // without them.
    const bool restart = takeRestartRequest();
    if (shellResult != 0)
        return 1;
    return restart ? kRestartStatus : 0;
}
