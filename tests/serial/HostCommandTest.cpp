// The host PC's commands, sent by a peer on a pseudo terminal to port 0's own command device.
#include "SerialTestSupport.h"
#include "devices/DeviceHost.h"
#include "devices/InputEvents.h"
#include "devices/Keypad.h"
#include "measure/PointEntry.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "platform/host/FakeHost.h"
#include "probes/core/OpticalEdge.h"
#include "probes/core/OpticalEdgeHardware.h"
#include "probes/windows/OeSetup.h"
#include "screens/core/MainTopLeftWindow.h"
#include "serial/Rs232PcCommandDevice.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

class HostCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        gSetupSettings = new SetupSettings();
        gDisplaySettings = new DisplaySettings();
        gKeypadDevice = &mKeypad;
        gInputEvents.clear();
    }
    void TearDown() override
    {
        gInputEvents.clear();
        gSystemConfig.setZAxisEnabled(mZAxis);
    }

    static std::string versionAnswer() { return "Tarvo\rv" + std::string(gSystemConfig.getSoftwareVersion()) + "\r"; }

    // What the lines answered. "VERSION" follows them, and the device takes lines in order: once
    // its answer is in, the lines have been handled, on a loaded machine as on an idle one.
    std::string answerOf(const std::string& lines)
    {
        const std::string version = versionAnswer();
        std::string got = mPort.exchangeUntil(lines + "VERSION\r", version);
        EXPECT_TRUE(got.ends_with(version)) << "the lines were not all handled: " << got;
        return got.ends_with(version) ? got.substr(0, got.size() - version.size()) : got;
    }

    // Every key code the line posted.
    std::vector<int32_t> keysOf(const std::string& line)
    {
        EXPECT_EQ(answerOf(line + "\r"), "");
        std::vector<int32_t> keys;
        InputEvent event;
        while (readInputEvent(event)) {
            EXPECT_EQ(event.kind, InputEvent::KeyPress);
            keys.push_back(event.value);
        }
        return keys;
    }

    KeepGlobal<CountPtr<SetupSettings>> mKeepSetup{gSetupSettings};
    KeepGlobal<CountPtr<DisplaySettings>> mKeepDisplay{gDisplaySettings};
    KeepGlobal<KeypadDevice*> mKeepKeypad{gKeypadDevice};
    KeepGlobal<ProbedPt> mKeepPoint{gLastEnteredPoint};
    KeepGlobal<bool> mKeepPointNew{gLastEnteredPointNew};
    const bool mZAxis = gSystemConfig.isZAxisEnabled();
    KeypadDevice mKeypad;
    PtyPortFixture mPort;
};

