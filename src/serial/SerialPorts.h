#pragma once
// What the rest of the program asks of the serial ports, for the wiring to install: port 0 at
// start-up and its line settings, the main-loop service, the shut-down, and the device command
// that tells the devices of port 0 that the serial settings have changed (leaving setup).

#include <cstdint>

// Creates port 0 (read buffer 1024), configures it to 115200 baud 8N1 with RTS/CTS and then to the
// setup's serial settings. False when the port could not be put into the table.
bool openSerialPort0();
// Port 0's line settings; false when refused or not applied.
bool configureSerialPort0(int32_t baud, int32_t dataBits, int32_t parity, int32_t stopBits, int32_t handshake);
// Port 0's line as the setup's serial settings give it; false without the settings or when refused.
bool applySerialSettings();
// Received bytes to the devices, then every device's service; neither re-enters itself.
void serviceSerialPorts();
// Stops the ports' threads and takes the ports out of the table.
void closeSerialPorts();
// Device command 3 to port 0's devices; true when a device took it.
bool sendSerialSettingsChanged();
