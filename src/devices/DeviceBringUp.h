#pragma once
// Bring-up of the unit's own devices (tone generator, touch screen, keypad with its foot
// switches, screen saver), in the two steps the host shell's start-up runs: initializeHardware
// before the settings image is open, initializeHardwareDevices once the settings and the language
// tables are ready. shutdownHardware deletes the devices at the end, stops the saver and takes the
// bring-up's idle callbacks away. The axis board, the ports and the cameras lie above the devices:
// the start-up brings them up beside these steps.

#include "string/String.h"

#include <cstdint>

// The time of the last operator input or axis movement; the screen saver counts from it.
extern uint32_t gLastActivityTick;

struct BoardInfo {
    String scale;
    String serialNumber;
    String memory;
    String description;
    String signalType[4];   // X, Y, Z, Q
    uint32_t revision = 0;  // high four bits the board class, low four bits the revision
};

extern BoardInfo gBoardInfo;

bool initializeHardware();
bool initializeHardwareDevices();
void shutdownHardware();

void setBoardInfoDefaults();
bool isBoardRevisionClass8();
// The encoders' settings of "Encoder.5Es"; a PCI board's defaults differ.
void loadEncoderSetupFile(bool pciBoard);

void setIoServicing(bool on);
