// What the demonstration stage and the USB layer of the host shell ask of the layers above them.
#include "tarvo/Wiring.h"

#include "clientex/DemoStage.h"
#include "clientex/UsbDrive.h"
#include "devices/InputEvents.h"
#include "hpprinter/UsbPrinter.h"
#include "misc/SystemConfig.h"
#include "screens/MainState.h"
#include "screens/MainWindow.h"

namespace {

void postMouseTouch(int32_t x, int32_t y)
{
    TouchSample sample;
    sample.x = x;
    sample.y = y;
    sample.down = true;
    sample.screen = true;
    postTouchEvent(sample);
}

int32_t printerTextCapable() { return gUsbPrinter.hasPrinterFonts() ? 1 : 0; }

int32_t mainViewMode() { return gViewMode; }

bool machineIs3d() { return gSystemConfig.isFull3D(); }

void videoWindowChanged()
{
    markWindowDirty(WID_CENTRE_AREA);
    repaintPartial();
}

DemoStageLinks stageLinks()
{
    DemoStageLinks links;
    links.viewMode = mainViewMode;
    links.machineIs3d = machineIs3d;
    links.videoWindowChanged = videoWindowChanged;
    return links;
}

UsbLinks usbLinks()
{
    UsbLinks links;
    links.postTouchDown = postMouseTouch;
    links.printerModel = getPrinterName;
    links.printerTextCapable = printerTextCapable;
    return links;
}

}  // namespace

void installShellLinks()
{
    gDemoStage.setLinks(stageLinks());
    setUsbLinks(usbLinks());
}

void restoreShellLinks()
{
    setUsbLinks(UsbLinks());
    gDemoStage.setLinks(DemoStageLinks());
}
