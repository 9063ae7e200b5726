/*
 * Stands in for the lamp hardware with one static device that holds the registers, a ring of
 * recent blocks and the trace switch. open must come first: it resets all of that state and then
 * reads the switch, and writeBlock refuses blocks until then. Each accepted block updates the
 * registers, enters the ring and, with tracing on, is appended to the trace file.
 */
#include "platform/lamp/SimulatedLamp.h"

#include "platform/hostfiles/HostFiles.h"
#include "platform/ini/ProfileFile.h"
#include "platform/ini/ProfileSection.h"
#include "platform/paths/UnitFolder.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace platform::lamp {

namespace {

struct Device {
    bool open = false;
    bool trace = false;
    std::size_t blocks = 0;
    uint8_t registers[kChipCount][kRegisterCount] = {};
    Block log[kLogCapacity] = {};
    std::size_t logStart = 0;
    std::size_t logCount = 0;
};

Device gDevice;

// While the ring has room the slot after the newest is filled; once full, the oldest is
// overwritten and logStart moves on. With 4096 entries and logStart 0, the next block lands in
// slot 0 and slot 1 becomes the oldest.
void record(const uint8_t bytes[kBlockSize])
{
    Block write;
    std::memcpy(write.bytes, bytes, kBlockSize);
    if (gDevice.logCount < kLogCapacity) {
        gDevice.log[(gDevice.logStart + gDevice.logCount) % kLogCapacity] = write;
        ++gDevice.logCount;
    } else {
        gDevice.log[gDevice.logStart] = write;
        gDevice.logStart = (gDevice.logStart + 1) % kLogCapacity;
    }
}

void trace(const uint8_t block[kBlockSize])
{
    char path[4096];
    if (!unitFilePath(kTraceFile, path, sizeof path))
        return;
    // Opening and closing for each block puts its line in the file before writeBlock returns; a
    // failure here loses the line but not the write.
    std::FILE* file = openRegularFile(path, "a");
    if (file == nullptr)
        return;
    std::fprintf(file, "%u %u %u %u %u %u %u %u\n", block[0], block[1], block[2], block[3], block[4], block[5],
                 block[6], block[7]);
    std::fclose(file);
}

}  // namespace

bool open()
{
    reset();
    gDevice.open = true;
    // 0 or 1, as every switch of the simulated machine; anything else is named and traces nothing.
    std::vector<std::string> problems;
    // A refused or absent value leaves trace as reset set it, false.
    ProfileSection("SimulatedLamp", problems).flag("Trace", gDevice.trace);
    for (const std::string& line : problems)
        logProfileLine(line.c_str());
    return true;
}

bool isOpen() { return gDevice.open; }

bool writeBlock(const uint8_t block[kBlockSize])
{
    if (!gDevice.open)
        return false;
    ++gDevice.blocks;
    for (int chip = 0; chip < kChipCount; ++chip) {
        // A register number is one byte, so it cannot pass the 256 columns.
        const uint8_t reg = block[2 * chip];
        if (reg == 0)
            continue;
        gDevice.registers[chip][reg] = block[2 * chip + 1];
    }
    record(block);
    if (gDevice.trace)
        trace(block);
    return true;
}

std::size_t blockCount() { return gDevice.blocks; }

uint8_t readRegister(int chip, int reg)
{
    if (chip < 0 || chip >= kChipCount || reg < 0 || reg >= kRegisterCount)
        return 0;
    return gDevice.registers[chip][reg];
}

std::size_t logCount() { return gDevice.logCount; }

Block logEntry(std::size_t index)
{
    if (index >= gDevice.logCount)
        return Block();
    return gDevice.log[(gDevice.logStart + index) % kLogCapacity];
}

void clearLog()
{
    // The old blocks stay in the array, but logEntry answers an empty Block for an index at or
    // past logCount.
    gDevice.logStart = 0;
    gDevice.logCount = 0;
}

void reset()
{
    gDevice.open = false;
    gDevice.trace = false;
    gDevice.blocks = 0;
    std::memset(gDevice.registers, 0, sizeof gDevice.registers);
    clearLog();
}

}  // namespace platform::lamp
