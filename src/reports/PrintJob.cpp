/*
 * Runs a print job from the key press or the "Print" command to the finished output. The setup
 * values, or a small modal window when the operator is asked, are first copied into
 * gPrintJobSettings; the device and the template then work from that snapshot, so it has to be
 * filled before either is used. The template prints to the device under one PrintService, and
 * deleting the device is what completes the output.
 */
#include "reports/PrintJob.h"
#include "reports/BusNames.h"

#include "devices/InputEvents.h"
#include "devices/Sound.h"
#include "misc/SetupSettings.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "programs/core/ProgramStep.h"
#include "reports/PrintDevice.h"
#include "reports/PrintJobSettings.h"
#include "reports/ProgramStepReport.h"
#include "reports/ReportTemplate.h"
#include "screens/core/MainTopLeftWindow.h"
#include "screens/core/PrintSession.h"
#include "string/QuickString.h"
#include "text/TextList.h"
#include "ui/ButtonFace.h"
#include "ui/CycleListButton.h"
#include "ui/DeepControl.h"
#include "ui/DesktopWindow.h"
#include "ui/ModalWindow.h"
#include "ui/PaintScheduler.h"

namespace {

constexpr int32_t kPrintButtonNone = 1;
constexpr int32_t kPrintButtonSelect = 2;

// The order is fixed: an entry's position matches the PrintDestination code, so "ListFile" at
// position 2 is kPrintFile. A new destination has to be added in both places and in
// createPrintDevice.
const char* const kDestinationChoices[] = {"ListUSBPrinter", "ListSerialDevice", "ListFile", "ListUSBEpson", nullptr};
const char* const kReportChoices[] = {"ListStandard", "ListTolerance",     "ListExport", "ListLegacyExport",
                                      "List32Column", "ListActualsReport", nullptr};

// Room for the longest label of every language ("Type de rapport:") and its choices.
constexpr int16_t kLabelWidth = 170;
// The list starts at 10 + 170 = 180 and the window comes to 180 + 150 + 10 = 340 wide, which puts
// its left edge at 400 - 170 = 230, centred on x 400.
constexpr int16_t kListLeft = 10 + kLabelWidth;
constexpr int16_t kListWidth = 150;
constexpr int16_t kWindowWidth = kListLeft + kListWidth + 10;

CountPtr<Control> selectionLabel(int16_t top, const char* key)
{
    return CountPtr<Control>(new TextButtonIcon(ScrRect(10, top, kLabelWidth, 30, ScrRect::kOriginSize), 0, "", nullptr,
                                                key, 0, 14, 0, 0xFFFF, nullptr, false, false, 0, nullptr, nullptr,
                                                false, false));
}

}  // namespace

PrintSelectionWindow::PrintSelectionWindow(int32_t destination, int32_t report)
    : ModalWindow(ScrRect(400 - kWindowWidth / 2, 245, kWindowWidth, 110, ScrRect::kOriginSize), 0, false, 0.0),
      mDestination(destination), mReport(report)
{
    addChild(CountPtr<Control>(new DeepControl(ScrRect(0, 0, kWindowWidth, 110, ScrRect::kOriginSize), 0)));
    addChild(selectionLabel(25, "SetupPrintDestination"));
    mDestinationList =
        CountPtr<Control>(new CycleListButton(ScrRect(kListLeft, 26, kListWidth, 30, ScrRect::kOriginSize), 0,
                                              kDestinationChoices, destination, 0, 14, nullptr, 0, nullptr, 0));
    addChild(mDestinationList);
    addChild(selectionLabel(55, "SetupReportList"));
    mReportList = CountPtr<Control>(new CycleListButton(ScrRect(kListLeft, 56, kListWidth, 30, ScrRect::kOriginSize), 0,
                                                        kReportChoices, report, 0, 14, nullptr, 0, nullptr, 0));
    addChild(mReportList);
    setDirty(true);
}

PrintSelectionWindow::~PrintSelectionWindow() = default;

