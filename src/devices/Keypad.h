#pragma once
// Keys in two stages. The keypad device is the producer: it runs the programmable functions of
// the two wide keys and the two foot switches and writes the resulting key into the input ring.
// The keypad manager is the consumer: it offers each key from the ring to the newest handler that
// wants it and remembers who took a press, so that the release goes to the same handler.
//
// Codes 28 and 29 double as remote digits 7 and 8; the keypad device always treats them as the
// foot switches.

#include "containers/CountPtr.h"
#include "containers/DeQueue.h"

#include <cstdint>

using KeypadCallback = void (*)(void* userData, int32_t key, int32_t pressed);

struct _KEYPAD_HANDLER_STRUCT {
    int32_t key;  // kKeyAny for every key
    int32_t id;
    KeypadCallback callback;
    void* userData;

    bool operator==(const _KEYPAD_HANDLER_STRUCT& o) const { return id == o.id; }
};

class KeypadManager {
public:
    KeypadManager() = default;
    KeypadManager(const KeypadManager&) = delete;
    KeypadManager& operator=(const KeypadManager&) = delete;

    // The id of the new handler (1 and up, never reused), or 0 when it could not be made.
    int32_t addHandler(int32_t key, KeypadCallback callback, void* userData, bool everyKey);
    void removeHandler(int32_t id);
    void keyPress(int32_t key);
    void keyRelease();

    int32_t heldKey() const { return mHeldKey; }
    int32_t heldHandler() const { return mHeldHandler; }

private:
    DeQueue<CountPtr<_KEYPAD_HANDLER_STRUCT>> mHandlers;
    int32_t mHeldKey = 0;
    int32_t mHeldHandler = 0;
    int32_t mNextId = 0;
};

class KeypadDevice {
public:
    // Indices of the programmable inputs.
    enum Input : int32_t { NarrowFootswitch = 0, WideFootswitch = 1, Wide1 = 2, Wide2 = 3, kInputCount = 4 };

    KeypadDevice() = default;

    void postKey(int32_t key, bool pressed);
    int32_t translateKey(int32_t key);
    int32_t runKeyFunction(int32_t index);
    void loadKeyFunctions();
    int32_t getKeyFunction(int32_t index) const;
    void setKeyFunction(int32_t index, int32_t function);

private:
    int32_t mKeyFunctions[kInputCount] = {};
};

// What the keypad tells the unit around it: with the CNC enabled, a programmable input (its index
// plus 3) is the CNC's, which takes it once the running handler has returned. The wiring installs
// the client; until then the input goes nowhere.
class KeypadClient {
public:
    virtual ~KeypadClient() = default;
    virtual void cncProgrammableInput(int32_t) {}
};

// The client in use; never null. The object is not owned; null puts the silent one back.
KeypadClient& keypadClient();
void setKeypadClient(KeypadClient* client);

extern KeypadDevice* gKeypadDevice;
extern KeypadManager* gKeypadManager;

int32_t getKeyFunction(int32_t index);
void setKeyFunction(int32_t index, int32_t function);
int32_t registerKeypadHandler(int32_t key, KeypadCallback callback, void* userData, bool everyKey);
void unregisterKeypadHandler(int32_t id);
