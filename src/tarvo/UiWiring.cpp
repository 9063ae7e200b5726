// What the devices ask of the toolkit above them: the paint scheduler's display switch; and what
// the serial ports ask of it: the message box.
#include "tarvo/Wiring.h"

#include "devices/DisplaySwitch.h"
#include "ui/PaintScheduler.h"
#include "ui/ToolkitService.h"

namespace {

void displayOff() { gPaintScheduler.displayOff(); }
void displayOn() { gPaintScheduler.displayOn(); }
bool displayShown() { return gPaintScheduler.isDisplayOn(); }

}  // namespace

void installUiLinks()
{
    setToolkit(&toolkitService());
    DisplaySwitch display;
    display.off = displayOff;
    display.on = displayOn;
    display.isOn = displayShown;
    setDisplaySwitch(display);
}

void restoreUiLinks()
{
    setDisplaySwitch(DisplaySwitch());
    setToolkit(nullptr);
}
