/*
 * Tests which registered handler a key reaches, and how the programmable keys and foot switches
 * are translated on the way. The press and release helpers post an event and run one main-loop
 * step, so handler calls and raised events are complete when they return. Each handler is
 * registered with a small number as its user pointer, and record writes that number with the key
 * and pressed flag to a shared list. Tests can therefore compare whole sequences of calls,
 * including releases, which go by the remembered key and not by the code in the event.
 */
#include "DeviceFixture.h"

#include "devices/Keypad.h"
#include "services/ScopedService.h"

#include <vector>

namespace {

struct Call {
    int32_t handler;
    int32_t key;
    int32_t pressed;
    bool operator==(const Call& o) const { return handler == o.handler && key == o.key && pressed == o.pressed; }
};
std::vector<Call> gCalls;

void record(void* user, int32_t key, int32_t pressed)
{
    gCalls.push_back({int32_t(reinterpret_cast<intptr_t>(user)), key, pressed});
}

// The number travels in the pointer value itself, which is never dereferenced; record casts it
// back.
void* tag(intptr_t n) { return reinterpret_cast<void*>(n); }

class KeypadTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        ASSERT_TRUE(initializeHardware());
        gCalls.clear();
    }
    // If another key is still held, its release is delivered before this press.
    void press(int32_t key)
    {
        postKeyEvent(key, true);
        step();
    }
    void release()
    {
        postKeyEvent(0, false);
        step();
    }
};

TEST_F(KeypadTest, theNewestMatchingHandlerTakesTheKey)
{
    int32_t first = registerKeypadHandler(0, record, tag(1), true);
    int32_t second = registerKeypadHandler(0, record, tag(2), true);
    // Ids count up from 1, which leaves 0 to mean that no handler holds a key.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    press(5);
    // This handler still holds key 5. Once it is removed nobody is told of the release, so the
    // expected list has no {2, 5, 0}.
    unregisterKeypadHandler(second);
    press(6);
    // This handler takes ENTER only, unlike the two registered with key 0 and true, which take any
    // key. ENTER (16) therefore goes to handler 3, while FINISH (17) passes it by and falls to
    // handler 1.
    registerKeypadHandler(kKeyEnter, record, tag(3), false);
    press(kKeyEnter);
    press(kKeyFinish);
    EXPECT_EQ(gCalls, (std::vector<Call>{{2, 5, 1}, {1, 6, 1}, {1, 6, 0}, {3, 16, 1}, {3, 16, 0}, {1, 17, 1}}));
}

TEST_F(KeypadTest, aReleaseGoesToTheHandlerThatTookThePressWithTheHeldCode)
{
    registerKeypadHandler(0, record, tag(1), true);
    press(7);
    release();  // The release event carries code 0.
    release();  // Nothing held: nothing called.
    EXPECT_EQ(gCalls, (std::vector<Call>{{1, 7, 1}, {1, 7, 0}}));
}

TEST_F(KeypadTest, aHandlerRemovedWhileHoldingGetsNoRelease)
{
    int32_t id = registerKeypadHandler(0, record, tag(1), true);
    press(7);
    unregisterKeypadHandler(id);
    release();
    EXPECT_EQ(gCalls.size(), 1u);
    // Removing the handler also clears it as the holder, so the release finds nobody to call.
    EXPECT_EQ(gKeypadManager->heldHandler(), 0);
}

