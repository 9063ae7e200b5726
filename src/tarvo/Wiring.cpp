#include "tarvo/Wiring.h"

#include "module/NotConnected.h"

#include <iterator>

namespace {

struct Wiring {
    const char* links;
    void (*install)();
    void (*restore)();
};

// Lower modules first, so that a provider is in place before the layers above it ask.
const Wiring kWirings[] = {
    {"SettingsLinks", installSettingsLinks, restoreSettingsLinks},
    {"DeviceLinks", installDeviceLinks, restoreDeviceLinks},
    {"AxisBoard", installBoardLinks, restoreBoardLinks},
    {"UiLinks, FeatureLinks", installUiLinks, restoreUiLinks},
    {"DemoStageLinks, UsbLinks", installShellLinks, restoreShellLinks},
    {"CoordinateSystem", installDatumLinks, restoreDatumLinks},
    {"PartModel", installFeatureLinks, restoreFeatureLinks},
    {"ErrorCorrection, ShellParts correction load", installCorrectionLinks, restoreCorrectionLinks},
    {"Measure", installMeasureLinks, restoreMeasureLinks},
    {"ShellParts (status step, idle tick), ErrorCompLinks, TitlePane, MainScreen", installScreenParts,
     restoreScreenParts},
    {"FeaturePrintLinks", installFeaturePrintLinks, restoreFeaturePrintLinks},
    {"ProgramLinks, PartPrograms", installProgramLinks, restoreProgramLinks},
    {"Setup, LogHistoryGate", installSetupLinks, restoreSetupLinks},
    {"ExtraMenuLinks", installExtraMenuLinks, restoreExtraMenuLinks},
    {"Video", installVideoLinks, restoreVideoLinks},
    {"MainMachineLinks", installMainMachineLinks, restoreMainMachineLinks},
    {"Probes", installProbeLinks, restoreProbeLinks},
    {"Machine", installCncLinks, restoreCncLinks},
    {"Printer settings", installPrinter, restorePrinter},
    {"Archive", installArchiveLinks, restoreArchiveLinks},
    {"Serial", installSerialLinks, restoreSerialLinks},
    {"ShellParts report templates", installReportLinks, restoreReportLinks},
};

}  // namespace

void installLinks()
{
    for (const Wiring& wiring : kWirings)
        wiring.install();
    setNotConnectedNotices(true);
}

void restoreLinks()
{
    setNotConnectedNotices(false);
    for (auto it = std::rbegin(kWirings); it != std::rend(kWirings); ++it)
        it->restore();
}
