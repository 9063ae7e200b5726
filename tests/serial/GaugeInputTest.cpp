// The gauge interface box, played by a peer on a pseudo terminal, polled by port 0's gauge device
// on the fake host's stepped clock.
#include "serial/GaugeInput.h"
#include "SerialTestSupport.h"
#include "devices/DeviceHost.h"
#include "geometry/core/SettingsSandbox.h"
#include "misc/SetupSettings.h"
#include "platform/host/FakeHost.h"
#include "serial/Rs232PortTable.h"
#include "serial/SerialPorts.h"
#include "support/fakes/ToolkitFake.h"
#include "ui/MessageBoxWindow.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

namespace {

class GaugeInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        setDeviceHost(&mHost);
        mLinks.answer = MessageBoxWindow::kAnswerOk;
        ASSERT_TRUE(gRs232PortTable.attachDevice(&mGauge, 0, false));
    }
    void TearDown() override { setDeviceHost(nullptr); }

    // The next request the device sends, after the clock moved on by ms.
    std::string nextRequest(uint32_t ms)
    {
        mHost.advanceClock(ms);
        std::string got = mPort.exchange("", 1, 500);
        while (!got.empty() && got.back() != '\n') {
            const std::string more = mPort.exchange("", 1, 200);
            if (more.empty())
                break;
            got += more;
        }
        return got;
    }
    // A reply line from the box, handled once the device shows it.
    void boxSays(const std::string& line, int32_t request)
    {
        ASSERT_TRUE(mPort.peer().send(line));
        struct Wait {
            Rs232MitutoyoDevice* gauge;
            int32_t request;
            uint32_t deadline;
        } wait{&mGauge, request, deviceTickCount() + 5};
        ASSERT_TRUE(serviceUntil(
            [](void* user) {
                auto* w = static_cast<Wait*>(user);
                return w->gauge->getRequest() == w->request && w->gauge->getDeadline() == w->deadline;
            },
            &wait, 2000));
    }
    Rs232MitutoyoDevice::Axis axis(int32_t index)
    {
        Rs232MitutoyoDevice::Axis record;
        EXPECT_TRUE(mGauge.handleCommand(0, index, &record));
        return record;
    }

    FakeHost mHost{1000};
    SettingsSandbox mSettings;
    ToolkitFake mLinks;
    Rs232MitutoyoDevice mGauge;
    PtyPortFixture mPort;
};

TEST_F(GaugeInput, valueLinesSetTheAxes)
{
    EXPECT_EQ(nextRequest(0), "A\r\n");
    boxSays("X:+0012.345,Y:-0003.100,Z:+0000.000\r", Rs232MitutoyoDevice::kValues);
    EXPECT_DOUBLE_EQ(axis(0).value, 12.345);
    EXPECT_DOUBLE_EQ(axis(1).value, -3.1);
    EXPECT_DOUBLE_EQ(axis(2).value, 0.0);
    // The next values request follows within milliseconds.
    EXPECT_EQ(nextRequest(6), "A\r\n");
    // Leading characters are skipped up to the axis letter; short tokens keep the value.
    boxSays(" 01 Y:+1.5,Z:\r", Rs232MitutoyoDevice::kValues);
    EXPECT_DOUBLE_EQ(axis(1).value, 1.5);
    EXPECT_DOUBLE_EQ(axis(2).value, 0.0);
    EXPECT_FALSE(axis(0).error);
    // A value no box sends keeps the last one.
    EXPECT_EQ(nextRequest(6), "A\r\n");
    boxSays("X:inf,Y:nan,Z:+1e999\r", Rs232MitutoyoDevice::kValues);
    EXPECT_DOUBLE_EQ(axis(0).value, 12.345);
    EXPECT_DOUBLE_EQ(axis(1).value, 1.5);
    EXPECT_DOUBLE_EQ(axis(2).value, 0.0);
}

