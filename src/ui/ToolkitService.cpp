/*
 * Passes the Toolkit interface's calls on to the paint scheduler and the message box through one
 * shared object.
 */
#include "ui/ToolkitService.h"

#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"

namespace {

class ToolkitService final : public Toolkit {
public:
    void displayOff() override { gPaintScheduler.displayOff(); }
    void displayOn() override { gPaintScheduler.displayOn(); }
    bool isDisplayOn() override { return gPaintScheduler.isDisplayOn(); }
    int32_t showMessageBox(const String& text, int32_t width, int32_t height, int32_t buttons) override
    {
        // The leading :: reaches the free function instead of this method; buttons moves ahead of
        // the size.
        return ::showMessageBox(text, buttons, MessageBoxWindow::kKindBlue, 10, nullptr, true, width, height);
    }
};

ToolkitService gToolkitService;

}  // namespace

Toolkit& toolkitService() { return gToolkitService; }
