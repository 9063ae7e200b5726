// The serial port page on the setup frame: the line settings it shows and stores, the port it
// configures on every save, and the delay boxes.
#include "SetupCentreFixture.h"

#include "misc/SetupSettings.h"
#include "setup/PortsPage.h"

namespace {

using PortValue = SetupCenterPortsWindow::Value;

// The page's value controls on the screen: the page starts at (165,95).
constexpr int kPortValueX = 165 + 185 + 40;
// The screen y is the page's top at 95 plus the place within the page: 95 + 87 = 182 here, and 95
// + 203 = 298 for the delay box below.
constexpr int kPortBaudY = 95 + 72 + 15;
constexpr int kPortEocY = 95 + 190 + 13;

// Here the page is worked by touches and keys as on the unit, and the results are read from the
// stored settings and from the lines that mSerial recorded.
class PortsPage : public SetupCentreTest {
protected:
    void SetUp() override
    {
        SetupCentreTest::SetUp();
        useTestPages("SetupPorts");
    }

    void open(int level = 1)
    {
        // The level comes first, so that it already holds when the page is shown. Level 0 is used
        // to show that the page refuses changes.
        gSystemConfig.setPasswordLevel(static_cast<uint8_t>(level));
        start();
        CMD_Execute("Setup");
        command("Select Setup Item", rowOf<SetupCenterPortsWindow>());
        ASSERT_NE(portsPage(), nullptr);
    }

    static SetupCenterPortsWindow* portsPage() { return pageOf<SetupCenterPortsWindow>(); }
    static std::string portShown(PortValue v) { return portsPage()->value(v)->getValueText().c_str(); }
};

}  // namespace

TEST_F(PortsPage, showsTheDefaultsAndEverySaveConfiguresThePortAlsoUnchanged)
{
    open();
    // The choices show the index of the setting, not its value: baud index 7 is 115200 and word
    // length index 1 is 8 bits.
    EXPECT_EQ(portShown(PortValue::kBaud), "7");
    EXPECT_EQ(portShown(PortValue::kWordLength), "1");
    EXPECT_EQ(portShown(PortValue::kStopBits), "0");
    EXPECT_EQ(portShown(PortValue::kParity), "0");
    EXPECT_EQ(portShown(PortValue::kEocDelay), "0");
    EXPECT_EQ(portShown(PortValue::kEolDelay), "0");
    EXPECT_EQ(portShown(PortValue::kSendOnEdge), "0");
    // Drops what was configured before this point, so that the line checked below can only come
    // from leaving setup with nothing changed.
    mSerial.lines.clear();
    key(kKeyFinish);
    EXPECT_FALSE(gSetupActive);
    ASSERT_FALSE(mSerial.lines.empty());
    EXPECT_EQ(mSerial.lines.back(), "115200 8 0 1 0");

    // The baud choice wraps from 115200 to 1200.
    gSystemConfig.setPasswordLevel(1);
    // No item is selected this time, so the touch relies on the ports page still being the one
    // shown.
    CMD_Execute("Setup");
    touch(kPortValueX, kPortBaudY);
    EXPECT_EQ(portShown(PortValue::kBaud), "0");
    mSerial.lines.clear();
    key(kKeyFinish);
    EXPECT_EQ(gSetupSettings->getBaudRate(), 0);
    ASSERT_FALSE(mSerial.lines.empty());
    EXPECT_EQ(mSerial.lines.back(), "1200 8 0 1 0");
}

TEST_F(PortsPage, storedIndexesConfigureTheirLineAndTheDelaysTakeWholeNumbersOnly)
{
    // The indexes are stored before open(), so the page loads them. Baud 3 is 9600, word length 0
    // is 7 bits, stop bits 1 is 2 and parity 2 stays 2, which gives "9600 7 2 2 0" with parity
    // ahead of the stop bits.
    gSetupSettings->setBaudRate(QuickString("3"));
    gSetupSettings->setWordLength(QuickString("0"));
    gSetupSettings->setStopBits(QuickString("1"));
    gSetupSettings->setParity(QuickString("2"));
    open();
    touch(kPortValueX, kPortEocY);
    // The sign and the point leave no trace in the box, and the ninth digit is dropped: 123456789
    // becomes 12345678.
    key(kKeySign);
    typeDigits("123456789");
    key(kKeyDecimalPoint);
    key(kKeyEnter);
    EXPECT_EQ(portShown(PortValue::kEocDelay), "12345678");
    mSerial.lines.clear();
    key(kKeyFinish);
    ASSERT_FALSE(mSerial.lines.empty());
    EXPECT_EQ(mSerial.lines.back(), "9600 7 2 2 0");
    EXPECT_EQ(gSetupSettings->getEOCDelay(), 12345678);
    EXPECT_EQ(gSetupSettings->getEOLDelay(), 0);
}

TEST_F(PortsPage, belowLevelOneTouchesAndKeysChangeNothing)
{
    // A value other than the default 0, so that a delay which was reset would show up as well as
    // one that was typed over.
    gSetupSettings->setEOCDelay(42);
    open(0);
    // At level 1 this touch would wrap the baud index from 7 to 0, as the first test shows.
    touch(kPortValueX, kPortBaudY);
    touch(kPortValueX, kPortEocY);
    typeDigits("9");
    key(kKeyEnter);
    key(kKeyFinish);
    EXPECT_EQ(gSetupSettings->getBaudRate(), 7);
    EXPECT_EQ(gSetupSettings->getEOCDelay(), 42);
}
