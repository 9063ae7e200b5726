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
    {"BoardLinks", installBoardLinks, restoreBoardLinks},
    {"UiLinks, FeatureLinks", installUiLinks, restoreUiLinks},
    {"DemoStageLinks, UsbLinks", installShellLinks, restoreShellLinks},
    {"DatumLinks", installDatumLinks, restoreDatumLinks},
    {"PartModel, FeatureCreationLinks", installFeatureLinks, restoreFeatureLinks},
    {"ToleranceWindowLinks", installToleranceLinks, restoreToleranceLinks},
    {"ErrorCorrection, ShellParts correction load", installCorrectionLinks, restoreCorrectionLinks},
    {"ShellParts (status step, idle tick), MeasurementLinks, ErrorCompLinks, TitlePane", installScreenParts,
     restoreScreenParts},
    {"MainMeasureLinks, FeatureStepLinks, MeasureCreateLinks, ToolBarMeasureLinks, MeasureOutputLinks",
     installMeasureLinks, restoreMeasureLinks},
    {"FeatureViewLinks", installFeatureViewLinks, restoreFeatureViewLinks},
    {"FeaturePrintLinks", installFeaturePrintLinks, restoreFeaturePrintLinks},
    {"ProgramLinks", installProgramLinks, restoreProgramLinks},
    {"MainSetupLinks", installSetupLinks, restoreSetupLinks},
    {"ExtraMenuLinks", installExtraMenuLinks, restoreExtraMenuLinks},
    {"CameraLinks, MeasureVideoLinks, ImageBarLinks, ShellParts video start", installVideoLinks, restoreVideoLinks},
    {"MainMachineLinks", installMainMachineLinks, restoreMainMachineLinks},
    {"ProbeLinks, MainProbeLinks, MeasureProbeLinks, OeCircleLinks", installProbeLinks, restoreProbeLinks},
    {"PartFollowLinks, HomingLinks, CncSerialLinks, ShellParts CNC shut-down", installCncLinks, restoreCncLinks},
    {"Printer settings", installPrinter, restorePrinter},
    {"ImageArchiveLinks, MainArchiveLinks, MainViewLinks, DriveChangeLinks, ToolBarArchiveLinks, ShellParts archive",
     installArchiveLinks, restoreArchiveLinks},
    {"Serial, EmbeddedBoardLinks, ProbeHitLinks", installSerialLinks, restoreSerialLinks},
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
