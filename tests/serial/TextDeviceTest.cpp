// Line assembly and line ends of the text devices.
#include "SerialTestSupport.h"
#include "misc/SetupSettings.h"
#include "serial/Rs232Device.h"

#include <gtest/gtest.h>

namespace {

// Collects finished lines so a test can compare them whole. It is built on the real text device
// and overrides only the line handler, so the assembly and line ends under test are the base
// class's own.
class LineRecorder : public Rs232TextDevice {
public:
    // The size bounds a line: with 256, a run of 400 characters is delivered as its first 255.
    // Size 0 gives a device without a line buffer.
    explicit LineRecorder(int32_t size = 256) : Rs232TextDevice(2, "Lines", size) {}
    std::vector<std::string> mLines;

protected:
    void handleLine(const char* line) override { mLines.push_back(line); }
};

TEST(TextDevice, receivedBytesBecomeLines)
{
    // Each case pairs raw bytes with the lines they must give. In "X\n\r" both LF and CR end a
    // line, so an empty second line follows "X". The NUL case passes its length, 4, because the
    // string would otherwise stop at the NUL.
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"backspace", std::string("AB\bC\r"), {"AC"}},
        {"delete and a backspace too many",
         std::string("\bA\x7f\x7f"
                     "B\r"),
         {"B"}},
        {"LF then CR", std::string("X\n\r"), {"X", ""}},
        {"NUL ends a line", std::string("Y\0Z\r", 4), {"Y", "Z"}},
        {"400 characters", std::string(400, 'a') + "\r", {std::string(255, 'a')}},
        {"a partial line waits", std::string("part"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new device for each case keeps an unfinished line, such as "part", out of the next
        // one.
        LineRecorder device;
        RecordingPort port;
        port.attachDevice(&device, false);
        port.receive(c.bytes);
        EXPECT_TRUE(port.serviceReceive());
        // The ring is emptied even when no line is complete.
        EXPECT_TRUE(port.rxList().isEmpty());
        EXPECT_EQ(device.mLines, c.lines);
    }
}

// A disabled text device, or one without a line buffer, leaves the ring to the devices behind it.
TEST(TextDevice, withoutAnEnabledBufferTheBytesStay)
{
    LineRecorder disabled, empty(0);
    // Attached last and willing to take bytes, so it receives the text only if both devices before
    // it decline.
    RecordingDevice behind("Behind", true);
    RecordingPort port;
    port.attachDevice(&disabled, false);
    port.attachDevice(&empty, false);
    port.attachDevice(&behind, false);
    disabled.setEnabled(false, false);
    port.receive("kept\r");
    EXPECT_TRUE(port.serviceReceive());
    EXPECT_EQ(behind.mReceived, "kept\r");
    EXPECT_TRUE(disabled.mLines.empty() && empty.mLines.empty());
}

// CR LF only when "PostLine" is exactly "10"; a disabled or detached device sends nothing.
TEST(TextDevice, linesEndAsThePrintSettingsSay)
{
    KeepGlobal<CountPtr<SetupSettings>> keep(gSetupSettings);
    gSetupSettings = new SetupSettings();
    struct Case {
        const char* postLine;
        std::string sent;
    } cases[] = {{"10", "OK\r\n"}, {"10 13", "OK\r"}, {"13", "OK\r"}, {"", "OK\r"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.postLine);
        gSetupSettings->setPostLine(String(c.postLine));
        LineRecorder device;
        RecordingPort port;
        port.attachDevice(&device, false);
        EXPECT_TRUE(device.sendLine("OK"));
        // Taking the sent bytes here leaves nothing over, so the later empty result speaks for the
        // disabled device alone.
        EXPECT_EQ(port.sent(), c.sent);
        device.setEnabled(false, false);
        EXPECT_FALSE(device.sendLine("OK"));
        EXPECT_EQ(port.sent(), "");
    }
    LineRecorder detached;
    EXPECT_FALSE(detached.sendLine("OK"));
}

// Remembering keeps the old state to return to; otherwise the new state is the one to return to.
TEST(TextDevice, setEnabledRemembersTheOldStateOnlyWhenAsked)
{
    LineRecorder device;
    // The device starts enabled, so remembering stores true; the second call stores its own new
    // state, false.
    device.setEnabled(false, true);
    EXPECT_TRUE(device.getRestoreEnabled());
    device.setEnabled(false, false);
    EXPECT_FALSE(device.getRestoreEnabled());
    EXPECT_STREQ(Rs232PrinterDevice().getName(), "Printer");
    EXPECT_STREQ(RecordingDevice(nullptr).getName(), "Unknown Device");
}

}  // namespace
