/*
 * Connects the program's modules by walking one table of install and restore pairs, forward at
 * start-up and backward at shut-down. The notices about defaults still reached are switched on
 * after the last install and off before the first restore, so they cover just the time when every
 * row is in place.
 */
#include "tarvo/Wiring.h"

#include "module/NotConnected.h"

#include <iterator>

namespace {

// Both functions return nothing, so neither loop below can stop at a row that failed.
struct Wiring {
    const char* links;
    void (*install)();
    void (*restore)();
};

// Lower modules first, so that a provider is in place before the layers above it ask.
const Wiring kWirings[] = {
    {"Devices", installDeviceLinks, restoreDeviceLinks},
    {"AxisBoard", installBoardLinks, restoreBoardLinks},
    {"Toolkit", installUiLinks, restoreUiLinks},
    {"CoordinateSystem", installDatumLinks, restoreDatumLinks},
    {"PartModel", installFeatureLinks, restoreFeatureLinks},
    {"ErrorCorrection", installCorrectionLinks, restoreCorrectionLinks},
    {"Measure", installMeasureLinks, restoreMeasureLinks},
    {"MeasurementListener, VideoCoreListener", installScreenParts, restoreScreenParts},
    {"PartPrograms", installPartPrograms, restorePartPrograms},
    {"Setup, LogHistoryGate", installSetupLinks, restoreSetupLinks},
    {"SendPrompt", installSendLinks, restoreSendLinks},
    {"Video", installVideoLinks, restoreVideoLinks},
    {"Probes", installProbeLinks, restoreProbeLinks},
    {"Machine", installCncLinks, restoreCncLinks},
    {"Printer, printer settings, PrintStatusListener", installPrinter, restorePrinter},
    {"Archive", installArchiveLinks, restoreArchiveLinks},
    {"Serial", installSerialLinks, restoreSerialLinks},
    {"Reports", installReportLinks, restoreReportLinks},
    {"Shell stages, USB printer answers", installShellStages, restoreShellStages},
    {"Main screens' video, probe, program and output clients", installPaneClients, restorePaneClients},
};

}  // namespace

void installLinks()
{
    for (const Wiring& wiring : kWirings)
        wiring.install();
    // Last, so that a default reached while rows are still being installed raises no notice.
    setNotConnectedNotices(true);
}

void restoreLinks()
{
    // First, because the loop below brings the defaults back on purpose.
    setNotConnectedNotices(false);
    // The last row is undone first and "Devices" last, so a provider stays in place until the rows
    // installed after it are restored.
    for (auto it = std::rbegin(kWirings); it != std::rend(kWirings); ++it)
        it->restore();
}
