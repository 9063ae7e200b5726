#include "DeviceFixture.h"

#include "module/NotConnected.h"
#include "services/AxisBoard.h"
#include "services/ScopedService.h"
#include "text/TextList.h"

#include <algorithm>
#include <string>

namespace {

class BringUpTest : public DeviceTest {};

TEST_F(BringUpTest, theBoardIsChosenByTheIniSwitches)
{
    struct Case {
        const char* name;
        const char* ini;
        bool installed;
        bool usb;
        bool ok;
        int32_t type;
        int detects;
        const char* line;
    } cases[] = {
        {"no file", nullptr, false, false, true, 13, 0, nullptr},
        {"both off", "[AxisBd]\nUseAxisBoard=0\nusb_on=0\n", true, true, true, 13, 0, nullptr},
        {"installed found", "[AxisBd]\nUseAxisBoard=1\n", true, false, true, 3, 1, nullptr},
        {"installed missing", "[AxisBd]\nUseAxisBoard=1\n", false, false, true, 13, 1, nullptr},
        {"usb found", "[axisbd]\nusb_on=1\n", false, true, true, 10, 0, nullptr},
        {"usb missing", "[AxisBd]\nusb_on=1\n", false, false, false, -1, 0, "Unable to locate USB Axis Board"},
    };
    for (const Case& c : cases) {
        if (c.ini != nullptr)
            writeUnitFile("tarvo.ini", c.ini);
        else
            std::remove(mHome.file("tarvo.ini").c_str());
        AxisBoardFake fresh;
        fresh.installed = c.installed;
        fresh.usb = c.usb;
        LogCapture log;
        EXPECT_EQ(initializeHardware(), c.ok) << c.name;
        EXPECT_EQ(fresh.detects, c.detects) << c.name;
        if (c.ok) {
            ASSERT_TRUE(fresh.isBoardPresent()) << c.name;
            EXPECT_EQ(fresh.getBoardType(), c.type) << c.name;
            EXPECT_EQ(fresh.initMode, 0);
            EXPECT_EQ(fresh.resets, 1);
            EXPECT_EQ(fresh.searchStarts, 1);
            EXPECT_FALSE(fresh.searchOn);
        }
        if (c.line != nullptr) {
            EXPECT_TRUE(log.contains(c.line)) << c.name;
        }
    }
    setAxisBoard(&mBoard);
}

TEST_F(BringUpTest, theBringUpFallsBackToTheEmulatedBoardAndFailsWithoutUsb)
{
    ASSERT_TRUE(initializeHardware());
    EXPECT_EQ(board()->getBoardType(), 13);
    writeUnitFile("tarvo.ini", "[AxisBd]\nusb_on=1\n");
    {
        AxisBoardFake fresh;
        LogCapture log;
        EXPECT_FALSE(initializeHardware());
        EXPECT_TRUE(log.contains("Unable to locate USB Axis Board"));
    }
    setAxisBoard(&mBoard);
}

TEST_F(BringUpTest, aFailedBoardStartLeavesTheBoardInUse)
{
    {
        AxisBoardFake failing;
        failing.startsWell = false;
        EXPECT_TRUE(initializeHardware());
        EXPECT_EQ(failing.type, 13);
        EXPECT_EQ(failing.resets, 1);
        EXPECT_EQ(failing.searchStarts, 1);
    }
    setAxisBoard(&mBoard);
}

TEST_F(BringUpTest, withoutInstalledLinksTheBringUpGoesOn)
{
    ScopedService<AxisBoard> noBoard{nullptr, axisBoard, setAxisBoard};
    EXPECT_TRUE(initializeHardware());
    serviceAxisMotion();
    EXPECT_TRUE(raisedEvents().empty());
}

// Without a board nothing is read: no counts, no board type, no latched point; each gap is
// logged once however often it is reached.
TEST_F(BringUpTest, withoutABoardNothingIsReadAndEachGapIsLoggedOnce)
{
    struct Case {
        const char* function;
        bool (*read)();  // true when the default claims something
    };
    const Case cases[] = {
        {"AxisBoard::getCounts",
         [] {
             int32_t counts[4] = {1, 1, 1, 1};
             int32_t second[4] = {1, 1, 1, 1};
             bool errors[4] = {true, true, true, true};
             return axisBoard().getCounts(counts, second, errors) || counts[0] != 0 || second[3] != 0 || errors[2];
         }},
        {"AxisBoard::getBoardType", [] { return axisBoard().getBoardType() != 0; }},
        {"AxisBoard::isBoardPresent", [] { return axisBoard().isBoardPresent(); }},
        {"AxisBoard::getOpticalEdgeHold",
         [] {
             int32_t counts[4] = {};
             int32_t status[4] = {};
             return axisBoard().getOpticalEdgeHold(counts, status);
         }},
    };
    ScopedService<AxisBoard> noBoard{nullptr, axisBoard, setAxisBoard};
    const bool notices = notConnectedNotices();
    setNotConnectedNotices(true);
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(c.read()) << c.function;
        EXPECT_FALSE(c.read()) << c.function;
        const std::string line = std::string(c.function) + " not connected";
        EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                                [&](const std::string& l) { return l.find(line) != std::string::npos; }),
                  1)
            << c.function;
    }
    setNotConnectedNotices(notices);
}

