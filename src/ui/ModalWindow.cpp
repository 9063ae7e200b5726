/*
 * Runs a window as a nested message loop and keeps the shared modal state in step with it. The
 * constructor pushes the rectangle onto gModalRects and enters the modal state; runModal then
 * handles host messages until mRunning falls. A touch outside, the timeout and a host quit all end
 * in close, which undoes the bookkeeping, takes the window off the desktop and repaints if asked.
 */
#include "ui/ModalWindow.h"

#include "clientex/HostShell.h"
#include "clientex/MainLoop.h"
#include "devices/Sound.h"
#include "graphicsapi/core/ScrContext.h"
#include "module/CommandBus.h"
#include "platform/host/Host.h"
#include "ui/DesktopWindow.h"
#include "ui/UiLinks.h"

Stack<CountPtr<ScrRect>> gModalRects;
Stack<CountPtr<ScrRect>> gVideoTouchExclusions;

void removeModalRect(const CountPtr<ScrRect>& rect)
{
    // Parking reverses the order and pushing back reverses it again: to remove A from A, B, C with
    // C on top, C and then B are parked, and B goes back first. A rectangle that is not found
    // leaves the stack as it was.
    Stack<CountPtr<ScrRect>> above;
    CountPtr<ScrRect> entry;
    while (gModalRects.pop(entry)) {
        if (&*entry == &*rect)
            break;
        above.push(entry);
        entry = nullptr;
    }
    while (above.pop(entry))
        gModalRects.push(entry);
}

ModalWindow::ModalWindow(const ScrRect& rect, int16_t id, bool clearAlpha, double timeoutSeconds) : Window(rect, id)
{
    if (timeoutSeconds > 0) {
        mDeadline = uiTickCount() + static_cast<uint32_t>(timeoutSeconds * 1000.0);
        // 0 means "no timeout".
        if (mDeadline == 0)
            mDeadline = 1;
    }
    if (clearAlpha) {
        ScrContext context;
        context.clearAlphaLayer();
    }
    mModalRect = new ScrRect(rect);
    gModalRects.push(mModalRect);
    enterModal();
}

ModalWindow::~ModalWindow()
{
    // A window that never closed must not leave its rectangle and count behind.
    if (mRunning)
        leaveBookkeeping();
}

void ModalWindow::leaveBookkeeping()
{
    // Both close and the destructor test this flag, so the modal state and the rectangle are given
    // up once.
    mRunning = false;
    leaveModal();
    removeModalRect(mModalRect);
}

bool ModalWindow::keyPress(int32_t key)
{
    Window::keyPress(key);
    return true;
}

void ModalWindow::keyRelease(int32_t key) { Window::keyRelease(key); }

bool ModalWindow::touchPress(const ScrPoint& point, int32_t touchFlag)
{
    if (mRect.contains(point, uiTouchZone())) {
        Window::touchPress(point, touchFlag);
    } else {
        playSound(kKeyClick);
        close(true);
    }
    return true;
}

bool ModalWindow::touchMove(const ScrPoint& point, int32_t touchFlag)
{
    Window::touchMove(point, touchFlag);
    return true;
}

void ModalWindow::touchRelease(const ScrPoint& point) { Window::touchRelease(point); }

void ModalWindow::close(bool repaint)
{
    if (!mRunning)
        return;
    // Done before the repaint, so the windows below are drawn with this rectangle already out of
    // gModalRects.
    leaveBookkeeping();
    if (gDesktop.isValid()) {
        // The desktop's entry may be the last reference (a timed window closing itself); it
        // is held here until the close has finished.
        CountPtr<Control> self;
        ControlIterator it(*gDesktop->getChildren());
        for (it.first(); it.get(self); it.next()) {
            if (&*self == this)
                break;
            self = nullptr;
        }
        gDesktop->removeChild(static_cast<Control*>(this));
        if (repaint)
            repaintDesktop();
    } else if (repaint) {
        repaintDesktop();
    }
}

int32_t ModalWindow::getResult() { return 0; }

int32_t ModalWindow::runModal()
{
    // The loop starts by waiting for a message, so a window not yet drawn has to be painted first.
    if (isDirty()) {
        ScrContext context;
        paint(context, 0, 0, 0);
    }
    while (mRunning) {
        // The signed difference stays right when the tick count wraps: with the deadline at 5 and
        // the count at 0xFFFFFFF0 it is -21, so the time is not up yet.
        if (mDeadline != 0 && static_cast<int32_t>(uiTickCount() - mDeadline) > 0) {
            close(false);
            break;
        }
        Host* host = shellHost();
        if (host == nullptr) {
            // Nothing could ever close the window.
            close(false);
            break;
        }
        HostEvent event = host->waitEvent();
        if (event.kind == HostEvent::Quit) {
            // Left pending for the outer loops.
            close(false);
            break;
        }
        // An exception from one message is logged and ends here, so the window stays open for the
        // next.
        try {
            dispatchHostEvent(event);
        } catch (...) {
            logCaughtException("runModal exception, part = ", "message");
        }
        mainLoopStep(false, true);
    }
    // Read after close has dropped the desktop's reference, which is why the caller must hold its
    // own.
    return getResult();
}

void ModalWindow::repaintDesktop()
{
    if (!gDesktop.isValid())
        return;
    ScrContext context;
    gDesktop->paintAll(context, 0, 0, 0);
}
