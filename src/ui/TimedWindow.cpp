/*
 * Runs a countdown without a loop of its own. Construction registers an idle callback and a modal
 * rectangle; the callback finds the window through gTimedWindow, and tick compares the current
 * second with the stored end second. A new second updates the number and asks for a repaint, and
 * at the end second onExpire runs, followed by close. Closing takes the window off the desktop and
 * undoes the registrations; the destructor undoes them only for a window that was not closed.
 */
#include "ui/TimedWindow.h"

#include "devices/InputEvents.h"
#include "devices/Sound.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrContext.h"
#include "misc/TimerCmdList.h"
#include "module/OtLog.h"
#include "text/TextList.h"
#include "ui/DesktopClient.h"
#include "ui/DesktopWindow.h"
#include "ui/ModalWindow.h"
#include "ui/PaintScheduler.h"
#include "ui/UiLinks.h"

TimedWindow* gTimedWindow = nullptr;
bool gTimedWindowOpen = false;

namespace {

constexpr int32_t kScheme = 5;
constexpr int32_t kTimedMargin = 10;

// The division drops the remainder, so ticks 12000 to 12999 all count as second 12.
uint32_t currentSecond() { return uiTickCount() / 1000u; }

}  // namespace

TimedWindow::TimedWindow(const ScrRect& rect, int32_t seconds, bool closeOnTouch, bool silent, const String* message)
    : Window(rect, 0), mSecondsLeft(seconds), mEndSecond(currentSecond() + static_cast<uint32_t>(seconds)),
      mCloseOnTouch(closeOnTouch), mSilent(silent)
{
    gTimedWindow = this;
    if (message != nullptr)
        mMessage = *message;
    addIdleCallback(timedWindowUpdate, nullptr);
    // The member keeps hold of the rectangle so that close or the destructor can name the same one
    // for removal.
    mModalRect = new ScrRect(rect);
    gModalRects.push(mModalRect);
    gTimedWindowOpen = true;
}

TimedWindow::~TimedWindow()
{
    // If a later window has taken over the pointer, it must keep it, or it would get no more
    // ticks.
    if (gTimedWindow == this)
        gTimedWindow = nullptr;
    // One destroyed without closing must not stay registered or leave its rectangle behind.
    if (!mClosed) {
        removeIdleCallback(timedWindowUpdate);
        removeModalRect(mModalRect);
        gTimedWindowOpen = false;
    }
}

bool TimedWindow::keyPress(int32_t) { return false; }

bool TimedWindow::touchPress(const ScrPoint&, int32_t)
{
    if (isHidden())
        return false;
    if (mCloseOnTouch)
        close();
    // After close the window may already be destroyed, so no member may be read from here on.
    return true;
}

String TimedWindow::getMessage() { return mMessage; }

String TimedWindow::getCountdownText() { return String(); }

void TimedWindow::onExpire() {}

void TimedWindow::tick()
{
    // Counting stops at 1, so a value of 0 here means the window was made with 0 seconds.
    if (isHidden() || mSecondsLeft == 0 || mClosed)
        return;
    uint32_t now = currentSecond();
    // Idle calls can come many times within a second; only the first in each new second gets past
    // this, giving at most one click and one repaint per second.
    if (now == mLastSecond)
        return;
    mLastSecond = now;
    if (now < mEndSecond) {
        // Working from the fixed end second keeps late ticks from stretching the countdown.
        // Started in second 12 with 10 seconds, the end is 22: second 13 shows 9, second 21 shows
        // 1, and second 22 expires.
        mSecondsLeft = static_cast<int32_t>(mEndSecond - now);
        if (!mSilent)
            playSound(kKeyClick);
        setDirty(true);
        gPaintScheduler.requestPaintIfNecessary();
        gPaintScheduler.flush();
        return;
    }
    // The hook runs first because close may destroy the window.
    onExpire();
    close();
}

void TimedWindow::close()
{
    if (mClosed)
        return;
    // Set before any other work, so that a nested call returns at once and the destructor does not
    // undo the registrations a second time.
    mClosed = true;
    // The desktop's entry may be the only reference; the window lives until the close is done.
    CountPtr<Control> self;
    CountPtr<ScrRect> rect = mModalRect;
    if (gDesktop.isValid()) {
        // On a match the loop leaves self holding a reference, which keeps the window alive
        // through removeChild; for other children it is cleared again.
        ControlIterator it(*gDesktop->getChildren());
        for (it.first(); it.get(self); it.next()) {
            if (&*self == this)
                break;
            self = nullptr;
        }
        gDesktop->removeChild(static_cast<Control*>(this));
        ScrContext context;
        gDesktop->paint(context, 0, 0, 0);
    }
    removeModalRect(rect);
    if (!removeIdleCallback(timedWindowUpdate))
        logLine("Unable to remove timedWindowUpdate () from gTimerCmdList");
    // The reference in self is dropped on return, and the window may go with it.
    gTimedWindowOpen = false;
}

void TimedWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t)
{
    ScrRect rect(mRect);
    rect.offset(x, y);
    if (isHidden()) {
        context.fillRect(rect.getLeft(), rect.getRight(), rect.getTop(), rect.getBottom(),
                         context.getBackgroundColor());
    } else {
        // The font, justification and colour set below must not stay behind in the caller's
        // context.
        context.pushState();
        context.setFontSize(20);
        context.setJustification(2);
        context.setColor(kScheme);
        drawRoundedPanel(context, rect.getLeft(), rect.getRight(), rect.getTop(), rect.getBottom(), kScheme, 1, 15);
        String text = getMessage();
        // The parts are joined in order: "Off in ", 7 and " s" would give "Off in 7 s". At 0 both
        // the number and the text after it are left out.
        if (mSecondsLeft != 0) {
            text += static_cast<int>(mSecondsLeft);
            text += getCountdownText();
        }
        uiLinks().drawMultilineText(context, text, rect.getLeft() + kTimedMargin, rect.getRight() - kTimedMargin,
                                    rect.getTop() + kTimedMargin, rect.getBottom() - kTimedMargin, false, 0);
        context.popState();
    }
    Control::setDirty(false);
}

void timedWindowUpdate(void*)
{
    if (gTimedWindow != nullptr)
        gTimedWindow->tick();
}

PowerKeyTimedWindow::PowerKeyTimedWindow()
    : TimedWindow(ScrRect(400, 170, 0, 0, ScrRect::kCentred), kSeconds, true, true, nullptr)
{}

bool PowerKeyTimedWindow::keyPress(int32_t key)
{
    if (isHidden())
        return false;
    switch (key) {
    case kKeyEnter:
        // Once closed the window may be gone, so the steps that follow a close in this switch use
        // only globals.
        close();
        desktopClient().newPartAsked();
        break;
    case kKeyFinish:
        close();
        gPaintScheduler.displayOff();
        break;
    case kKeyCancel:
    case kKeyQuit:
        close();
        break;
    default:
        break;
    }
    return true;
}

String PowerKeyTimedWindow::getMessage() { return currentText("NewPartMsg1"); }

String PowerKeyTimedWindow::getCountdownText() { return currentText("NewPartMsg2"); }

// Here the display goes off before the window closes, because tick calls close after this hook;
// the FINISH key does it the other way round.
void PowerKeyTimedWindow::onExpire() { gPaintScheduler.displayOff(); }
