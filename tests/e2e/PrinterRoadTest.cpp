// The section "Printer" of the unit folder's "tarvo.ini" as the running program takes it at its
// start: the printer reports the model that DeviceId names, PRINT hands the report's PDF to the
// Spooler's lp destination, and the job is numbered after the highest one in the print folder.
#include "ShellRoad.h"

#include "hpprinter/PrintedFiles.h"
#include "hpprinter/TarvoSystemServices.h"
#include "hpprinter/UsbPrinter.h"
#include "misc/SetupSettings.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "screens/MainHandlers.h"
#include "services/PartModel.h"
#include "string/String.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

struct PrinterRoad {
    FakeHost* host = nullptr;
    bool printing = false;
    std::string model;
    int32_t printed = 0;
    bool done = false;
};

PrinterRoad gPrinterRoad;

std::string narrow(const String& text)
{
    std::string out;
    for (uint32_t i = 0; i < text.length(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

// Once the main screen stands: the setup commands' printer model, then PRINT's report on the USB
// printer.
void printerRoadIdle(void*)
{
    // The print's wait for lp steps the loop without waiting on the host: the clock of this host
    // moves only on a wait, so the road lets it run on meanwhile.
    if (gPrinterRoad.printing) {
        gPrinterRoad.host->advanceClock(1);
        return;
    }
    if (shellRoad::answerNo() || gPrinterRoad.done || !gMainStarted || isMainStartupPending())
        return;
    gPrinterRoad.done = true;
    String model;
    ParamList input, output;
    input.setShort(0, 0);  // the text pointer is the second cell
    input.setPointer(1, &model);
    CMD_Execute("GetPrinterModel", input, output);
    gPrinterRoad.model = narrow(model);
    partModel().addTestPointFeature(1.25, 2.5, 3.0);
    gSetupSettings->setPrintDestination(0);
    gSetupSettings->setPrintButton(0);
    ParamList none, answer;
    gPrinterRoad.printing = true;
    gPrinterRoad.printed = CMD_Execute("Print", none, answer);
    gPrinterRoad.printing = false;
}

// The unit folder TARVO_HOME names while it lives.
class UnitHome {
public:
    UnitHome()
    {
        const char* saved = std::getenv("TARVO_HOME");
        mHad = saved != nullptr;
        mSaved = mHad ? saved : "";
        setenv("TARVO_HOME", folder.path().c_str(), 1);
    }
    ~UnitHome()
    {
        if (mHad)
            setenv("TARVO_HOME", mSaved.c_str(), 1);
        else
            unsetenv("TARVO_HOME");
    }
    UnitHome(const UnitHome&) = delete;
    UnitHome& operator=(const UnitHome&) = delete;

    TempDir folder;

private:
    bool mHad = false;
    std::string mSaved;
};

}  // namespace

TEST(PrinterRoad, thePrinterSectionOfTarvoIniReachesTheRunningUnit)
{
    UnitHome home;
    shellRoad::firstStart();
    ASSERT_TRUE(shellRoad::configured());
    PrintFolder print;
    StandInLp lp(print);
    // Jobs of earlier days: the next follows the highest number, not their count; a page's
    // picture is no job.
    for (const char* earlier : {"job-0007.pdf", "job-0041.pdf", "job-0900-p1.png"})
        std::ofstream(print.file(earlier)) << "earlier";
    std::ofstream(home.folder.file("tarvo.ini"))
        << "[Printer]\nSpooler=desk\nDeviceId=MFG:HP;MDL:Deskjet 6540;CMD:PCL;CLS:PRINTER;\n";
    // A unit's printer is attached by its first question after the start, as in a fresh process.
    TarvoSystemServices* before = gUsbPrinter.exchangeServices(nullptr);
    gPrinterRoad = PrinterRoad();
    {
        FakeHost host;
        host.setStepLimit(50000);
        host.pause(20 * Host::kTimerPeriodMs);
        host.quit(0);
        gPrinterRoad.host = &host;
        setShellHost(&host);
        addIdleCallback(printerRoadIdle, nullptr);
        EXPECT_EQ(runProgram(), 0);
        removeIdleCallback(printerRoadIdle);
        gDemoStage.reset();
        setShellHost(nullptr);
        shellParts() = defaultShellParts();
    }
    delete gUsbPrinter.exchangeServices(before);
    TarvoSystemServices::setDeviceId("");
    gMainStarted = false;

    ASSERT_TRUE(gPrinterRoad.done);
    EXPECT_EQ(gPrinterRoad.model, "Deskjet 6540") << "the model the ini's identification names";
    EXPECT_EQ(gPrinterRoad.printed, 1);
    EXPECT_EQ(lp.arguments(), "-d desk -- " + print.file("job-0042.pdf"));
}
