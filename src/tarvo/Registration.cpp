#include "tarvo/Registration.h"

#include "archive/ArchiveCommands.h"
#include "clientex/HostShell.h"
#include "cnc/CncStartup.h"
#include "features/core/ProgramStepDeleteFeatures.h"
#include "geometry/windows/DatumSteps.h"
#include "measure/ProgramStepCreateFeature.h"
#include "measure/ProgramStepMeasure.h"
#include "partprograms/ProgramLibrary.h"
#include "programs/send/SendPromptSelectionWindow.h"
#include "reports/PrintJob.h"
#include "reports/ReportFormula.h"
#include "screens/core/ProgramStepPrintFeatureView.h"
#include "setup/VedPage.h"
#include "tarvo/MainLibrary.h"
#include "ui/MessageBoxEntryField.h"
#include "video/core/MagnificationCommands.h"
#include "video/windows/VideoLibrary.h"

namespace {

using Registration = void (*)();

// The main-screen library: the command library's table, then what the modules it binds need
// besides their handlers (step kinds, the settings read at start, the box's entry field).
void registerMainScreens()
{
    registerMainLibrary();
    registerProgramServices();
    registerDatumSteps();
    registerFeatureSteps();
    registerCreateSteps();
    registerSendPromptSteps();
    registerFeatureViewSteps();
    registerMeasurement();
    registerMessageBoxEntryField();
    registerSetupCommands();
}

// The video library's slot also holds the archive's commands.
void registerVideoAndArchiveLibrary()
{
    registerArchiveCommands();
    registerVideoLibrary();
}

// In the required order. Libraries not built yet have an empty slot; each one's registration
// function goes into its slot when the library arrives.
const Registration kLibraries[] = {
    // 1 main-screen library: the screens' commands and events
    registerMainScreens,
    // 2 host shell: "Tarvo_Main"
    registerClientLibrary,
    // 3 video library: video window, edge detection, camera, and the archive's viewer commands
    registerVideoAndArchiveLibrary,
    // 4 magnification library: "New Mag", "Delete Mag", "Get Pixel Res", ...
    registerMagnificationLibrary,
    // 5 USB drive and printer queries: "UsbDriveInstalled", "GetPrinterModel", ...
    nullptr,
    // 6 CNC library: "Goto Position Dialog", "Goto Here", "Jog Up", ...
    registerCncLibrary,
    // 7 report formula functions, in the formula table
    registerReportFormulas,
    // 8 printing: "Print"
    registerPrintLibrary,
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
