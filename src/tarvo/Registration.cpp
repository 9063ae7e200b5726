#include "tarvo/Registration.h"

#include "clientex/HostShell.h"
#include "programs/ProgramLibrary.h"

namespace {

using Registration = void (*)();

// In the required order. Libraries not built yet have an empty slot; each one's registration
// function goes into its slot when the library arrives.
const Registration kLibraries[] = {
    // 1 main-screen library: the screens' commands and events; until the screens are built, the
    // part programs' commands, event and run tick that it registers.
    registerProgramLibrary,
    registerClientLibrary,  // 2 host shell: "Tarvo_Main"
    nullptr,                // 3 video library: video window, edge detection, camera
    nullptr,                // 4 magnification library: "New Mag", "Delete Mag", "Get Pixel Res", ...
    nullptr,                // 5 USB drive and printer queries: "UsbDriveInstalled", "GetPrinterModel", ...
    nullptr,                // 6 CNC library: "Goto Position Dialog", "Goto Here", "Jog Up", ...
    nullptr,                // 7 report formula functions, in the formula table
    nullptr,                // 8 printing: "Print"
};

} // namespace

void registerLibraries()
{
    for (Registration registration : kLibraries) {
        if (registration != nullptr) {
            registration();
        }
    }
}
