// What the devices ask of the toolkit and the program manager above them: the paint scheduler's
// display switch, the modal state, the message box and whether a program runs.
#include "tarvo/Wiring.h"

#include "devices/DeviceLinks.h"
#include "programs/ProgramManager.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"
#include "ui/Window.h"

namespace {

class ProductDeviceLinks final : public DeviceLinks {
public:
    void displayOff() override { gPaintScheduler.displayOff(); }
    void displayOn() override { gPaintScheduler.displayOn(); }
    bool isDisplayOn() override { return gPaintScheduler.isDisplayOn(); }
    bool isModalActive() override { return gModalActive; }
    bool isProgramRunning() override { return gProgramManager.isRunning(); }

    int32_t showMessageBox(const String& text, int32_t width, int32_t height, int32_t buttons) override
    {
        return ::showMessageBox(text, buttons, MessageBoxWindow::kKindBlue, 10, nullptr, true, width, height);
    }
};

ProductDeviceLinks gLinks;

}  // namespace

void installDeviceLinks() { setDeviceLinks(&gLinks); }
void restoreDeviceLinks() { setDeviceLinks(nullptr); }