TEST_F(BringUpTest, theFirstBringUpCreatesTheDevicesAndIdleCallbacks)
{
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
    EXPECT_EQ(gScreenSaver, keptSaver);
    shutdownHardware();  // Twice is harmless.
}

TEST_F(BringUpTest, theSecondBringUpSetsBoardInfoAndLoadsKeyFunctions)
{
    ASSERT_TRUE(initializeHardware());
    sramWrite(1, "KeyFunction2", int32_t(7));
    ASSERT_TRUE(initializeHardwareDevices());
    EXPECT_EQ(getKeyFunction(KeypadDevice::Wide1), 7);
    EXPECT_EQ(gBoardInfo.scale, "0.01m");
    EXPECT_EQ(gBoardInfo.memory, "32MB");
    EXPECT_EQ(gBoardInfo.revision, 0x80u);
    EXPECT_TRUE(isBoardRevisionClass8());
    for (const String& s : gBoardInfo.signalType)
        EXPECT_EQ(s, "1Vpp");
    String expected = lookupText("Pellmark");
    expected += ", ";
    expected += lookupText("revision");
    expected += " 0";
    EXPECT_EQ(gBoardInfo.description, expected);
}

TEST_F(BringUpTest, aFull3DMachineGetsTheProbeInput)
{
    ASSERT_TRUE(initializeHardware());
    gSystemConfig.setFull3D(true);
    ASSERT_TRUE(initializeHardwareDevices());
    EXPECT_EQ(board()->probeSource, 2);
    EXPECT_EQ(board()->probeInput, 1);
}

TEST_F(BringUpTest, encoderFileValuesAreStoredPerAxis)
{
    writeUnitFile("Encoder.5Es",
                  "[Encoder_1]\nTTL=0\n0_deg_gain=100\n90_deg_gain=70000\n0_deg_offset=300\n90_deg_offset=301\n"
                  "Impedence=1\nInterpolation=5\n[Encoder_3]\nTTL=1\n");
    ASSERT_TRUE(initializeHardware());
    loadEncoderSetupFile();
    SetupSettings& s = *gSetupSettings;
    EXPECT_EQ(s.getEncoderType(0), 1);
    EXPECT_EQ(s.getGain0Deg(0), 100);
    EXPECT_EQ(s.getGain90Deg(0), uint16_t(70000));  // Cut to 16 bits.
    EXPECT_EQ(s.getOffset0Deg(0), 300);
    EXPECT_EQ(s.getOffset90Deg(0), 301);
    EXPECT_EQ(s.getImpedance(0), 1);
    EXPECT_EQ(s.getInterpolation(0), 5);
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
    mBoard.pci = true;
    loadEncoderSetupFile();
    SetupSettings& s = *gSetupSettings;
    EXPECT_EQ(s.getGain0Deg(0), 255);
    EXPECT_EQ(s.getOffset0Deg(0), 2560);
    EXPECT_EQ(s.getInterpolation(0), 0);
    EXPECT_EQ(s.getEncoderType(1), 1);
    EXPECT_EQ(s.getOffset0Deg(1), 2560);  // The PCI default, read from the file's absence.
    EXPECT_EQ(s.getInterpolation(1), 2);
}

TEST_F(BringUpTest, serviceBoardRunsOnlyForACncBoard)
{
    ASSERT_TRUE(initializeHardware());
    serviceBoard();
    EXPECT_EQ(board()->serviceCount, 0);
    mBoard.cnc = true;
    runBoardServiceHook();  // The bus's hook is ours.
    EXPECT_EQ(board()->serviceCount, 1);
}

TEST_F(BringUpTest, ioServicingLogsItsSwitch)
{
    LogCapture log;
    setIoServicing(true);
    setIoServicing(false);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"IoServicing Enabled", "IoServicing disabled"}));
}

}  // namespace
