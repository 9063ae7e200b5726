#pragma once
// A window that counts down whole seconds and acts when the count ends. Unlike a modal window
// it runs no loop of its own: it sits on top of the desktop, which gives it all input, and the
// idle tick of every main-loop step drives it through gTimerCmdList. Its rectangle is on
// gModalRects while it is open, so live video does not draw over it, but it does not count as
// a modal window.
//
// The countdown runs on the host tick counter in whole seconds: the end second is the
// construction second plus the seconds, and the number shown changes at each new whole second
// from the given seconds down to 1. A window made with 0 seconds never counts and never ends.
//
// The power window is the one in use: POWER opens it, and after ten seconds it switches the
// display off unless the operator starts a new part, switches off at once or cancels.

#include "ui/Window.h"

class TimedWindow : public Window {
public:
    // message may be null (no text before the number).
    TimedWindow(const ScrRect& rect, int32_t seconds, bool closeOnTouch, bool silent, const String* message);
    ~TimedWindow() override;
    TimedWindow(const TimedWindow&) = delete;
    TimedWindow& operator=(const TimedWindow&) = delete;

    // Takes no key, so keys go on to the desktop's key table.
    bool keyPress(int32_t key) override;
    // With close-on-touch any touch closes the window; every touch counts as taken.
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;

    virtual String getMessage();
    // Drawn after the number.
    virtual String getCountdownText();
    // One idle tick: counts a new whole second, or ends the window at the end second.
    virtual void tick();
    virtual void onExpire();
    // Leaves the desktop (which may destroy the window: nothing may touch it afterwards), paints
    // the desktop again and leaves the bookkeeping. A second call does nothing.
    virtual void close();

    int32_t getSecondsLeft() const { return mSecondsLeft; }
    uint32_t getEndSecond() const { return mEndSecond; }
    bool isClosed() const { return mClosed; }

private:
    int32_t mSecondsLeft;
    uint32_t mEndSecond;
    uint32_t mLastSecond = 0;
    String mMessage;
    bool mCloseOnTouch;
    bool mSilent;
    bool mClosed = false;
    CountPtr<ScrRect> mModalRect;
};

// The power countdown: ten seconds before the display goes off. ENTER closes it and starts a
// new part ("New Part Event User"), FINISH switches the display off at once, CANCEL and QUIT
// only close it; it takes every other key and does nothing with it.
class PowerKeyTimedWindow : public TimedWindow {
public:
    static constexpr int32_t kSeconds = 10;

    PowerKeyTimedWindow();

    bool keyPress(int32_t key) override;
    String getMessage() override;
    String getCountdownText() override;
    void onExpire() override;
};

// The one timed window that exists, or null.
extern TimedWindow* gTimedWindow;
// From construction until close; the POWER key opens no second window meanwhile.
extern bool gTimedWindowOpen;

// The idle function of gTimerCmdList: ticks gTimedWindow.
void timedWindowUpdate(void* userData);
