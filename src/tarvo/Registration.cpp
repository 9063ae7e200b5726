#include "tarvo/Registration.h"

#include "module/CommandBus.h"

namespace {

// Stand-in for the host shell's "Tarvo_Main", whose handler is the unit's whole working life
// (panel window, start-up, message loop). Until the host shell exists it returns at once; the
// host shell's own registerClientLibrary replaces this file's definition.
int32_t Tarvo_Main(ParamList&, ParamList&, ParamList&)
{
    return 1;
}

using Registration = void (*)();

// In the required order. Libraries not built yet have an empty slot; each one's registration
// function goes into its slot when the library arrives.
const Registration kLibraries[] = {
    nullptr,                // 1 main-screen library: the screens' commands and events
    registerClientLibrary,  // 2 host shell: "Tarvo_Main"
    nullptr,                // 3 video library: video window, edge detection, camera
    nullptr,                // 4 magnification library: "New Mag", "Delete Mag", "Get Pixel Res", ...
    nullptr,                // 5 USB drive and printer queries: "UsbDriveInstalled", "GetPrinterModel", ...
    nullptr,                // 6 CNC library: "Goto Position Dialog", "Goto Here", "Jog Up", ...
    nullptr,                // 7 report formula functions, in the formula table
    nullptr,                // 8 printing: "Print"
};

} // namespace

void registerClientLibrary()
{
    // The host shell's registration slots in here.
    CMD_Register("Tarvo_Main", Tarvo_Main);
}

void registerLibraries()
{
    for (Registration registration : kLibraries) {
        if (registration != nullptr) {
            registration();
        }
    }
}
