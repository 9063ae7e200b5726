#pragma once
// The USB light controller, simulated: a lamp head of four LED driver chips (0-3) of 256 byte
// registers each, reached by 8-byte output blocks, one pair per chip (byte 2c the register, byte
// 2c + 1 the value for chip c; register 0 writes nothing). The device keeps every chip's
// registers and a log of the blocks, and with "Trace=1" in the section "SimulatedLamp"
// of the unit's "tarvo.ini" (read when the device opens) appends each block as a line to
// "SimulatedLamp.txt" in the unit's folder.
//
// Main-loop thread only. Nothing here allocates but the opening's read of the section; a Trace
// other than 0 or 1 is logged through the profile reader's hook and traces nothing.

#include <cstddef>
#include <cstdint>

namespace platform::lamp {

constexpr int kChipCount = 4;
constexpr int kRegisterCount = 256;
constexpr std::size_t kBlockSize = 8;
// The log keeps the newest writes up to this many.
constexpr std::size_t kLogCapacity = 4096;
constexpr const char* kTraceFile = "SimulatedLamp.txt";

struct Block {
    uint8_t bytes[kBlockSize] = {};
};

// Opens the device (registers 0, log empty) and reads the trace switch; true when it opened.
bool open();
bool isOpen();
// One block to the device; false while it is closed.
bool writeBlock(const uint8_t block[kBlockSize]);
// Blocks taken since the device opened.
std::size_t blockCount();
uint8_t readRegister(int chip, int reg);
// The blocks since the device opened or the log was cleared, oldest first (at most kLogCapacity,
// the newest kept).
std::size_t logCount();
Block logEntry(std::size_t index);
void clearLog();
// Closed, every register 0, the log empty.
void reset();

}  // namespace platform::lamp
