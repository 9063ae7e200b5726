#pragma once
// The single root of the window tree: it covers the whole screen and holds every top-level
// window, the main window first and each open modal or timed window on top. Unlike an ordinary
// window it passes input and painting to its topmost child only, so the window on top shields
// everything below it. Keys that neither a running part program nor the topmost child take go
// to the desktop's own key table (print, go-to dialogs, backlight).
//
// Touches and keys arrive through desktopTouchHandler and desktopKeyHandler, which the touch
// and keypad managers call from the main-loop step; after a handled press the paint scheduler
// is flushed, so the repaint of one touch or key is one event.

#include "ui/Window.h"

struct TouchSample;

// The paint mode of the live values (the readout's positions): behind a box they are drawn under
// the boxes, which keep what they cover.
constexpr int32_t kLivePaintMode = 1;

class DesktopWindow : public Window {
public:
    static constexpr int16_t kDesktopId = 500;

    DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Always false: the key handler does not use the answer.
    bool keyPress(int32_t key) override;
    void keyRelease(int32_t key) override;
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    bool touchMove(const ScrPoint& point, int32_t touchFlag) override;
    void touchRelease(const ScrPoint& point) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    void paintIfNecessary(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    void updateAndInvalidate(int32_t changeMask) override;
    bool focusNext() override;
    bool acceptInput() override;
    void save() override;
    void load() override;

    // Paints every window again: the topmost alone when it covers the screen, else all of them
    // bottom first.
    virtual void paintAll(DeviceContext& context, int16_t x, int16_t y, int32_t mode);
    // Records a failure kind for the failure messages (1 measurement, 2 measurement during a
    // program run, 3 construction, 4 change type) with the status of the fit that failed.
    virtual void signalFailure(int32_t kind, int32_t fitStatus = 0);

    bool isPainting() const { return mPainting; }
    int32_t getPendingFailure() const { return mPendingFailure; }
    int32_t getPendingFitStatus() const { return mPendingFitStatus; }

private:
    // The topmost child, held for the caller so that it lives while it handles the input even
    // if it removes itself from the desktop.
    bool topChild(CountPtr<Control>& out);
    // The live values of the topmost full-screen window drawn with every window above it as a
    // cover of the context.
    void paintLiveUnderBoxes(DeviceContext& context);

    bool mPainting = false;
    int32_t mPendingFailure = 0;
    int32_t mPendingFitStatus = 0;
};

extern CountPtr<DesktopWindow> gDesktop;
// The setup frame: made at start-up by the setup centre, which shows it over the main window.
extern CountPtr<Control> gSetupFrame;

// Marks the desktop's window of the id dirty, when there is one, and asks for a paint.
void markDesktopWindowDirty(int16_t id);

void desktopKeyHandler(void* userData, int32_t key, int32_t pressed);
// kind 0 press, 2 move, 1 release.
void desktopTouchHandler(void* userData, int32_t kind, TouchSample* sample);
// Registers both handlers: touches of the whole screen and every key.
void registerDesktopHandlers();
