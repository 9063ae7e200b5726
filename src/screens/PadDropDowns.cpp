/*
 * Builds and paints the four choosers and handles keys for the two modal ones. Each paint lays a
 * white framed column first and then lets the base class draw over it; in the opposite order the
 * fill would cover what the base class had drawn. The rectangles given to the constructors are
 * starting values, which place() replaces for the magnification and optical-edge choosers.
 */
#include "screens/PadDropDowns.h"

#include "graphicsapi/DrawPrimitives.h"

CountPtr<Control> gMagDropDown;
CountPtr<Control> gProjectionDropDown;
CountPtr<Control> gRefFrameDropDown;
CountPtr<Control> gOeProbeDropDown;

namespace {

constexpr uint16_t kWhite = 0xFFFF;

void paintColumn(Control& window, DeviceContext& context, int16_t x, int16_t y)
{
    if (window.isHidden())
        return;
    // Works on a copy, since offsetting the window's own rectangle would move the window a little
    // further with every paint.
    ScrRect r(*window.getRect());
    r.offset(x, y);
    fillRect(context, r.getLeft(), r.getRight(), r.getTop(), r.getBottom(), kWhite);
    drawFrame(context, r.getLeft(), r.getRight(), r.getTop(), r.getBottom(), 0, false, 0, 0, 1, 0);
}

// ENTER, FINISH, CANCEL and QUIT close a modal drop-down.
bool closesDropDown(int32_t key) { return key >= 16 && key <= 19; }

}  // namespace

MagDropDownWindow::MagDropDownWindow() : ModalWindow(ScrRect(560, 76, 680, 300), 1030, false, 0.0) {}

MagDropDownWindow::~MagDropDownWindow() = default;

// Answers true for every key, including those that do not close the chooser, so that no key goes
// on to the windows behind while it is open.
bool MagDropDownWindow::keyPress(int32_t key)
{
    if (closesDropDown(key))
        close(true);
    return true;
}

void MagDropDownWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    paintColumn(*this, context, x, y);
    ModalWindow::paint(context, x, y, mode);
}

ProjectionDropDownWindow::ProjectionDropDownWindow() : ModalWindow(ScrRect(620, 76, 740, 300), 1031, false, 0.0) {}

ProjectionDropDownWindow::~ProjectionDropDownWindow() = default;

bool ProjectionDropDownWindow::keyPress(int32_t key)
{
    if (closesDropDown(key))
        close(true);
    return true;
}

void ProjectionDropDownWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    paintColumn(*this, context, x, y);
    ModalWindow::paint(context, x, y, mode);
}

RefFrameDropDownWindow::RefFrameDropDownWindow() : Window(ScrRect(560, 76, 680, 300), 1032) {}

void RefFrameDropDownWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    paintColumn(*this, context, x, y);
    Window::paint(context, x, y, mode);
}

OeProbeDropDownWindow::OeProbeDropDownWindow() : Window(ScrRect(500, 76, 620, 300), 1033) {}

void OeProbeDropDownWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    paintColumn(*this, context, x, y);
    Window::paint(context, x, y, mode);
}
