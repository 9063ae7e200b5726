#pragma once
// A window that its opener puts on top of the desktop and then waits for. The opener creates
// it, adds it to gDesktop (it becomes the topmost child, the only one that gets input and paint)
// and calls runModal, a nested message loop that runs the full main-loop step after every host
// message, so boards, input, events and a running part program keep being serviced. The window
// ends through close: by one of its buttons or keys, by a touch outside it grown by the touch
// zone, or by its timeout.
//
// gModalRects holds the rectangle of every open modal window, newest on top; live video skips
// its paint where it meets one. A window enters the stack and the modal counters when it is
// built and leaves them when it closes; one destroyed without closing leaves them as well, so
// the bookkeeping stays balanced whatever the order.
//
// A quit of the host (the panel window closed) inside the loop closes the window and returns:
// the quit stays pending, every outer loop gives way in turn, and the outermost one runs the
// shut-down sequence once.

#include "containers/Stack.h"
#include "ui/Window.h"

class ModalWindow : public Window {
public:
    ModalWindow(const ScrRect& rect, int16_t id, bool clearAlpha, double timeoutSeconds);
    ~ModalWindow() override;
    ModalWindow(const ModalWindow&) = delete;
    ModalWindow& operator=(const ModalWindow&) = delete;

    // Every key counts as taken, so none reaches the desktop's key table.
    bool keyPress(int32_t key) override;
    void keyRelease(int32_t key) override;
    // A press outside the grown rectangle clicks and closes the window; every press counts as taken.
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    bool touchMove(const ScrPoint& point, int32_t touchFlag) override;
    void touchRelease(const ScrPoint& point) override;

    // Ends the window: leaves the modal bookkeeping and the desktop, and with repaint draws the
    // windows below again. A second call does nothing.
    virtual void close(bool repaint);
    // The window's answer; this class has none and answers 0.
    virtual int32_t getResult();

    // The caller holds the window through a CountPtr for the whole call.
    int32_t runModal();
    bool isRunning() const { return mRunning; }
    uint32_t getDeadline() const { return mDeadline; }

    static void repaintDesktop();

private:
    void leaveBookkeeping();

    bool mRunning = true;
    uint32_t mDeadline = 0;
    CountPtr<ScrRect> mModalRect;
};

extern Stack<CountPtr<ScrRect>> gModalRects;
// Screen rectangles over the live video pane whose touches belong to other controls (the main
// tabs lay theirs in).
extern Stack<CountPtr<ScrRect>> gVideoTouchExclusions;
// Takes one rectangle out of the stack by identity and keeps the order of the others: a window
// opened over another may still be on top when the one below ends.
void removeModalRect(const CountPtr<ScrRect>& rect);
