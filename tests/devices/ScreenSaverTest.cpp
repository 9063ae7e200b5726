/*
 * Tests that the screen saver starts after the idle time-out, draws while it runs, and is ended by
 * input that then goes no further. The idle helper moves the fake clock and runs the idle
 * callbacks once, as a start needs both the elapsed time and a tick. Application handlers for
 * every key and the whole screen record whatever gets past the saver, and the toolkit fake lists
 * the display switches. The last test steps a box saver directly, without any time-out.
 */
#include "DeviceFixture.h"
#include "services/Toolkit.h"

namespace {

std::vector<int32_t> gAppKeys;
int32_t gAppTouches = 0;
void appKey(void*, int32_t key, int32_t pressed)
{
    if (pressed)
        gAppKeys.push_back(key);
}
void appTouch(void*, int32_t, TouchSample*) { ++gAppTouches; }

class ScreenSaverTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        ASSERT_TRUE(initializeHardware());
        gAppKeys.clear();
        gAppTouches = 0;
        registerKeypadHandler(0, appKey, nullptr, true);
        registerTouchHandler(0, 799, 0, 599, appTouch, nullptr);
        // A known colour, so that a test can tell an untouched screen from a changed one.
        screenFillRect(0, 0, 799, 599, 0x7777);
    }
    void idle(uint32_t ms)
    {
        mHost.advanceClock(ms);
        runIdleCallbacks();
    }
};

TEST_F(ScreenSaverTest, startsFromTheIdleTickAfterTheTimeoutAndBlanksTheDisplay)
{
    // The time-out is in minutes: 2 gives 120000 ms, and the saver starts only when more than that
    // has passed, here at 120001.
    gLampSettings.setScreenSaverTimeout(2);
    idle(120000);  // Exactly the time-out: not yet.
    EXPECT_FALSE(isScreenSaverActive());
    EXPECT_EQ(pixel(400, 300), 0x7777);
    idle(1);
    ASSERT_TRUE(isScreenSaverActive());
    EXPECT_FALSE(toolkit().isDisplayOn());
    // The toolkit's display switch blanks the screen (the paint scheduler's, checked with it).
    EXPECT_EQ(mToolkit.switches, std::vector<std::string>{"off"});
}

TEST_F(ScreenSaverTest, aTimeoutOfZeroNeverStarts)
{
    gLampSettings.setScreenSaverTimeout(0);
    idle(100u * 60000u);
    EXPECT_FALSE(isScreenSaverActive());
}

TEST_F(ScreenSaverTest, recentActivityKeepsItOff)
{
    gLampSettings.setScreenSaverTimeout(1);
    idle(50000);
    postKeyEvent(4, true);
    processInputEvents();
    // 100000 ms have passed in all, but only 50000 since the key. The next 10001 bring that to
    // 60001, just over the one-minute limit.
    idle(50000);
    EXPECT_FALSE(isScreenSaverActive());
    idle(10001);
    EXPECT_TRUE(isScreenSaverActive());
}

TEST_F(ScreenSaverTest, aKeyPressOnlyWakesTheUnit)
{
    gLampSettings.setScreenSaverTimeout(1);
    idle(60001);
    ASSERT_TRUE(isScreenSaverActive());
    postKeyEvent(16, true);
    processInputEvents();
    EXPECT_FALSE(isScreenSaverActive());
    EXPECT_TRUE(toolkit().isDisplayOn());
    EXPECT_EQ(mToolkit.switches, (std::vector<std::string>{"off", "on"}));
    EXPECT_TRUE(gAppKeys.empty());
    postKeyEvent(0, false);
    // The press that woke the unit was swallowed; this one, with the saver gone, reaches the
    // application as usual.
    postKeyEvent(17, true);
    processInputEvents();
    EXPECT_EQ(gAppKeys, std::vector<int32_t>{17});
}

TEST_F(ScreenSaverTest, aTouchDownWakesTheUnitAndGoesNoFurther)
{
    gLampSettings.setScreenSaverTimeout(1);
    idle(60001);
    ASSERT_TRUE(isScreenSaverActive());
    TouchSample s;
    s.x = 10;
    s.y = 10;
    s.down = true;
    s.screen = true;
    postTouchEvent(s);
    processInputEvents();
    EXPECT_FALSE(isScreenSaverActive());
    EXPECT_EQ(gAppTouches, 0);
}

TEST_F(ScreenSaverTest, whileRunningEachIdleTickDrawsABox)
{
    gLampSettings.setScreenSaverTimeout(1);
    idle(60001);
    ASSERT_TRUE(isScreenSaverActive());
    int lit = 0;
    for (int i = 0; i < 200; ++i)
        runIdleCallbacks();
    for (int y = 0; y < 600; y += 10)
        for (int x = 0; x < 800; x += 10)
            lit += pixel(x, y) != 0;
    EXPECT_GT(lit, 0);
    wakeScreenSaver();
    EXPECT_FALSE(isScreenSaverActive());
}

TEST_F(ScreenSaverTest, aBoxWithAllLimitsZeroIsBlueOnly)
{
    RandomBoxScreenSaver saver;
    screenFillRect(0, 0, 799, 599, 0);
    for (int i = 0; i < 50; ++i) {
        // Set again before each step, so that every round starts from the all-zero case. The blue
        // limit then becomes 255, as otherwise only black boxes could be drawn.
        saver.setLimits(0, 0, 0);
        saver.step();
        EXPECT_EQ(saver.blueLimit(), 255);
    }
    bool someBlue = false;
    for (int y = 0; y < 600; y += 3)
        for (int x = 0; x < 800; x += 3) {
            RgbTriple c = colorToRgb(pixel(x, y));
            EXPECT_EQ(c.red, 0);
            EXPECT_EQ(c.green, 0);
            // Unpainted pixels and very dark boxes have no blue either, so one blue pixel among
            // those sampled is enough.
            someBlue = someBlue || c.blue != 0;
        }
    EXPECT_TRUE(someBlue);
}

}  // namespace
