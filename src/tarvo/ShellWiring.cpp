// The work of the modules above the host shell at the shell's moments: the axis board's bring-up,
// the ports, the video, the probes, the stored state of the subsystems, the report templates, the
// CNC stop, the main screens' steps, and the USB printer's answers to the shell's queries.
#include "tarvo/Wiring.h"

#include "archive/VideoArchive.h"
#include "axisbd/core/AxisBoardService.h"
#include "axisbd/core/BoardBringUp.h"
#include "clientex/HostShell.h"
#include "clientex/UsbDrive.h"
#include "cnc/CncStartup.h"
#include "devices/DeviceBringUp.h"
#include "errorcomp/ErrorCorrections.h"
#include "hpprinter/PrinterService.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "probes/core/ProbeSettings.h"
#include "probes/windows/OeSetup.h"
#include "reports/ReportsService.h"
#include "screens/core/MainState.h"
#include "screens/shell/MainCommands.h"
#include "serial/SerialService.h"
#include "services/AxisBoard.h"
#include "services/ErrorCorrection.h"
#include "services/MainWindowIds.h"
#include "services/Printer.h"
#include "services/Reports.h"
#include "services/Serial.h"
#include "services/Video.h"
#include "string/String.h"
#include "video/windows/VideoService.h"

namespace {

void serviceTheBoard() { serviceBoard(axisBoardService()); }

bool hardwareStarted()
{
    if (!startAxisBoard(axisBoardService()))
        return false;
    setBoardServiceHook(&serviceTheBoard);
    return true;
}

void settingsRead()
{
    AxisBoard& board = axisBoardService();
    startFallbackBoard(board, gSystemConfig.isGaugeConfigured());
    loadEncoderSetupFile(board.isPciBoard());
    serialService().openSerialPort0();
    videoService().startImageControl();
    if (gSystemConfig.isFull3D()) {
        gProbeSettings.load();
        startTouchProbeInput(board);
    }
}

// The optical edge's result is not examined.
void graphicsStarted() { startOpticalEdge(); }

void usbStarted()
{
    Video& video = videoService();
    video.initializeVideo();
    video.loadMagnifications();
    video.loadVedSettings();
    errorCorrectionService().loadCorrectionTables();
    gVideoArchive.load();
}

void unitStarted() { reportsService().createReportTemplates(); }

void panelClosed() { shutdownCnc(); }

void hardwareStopping()
{
    serialService().closeSerialPorts();
    axisBoardService().stopBoardThreads();
}

void statusStep() { systemStatusStep(); }

void idleStep() { ::idleTick(); }

// The main screen's centre area shows the video: it is marked dirty and repainted at once.
void videoPictureChanged()
{
    markWindowDirty(WID_CENTRE_AREA);
    repaintPartial();
}

bool showsStoredImage() { return gVideoArchive.isShowingStoredImage(); }

bool printerModel(String& out) { return printerService().printerModel(out); }

int32_t printerTextCapable() { return printerService().printerTextCapable(); }

}  // namespace

void installShellStages()
{
    ShellStages& stages = shellStages();
    stages.hardwareStarted = hardwareStarted;
    stages.settingsRead = settingsRead;
    stages.graphicsStarted = graphicsStarted;
    stages.usbStarted = usbStarted;
    stages.unitStarted = unitStarted;
    stages.panelClosed = panelClosed;
    stages.hardwareStopping = hardwareStopping;
    stages.statusStep = statusStep;
    stages.idleTick = idleStep;
    stages.videoPictureChanged = videoPictureChanged;
    stages.showsStoredImage = showsStoredImage;
    UsbPrinterAnswers printer;
    printer.model = printerModel;
    printer.textCapable = printerTextCapable;
    setUsbPrinterAnswers(printer);
}

void restoreShellStages()
{
    setUsbPrinterAnswers(UsbPrinterAnswers());
    shellStages() = ShellStages{};
}