TEST_F(KeypadTest, aKeyNobodyTakesIsOnlyRemembered)
{
    registerKeypadHandler(kKeyEnter, record, tag(1), false);
    press(9);
    EXPECT_TRUE(gCalls.empty());
    EXPECT_EQ(gKeypadManager->heldKey(), 9);
    release();
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(KeypadTest, aDeliveredPressCountsAsActivity)
{
    // Moves the clock away from the start-up time, so that an activity time left from set-up could
    // not satisfy the check.
    mHost.advanceClock(5000);
    press(4);
    EXPECT_EQ(gLastActivityTick, mHost.tickCount());
}

TEST_F(KeypadTest, programmableFunctionsTranslateTheWideKeysAndFootSwitches)
{
    // An input of -1 keeps the function already loaded. A function that raises an event, or one
    // that is unknown, such as 11, still calls the handler, but with code 0.
    struct Case {
        const char* name;
        int32_t input;
        int32_t function;
        int32_t key;
        int32_t delivered;
        const char* event;
    } cases[] = {
        {"WIDE1 default ENTER", -1, 0, kKeyWide1, kKeyEnter, nullptr},
        {"WIDE2 default FINISH", -1, 0, kKeyWide2, kKeyFinish, nullptr},
        {"narrow switch default nothing", -1, 0, kKeyNarrowFootswitch, 0, nullptr},
        {"WIDE1 as PRINT", KeypadDevice::Wide1, 7, kKeyWide1, kKeyPrint, nullptr},
        {"WIDE1 measures a circle", KeypadDevice::Wide1, 5, kKeyWide1, 0, "MeasureCircle"},
        {"wide switch as CANCEL", KeypadDevice::WideFootswitch, 3, kKeyWideFootswitch, kKeyCancel, nullptr},
        {"narrow switch as QUIT", KeypadDevice::NarrowFootswitch, 4, kKeyNarrowFootswitch, kKeyQuit, nullptr},
        {"WIDE2 sends all", KeypadDevice::Wide2, 6, kKeyWide2, 0, "SendAll"},
        {"WIDE2 sends two", KeypadDevice::Wide2, 8, kKeyWide2, 0, "SendTwo"},
        {"WIDE2 zeroes two", KeypadDevice::Wide2, 9, kKeyWide2, 0, "ZeroTwo"},
        {"WIDE2 sends three plus", KeypadDevice::Wide2, 10, kKeyWide2, 0, "SendThreePlus"},
        {"unknown function", KeypadDevice::Wide2, 11, kKeyWide2, 0, nullptr},
        {"plain key unchanged", -1, 0, kKeyDigit0 + 3, kKeyDigit0 + 3, nullptr},
    };
    registerKeypadHandler(0, record, tag(1), true);
    for (const Case& c : cases) {
        // Setting a function also stores it, so this reload brings back the last stored choice and
        // not the default. The rows that check defaults must therefore stay ahead of those that
        // set the same input.
        gKeypadDevice->loadKeyFunctions();
        if (c.input >= 0)
            setKeyFunction(c.input, c.function);
        gCalls.clear();
        raisedEvents().clear();
        press(c.key);
        // Leaves no key held, so the first call recorded for the next row is its own press.
        release();
        ASSERT_FALSE(gCalls.empty()) << c.name;
        EXPECT_EQ(gCalls[0], (Call{1, c.delivered, 1})) << c.name;
        if (c.event != nullptr) {
            ASSERT_FALSE(raisedEvents().empty()) << c.name;
            EXPECT_EQ(raisedEvents()[0], c.event) << c.name;
        }
    }
}

TEST_F(KeypadTest, keyFunctionsAreStoredAndLoadedBack)
{
    setKeyFunction(KeypadDevice::NarrowFootswitch, 9);
    setKeyFunction(KeypadDevice::Wide2, 4);
    setKeyFunction(7, 3);  // Not an input: ignored.
    EXPECT_EQ(sramRead(1, "NarrowFootswitch", int32_t(-1)), 9);
    EXPECT_EQ(sramRead(1, "KeyFunction3", int32_t(-1)), 4);
    // A second device starts with every input it is asked for at 0, so the values found after
    // loading come from the store and not from the first device's memory.
    KeypadDevice fresh;
    EXPECT_EQ(fresh.getKeyFunction(KeypadDevice::Wide1), 0);  // Until loaded.
    fresh.loadKeyFunctions();
    EXPECT_EQ(fresh.getKeyFunction(KeypadDevice::NarrowFootswitch), 9);
    EXPECT_EQ(fresh.getKeyFunction(KeypadDevice::WideFootswitch), 0);
    EXPECT_EQ(fresh.getKeyFunction(KeypadDevice::Wide1), 1);
    EXPECT_EQ(fresh.getKeyFunction(KeypadDevice::Wide2), 4);
    // An index outside the inputs, on either side, gives 0, the same as an input with no function.
    EXPECT_EQ(fresh.getKeyFunction(-1), 0);
    EXPECT_EQ(fresh.getKeyFunction(4), 0);
}

TEST_F(KeypadTest, withCncEnabledTheProgrammableInputGoesToTheCncLayer)
{
    // The installed member is declared after the list, so it is constructed later and destroyed
    // earlier, and the list exists for as long as the service is in place.
    struct CncInputs : KeypadClient {
        void cncProgrammableInput(int32_t input) override { inputs.push_back(input); }
        std::vector<int32_t> inputs;
        ScopedService<KeypadClient> installed{this, keypadClient, setKeypadClient};
    } cnc;
    gSystemConfig.setCncBoardPresent(true);
    gSystemConfig.setCncEnabled(true);
    ASSERT_TRUE(gSystemConfig.isCncEnabled());
    registerKeypadHandler(0, record, tag(1), true);
    press(kKeyWide1);
    press(kKeyWideFootswitch);
    EXPECT_EQ(cnc.inputs, (std::vector<int32_t>{5, 4}));
    // The ordinary handler is still called, but with code 0 in place of the ENTER that WIDE1 gives
    // by default.
    EXPECT_EQ(gCalls[0], (Call{1, 0, 1}));
}

TEST_F(KeypadTest, aKeyPostedIntoAFullRingRunsNoFunction)
{
    setKeyFunction(KeypadDevice::Wide1, 5);
    for (int i = 0; i < 3; ++i)
        postKeyEvent(4, true);
    raisedEvents().clear();
    postKeyEvent(kKeyWide1, true);
    // Runs only the queued events and leaves the ring full, so an event seen here could only come
    // from the posting itself. Function 5 would have raised "MeasureCircle".
    EVT_ProcessEvents();
    EXPECT_TRUE(raisedEvents().empty());
}

}  // namespace