// "@" and a key name, exactly, presses that key; anything else presses nothing.
TEST_F(HostCommands, aRemoteKeyPressNeedsTheExactName)
{
    struct Case {
        const char* line;
        std::vector<int32_t> keys;
    } cases[] = {
        {"@ENTER", {16}}, {"@enter", {}}, {"@ENTER ", {}},     {"@", {}},          {"@-", {15}},
        {"@+", {15}},     {"@R-", {32}},  {"@REMOTE +", {32}}, {"@REMOTE9", {30}}, {"@rf", {34}},
        {"@P", {3}},      {"@5", {9}},    {"@!", {20}},        {"x@E", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(keysOf(c.line), c.keys);
    }
}

// Every line is ended as sendLine ends it (CR by default); unknown lines get no answer.
TEST_F(HostCommands, helpAndVersionAnswerTheirLines)
{
    const std::string help = answerOf("HELP me\r");
    EXPECT_EQ(std::count(help.begin(), help.end(), '\r'), 11);
    EXPECT_EQ(help.rfind("@[0|1|2|3|4|5|6|7|8|9|+|-|.|ENTER|FINISH|QUIT|CANCEL|PRINT|WIDE1|WIDE2 ...\r", 0), 0u);
    EXPECT_NE(help.find("\rOE START TEST\rOE TEACH\rS\rs\rVERSION\r"), std::string::npos);

    const std::string version = versionAnswer();
    EXPECT_EQ(mPort.exchange("VERSION\r", version.size()), version);

    for (const char* ignored : {"FOO\r", "help\r", "\r\n", "OE START TEST\r"})
        EXPECT_EQ(answerOf(ignored), "") << ignored;
}

// A point entered since the last position command answers "A, " once; then the live position
// "D, ". Any line beginning with s or S asks; without a Z axis the third value is 0.
TEST_F(HostCommands, thePositionCommandAnswersTheNewPointOnce)
{
    gSystemConfig.setZAxisEnabled(false);
    gLastEnteredPoint = ProbedPt(PosVec(1.5, -2.25, 7.0), UnitVec(1.0, 0.0, 0.0), CountPtr<ProbeTip>());
    gLastEnteredPointNew = true;
    const std::string x = defaultLinearText(1.5);
    const std::string y = defaultLinearText(-2.25);
    const std::string zero = defaultLinearText(0.0);
    const std::string point = "A, " + x + ", " + y + ", " + zero + "\r";
    EXPECT_EQ(mPort.exchange("s\r", point.size()), point);
    EXPECT_FALSE(gLastEnteredPointNew);
    const std::string live = answerOf("stop\r");
    EXPECT_EQ(live.rfind("D, ", 0), 0u) << live;
    EXPECT_EQ(std::count(live.begin(), live.end(), '\r'), 1);
    EXPECT_EQ(answerOf("S\r").rfind("D, ", 0), 0u);
}

// "ENABLE POE" switches the position-on-edge output on; "OE TEACH" begins the optical edge's
// teach at its first, dark step without leaving or coming back to setup.
TEST_F(HostCommands, theOpticalEdgeCommandsReachTheirHandlers)
{
    KeepGlobal<int32_t> keepMode{gOeMode};
    KeepGlobal<int32_t> keepStep{gOeTeachStep};
    KeepGlobal<bool> keepFromSetup{gOeTeachFromSetup};
    KeepGlobal<MagOeData> keepTeachData{gOeTeachData};
    gOeMode = 0;
    gOeTeachStep = 0;
    gOeTeachFromSetup = true;
    const int32_t prompts = titleMessageCount();
    EXPECT_FALSE(gSetupSettings->isPoeEnabled());
    EXPECT_EQ(answerOf("ENABLE POE\rOE TEACH\r"), "");
    EXPECT_TRUE(gSetupSettings->isPoeEnabled());
    EXPECT_EQ(gOeMode, 1);
    EXPECT_EQ(gOeTeachStep, 1);
    EXPECT_FALSE(gOeTeachFromSetup);
    EXPECT_EQ(titleMessageCount(), prompts + 1);
    clearTitleMessages();
}

// On a unit with optical-edge hardware, "OE START TEST" sets it up for the factory's edge test
// and closes the program; without that hardware it does nothing.
TEST_F(HostCommands, theFactoryEdgeTestNeedsTheHardware)
{
    const bool oeEnabled = gSystemConfig.isOeEnabled();
    const bool full3D = gSystemConfig.isFull3D();
    gSystemConfig.setFull3D(false);
    const bool oePresent = gSystemConfig.isOeBoardPresent();
    for (bool present : {false, true}) {
        SCOPED_TRACE(present);
        gSystemConfig.setOePresent(present);
        FakeHost host;  // the panel window the close message goes to
        setDeviceHost(&host);
        EXPECT_EQ(answerOf("OE START TEST\r"), "");
        setDeviceHost(nullptr);
        EXPECT_EQ(host.quitPending(), present);
        EXPECT_EQ(gSetupSettings->getEncoderResolution(1) == 0.00005, present);
        EXPECT_EQ(gDisplaySettings->getOeProbe() == 1, present);
    }
    EXPECT_DOUBLE_EQ(gDisplaySettings->getMmDisplayRes(), 0.00005);
    EXPECT_TRUE(gSystemConfig.isOeEnabled());
    gSystemConfig.setOePresent(oePresent);
    gSystemConfig.setOeEnabled(oeEnabled);
    gSystemConfig.setFull3D(full3D);
}

}  // namespace
