/*
 * Routes keys, touches and paints from the device handlers to the topmost window. A pressed key is
 * offered to the running program, then to the top window, and at last to the desktop's own key
 * table. The handlers hold a counted reference to the desktop while a call runs, and flush the
 * paint scheduler after a key or a touch that was taken. Painting goes to the windows first and
 * then gives the failure notices their turn.
 */
#include "ui/DesktopWindow.h"

#include "devices/InputEvents.h"
#include "devices/Keypad.h"
#include "devices/Sound.h"
#include "devices/TouchScreen.h"
#include "graphicsapi/core/DeviceContext.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "services/UnitState.h"
#include "ui/DesktopClient.h"
#include "ui/FailureNotices.h"
#include "ui/PaintScheduler.h"
#include "ui/UiLinks.h"

CountPtr<DesktopWindow> gDesktop;
CountPtr<Control> gSetupFrame;

void markDesktopWindowDirty(int16_t id)
{
    CountPtr<Control> window;
    if (gDesktop.isValid() && gDesktop->findChildById(id, window) && window.isValid())
        window->setDirty(true);
    // The paint is requested even when there is no desktop or no window of that id.
    gPaintScheduler.requestPaint();
}

namespace {

// "Backlight" + 1 or - 1, clamped to 0..100 and stored; then the display takes it.
void stepBacklight(bool up)
{
    if (!gSetupSettings.isValid())
        return;
    int32_t level = gSetupSettings->getBacklight() + (up ? 1 : -1);
    level = level < 0 ? 0 : (level > 100 ? 100 : level);
    // At a limit nothing is stored and the client is not told: 100 stepped up gives 101, is
    // clamped to 100 and equals the stored level.
    if (level == gSetupSettings->getBacklight())
        return;
    gSetupSettings->setBacklight(level);
    desktopClient().backlightChanged();
}

}  // namespace

DesktopWindow::DesktopWindow() : Window(ScrRect(0, 0, 799, 599), kDesktopId) {}

// The last child in the list is the topmost. Answers false when the desktop has no children, so
// callers test the answer before they use out.
bool DesktopWindow::topChild(CountPtr<Control>& out)
{
    ControlIterator it(mChildren);
    it.last();
    return it.get(out);
}

bool DesktopWindow::keyPress(int32_t key)
{
    if (!gPaintScheduler.isDisplayOn()) {
        // Only POWER wakes the display; everything else is dropped here.
        if (key == kKeyPower)
            gPaintScheduler.displayOn();
        // The POWER press that wakes the display ends here as well, so it does not also open the
        // power key window.
        return false;
    }
    bool taken = false;
    // A box open over the running program (its question, say) takes the keys, QUIT included.
    if (gUnitState.programRunning() && !gUnitState.modalActive()) {
        if (key == kKeyQuit) {
            desktopClient().quitRunningProgram();
            // QUIT counts as taken whatever the client does with it, so the window below does not
            // close on the same press.
            taken = true;
        } else {
            // A key the running step refuses goes on to the top window and then to the table
            // below.
            taken = desktopClient().runningProgramKey(key);
        }
    }
    CountPtr<Control> top;
    if (!taken && topChild(top))
        taken = top->keyPress(key);
    if (taken)
        return false;

    // Reached when neither the program nor the top window took the key. A window that handles one
    // of these keys must answer true, or the desktop acts on it too.
    switch (key) {
    case kKeyPrint:
        desktopClient().unitKey(DesktopClient::UnitKey::kPrint);
        break;
    case kKeyDigit0 + 7:
        if (gSystemConfig.isCncEnabled())
            desktopClient().unitKey(DesktopClient::UnitKey::kGotoPosition);
        break;
    case kKeyDigit0 + 9:
        if (gSystemConfig.isCncEnabled() && gSystemConfig.isQAxisEnabled())
            desktopClient().unitKey(DesktopClient::UnitKey::kGotoRotary);
        break;
    case kKeyDecimalPoint:
        stepBacklight(false);
        break;
    case kKeySign:
        stepBacklight(true);
        break;
    case kKeyPower:
        openPowerKeyWindow();
        break;
    default:
        break;
    }
    return false;
}

// Makes none of keyPress's checks for the display or a running program, so a window can get a
// release whose press it did not see.
void DesktopWindow::keyRelease(int32_t key)
{
    CountPtr<Control> top;
    if (topChild(top))
        top->keyRelease(key);
}

bool DesktopWindow::touchPress(const ScrPoint& point, int32_t touchFlag)
{
    CountPtr<Control> top;
    // A touch on a dark display is dropped and does not wake it.
    if (!gPaintScheduler.isDisplayOn() || !topChild(top))
        return false;
    return top->touchPress(point, touchFlag);
}

bool DesktopWindow::touchMove(const ScrPoint& point, int32_t touchFlag)
{
    CountPtr<Control> top;
    if (!gPaintScheduler.isDisplayOn() || !topChild(top))
        return false;
    return top->touchMove(point, touchFlag);
}

void DesktopWindow::touchRelease(const ScrPoint& point)
{
    CountPtr<Control> top;
    if (gPaintScheduler.isDisplayOn() && topChild(top))
        top->touchRelease(point);
}

void DesktopWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    CountPtr<Control> top;
    if (gPaintScheduler.isDisplayOn() && topChild(top)) {
        mPainting = true;
        top->paint(context, 0, 0, mode);
        // Cleared before the failure notices run, so isPainting is true just while a window draws.
        mPainting = false;
    }
    Control::setDirty(false);
    gFailureNotices.paintStep(*this, context, x, y, mode, false);
}

void DesktopWindow::paintAll(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    CountPtr<Control> top;
    if (gPaintScheduler.isDisplayOn() && topChild(top)) {
        mPainting = true;
        // A full-screen top window hides the rest, so the others need no drawing. Otherwise the
        // list is painted from the first child on, and each window lands over those below it.
        if (top->isFullScreen()) {
            top->paint(context, 0, 0, mode);
        } else {
            ControlIterator it(mChildren);
            CountPtr<Control> child;
            for (it.first(); it.get(child); it.next())
                child->paint(context, 0, 0, mode);
        }
        mPainting = false;
    }
    Control::setDirty(false);
    gFailureNotices.paintStep(*this, context, x, y, mode, true);
}

void DesktopWindow::paintIfNecessary(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    CountPtr<Control> top;
    if (gPaintScheduler.isDisplayOn() && topChild(top)) {
        mPainting = true;
        // The live positions behind a box stay current, drawn from the window the boxes stand
        // on, under the boxes: what a box covers, that drawing leaves alone.
        if (mode == kLivePaintMode && !top->isFullScreen())
            paintLiveUnderBoxes(context);
        top->paintIfNecessary(context, 0, 0, mode);
        mPainting = false;
    }
    gFailureNotices.paintIfNecessaryCheck(*this);
}

void DesktopWindow::paintLiveUnderBoxes(DeviceContext& context)
{
    // One pass finds both the last full-screen child and the last child of all. With main window,
    // setup page, box A and box B, where the first two are full screen, base is the setup page,
    // top is box B, and both boxes become covers.
    ControlIterator it(mChildren);
    CountPtr<Control> child;
    CountPtr<Control> base;
    CountPtr<Control> top;
    for (it.first(); it.get(child); it.next()) {
        if (child->isFullScreen())
            base = child;
        top = child;
    }
    if (!base.isValid() || base == top)
        return;
    // Noted before the first addCover, so that dropCovers can bring the context back to the covers
    // it had.
    const int32_t covers = context.getCoverCount();
    bool above = false;
    for (it.first(); it.get(child); it.next()) {
        if (above && !child->isHidden()) {
            ScrRect bounds;
            context.addCover(child->getBounds(bounds));
        }
        // Set after the test above, so the base does not become a cover of itself.
        above = above || child == base;
    }
    base->paintLiveBehind(context, 0, 0);
    context.dropCovers(covers);
}

void DesktopWindow::updateAndInvalidate(int32_t changeMask)
{
    ControlIterator it(mChildren);
    CountPtr<Control> child;
    // Goes to all children, not just the top one, because a covered window must also be up to date
    // when the boxes over it close.
    for (it.first(); it.get(child); it.next())
        child->updateAndInvalidate(changeMask);
    gPaintScheduler.requestPaintIfNecessary();
}

bool DesktopWindow::focusNext()
{
    CountPtr<Control> top;
    if (topChild(top))
        top->focusNext();
    return false;
}

bool DesktopWindow::acceptInput()
{
    CountPtr<Control> top;
    return topChild(top) && top->acceptInput();
}

void DesktopWindow::save()
{
    CountPtr<Control> top;
    if (topChild(top))
        top->save();
}

void DesktopWindow::load()
{
    CountPtr<Control> top;
    if (topChild(top))
        top->load();
}

// Just records the failure. A second signal before the first is read replaces it.
void DesktopWindow::signalFailure(int32_t kind, int32_t fitStatus)
{
    mPendingFailure = kind;
    mPendingFitStatus = fitStatus;
}

void desktopKeyHandler(void*, int32_t key, int32_t pressed)
{
    // Releases are dropped here, so this handler does not lead to keyRelease.
    if (pressed == 0 || !gDesktop.isValid())
        return;
    playSound(kKeyClick);
    // Held for the call: a key may close windows down to the desktop's last reference.
    CountPtr<DesktopWindow> desktop = gDesktop;
    desktop->keyPress(key);
    gPaintScheduler.flush();
}

void desktopTouchHandler(void*, int32_t kind, TouchSample* sample)
{
    if (sample == nullptr || !gDesktop.isValid())
        return;
    CountPtr<DesktopWindow> desktop = gDesktop;
    ScrPoint point(sample->x, sample->y);
    switch (kind) {
    case 0:
        // The sample's z goes to the windows as the touch flag. A flush follows only when a window
        // took the touch.
        if (desktop->touchPress(point, sample->z))
            gPaintScheduler.flush();
        break;
    case 2:
        if (desktop->touchMove(point, sample->z))
            gPaintScheduler.flush();
        break;
    case 1:
        desktop->touchRelease(point);
        break;
    default:
        break;
    }
}

// May run before the desktop exists, since both handlers return while gDesktop is empty.
void registerDesktopHandlers()
{
    registerTouchHandler(0, 799, 0, 599, desktopTouchHandler, nullptr);
    registerKeypadHandler(kKeyAny, desktopKeyHandler, nullptr, true);
}
