/*
 * Follows one left-button press at a time, from down through moves to up. Where the press begins
 * decides how the rest is read: one begun on the screen yields touch samples until release, while
 * one begun on a key area yields a press and a release and ignores movement. Typed keys bypass
 * this state. When a method answers false, out is left as it was.
 */
#include "platform/host/PanelInput.h"

#include "platform/host/PanelLayout.h"

#include <cstdlib>

HostEvent PanelInput::touch(int32_t x, int32_t y, bool down)
{
    HostEvent e;
    e.kind = HostEvent::Touch;
    e.x = x;
    e.y = y;
    e.z = down ? 0 : kReleaseZ;
    e.down = down;
    e.screen = true;
    return e;
}

bool PanelInput::mouseDown(int x, int y, HostEvent& out)
{
    if (panel::onScreen(x, y)) {
        mPressedOnScreen = true;
        mHeldKey = 0;
        mLastX = x - panel::kScreenLeft;
        mLastY = y - panel::kScreenTop;
        out = touch(mLastX, mLastY, true);
        return true;
    }
    int32_t code = panel::keyAt(x, y);
    if (code == 0)
        return false;
    mPressedOnScreen = false;
    mHeldKey = code;
    out = HostEvent();
    out.kind = HostEvent::KeyPress;
    out.key = code;
    return true;
}

bool PanelInput::mouseMove(int x, int y, HostEvent& out)
{
    if (!mPressedOnScreen || !panel::onScreen(x, y))
        return false;
    int32_t sx = x - panel::kScreenLeft;
    int32_t sy = y - panel::kScreenTop;
    // The distance is taken from the last sample reported, not the last move, so a slow drag still
    // adds up: after a sample at x 100, moves to 105 and 110 give nothing and 111 gives the next.
    if (std::abs(sx - mLastX) <= kDragStep && std::abs(sy - mLastY) <= kDragStep)
        return false;
    mLastX = sx;
    mLastY = sy;
    out = touch(sx, sy, true);
    return true;
}

bool PanelInput::mouseUp(int x, int y, HostEvent& out)
{
    if (mPressedOnScreen) {
        // A release off the screen is reported where the finger last was on it.
        if (panel::onScreen(x, y)) {
            mLastX = x - panel::kScreenLeft;
            mLastY = y - panel::kScreenTop;
        }
        mPressedOnScreen = false;
        out = touch(mLastX, mLastY, false);
        return true;
    }
    // The release counts wherever the pointer is by now, and carries key 0 instead of the held
    // key's code.
    if (mHeldKey != 0) {
        mHeldKey = 0;
        out = HostEvent();
        out.kind = HostEvent::KeyRelease;
        out.key = 0;
        return true;
    }
    return false;
}

int32_t PanelInput::keyCodeForVirtualKey(int vk)
{
    // Digit codes start at 4 in the bezel's key table: 0x35, the 5 key, gives 9.
    if (vk >= 0x30 && vk <= 0x39)
        return vk - 0x30 + 4;
    if (vk >= 0x60 && vk <= 0x69)
        return vk - 0x60 + 4;
    switch (vk) {
    case 0x08:
        return 18;
    case 0x0D:
        return 16;
    case 0x1B:
    case 0x51:
        return 19;
    case 0x2B:
    case 0x2D:
    case 0x6B:
    case 0x6D:
    case 0xBB:
    case 0xBD:
        return 15;
    case 0x2E:
    case 0x6E:
    case 0xBE:
        return 14;
    case 0x46:
        return 17;
    default:
        return 0;
    }
}

bool PanelInput::keyDown(int virtualKey, HostEvent& out)
{
    int32_t code = keyCodeForVirtualKey(virtualKey);
    if (code == 0)
        return false;
    out = HostEvent();
    out.kind = HostEvent::KeyPress;
    out.key = code;
    return true;
}
