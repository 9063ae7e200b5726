// What the devices ask of the toolkit above them: the paint scheduler's display switch and the
// message box; and what the toolkit's desktop tells the unit: keys for the running program, a
// changed backlight, the keys that print or open the CNC's dialogs, and the power key's new part.
#include "tarvo/Wiring.h"

#include "cnc/GotoWindows.h"
#include "devices/DisplaySwitch.h"
#include "partprograms/ProgramControl.h"
#include "reports/PrintJob.h"
#include "screens/shell/MainCommands.h"
#include "ui/DesktopClient.h"
#include "ui/PaintScheduler.h"
#include "ui/ToolkitService.h"
#include "video/core/ImageController.h"

namespace {

void displayOff() { gPaintScheduler.displayOff(); }
void displayOn() { gPaintScheduler.displayOn(); }
bool displayShown() { return gPaintScheduler.isDisplayOn(); }

class UnitDesktopClient final : public DesktopClient {
public:
    void quitRunningProgram() override { gProgramControl.stop(); }
    bool runningProgramKey(int32_t key) override { return gProgramControl.keyPress(key); }
    void backlightChanged() override { gImageController.refreshDisplayValues(); }
    void unitKey(UnitKey key) override
    {
        if (key == UnitKey::kPrint)
            printFromKey();
        else if (key == UnitKey::kGotoPosition)
            openGotoPositionDialog();
        else
            openGotoRotaryDialog();
    }
    void newPartAsked() override { askForNewPart(); }
};

UnitDesktopClient gDesktopClient;

}  // namespace

void installUiLinks()
{
    setToolkit(&toolkitService());
    DisplaySwitch display;
    display.off = displayOff;
    display.on = displayOn;
    display.isOn = displayShown;
    setDisplaySwitch(display);
    setDesktopClient(&gDesktopClient);
}

void restoreUiLinks()
{
    setDisplaySwitch(DisplaySwitch());
    setToolkit(nullptr);
    setDesktopClient(nullptr);
}
