/*
 * Posts host input to the ring and takes it out again. Posting goes through the keypad or touch
 * screen device and does nothing while that device is absent. The ring has two consumers:
 * processInputEvents passes recent events to the managers, while pollKeyPress looks only for a key
 * press and discards the touches and releases it meets on the way.
 */
#include "devices/InputEvents.h"

#include "devices/DeviceHost.h"
#include "devices/Keypad.h"
#include "devices/Sound.h"
#include "devices/TouchScreen.h"
#include "platform/host/Host.h"

InputEventRing gInputEvents;

// mWrite is the slot last filled and mRead the slot last taken, so one slot stays unused to tell
// full from empty. With mRead 0 and mWrite 3 the successor is 0, and the ring is full.
int32_t InputEventRing::reserve() const
{
    int32_t next = successor(mWrite);
    return next == mRead ? -1 : next;
}

bool InputEventRing::take(InputEvent& out)
{
    if (mRead == mWrite)
        return false;
    mRead = successor(mRead);
    out = mSlots[mRead];
    return true;
}

bool readInputEvent(InputEvent& out) { return gInputEvents.take(out); }

void processInputEvents()
{
    InputEvent e;
    while (gInputEvents.take(e)) {
        // An event exactly 100 ms old is already dropped.
        if (deviceTickCount() - e.tick >= InputEventRing::kMaxAgeMs)
            continue;
        TouchSample s;
        s.x = e.value;
        s.y = e.y;
        s.z = e.z;
        s.down = true;
        s.screen = e.screen != 0;
        switch (e.kind) {
        case InputEvent::KeyPress:
            if (gKeypadManager != nullptr)
                gKeypadManager->keyPress(e.value);
            break;
        case InputEvent::KeyRelease:
            if (gKeypadManager != nullptr)
                gKeypadManager->keyRelease();
            break;
        case InputEvent::TouchDown:
            if (gTsManager != nullptr)
                gTsManager->touchDown(s);
            break;
        case InputEvent::TouchDrag:
            if (gTsManager != nullptr)
                gTsManager->touchDrag(s);
            break;
        default:
            break;  // Touch-ups are taken and never delivered.
        }
    }
}

bool handleHostInput(const HostEvent& event)
{
    switch (event.kind) {
    case HostEvent::Touch: {
        TouchSample s;
        s.x = event.x;
        s.y = event.y;
        s.z = event.z;
        s.down = event.down;
        s.screen = event.screen;
        postTouchEvent(s);
        return true;
    }
    case HostEvent::KeyPress:
        postKeyEvent(event.key, true);
        return true;
    case HostEvent::KeyRelease:
        postKeyEvent(event.key, false);
        return true;
    default:
        return false;
    }
}

int32_t pollKeyPress()
{
    if (Host* host = deviceHost()) {
        HostEvent he;
        // Timer beats and the rest are dropped. A quit stays pending and every later poll answers
        // it again, so it ends the draining.
        while (host->pollEvent(he) && he.kind != HostEvent::Quit)
            handleHostInput(he);
    }
    InputEvent e;
    for (int i = 0; i < InputEventRing::kSlots && readInputEvent(e); ++i) {
        // A programmable key that translated to kKeyNone still arrives as a press: it returns 0,
        // just as when no key came. Events behind the press stay in the ring for the next reader.
        if (e.kind == InputEvent::KeyPress) {
            playSound(1);
            return e.value;
        }
    }
    return 0;
}

void postKeyEvent(int32_t key, bool pressed)
{
    if (gKeypadDevice != nullptr)
        gKeypadDevice->postKey(key, pressed);
}

void postTouchEvent(const TouchSample& sample)
{
    if (gTouchScreenDevice != nullptr)
        gTouchScreenDevice->postSample(sample);
}
