/*
 * Turns key codes into ring events and offers the keys to registered handlers. postKey translates
 * the programmable inputs before it fills a slot, so such an input may come out as another key, or
 * as kKeyNone once its event or CNC call has been made. KeypadManager walks its handlers from the
 * newest, stops at the first match and keeps that handler's id for the release. The free functions
 * pass calls to the global device and manager, and answer 0 or do nothing while these are null.
 */
#include "devices/Keypad.h"
#include "devices/BusNames.h"

#include "devices/DeviceBringUp.h"
#include "devices/DeviceHost.h"
#include "devices/InputEvents.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "storage/SettingKey.h"

#include <new>

KeypadDevice* gKeypadDevice = nullptr;
KeypadManager* gKeypadManager = nullptr;

namespace {

// The keypad's keys of section 1: each input's function.
constexpr uint16_t kKeySection = 1;
// The order must match KeypadDevice::Input, since an input's index picks its setting here.
constexpr SettingKey<int32_t> kKeySettings[KeypadDevice::kInputCount] = {
    {kKeySection, "NarrowFootswitch", 0},
    {kKeySection, "WideFootswitch", 0},
    {kKeySection, "KeyFunction2", 1},
    {kKeySection, "KeyFunction3", 2},
};

}  // namespace

// The record goes to the front of the list, which is what lets the newest handler win. everyKey
// overrides key. An id spent on a failed prepend is not handed out again.
int32_t KeypadManager::addHandler(int32_t key, KeypadCallback callback, void* userData, bool everyKey)
{
    _KEYPAD_HANDLER_STRUCT* record =
        new (std::nothrow) _KEYPAD_HANDLER_STRUCT{everyKey ? kKeyAny : key, 0, callback, userData};
    if (record == nullptr)
        return 0;
    CountPtr<_KEYPAD_HANDLER_STRUCT> handle(record);
    record->id = ++mNextId;
    if (!mHandlers.prepend(handle))
        return 0;
    return record->id;
}

// A held press is not cancelled: if its handler is removed, the later release finds no record with
// that id and is delivered to nobody.
void KeypadManager::removeHandler(int32_t id)
{
    for (auto* p = mHandlers.firstPos(); mHandlers.validPos(p); p = mHandlers.nextPos(p)) {
        CountPtr<_KEYPAD_HANDLER_STRUCT> h;
        if (mHandlers.getPos(p, h) && h->id == id) {
            mHandlers.removeNode(p);
            return;
        }
    }
}

void KeypadManager::keyPress(int32_t key)
{
    // A second press without a release in between first sends the old handler its release, before
    // mHeldHandler is overwritten.
    if (mHeldHandler != 0)
        keyRelease();
    for (auto* p = mHandlers.firstPos(); mHandlers.validPos(p); p = mHandlers.nextPos(p)) {
        CountPtr<_KEYPAD_HANDLER_STRUCT> h;
        if (!mHandlers.getPos(p, h) || (h->key != key && h->key != kKeyAny))
            continue;
        mHeldHandler = h->id;
        // The handle keeps the record alive should the callback remove its own handler.
        h->callback(h->userData, key, 1);
        // Only the first match gets the key. Leaving here also means p is not used again after a
        // callback that may have changed the list.
        break;
    }
    mHeldKey = key;
    gLastActivityTick = deviceTickCount();
}

void KeypadManager::keyRelease()
{
    if (mHeldHandler == 0)
        return;
    // Both values are copied and cleared before the callback runs, so a keyRelease made from
    // inside it returns at once instead of delivering the release twice.
    int32_t held = mHeldHandler;
    int32_t key = mHeldKey;
    mHeldHandler = 0;
    mHeldKey = 0;
    for (auto* p = mHandlers.firstPos(); mHandlers.validPos(p); p = mHandlers.nextPos(p)) {
        CountPtr<_KEYPAD_HANDLER_STRUCT> h;
        if (mHandlers.getPos(p, h) && h->id == held) {
            h->callback(h->userData, key, 0);
            break;
        }
    }
}

