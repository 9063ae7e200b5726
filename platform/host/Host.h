#pragma once
// The one interface of the program to windows, input, the periodic timer, the clock and the
// message pump. SdlHost realises it with an SDL2 window; FakeHost with no window at all, for
// tests that script input and step the clock.
//
// The pump: waitEvent blocks until the next input event, the next beat of the 50 ms timer
// (kind Timer) or a quit. The timer is a deadline kept inside the pump, so the main-loop step
// runs at least 20 times a second. Nested loops (modal windows, auto focus) call the same pump.
// A quit is sticky: once posted, every pump call answers Quit at once, so a nested loop gives
// way and the quit reaches the outermost loop, which runs the shut-down once.
//
// Time: a 32-bit millisecond tick from the monotonic clock that wraps after 49.7 days; compare
// ticks only by difference (tickReached). All time reads go through the host.
//
// The demonstration stage window (window number kStageWindow) is a second, optional window: its
// client area shows pixels the stage composes, and its mouse buttons arrive as MouseDown,
// MouseMove and MouseUp in client coordinates (signed: a captured drag may leave the window).
//
// The screen: 800 x 600 pixels of 0x00RRGGBB, rows top-down, owned by the host; the graphics
// layer writes the visible pixels into it and marks what it wrote in the screen damage.
// present() shows what was marked; the loop presents after each main-loop step, and
// screenDrawn() presents during a long drawing when 16 ms have passed.

#include "platform/host/ScreenDamage.h"

#include <cstdint>
#include <memory>

constexpr int32_t kPanelWindow = 0;
constexpr int32_t kStageWindow = 1;

// A rectangle of the desktop in pixels.
struct HostRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int right() const { return x + width; }
    int bottom() const { return y + height; }
};

// Where a window beside the panel can go: the usable part of the display that shows the panel,
// the panel window's outer rectangle, and what the desktop's frame adds on each side of a
// window's client area.
struct DesktopLayout {
    HostRect display;
    HostRect panel;
    int frameLeft = 0;
    int frameTop = 0;
    int frameRight = 0;
    int frameBottom = 0;
};

struct HostEvent {
    enum Kind : int32_t {
        None,
        Timer,       // the periodic wake-up
        Touch,       // x, y in screen pixels, z, down; screen is always set
        KeyPress,    // key: a key code of the unit
        KeyRelease,  // key: 0 from the panel window (the keypad releases whatever is down)
        Paint,       // the window was uncovered and has been redrawn
        Quit,        // exitCode
        MouseDown,   // the stage window: x, y, key = the button (kLeftButton, ...)
        MouseMove,   // the stage window: x, y
        MouseUp,     // the stage window: x, y, key = the button
        Closed,      // a window other than the panel was closed by the user
    };

    static constexpr int32_t kLeftButton = 1;
    static constexpr int32_t kMiddleButton = 2;
    static constexpr int32_t kRightButton = 3;

    Kind kind = None;
    int32_t window = 0;  // kPanelWindow or kStageWindow
    int32_t key = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    bool down = false;
    bool screen = true;
    int32_t exitCode = 0;
};

// True once now has reached the deadline, across the wrap of the tick.
inline bool tickReached(uint32_t now, uint32_t deadline) { return static_cast<int32_t>(now - deadline) >= 0; }

class Host {
public:
    static constexpr int kScreenWidth = 800;
    static constexpr int kScreenHeight = 600;
    static constexpr uint32_t kTimerPeriodMs = 50;
    static constexpr uint32_t kPresentPeriodMs = 16;

    virtual ~Host() = default;

    // Opens the panel window; false when no window can be had (nothing else is then usable).
    virtual bool openPanel() = 0;
    virtual void closePanel() = 0;

    virtual uint32_t tickCount() = 0;
    virtual void sleepMs(uint32_t ms) = 0;

    virtual HostEvent waitEvent() = 0;
    // The pump answers a Timer event at the tick as well, once, ahead of the beat: a frame due
    // from the camera wakes the loop as its frame grabber's message would. The earliest asked wins.
    virtual void wakeAt(uint32_t tick) { (void)tick; }
    // Never blocks; false when nothing is waiting.
    virtual bool pollEvent(HostEvent& out) = 0;
    virtual void postQuit(int32_t exitCode) = 0;
    virtual bool quitPending() const = 0;

    virtual uint32_t* screenPixels() = 0;
    // Where the writers of screenPixels mark what they changed; emptied by present.
    virtual ScreenDamage* screenDamage() = 0;
    virtual void present() = 0;
    // Called by the graphics layer while it draws; presents when the last presentation is
    // kPresentPeriodMs old.
    virtual void screenDrawn() = 0;

    // False when the host cannot tell (no display, or no panel open yet).
    virtual bool desktopLayout(DesktopLayout& out) { return false; }

    // The demonstration stage window, titled and placed at x, y of the desktop with a client
    // area of the given size. A host without one answers false and ignores the rest.
    virtual bool openStageWindow(const char* title, int x, int y, int clientWidth, int clientHeight) { return false; }
    virtual void closeStageWindow() {}
    virtual bool stageWindowOpen() const { return false; }
    // Keeps the window's place.
    virtual void resizeStageWindow(int clientWidth, int clientHeight) {}
    // Shows width x height pixels (0x00RRGGBB, rows top-down) at the client's top-left corner.
    virtual void showStage(const uint32_t* pixels, int width, int height) {}

    // The system's own warning box, owned by no window: it serves before the panel exists and
    // returns when the operator has closed it. A host without one ignores it.
    virtual void showWarningBox(const char* title, const char* text) {}
};

// Parts shared by both hosts: the quit state, the timer deadline, the screen and its pacing.
class HostBase : public Host {
public:
    HostBase();

    void postQuit(int32_t exitCode) override;
    bool quitPending() const override { return mQuit; }
    uint32_t* screenPixels() override { return mScreen.get(); }
    ScreenDamage* screenDamage() override { return mDamage.get(); }
    void screenDrawn() override;
    void wakeAt(uint32_t tick) override;

    // Forwards to screenDrawn of the host given as user data; for the graphics layer's hook.
    static void screenDrawnHook(void* host);

protected:
    HostEvent quitEvent() const;
    // A Timer event when the deadline has passed, and the next deadline set.
    bool timerDue(uint32_t now, HostEvent& out);
    void startTimer(uint32_t now);
    // The beat's deadline, or an earlier wake-up asked for.
    uint32_t timerDeadline() const { return mWakeAsked && tickReached(mDeadline, mWake) ? mWake : mDeadline; }
    void notePresented(uint32_t now);
    // Something was drawn or marked since the last presentation.
    bool presentPending() const { return mScreenDirty || !mDamage->empty(); }

    bool mScreenDirty = true;

private:
    bool mQuit = false;
    int32_t mExitCode = 0;
    uint32_t mDeadline = 0;
    bool mWakeAsked = false;
    uint32_t mWake = 0;
    uint32_t mLastPresent = 0;
    std::unique_ptr<uint32_t[]> mScreen;
    std::unique_ptr<ScreenDamage> mDamage;
};

// Milliseconds of the monotonic clock, truncated to 32 bits.
uint32_t monotonicTickMs();
