#pragma once
// The unit's input: every key press and touch sample, from the panel window, the host PC's remote
// keys or a USB mouse, goes through one small ring of events. The keypad device and the touch
// screen device write it; the main-loop step drains it and hands keys to the keypad manager and
// touches to the touch manager. An event acts only within 100 ms of being posted: what waited
// longer is dropped, since the operator has moved on.
//
// The ring has four slots but holds at most three events: a writer that would land on the read
// index discards its event instead of overwriting one that waits.

#include <cstdint>

struct HostEvent;

// Key codes of the hard keys, the panel window's keys and the remote keys.
enum KeyCode : int32_t {
    kKeyNone = 0,
    kKeyWide1 = 1,
    kKeyWide2 = 2,
    kKeyPrint = 3,
    kKeyDigit0 = 4,  // digits 0-9 are 4-13
    kKeyDecimalPoint = 14,
    kKeySign = 15,
    kKeyEnter = 16,
    kKeyFinish = 17,
    kKeyCancel = 18,
    kKeyQuit = 19,
    kKeyPower = 20,
    kKeyRemoteDigit0 = 21,  // remote digits 0-9 are 21-30
    kKeyWideFootswitch = 28,
    kKeyNarrowFootswitch = 29,
    kKeyRemoteDecimalPoint = 31,
    kKeyRemoteSign = 32,
    kKeyRemoteEnter = 33,
    kKeyRemoteFinish = 34,
    kKeyAny = 35,  // only when registering a keypad handler
};

struct InputEvent {
    enum Kind : int32_t { KeyPress = 0, KeyRelease = 1, TouchDown = 2, TouchUp = 3, TouchDrag = 4 };

    int32_t kind = KeyPress;
    uint32_t tick = 0;
    int32_t value = 0;  // the key code, or x of a touch
    int32_t y = 0;
    int32_t z = 0;
    int32_t screen = 0;  // 1: x and y are screen pixels; 0: raw panel values
};

struct TouchSample {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    bool down = false;
    bool screen = false;
};

class InputEventRing {
public:
    static constexpr int32_t kSlots = 4;
    static constexpr uint32_t kMaxAgeMs = 100;

    static int32_t successor(int32_t index) { return index == kSlots - 1 ? 0 : index + 1; }

    // The slot a writer would fill, or -1 when the ring is full.
    int32_t reserve() const;
    InputEvent& slot(int32_t index) { return mSlots[index]; }
    // Makes a filled slot visible to the reader.
    void commit(int32_t index) { mWrite = index; }
    bool isEmpty() const { return mRead == mWrite; }
    bool take(InputEvent& out);
    void clear() { mRead = mWrite = 0; }

private:
    InputEvent mSlots[kSlots];
    int32_t mRead = 0;
    int32_t mWrite = 0;
};

extern InputEventRing gInputEvents;

// The main-loop step's drain of the ring.
void processInputEvents();
// One event, with no age limit; false when the ring is empty.
bool readInputEvent(InputEvent& out);
// For long operations that run without the main-loop step: the code of a key pressed, or 0.
int32_t pollKeyPress();

void postKeyEvent(int32_t key, bool pressed);
void postTouchEvent(const TouchSample& sample);
// The host shell's input servicing: the panel window's touches and keys enter the ring. True when
// the event was input.
bool handleHostInput(const HostEvent& event);