void KeypadDevice::postKey(int32_t key, bool pressed)
{
    // The slot is reserved before the key is translated: with a full ring the key is dropped and
    // its programmed function does not run.
    int32_t index = gInputEvents.reserve();
    if (index < 0)
        return;
    InputEvent& e = gInputEvents.slot(index);
    e.kind = pressed ? InputEvent::KeyPress : InputEvent::KeyRelease;
    e.tick = deviceTickCount();
    e.value = translateKey(key);
    e.y = 0;
    e.z = 0;
    e.screen = 0;
    // The reader sees the slot only from here on, so every field must be filled before this call.
    gInputEvents.commit(index);
}

int32_t KeypadDevice::translateKey(int32_t key)
{
    switch (key) {
    case kKeyWide1:
        return runKeyFunction(Wide1);
    case kKeyWide2:
        return runKeyFunction(Wide2);
    case kKeyWideFootswitch:
        return runKeyFunction(WideFootswitch);
    case kKeyNarrowFootswitch:
        return runKeyFunction(NarrowFootswitch);
    default:
        return key;
    }
}

namespace {
KeypadClient gSilentKeypadClient;
KeypadClient* gKeypadClient = &gSilentKeypadClient;
}  // namespace

KeypadClient& keypadClient() { return *gKeypadClient; }
void setKeypadClient(KeypadClient* client) { gKeypadClient = client != nullptr ? client : &gSilentKeypadClient; }

// With the CNC enabled the configured function is ignored: Wide1, index 2, goes out as input 5 and
// no key results. Otherwise functions 1 to 4 and 7 replace the input with an ordinary key, while
// 5, 6 and 8 to 10 raise an event and give kKeyNone, as does any other number.
int32_t KeypadDevice::runKeyFunction(int32_t index)
{
    if (gSystemConfig.isCncEnabled()) {
        keypadClient().cncProgrammableInput(index + 3);
        return kKeyNone;
    }
    switch (getKeyFunction(index)) {
    case 1:
        return kKeyEnter;
    case 2:
        return kKeyFinish;
    case 3:
        return kKeyCancel;
    case 4:
        return kKeyQuit;
    case 5:
        EVT_SetEventName(evt::kMeasureCircle, ParamList());
        return kKeyNone;
    case 6:
        EVT_SetEventName(evt::kSendAll, ParamList());
        return kKeyNone;
    case 7:
        return kKeyPrint;
    case 8:
        EVT_SetEventName(evt::kSendTwo, ParamList());
        return kKeyNone;
    case 9:
        EVT_SetEventName(evt::kZeroTwo, ParamList());
        return kKeyNone;
    case 10:
        EVT_SetEventName(evt::kSendThreePlus, ParamList());
        return kKeyNone;
    default:
        return kKeyNone;
    }
}

void KeypadDevice::loadKeyFunctions()
{
    for (int32_t i = 0; i < kInputCount; ++i)
        mKeyFunctions[i] = kKeySettings[i].read();
}

// An index out of range answers 0, which runKeyFunction treats as no function.
int32_t KeypadDevice::getKeyFunction(int32_t index) const
{
    return index >= 0 && index < kInputCount ? mKeyFunctions[index] : 0;
}

// The new function takes effect at once, even when saving it fails; the failure is only logged.
void KeypadDevice::setKeyFunction(int32_t index, int32_t function)
{
    if (index < 0 || index >= kInputCount)
        return;
    mKeyFunctions[index] = function;
    if (!kKeySettings[index].write(function))
        gOtLog << "Unable to save " << kKeySettings[index].key << " to Sram" << '\n';
}

int32_t getKeyFunction(int32_t index) { return gKeypadDevice != nullptr ? gKeypadDevice->getKeyFunction(index) : 0; }

void setKeyFunction(int32_t index, int32_t function)
{
    if (gKeypadDevice != nullptr)
        gKeypadDevice->setKeyFunction(index, function);
}

int32_t registerKeypadHandler(int32_t key, KeypadCallback callback, void* userData, bool everyKey)
{
    return gKeypadManager != nullptr ? gKeypadManager->addHandler(key, callback, userData, everyKey) : 0;
}

void unregisterKeypadHandler(int32_t id)
{
    if (gKeypadManager != nullptr)
        gKeypadManager->removeHandler(id);
}
