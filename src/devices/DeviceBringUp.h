#pragma once
// Bring-up of the unit's own devices (tone generator, touch screen, keypad with its foot
// switches, screen saver) and of the axis board, in the two steps the host shell's start-up runs:
// initializeHardware before the settings image is open, initializeHardwareDevices once the
// settings and the language tables are ready. shutdownHardware deletes the devices at the end.
//
// Board choice: "UseAxisBoard" of section "AxisBd" in "tarvo.ini" probes the installed boards;
// without one, "usb_on" takes the external USB counter, and otherwise the emulated embedded CNC
// board is used.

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
void loadEncoderSetupFile();

// Runs the CNC board's service step when the active board is one; the command bus calls it
// before every handler.
void serviceBoard();
void setIoServicing(bool on);
