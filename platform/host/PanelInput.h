#pragma once
// Turns the mouse and the keyboard of the panel window into the unit's input: presses, drags
// and releases on the screen area become touch samples in screen pixels, presses on the key
// areas of the bezel become key presses, and the PC keyboard serves as the numeric keypad.
// Drags are thinned to samples more than 10 pixels apart.

#include "platform/host/Host.h"

class PanelInput {
public:
    static constexpr int kDragStep = 10;
    static constexpr int32_t kReleaseZ = 0x7FFFFFFF;

    // Window coordinates of the left button; each answers true with the event to deliver.
    bool mouseDown(int x, int y, HostEvent& out);
    bool mouseMove(int x, int y, HostEvent& out);
    bool mouseUp(int x, int y, HostEvent& out);

    // Key-down of a Windows virtual-key code; the keyboard gives presses only.
    static bool keyDown(int virtualKey, HostEvent& out);
    // The key code for a virtual-key code, 0 for a key that is ignored.
    static int32_t keyCodeForVirtualKey(int virtualKey);

    bool pressedOnScreen() const { return mPressedOnScreen; }
    int32_t heldKey() const { return mHeldKey; }

private:
    static HostEvent touch(int32_t x, int32_t y, bool down);

    bool mPressedOnScreen = false;
    int32_t mLastX = 0;
    int32_t mLastY = 0;
    int32_t mHeldKey = 0;
};
