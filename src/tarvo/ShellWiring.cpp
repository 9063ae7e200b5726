// What the demonstration stage and the USB layer of the host shell ask of the layers above them.
#include "tarvo/Wiring.h"

#include "clientex/DemoStage.h"
#include "clientex/UsbDrive.h"
#include "devices/InputEvents.h"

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

DemoStageLinks stageLinks()
{
    // The view mode, the machine class and the video window's repaint come with the main
    // screens and the machine configuration.
    return DemoStageLinks();
}

UsbLinks usbLinks()
{
    UsbLinks links;
    links.postTouchDown = postMouseTouch;
    // The printer queries come with the printer kit.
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
