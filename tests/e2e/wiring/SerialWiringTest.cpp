// The serial modules' links: the data output, the gauge and the ports. The checks run inside the one
// run of the program (WiringRun.h).
#include "WiringRun.h"

#include "axisbd/core/ManualBoardClient.h"
#include "cnc/EdgePositionOutput.h"
#include "misc/SetupSettings.h"
#include "module/CommandBus.h"
#include "platform/threads/Thread.h"
#include "serial/Rs232PortHandler.h"
#include "serial/Rs232PortTable.h"
#include "serial/SerialPorts.h"
#include "serial/SerialService.h"
#include "services/Serial.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

namespace wiring {
namespace {

// Port 0's transfer protocol owns its input from start-up; the send events and the send value of
// the extra menu reach the emulated port; the gauge replaces the port's devices and answers the
// embedded board's readings.
void serialOutputAndGaugeAreTheSerialModules()
{
    Rs232PortHandler* port = gRs232PortTable.getHandler(0);
    ASSERT_NE(port, nullptr);
    // A new unit has no optical edge or Q axis, and its serial start-up runs before the CNC
    // start-up finds the board's CNC: it gave port 0 to the gauge.
    EXPECT_NE(port->findEnabledDeviceOfType(Rs232Device::kMitutoyo), nullptr);
    EXPECT_EQ(port->findEnabledDeviceOfType(Rs232Device::kProgrammer), nullptr);
    EXPECT_EQ(&serial(), &serialService());
    double value = 1.0;
    bool error = true;
    EXPECT_TRUE(serial().readGauge(0, value, error));
    EXPECT_EQ(value, 0.0);
    EXPECT_FALSE(error);
    // The manual board's poll reads the same gauge.
    value = 1.0;
    error = true;
    EXPECT_TRUE(manualBoardClient().readGauge(0, value, error));
    EXPECT_EQ(value, 0.0);
    EXPECT_FALSE(error);
    // Back to the transfer protocol, which start-up attached before the gauge.
    gRs232PortTable.resetDevices(0);
    EXPECT_TRUE(gRs232PortTable.enableDevice("Programmer", 0));
    EXPECT_NE(port->findEnabledDeviceOfType(Rs232Device::kProgrammer), nullptr);

    const std::string file = std::string(std::getenv("TARVO_HOME")) + "/COM1_debug.txt";
    auto sentAfter = [&](std::size_t from, std::size_t lines) {
        std::string text;
        waitUntil([&] {
            std::ifstream in(file, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            text = text.size() > from ? text.substr(from) : std::string();
            return std::size_t(std::count(text.begin(), text.end(), '\n')) >= lines;
        });
        return text;
    };
    std::string before = sentAfter(0, 0);
    serial().sendValue('X');
    const std::string one = sentAfter(before.size(), 1);
    EXPECT_EQ(std::count(one.begin(), one.end(), '\n'), 1) << one;
    before = sentAfter(0, 0);
    EVT_SendEventName("SendTwo");
    const std::string two = sentAfter(before.size(), 2);
    EXPECT_EQ(std::count(two.begin(), two.end(), '\n'), 2) << two;
    // The CNC dispatch's edge positions go out on port 0 as they are.
    before = sentAfter(0, 0);
    edgePositionOutput().sendLine("12.500000\r");
    std::string edge;
    waitUntil([&] {
        edge = sentAfter(before.size(), 0);
        return edge.find("12.500000\r") != std::string::npos;
    });
    EXPECT_EQ(edge, "12.500000\r");
}

// A unit without "tarvo.ini" has an emulated port 0: the setup's serial settings reach it, and a
// host's line in its receive ring is answered by the main loop's serial service into the
// emulation file.
void serialPortsAnswerTheHost()
{
    Rs232PortHandler* port = gRs232PortTable.getHandler(0);
    ASSERT_NE(port, nullptr);
    EXPECT_FALSE(port->isHardwarePresent());
    serial().configureSerialPort(9600, 7, 2, 1, 0);
    EXPECT_EQ(port->getBaudRate(), 9600);
    EXPECT_EQ(port->getParity(), 2);
    applySerialSettings();
    EXPECT_EQ(port->getBaudRate(), gSetupSettings->serialLine().baud) << "back to the setup's line";
    // An emulated port receives nothing, so its writer thread never fills this ring: the test may.
    const std::string file = std::string(std::getenv("TARVO_HOME")) + "/COM1_debug.txt";
    auto fileText = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // What earlier checks sent stays in the file; what they sent last may still be on its way
    // there: wait until the port has nothing left and the file rests.
    std::size_t before = fileText().size();
    for (int32_t ms = 0; ms < 2000; ms += 50) {
        platform::sleepMs(50);
        const std::size_t now = fileText().size();
        if (now == before && port->txList().isEmpty())
            break;
        before = now;
    }
    for (char c : std::string("VERSION\r"))
        port->rxList().push(uint8_t(c));
    serviceSerialPorts();
    std::string text;
    waitUntil([&] {
        const std::string all = fileText();
        text = all.size() > before ? all.substr(before) : std::string();
        return text == "Tarvo\rv2.00.01\r";
    });
    EXPECT_EQ(text, "Tarvo\rv2.00.01\r");
}

const Links kSerialLinks{
    {"serial output and gauge", serialOutputAndGaugeAreTheSerialModules},
    {"serial ports", serialPortsAnswerTheHost},
};

}  // namespace
}  // namespace wiring
