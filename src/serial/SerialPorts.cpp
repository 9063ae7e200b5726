/*
 * Sets up port 0 in the global port table, keeps its line settings current and runs it from the
 * main loop. Opening attaches a handler and then the programming device; a repeated call finds the
 * handler and only applies the setup's settings again. Closing deletes both, so a later open
 * builds them anew.
 */
#include "serial/SerialPorts.h"

#include "misc/SetupSettings.h"
#include "serial/GaugeInput.h"
#include "serial/Rs232PortTable.h"
#include "serial/Rs232ProgrammingDevice.h"
#include "serial/WinRs232PortHandler.h"

#include <new>

namespace {
constexpr int32_t kReadBufferSize = 1024;
constexpr int32_t kSettingsChanged = 3;
// Port 0's transfer protocol: it owns the port's input and passes text on to host commands.
Rs232ProgrammingDevice* gProgrammingDevice = nullptr;
}  // namespace

bool openSerialPort0()
{
    if (gRs232PortTable.getHandler(0) == nullptr) {
        auto* port = new (std::nothrow) WinRs232PortHandler(0, kReadBufferSize);
        // The table holds the handler only if this succeeds; otherwise it is still ours to delete.
        if (port == nullptr || !gRs232PortTable.attachHandler(port, 0)) {
            delete port;
            return false;
        }
        // This line stays in force when the setup settings are invalid or refused, as the result
        // of applySerialSettings is ignored below.
        gRs232PortTable.configure(0, 115200, 8, 0, 1, 0);
        gProgrammingDevice = new (std::nothrow) Rs232ProgrammingDevice();
        if (gProgrammingDevice != nullptr)
            gRs232PortTable.attachDevice(gProgrammingDevice, 0, false);
    }
    applySerialSettings();
    return true;
}

bool applySerialSettings()
{
    if (!gSetupSettings.isValid())
        return false;
    const SetupSettings::SerialLine line = gSetupSettings->serialLine();
    return configureSerialPort0(line.baud, line.dataBits, line.parity, line.stopBits, line.handshake);
}

bool configureSerialPort0(int32_t baud, int32_t dataBits, int32_t parity, int32_t stopBits, int32_t handshake)
{
    return gRs232PortTable.configure(0, baud, dataBits, parity, stopBits, handshake);
}

void serviceSerialPorts()
{
    gRs232PortTable.serviceReceive();
    gRs232PortTable.serviceDevices();
}

void closeSerialPorts()
{
    // Deleting a handler joins its reader and writer threads, so they have ended before the device
    // goes.
    for (int32_t index = 0; index < Rs232PortTable::kPorts; ++index)
        delete gRs232PortTable.detachHandler(index);
    delete gProgrammingDevice;
    gProgrammingDevice = nullptr;
    releaseMitutoyoGauge();
}

bool sendSerialSettingsChanged() { return gRs232PortTable.sendDeviceCommand(kSettingsChanged, 0, nullptr, 0); }
