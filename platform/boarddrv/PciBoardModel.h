#pragma once
// A model of the PCI axis board behind the simulated driver, in place of the plain register file:
// reading and writing one offset reach different registers.
//
// - FPGA: a write to 0x40 starts a configuration, then each write to 0x00 brings one bit (least
//   significant first); the revision at 0x02 is then the first two bytes of what came
//   (little-endian): our firmware files carry their revision there.
// - DSP host port: control 0x30/0x32, address 0x34 (high)/0x36 (low), data 0x3C (high)/0x3E (low);
//   a write of the low data half stores the word at the address; control 0x0010 fetches the word
//   at the address. The memory interface's global control register answers what is set (0x3C78
//   unless told). The start (control 0x0002, then 0x18 to 0x0C) calls the start hook, where a DSP
//   model sends its start notification.
// - Manual board: latched counters (a write to 0x16 latches), interrupt status at 0x14 (a write
//   to 0x12 acknowledges), axis status at 0x18 (a write to 0x14 clears the errors), probe level at
//   0x1A bit 1, input lines at 0x20, and the converters on serial line A (0x02): the signal
//   converters clock out the two samples of the axis they were sent, the voltage converter the
//   reading of its channel (+12 V, -12 V, +5 V), twelve bits each, most significant first.
//
// Every member may be called from any thread.

#include "platform/boarddrv/SimulatedBoard.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::boarddrv {

class PciBoardModel : public RegisterModel {
public:
    static constexpr std::size_t kWriteLogLimit = 65536;

    struct Write {
        uint32_t offset;
        uint16_t value;
    };

    // Takes over the board's registers.
    static std::shared_ptr<PciBoardModel> attach(const std::shared_ptr<SimulatedBoard>& board);

    // Manual board inputs.
    void setCount(int axis, int32_t count);
    void setAxisStatus(uint16_t status);
    void setProbeDeflected(bool deflected);
    void setInputLines(uint16_t lines);
    // Sets interrupt causes (bit 8 probe, bits 9-12 marks) and raises the interrupt.
    void interrupt(uint16_t causes);
    void setSignals(int axis, uint16_t first, uint16_t second);
    void setSignalConversionStuck(bool stuck);
    void setVoltage(int channel, uint16_t reading);

    // Host port.
    void setMemoryInterfaceAnswer(uint32_t value);
    uint32_t dspWord(uint32_t address) const;
    std::size_t dspWordsWritten() const;
    int dspStarts() const;
    // A word written at the address from now on reads back with its lowest bit flipped.
    void corruptDspWord(uint32_t address);
    void setStartHook(std::function<void()> hook);

    // What was written last at an offset (0 for nothing), every write in order, and the FPGA
    // configuration's bytes.
    uint16_t written(uint32_t offset) const;
    std::vector<Write> writes() const;
    void clearWrites();
    std::vector<uint8_t> fpgaBytes() const;
    int fpgaConfigurations() const;
    // How often the counters were latched: a board thread's readings.
    int latches() const;

    uint16_t readRegister(uint32_t offset, int width) override;
    void writeRegister(uint32_t offset, uint16_t value, int width) override;

private:
    void serialLineA(uint16_t value);

    std::weak_ptr<SimulatedBoard> mBoard;
    mutable std::mutex mGuard;
    int32_t mCounts[4] = {};
    uint16_t mLatched[8] = {};
    uint16_t mAxisStatus = 0;
    uint16_t mInterruptStatus = 0;
    bool mProbe = false;
    uint16_t mInputLines = 0;
    uint16_t mSignals[4][2] = {{2048, 2048}, {2048, 2048}, {2048, 2048}, {2048, 2048}};
    bool mSignalStuck = false;
    uint16_t mVoltages[3] = {2800, 1500, 1300};
    // Serial line A.
    uint16_t mLineA = 0;
    int mEdges = 0;
    uint16_t mAddressBits[3] = {};
    uint16_t mOutput = 0;  // the converter output bits of register 0x16
    // Host port.
    uint16_t mHpiAddress[2] = {};
    uint16_t mHpiData[2] = {};
    uint16_t mHpiControl = 0;
    uint32_t mMemoryInterface = 0x3C78;
    std::map<uint32_t, uint32_t> mDspMemory;
    std::size_t mDspWordsWritten = 0;
    int mDspStarts = 0;
    uint32_t mCorruptAddress = 0xFFFFFFFF;
    int mLatches = 0;
    std::function<void()> mStartHook;
    // FPGA.
    std::vector<uint8_t> mFpga;
    int mFpgaBits = 0;
    int mFpgaConfigurations = 0;
    uint16_t mFpgaRevision = 0;
    std::map<uint32_t, uint16_t> mWritten;
    std::vector<Write> mWrites;
};

}  // namespace platform::boarddrv