TEST_F(GaugeInput, anErrorReplyFlagsItsAxesUntilRead)
{
    EXPECT_EQ(nextRequest(0), "A\r\n");
    boxSays("X:+0001.000\r", Rs232MitutoyoDevice::kValues);
    boxSays("NG07\r", Rs232MitutoyoDevice::kClear);
    const Rs232MitutoyoDevice::Axis first = axis(0);
    EXPECT_DOUBLE_EQ(first.value, 1.0);
    EXPECT_TRUE(first.error);
    EXPECT_FALSE(axis(0).error);
    EXPECT_TRUE(axis(2).error);
    Rs232MitutoyoDevice::Axis record;
    EXPECT_FALSE(mGauge.handleCommand(0, 3, &record));
    EXPECT_FALSE(mGauge.handleCommand(0, -1, &record));
    EXPECT_FALSE(mGauge.handleCommand(0, 0, nullptr));
}

// After an error line the next request clears, unless the LF of a CR LF asks for values again.
TEST_F(GaugeInput, theLineEndDecidesWhatFollowsAnError)
{
    struct Case {
        const char* reply;
        int32_t request;
        const char* next;
    } cases[] = {{"Y E20\r", Rs232MitutoyoDevice::kClear, "C0\r\n"},
                 {"Y E20\r\n", Rs232MitutoyoDevice::kValues, "A\r\n"}};
    EXPECT_EQ(nextRequest(0), "A\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        boxSays(c.reply, c.request);
        EXPECT_EQ(nextRequest(6), c.next);
        EXPECT_TRUE(axis(1).error);
        EXPECT_FALSE(axis(0).error);
    }
}

// Every fourth unanswered request asks; Disable ends the asking, not the polling.
TEST_F(GaugeInput, unansweredRequestsAskUntilDisabled)
{
    EXPECT_EQ(nextRequest(0), "A\r\n");
    mLinks.answer = MessageBoxWindow::kAnswerDisable;
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(nextRequest(3001), "A\r\n");
    EXPECT_TRUE(mLinks.boxes.empty());
    EXPECT_EQ(nextRequest(3001), "A\r\n");
    ASSERT_EQ(mLinks.boxes.size(), 1u);
    EXPECT_EQ(mLinks.boxes.back().buttons, 7);
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(nextRequest(3001), "A\r\n");
    EXPECT_EQ(mLinks.boxes.size(), 1u);
}

// A deadline set just before the tick counter wraps still waits its 3000 ms.
TEST_F(GaugeInput, aDeadlineHoldsAcrossTheTickWrap)
{
    mHost.advanceClock(0xFFFFFC18u - deviceTickCount());
    EXPECT_EQ(nextRequest(0), "A\r\n");
    EXPECT_EQ(nextRequest(2999), "");
    EXPECT_EQ(nextRequest(2), "A\r\n");
}

// The box's line settings reach the port (its termios image) and the setup's serial page; a
// serial print destination becomes the USB printer.
TEST_F(GaugeInput, theSettingsCommandSetsTheBoxesLine)
{
    gSetupSettings->setPrintDestination(1);
    EXPECT_FALSE(mGauge.handleCommand(3, 0, nullptr));
    EXPECT_EQ(gSetupSettings->getPrintDestination(), 0);
    EXPECT_EQ(gSetupSettings->getBaudRate(), 3);
    EXPECT_EQ(gSetupSettings->getWordLength(), 0);
    EXPECT_EQ(gSetupSettings->getParity(), 2);
    EXPECT_EQ(gSetupSettings->getStopBits(), 0);
    const int fd = ::open(mPort.peer().slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    termios image{};
    ASSERT_EQ(tcgetattr(fd, &image), 0);
    ::close(fd);
    EXPECT_EQ(cfgetospeed(&image), speed_t(B9600));
    EXPECT_EQ(image.c_cflag & CRTSCTS, tcflag_t(CRTSCTS));
    // A pseudo terminal keeps 8 bits without parity whatever it is asked; the port holds 7E1.
    EXPECT_EQ(mPort.port().getDataBits(), 7);
    EXPECT_EQ(mPort.port().getParity(), 2);
    EXPECT_EQ(mPort.port().getStopBits(), 1);
    // A disabled gauge hears nothing.
    mGauge.setEnabled(false, false);
    gSetupSettings->setPrintDestination(1);
    mGauge.handleCommand(3, 0, nullptr);
    EXPECT_EQ(gSetupSettings->getPrintDestination(), 1);
    Rs232MitutoyoDevice::Axis record;
    EXPECT_FALSE(mGauge.handleCommand(0, 0, &record));
}

}  // namespace