// Answers true for every key, including those it does nothing with.
bool PrintSelectionWindow::keyPress(int32_t key)
{
    if (key == kKeyFinish) {
        // The lists are read only here, so until FINISH the two members still hold the values the
        // window was opened with.
        mDestination = mDestinationList->getValueText().toLong();
        mReport = mReportList->getValueText().toLong();
        close(true);
    } else if (key == kKeyQuit) {
        mCancelled = true;
        close(true);
    }
    return true;
}

bool loadPrintJobSettings(int32_t& reportIndex)
{
    const SetupSettings& settings = *gSetupSettings;
    if (settings.getPrintButton() == kPrintButtonSelect) {
        // -1 means that no job has set a destination yet, so the first question starts on the one
        // from the setup; later ones start on the previous choice.
        if (gPrintJobSettings.getDestination() < 0)
            gPrintJobSettings.setDestination(settings.getPrintDestination());
        auto* window = new PrintSelectionWindow(gPrintJobSettings.getDestination(), gPrintJobSettings.getReportIndex());
        // This reference keeps the window alive after it has closed, because its answers are still
        // read below.
        CountPtr<Control> held(window);
        if (gDesktop.isValid())
            gDesktop->addChild(held);
        window->runModal();
        gPaintScheduler.requestPaintIfNecessary();
        gPaintScheduler.flush();
        // Returns before the window's answers are stored, so a cancelled question leaves the
        // previous report choice for the next print.
        if (window->isCancelled())
            return false;
        gPrintJobSettings.setDestination(window->getDestination());
        gPrintJobSettings.setReportIndex(window->getReport());
    } else {
        gPrintJobSettings.setDestination(settings.getPrintDestination());
        gPrintJobSettings.setReportIndex(settings.getReportList());
    }
    // These two are never asked for; they come from the setup in both branches.
    gPrintJobSettings.setDividingLines(settings.getDividingLines());
    gPrintJobSettings.setLinesPerPage(settings.getLinesPerPage());
    reportIndex = gPrintJobSettings.getReportIndex();
    return true;
}

void runPrintJob()
{
    // The busy waits and page loops of a print run main-loop steps, where PRINT can come again.
    if (refusedWhilePrinting("report"))
        return;
    // Made only after the refusal check and held until the function returns, so it covers the
    // selection window as well as the printing.
    const PrintSession session;
    int32_t index = 0;
    // The settings are loaded first, so the snapshot is refreshed even when the print button is
    // set to none and nothing gets printed.
    if (loadPrintJobSettings(index) && gSetupSettings->getPrintButton() != kPrintButtonNone) {
        gReportManager.setSelectedTemplate(index);
        pushTitleMessage(currentText("Printing"));
        const int32_t destination = gPrintJobSettings.getDestination();
        // One service for the whole job, so that the layout's steps and the pages' keep one pace.
        PrintService service;
        PrintDevice* device = createPrintDevice(destination);
        // The forced step lets a QUIT end the job before the template starts. In that case, or
        // with a destination outside 0-3, the template is skipped but the cleanup below still
        // runs.
        if (service.step(true) && device != nullptr) {
            CountPtr<ReportTemplate> report = gReportManager.getSelectedTemplate();
            if (report.isValid())
                report->print(*device, destination, gReportManager.getSelectedIndex());
        }
        // The USB printer device prints its collected pages in its destructor, so this has to
        // happen while the service still lives and before the title message goes. Deleting a null
        // device does nothing.
        delete device;
        clearTitleMessages();
    }
}

void printFromKey()
{
    playSound(1);
    runPrintJob();
}

// Uses none of the three lists and answers 1 also when the print was refused or cancelled.
int32_t printCommand(ParamList&, ParamList&, ParamList&)
{
    printFromKey();
    return 1;
}

void registerPrintLibrary()
{
    CMD_Register(cmd::kPrint, printCommand);
    registerStepKind(ProgramStepReport::kTypeName, ProgramStepReport::create);
}

void createReportTemplates()
{
    // Once in the life of the program, also when it starts the unit again.
    if (gReportManager.templateCount() == 0)
        gReportManager.createBuiltInTemplates();
}
