// The lamps page on the setup frame with the real lamp settings: the blocks of the enabled
// lights, the voltages typed with either radix, the quad light's four outputs and the USB light
// controller, which has no voltage window.
#include "SetupCentreFixture.h"

#include "misc/DisplaySettings.h"
#include "misc/LampSettings.h"
#include "setup/LampsPage.h"
#include "storage/SramApi.h"

#include <string>

namespace {

using LampsW = SetupCenterLampsWindow;
// Control rectangles are relative to the page, so press() adds this origin to get a screen point.
constexpr int kLampsX = 165, kLampsY = 95;

class LampsPage : public SetupCentreTest {
protected:
    void SetUp() override
    {
        SetupCentreTest::SetUp();
        gDisplaySettings = new DisplaySettings;
        // Whole copies, because the tests change both globals through many setters; TearDown puts
        // them back in one step.
        mConfig = gSystemConfig;
        mLamps = gLampSettings;
        useTestPages("Lamps");
    }
    void TearDown() override
    {
        gLampSettings = mLamps;
        gSystemConfig = mConfig;
        SetupCentreTest::TearDown();
    }

    // Sets all four lights at each call, so no light stays on from an earlier case.
    static void lights(bool bottom, bool top, bool quad, bool usb)
    {
        gSystemConfig.setBottomLightEnabled(bottom);
        gSystemConfig.setTopLightEnabled(top);
        gSystemConfig.setQuadLightEnabled(quad);
        gSystemConfig.setLorunLightEnabled(usb);
    }
    // Call lights() first, since the blocks depend on the enabled lights. The result can be null,
    // which the callers check.
    LampsW* open()
    {
        gSystemConfig.setPasswordLevel(1);
        start();
        CMD_Execute("Setup");
        command("Select Setup Item", rowOf<LampsW>());
        return pageOf<LampsW>();
    }
    static void press(Control* control)
    {
        // A failed ASSERT leaves only this function; the calling test goes on.
        ASSERT_NE(control, nullptr);
        const ScrRect& r = *control->getRect();
        // Ten pixels in from the top left corner, so the touch falls inside the control and not on
        // its edge.
        touch(kLampsX + r.getLeft() + 10, kLampsY + r.getTop() + 10);
    }
    // Types into a box; an empty text empties it.
    static void typeInto(Control* box, const char* text)
    {
        press(box);
        // One digit followed by Cancel leaves the box empty, which Enter then confirms.
        if (*text == '\0') {
            key(kKeyDigit0);
            key(kKeyCancel);
        }
        // Both radix characters go to the same decimal key. Anything else must be a digit, as its
        // key code is counted from kKeyDigit0: '5' gives kKeyDigit0 + 5.
        for (const char* c = text; *c != '\0'; ++c)
            key(*c == '.' || *c == ',' ? kKeyDecimalPoint : kKeyDigit0 + (*c - '0'));
        key(kKeyEnter);
    }

    SystemConfig mConfig;
    LampSettings mLamps;
};

}  // namespace

TEST_F(LampsPage, blocksOfTheEnabledLights)
{
    struct Case {
        bool bottom, top, quad;
        int tops[LampsW::kBlocks];  // -1: not built
    };
    // Blocks are 150 apart and close up over a missing light: without the top light the quad block
    // moves from 325 to 175.
    for (const Case& c : {Case{false, true, false, {-1, 25, -1}}, Case{true, true, true, {25, 175, 325}},
                          Case{true, false, true, {25, -1, 175}}}) {
        SCOPED_TRACE(std::to_string(c.bottom) + std::to_string(c.top) + std::to_string(c.quad));
        lights(c.bottom, c.top, c.quad, false);
        LampsW* page = open();
        ASSERT_NE(page, nullptr);
        for (int32_t block = 0; block < LampsW::kBlocks; ++block) {
            Control* inverted = page->part(block, LampsW::kInverted);
            // The switch lies 30 below the top of its block, so a switch at 55 means a block at
            // 25. A block that was not built compares as -1.
            EXPECT_EQ(inverted != nullptr ? inverted->getRect()->getTop() - 30 : -1, c.tops[block]) << block;
            if (inverted == nullptr)
                continue;
            EXPECT_EQ(inverted->getRect()->getLeft(), 260);
            const ScrRect& maximum = *page->part(block, LampsW::kMaxVoltage)->getRect();
            EXPECT_EQ(maximum.getTop(), c.tops[block] + 60);
            EXPECT_EQ(maximum.getWidth(), 60);
            EXPECT_EQ(page->part(block, LampsW::kMinVoltage)->getRect()->getTop(), c.tops[block] + 90);
        }
        // Closes the setup so that the next case can open it with other lights.
        key(kKeyFinish);
    }
}

