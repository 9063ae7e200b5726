// The hot keys page: the functions it shows and stores for the keypad's four programmable inputs,
// which the keypad performs at the next press.
#include "SetupCentreFixture.h"

#include "devices/Keypad.h"
#include "setup/HotKeysPage.h"

namespace {

// The rows from the top: wide foot switch, narrow foot switch, WIDE1, WIDE2.
constexpr int kHotKeyX = 165 + 215 + 40;
constexpr int hotKeyRowY(int row) { return 95 + 50 + 50 * row + 15; }

class HotKeysPage : public SetupCentreTest {
protected:
    void SetUp() override
    {
        SetupCentreTest::SetUp();
        mOldKeypad = gKeypadDevice;
        mKeypad.loadKeyFunctions();
        gKeypadDevice = &mKeypad;
        useTestPages("HotKeys");
    }

    void TearDown() override
    {
        gKeypadDevice = mOldKeypad;
        SetupCentreTest::TearDown();
    }

    void open(int level)
    {
        gSystemConfig.setPasswordLevel(static_cast<uint8_t>(level));
        start();
        CMD_Execute("Setup");
        // The row lies below the twelve the list shows at first: the selection moves down to it.
        ASSERT_NE(page(), nullptr);
        for (uint32_t i = 0; i < gSetupItems.count() && !isShownSetupPage(page()); ++i)
            command("Scroll Setup", 1);
        ASSERT_TRUE(isShownSetupPage(page()));
    }

    static SetupCenterHotKeysWindow* page() { return pageOf<SetupCenterHotKeysWindow>(); }
    static std::string shownFunction(int slot) { return page()->choice(slot)->getValueText().c_str(); }

    KeypadDevice mKeypad;
    KeypadDevice* mOldKeypad = nullptr;
};

}  // namespace

TEST_F(HotKeysPage, showsTheDefaultsAndPrintOnTheWideFootSwitchActsAsThePrintKey)
{
    open(1);
    EXPECT_EQ(shownFunction(KeypadDevice::NarrowFootswitch), "0");
    EXPECT_EQ(shownFunction(KeypadDevice::WideFootswitch), "0");
    EXPECT_EQ(shownFunction(KeypadDevice::Wide1), "1");
    EXPECT_EQ(shownFunction(KeypadDevice::Wide2), "2");
    EXPECT_EQ(mKeypad.translateKey(kKeyWideFootswitch), kKeyNone);
    // Seven steps from No Assignment on the top row, the wide foot switch's.
    for (int i = 0; i < 7; ++i)
        touch(kHotKeyX, hotKeyRowY(0));
    EXPECT_EQ(shownFunction(KeypadDevice::WideFootswitch), "7");
    key(kKeyFinish);
    EXPECT_EQ(getKeyFunction(KeypadDevice::WideFootswitch), 7);
    EXPECT_EQ(getKeyFunction(KeypadDevice::NarrowFootswitch), 0);
    EXPECT_EQ(mKeypad.translateKey(kKeyWideFootswitch), kKeyPrint);
    KeypadDevice restarted;
    restarted.loadKeyFunctions();
    EXPECT_EQ(restarted.getKeyFunction(KeypadDevice::WideFootswitch), 7);
}

TEST_F(HotKeysPage, belowLevelOneTheAssignmentsShowButDoNotChange)
{
    mKeypad.setKeyFunction(KeypadDevice::Wide2, 4);
    open(0);
    EXPECT_EQ(shownFunction(KeypadDevice::Wide2), "4");
    touch(kHotKeyX, hotKeyRowY(3));
    key(kKeyFinish);
    EXPECT_EQ(getKeyFunction(KeypadDevice::Wide2), 4);
}
