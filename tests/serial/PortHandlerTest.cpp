// The port's rings and devices, and the table that reaches the ports, on a recording platform side.
#include "SerialTestSupport.h"
#include "serial/Rs232PortTable.h"
#include "support/fakes/ToolkitFake.h"
#include "ui/MessageBoxWindow.h"

#include <gtest/gtest.h>

namespace {

// A write queues what fits; only a complete write starts the transmitter.
TEST(PortHandler, writeQueuesWhatFitsAndStartsOnlyWhenAllDid)
{
    struct Case {
        int32_t length;
        bool result;
        int32_t queued;
        int32_t starts;
    } cases[] = {{10, true, 10, 1}, {5000, false, 4095, 0}, {0, false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        RecordingPort port;
        std::vector<uint8_t> bytes(std::size_t(c.length) + 1, 'x');
        EXPECT_EQ(port.write(bytes.data(), c.length), c.result);
        EXPECT_EQ(port.txList().count(), c.queued);
        EXPECT_EQ(port.mStarts, c.starts);
    }
}

// Slots 0 and 1 are the port's own printer and host command devices, enabled; an added device
// disables them, one at the front goes to slot 2 and moves the others up, and a 15th is refused
// with the own devices disabled all the same.
TEST(PortHandler, addedDevicesFillTheSlotsFromTwo)
{
    // Declared before the port, which detaches them when it goes.
    RecordingDevice programmer("Programmer"), front("Front"), fifteenth("Fifteenth");
    std::vector<std::unique_ptr<RecordingDevice>> more;
    RecordingPort port;
    ASSERT_NE(port.getDevice(0), nullptr);
    EXPECT_EQ(port.getDevice(0)->getTypeId(), Rs232Device::kPrinter);
    EXPECT_EQ(port.getDevice(1)->getTypeId(), Rs232Device::kPcComm);
    EXPECT_TRUE(port.getDevice(0)->isEnabled() && port.getDevice(1)->isEnabled());

    EXPECT_TRUE(port.attachDevice(&programmer, false));
    EXPECT_FALSE(port.getDevice(0)->isEnabled() || port.getDevice(1)->isEnabled());
    EXPECT_TRUE(port.attachDevice(&front, true));
    EXPECT_EQ(port.getDevice(2), &front);
    EXPECT_EQ(port.getDevice(3), &programmer);
    EXPECT_EQ(front.getPort(), &port);

    for (int32_t i = 0; i < 12; ++i) {
        more.push_back(std::make_unique<RecordingDevice>("More"));
        EXPECT_TRUE(port.attachDevice(more.back().get(), false));
    }
    port.resetDevices();
    EXPECT_TRUE(port.getDevice(0)->isEnabled());
    EXPECT_FALSE(port.attachDevice(&fifteenth, false));
    EXPECT_FALSE(port.getDevice(0)->isEnabled() || port.getDevice(1)->isEnabled());
    EXPECT_EQ(fifteenth.getPort(), nullptr);
    EXPECT_FALSE(port.attachDevice(nullptr, false));
}

// An exclusive device owns the port: a second cannot be attached or enabled, and the line
// settings are refused while it owns it, except for the baud rate.
TEST(PortHandler, anExclusiveOwnerLocksTheLineSettings)
{
    RecordingDevice owner("Owner", false, true), other("Other", false, true);
    RecordingPort port;
    ASSERT_TRUE(port.attachDevice(&owner, false));
    EXPECT_TRUE(port.hasOwner());
    EXPECT_FALSE(port.attachDevice(&other, false));

    EXPECT_FALSE(port.configure(9600, 7, 2, 2, 1, nullptr));
    EXPECT_EQ(port.getBaudRate(), 38400);
    EXPECT_EQ(port.getDataBits(), 8);
    EXPECT_EQ(port.mApplies, 0);
    port.setBaudRate(19200);
    EXPECT_EQ(port.getBaudRate(), 19200);
    EXPECT_EQ(port.mApplies, 1);

    // Released, a second exclusive device may come, but not be enabled while the first owns again.
    EXPECT_TRUE(port.disableDevice("Owner"));
    EXPECT_FALSE(port.hasOwner());
    ASSERT_TRUE(port.attachDevice(&other, false));
    other.setEnabled(false, false);
    EXPECT_FALSE(port.enableDevice("Owner"));
    EXPECT_FALSE(owner.isEnabled());
    EXPECT_TRUE(port.configure(9600, 7, 2, 2, 1, &other));
    EXPECT_EQ(port.getParity(), 2);
}

// Disabling the only enabled added device gives the port back to its own devices; enabling one
// takes it from them.
TEST(PortHandler, theOwnDevicesServeWhenNoAddedDeviceIsEnabled)
{
    RecordingDevice a("A"), b("B");
    RecordingPort port;
    port.attachDevice(&a, false);
    port.attachDevice(&b, false);
    EXPECT_TRUE(port.disableDevice("A"));
    EXPECT_FALSE(port.getDevice(0)->isEnabled());
    EXPECT_TRUE(port.disableDevice("B"));
    EXPECT_TRUE(port.getDevice(0)->isEnabled() && port.getDevice(1)->isEnabled());
    EXPECT_FALSE(port.disableDevice("C"));
    EXPECT_TRUE(port.enableDevice("B"));
    EXPECT_FALSE(port.getDevice(1)->isEnabled());
    EXPECT_EQ(port.findEnabledDeviceByName("B"), &b);
    EXPECT_EQ(port.findEnabledDeviceByName("A"), nullptr);
    EXPECT_EQ(port.findEnabledDeviceOfType(0), &b);
    EXPECT_EQ(port.getEnabledDevice(2), nullptr);
    EXPECT_EQ(port.getEnabledDevice(3), &b);
}

// Received bytes go to the first device that takes them: the printer never does, a disabled
// host command device leaves them; the devices behind the taker see nothing. Device commands go
// in slot order to the first that answers.
TEST(PortHandler, receivedBytesAndCommandsGoToTheFirstDeviceThatTakesThem)
{
    RecordingDevice quiet("Quiet"), taker("Taker", true), behind("Behind", true);
    RecordingPort port;
    port.attachDevice(&quiet, false);
    port.attachDevice(&taker, false);
    port.attachDevice(&behind, false);
    port.receive("ABC\r");
    EXPECT_TRUE(port.serviceReceive());
    EXPECT_EQ(taker.mReceived, "ABC\r");
    EXPECT_EQ(behind.mReceived, "");

    taker.mAnswers = true;
    behind.mAnswers = true;
    EXPECT_TRUE(port.sendDeviceCommand(3, 0, nullptr));
    EXPECT_EQ(quiet.mCommands, std::vector<int32_t>{3});
    EXPECT_EQ(taker.mCommands, std::vector<int32_t>{3});
    EXPECT_TRUE(behind.mCommands.empty());
    taker.mAnswers = false;
    behind.mAnswers = false;
    EXPECT_FALSE(port.sendDeviceCommand(0, 1, nullptr));
}

// Every table call is false for an index outside 0-2 or an empty slot.
TEST(PortTable, aBadIndexOrAnEmptySlotIsRefused)
{
    RecordingDevice device("D");
    RecordingPort port;
    ASSERT_TRUE(gRs232PortTable.attachHandler(&port, 0));
    EXPECT_FALSE(gRs232PortTable.attachHandler(&port, 0));
    const uint8_t byte = 'x';
    for (int32_t index : {3, -1, 1, 2}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(gRs232PortTable.attachDevice(&device, index, false));
        EXPECT_FALSE(gRs232PortTable.enableDevice("D", index));
        EXPECT_FALSE(gRs232PortTable.disableDevice("D", index));
        EXPECT_FALSE(gRs232PortTable.resetDevices(index));
        EXPECT_FALSE(gRs232PortTable.configure(index, 9600, 8, 0, 1, 0));
        EXPECT_FALSE(gRs232PortTable.write(&byte, 1, index));
        EXPECT_FALSE(gRs232PortTable.sendString("x", index));
        EXPECT_FALSE(gRs232PortTable.sendToDeviceType("x", 0, index));
        EXPECT_FALSE(gRs232PortTable.printText("x", index));
        EXPECT_FALSE(gRs232PortTable.sendDeviceCommand(3, 0, nullptr, index));
        EXPECT_FALSE(gRs232PortTable.connectPrinterCable(index));
        EXPECT_FALSE(gRs232PortTable.removePrinterCable(index));
    }
    EXPECT_EQ(device.getPort(), nullptr);
    EXPECT_EQ(port.mStarts, 0);
    EXPECT_TRUE(gRs232PortTable.sendString("ok", 0));
    EXPECT_TRUE(gRs232PortTable.printText("!", 0));
    EXPECT_EQ(port.sent(), "ok!");
    EXPECT_EQ(gRs232PortTable.detachHandler(0), &port);
}

// A device's service that runs nested main-loop steps, as a message box does.
void nestedMainLoopStep()
{
    gRs232PortTable.serviceReceive();
    gRs232PortTable.serviceDevices();
}

// While a device's service runs a nested step, received bytes are still delivered but the devices
// are not serviced again.
TEST(PortTable, aNestedStepDeliversBytesButDoesNotServiceTheDevicesAgain)
{
    RecordingDevice device("Nested", true);
    RecordingPort port;
    ASSERT_TRUE(gRs232PortTable.attachHandler(&port, 0));
    port.attachDevice(&device, false);
    device.mOnService = nestedMainLoopStep;
    port.receive("late");
    gRs232PortTable.serviceDevices();
    EXPECT_EQ(device.mServices, 1);
    EXPECT_EQ(device.mReceived, "late");
    gRs232PortTable.serviceDevices();
    EXPECT_EQ(device.mServices, 2);
    gRs232PortTable.detachHandler(0);
}

// The printer cable: the added devices step aside, remembered, while the operator switches the
// cable; No, or removing the cable afterwards, brings them back. Each question comes once: after
// No the printer is off the port already, so the print's end asks nothing more.
TEST(PortHandler, thePrinterCableSwitchesThePortForAWhile)
{
    struct Case {
        const char* name;
        int32_t answer;
        bool result;
        std::vector<int32_t> boxes;
        bool printerAfter;
    } cases[] = {
        {"Yes", MessageBoxWindow::kAnswerYes, true, {1}, true},
        {"No", MessageBoxWindow::kAnswerNo, false, {1, 2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolkitFake links;
        links.answer = c.answer;
        RecordingDevice host("Host");
        RecordingPort port;
        port.attachDevice(&host, false);
        EXPECT_EQ(port.connectPrinterCable(), c.result);
        std::vector<int32_t> asked;
        for (const ToolkitFake::Box& box : links.boxes)
            asked.push_back(box.buttons);
        EXPECT_EQ(asked, c.boxes);
        EXPECT_EQ(port.getDevice(0)->isEnabled(), c.printerAfter);
        EXPECT_EQ(host.isEnabled(), !c.printerAfter);
        // Removing the cable gives the port back to the added device.
        port.removePrinterCable();
        asked.clear();
        for (const ToolkitFake::Box& box : links.boxes)
            asked.push_back(box.buttons);
        EXPECT_EQ(asked, (std::vector<int32_t>{1, 2})) << "ConnectSerialCable, then RemoveSerialCable once";
        links.boxes.clear();
        EXPECT_FALSE(port.getDevice(0)->isEnabled());
        EXPECT_TRUE(host.isEnabled());
    }
}

}  // namespace