TEST_F(LampsPage, voltagesAndInversionAreStoredForEveryOutputOfTheLight)
{
    lights(true, false, true, false);
    // With this radix "2,5" has to be read as 2.5.
    gDisplaySettings->setEuroRadix(true);
    // A minimum other than zero, so that an emptied box stored as 0 would show up.
    gLampSettings.setLampVoltageMin(0, 1.0);
    LampsW* page = open();
    ASSERT_NE(page, nullptr);
    typeInto(page->part(0, LampsW::kMaxVoltage), "2,5");
    typeInto(page->part(0, LampsW::kMinVoltage), "");
    press(page->part(2, LampsW::kInverted));
    // Above the limit: 6 is expected to be stored as 5.0.
    typeInto(page->part(2, LampsW::kMaxVoltage), "6");
    typeInto(page->part(2, LampsW::kMinVoltage), "1,5");
    key(kKeyFinish);
    EXPECT_DOUBLE_EQ(gLampSettings.getLampVoltageMax(0), 2.5);
    EXPECT_DOUBLE_EQ(gLampSettings.getLampVoltageMin(0), 1.0) << "an emptied box keeps the voltage";
    EXPECT_FALSE(gLampSettings.isLampInverted(0));
    // The single quad block writes to lamps 2 to 5, so each of the four must hold the same values.
    for (int32_t lamp = 2; lamp <= 5; ++lamp) {
        SCOPED_TRACE(lamp);
        EXPECT_TRUE(gLampSettings.isLampInverted(lamp));
        EXPECT_DOUBLE_EQ(gLampSettings.getLampVoltageMax(lamp), 5.0);
        EXPECT_DOUBLE_EQ(gLampSettings.getLampVoltageMin(lamp), 1.5);
        const std::string key = "LampVoltageMin" + std::to_string(lamp);
        // The default of 0.0 makes a key that was never written fail against 1.5.
        EXPECT_DOUBLE_EQ(sramRead(15, key.c_str(), 0.0), 1.5);
    }
    EXPECT_DOUBLE_EQ(gLampSettings.getLampVoltageMax(1), 5.0) << "the top light is not on the page";
}

TEST_F(LampsPage, theUsbLightControllerHasOnlyTheInvertedSwitches)
{
    lights(true, false, false, true);
    // Set before the page opens, to show that the save takes nothing else from the hidden voltage
    // boxes.
    gLampSettings.setLampVoltageMax(0, 4.0);
    LampsW* page = open();
    ASSERT_NE(page, nullptr);
    // The voltage parts are still built for this controller but hidden, so part() must not return
    // null for them.
    for (LampsW::Part p : {LampsW::kMaxVoltage, LampsW::kMinVoltage, LampsW::kMaxLabel, LampsW::kMinLabel})
        EXPECT_TRUE(page->part(0, p)->isHidden()) << p;
    press(page->part(0, LampsW::kInverted));
    key(kKeyFinish);
    EXPECT_TRUE(gLampSettings.isLampInverted(0));
    EXPECT_DOUBLE_EQ(gLampSettings.getLampVoltageMax(0), 4.0);
    EXPECT_DOUBLE_EQ(gLampSettings.getLampVoltageMin(0), 0.0);
}
