#include "tarvo/Registration.h"

#include "clientex/HostShell.h"
#include "errorcomp/ErrorCorrections.h"
#include "geometry/windows/GeometryWindows.h"
#include "misc/DisplaySettings.h"
#include "module/CommandBus.h"
#include "programs/ProgramLibrary.h"

#include <new>

namespace {

using Registration = void (*)();

// Until the main-screen library exists, its start handler's share that others read already: the
// display settings, made once the settings image and the language tables are up; and the part
// programs' commands, end message and run tick, which that library registers.
int32_t makeScreenSingletons(ParamList&, ParamList&)
{
    if (!gDisplaySettings.isValid())
        gDisplaySettings = new (std::nothrow) DisplaySettings;
    return 0;
}

void registerScreenSingletons()
{
    EVT_Register("Start Tarvo Event", 128, false, makeScreenSingletons);
    registerProgramLibrary();
}

// The main-screen library's registration, as far as its parts exist.
void registerMainLibrary()
{
    registerScreenSingletons();
    registerGeometryWindows();
    registerCorrectionCommands();
}

// In the required order. Libraries not built yet have an empty slot; each one's registration
// function goes into its slot when the library arrives.
const Registration kLibraries[] = {
    registerMainLibrary,    // 1 main-screen library: the screens' commands and events
    registerClientLibrary,  // 2 host shell: "Tarvo_Main"
    nullptr,                // 3 video library: video window, edge detection, camera
    nullptr,                // 4 magnification library: "New Mag", "Delete Mag", "Get Pixel Res", ...
    nullptr,                // 5 USB drive and printer queries: "UsbDriveInstalled", "GetPrinterModel", ...
    nullptr,                // 6 CNC library: "Goto Position Dialog", "Goto Here", "Jog Up", ...
    nullptr,                // 7 report formula functions, in the formula table
    nullptr,                // 8 printing: "Print"
};

}  // namespace

void registerLibraries()
{
    for (Registration registration : kLibraries) {
        if (registration != nullptr) {
            registration();
        }
    }
}
