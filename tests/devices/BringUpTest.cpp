/*
 * Takes the device layer through its life: a first bring-up that creates the devices and idle
 * callbacks, a second that fills in the board information and key functions, and a shutdown that
 * can be followed by a new start. It also loads encoder setup files and checks the stored value of
 * each axis. The second bring-up relies on the first, and the encoder tests bring up the hardware
 * before they load their file.
 */
#include "DeviceFixture.h"

#include "text/TextList.h"

#include <string>

namespace {

class BringUpTest : public DeviceTest {};

// The devices take nothing from above them until the wiring hands it over: the check reads
// nothing, so it reports no move.
TEST_F(BringUpTest, withoutLinksTheBringUpGoesOnAndTheCheckReadsNothing)
{
    // Empty links leave the check with nothing to read or poll, although the bring-up itself still
    // succeeds.
    setAxisMotionLinks(AxisMotionLinks());
    EXPECT_TRUE(initializeHardware());
    mBoard.setCount(0, 5000);
    serviceAxisMotion();
    EVT_ProcessEvents();
    EXPECT_TRUE(raisedEvents().empty());
    EXPECT_EQ(mBoard.pollCount, 0);
}

TEST_F(BringUpTest, theFirstBringUpCreatesTheDevicesAndIdleCallbacks)
{
    // The clock is moved first, so the bring-up has to take the current tick for the activity
    // check below to hold.
    mHost.advanceClock(777);
    ASSERT_TRUE(initializeHardware());
    EXPECT_NE(gAudioDevice, nullptr);
    EXPECT_NE(gTouchScreenDevice, nullptr);
    EXPECT_NE(gKeypadDevice, nullptr);
    EXPECT_NE(gTsManager, nullptr);
    EXPECT_NE(gKeypadManager, nullptr);
    EXPECT_NE(gScreenSaver, nullptr);
    EXPECT_FALSE(gAudioDevice->isEnabled());
    EXPECT_EQ(gLastActivityTick, mHost.tickCount());
    EXPECT_EQ(gBoardInfo.scale, "???");
    bool cursor = false, saver = false;
    for (const TimerCmdNode* n = getFirstIdleCallback(); n != nullptr; n = TimerCmdList::next(n)) {
        cursor = cursor || n->function == &touchCursorIdle;
        // The function alone is not enough: the callback must also carry the current saver as its
        // user data.
        saver = saver || (n->function == &ScreenSaver::checkTimeout && n->userData == gScreenSaver);
    }
    EXPECT_TRUE(cursor);
    EXPECT_TRUE(saver);
    ASSERT_TRUE(initializeHardware());  // Again: nothing registered twice.
    EXPECT_EQ(gTimerCmdList.count(), 2u);

    ScreenSaver* keptSaver = gScreenSaver;
    shutdownHardware();
    EXPECT_EQ(gAudioDevice, nullptr);
    EXPECT_EQ(gTsManager, nullptr);
    EXPECT_EQ(gKeypadManager, nullptr);
    // Shutdown clears the device and manager pointers but keeps the saver object, so pointers to
    // it stay valid.
    EXPECT_EQ(gScreenSaver, keptSaver);
    shutdownHardware();  // Twice is harmless.
}

// A run that ends with the saver drawing leaves nothing that draws on: the next start-up's screen
// stays its own.
TEST_F(BringUpTest, theShutDownStopsARunningSaverAndTakesTheIdleCallbacksAway)
{
    ASSERT_TRUE(initializeHardware());
    gScreenSaver->start();
    ASSERT_TRUE(gScreenSaver->isRunning());
    shutdownHardware();
    EXPECT_FALSE(gScreenSaver->isRunning());
    EXPECT_EQ(gTimerCmdList.count(), 0u);
    ASSERT_TRUE(initializeHardware());
    EXPECT_FALSE(gScreenSaver->isRunning());
    EXPECT_EQ(gTimerCmdList.count(), 2u);
}

TEST_F(BringUpTest, theSecondBringUpSetsBoardInfoAndLoadsKeyFunctions)
{
    ASSERT_TRUE(initializeHardware());
    // Written between the two bring-ups, because the key functions are loaded from SRAM by the
    // second one.
    sramWrite(1, "KeyFunction2", int32_t(7));
    ASSERT_TRUE(initializeHardwareDevices());
    EXPECT_EQ(getKeyFunction(KeypadDevice::Wide1), 7);
    EXPECT_EQ(gBoardInfo.scale, "0.01m");
    EXPECT_EQ(gBoardInfo.memory, "32MB");
    EXPECT_EQ(gBoardInfo.revision, 0x80u);
    EXPECT_TRUE(isBoardRevisionClass8());
    for (const String& s : gBoardInfo.signalType)
        EXPECT_EQ(s, "1Vpp");
    // Built through lookupText() like the description itself, so the test holds whichever text
    // list is loaded.
    String expected = lookupText("Pellmark");
    expected += ", ";
    expected += lookupText("revision");
    expected += " 0";
    EXPECT_EQ(gBoardInfo.description, expected);
}

TEST_F(BringUpTest, encoderFileValuesAreStoredPerAxis)
{
    // Sections count from 1 and axes from 0, so "Encoder_1" sets axis 0 and "Encoder_3" sets axis
    // 2. TTL=0 is stored as encoder type 1 and TTL=1 as type 0. The loader looks for the spelling
    // "Impedence": the 1 arrives in place of the default 3.
    writeUnitFile("Encoder.5Es",
                  "[Encoder_1]\nTTL=0\n0_deg_gain=100\n90_deg_gain=70000\n0_deg_offset=300\n90_deg_offset=301\n"
                  "Impedence=1\nInterpolation=5\n[Encoder_3]\nTTL=1\n");
    ASSERT_TRUE(initializeHardware());
    loadEncoderSetupFile(false);
    SetupSettings& s = *gSetupSettings;
    EXPECT_EQ(s.getEncoderType(0), 1);
    EXPECT_EQ(s.getGain0Deg(0), 100);
    // 70000 - 65536 leaves 4464.
    EXPECT_EQ(s.getGain90Deg(0), uint16_t(70000));  // Cut to 16 bits.
    EXPECT_EQ(s.getOffset0Deg(0), 300);
    EXPECT_EQ(s.getOffset90Deg(0), 301);
    EXPECT_EQ(s.getImpedance(0), 1);
    EXPECT_EQ(s.getInterpolation(0), 5);
    // Axes 1 and 3 have no section, and axis 2 has nothing but TTL=1; all three end with the same
    // values.
    for (int axis : {1, 2, 3}) {  // The defaults.
        EXPECT_EQ(s.getEncoderType(axis), 0) << axis;
        EXPECT_EQ(s.getGain0Deg(axis), 255) << axis;
        EXPECT_EQ(s.getOffset0Deg(axis), 128) << axis;
        EXPECT_EQ(s.getOffset90Deg(axis), 128) << axis;
        EXPECT_EQ(s.getImpedance(axis), 3) << axis;
        EXPECT_EQ(s.getInterpolation(axis), 2) << axis;
    }
}

TEST_F(BringUpTest, aTtlAxisOnAPciBoardIgnoresTheOtherKeys)
{
    writeUnitFile("Encoder.5Es", "[Encoder_1]\nTTL=1\n0_deg_gain=100\nInterpolation=5\n[Encoder_2]\nTTL=0\n");
    ASSERT_TRUE(initializeHardware());
    loadEncoderSetupFile(true);
    SetupSettings& s = *gSetupSettings;
    // The file asks for a gain of 100 and an interpolation of 5, but with TTL=1 the axis gets 255
    // and 0.
    EXPECT_EQ(s.getGain0Deg(0), 255);
    EXPECT_EQ(s.getOffset0Deg(0), 2560);
    EXPECT_EQ(s.getInterpolation(0), 0);
    EXPECT_EQ(s.getEncoderType(1), 1);
    EXPECT_EQ(s.getOffset0Deg(1), 2560);  // The PCI default, read from the file's absence.
    EXPECT_EQ(s.getInterpolation(1), 2);
}

TEST_F(BringUpTest, ioServicingLogsItsSwitch)
{
    LogCapture log;
    setIoServicing(true);
    setIoServicing(false);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"IoServicing Enabled", "IoServicing disabled"}));
}

}  // namespace
