/*
 * Answers the board's register traffic from modelled state, so a write to an offset can clear,
 * latch or clock something, and a read of the same offset can show something else. Setters supply
 * the inputs, readRegister and writeRegister carry the traffic, and getters show what it left
 * behind. One mutex guards this state, except for the board pointer, which attach sets before the
 * board can reach the model. The board and the start hook are called after the mutex is released,
 * because either may lead back into the model.
 */
#include "platform/boarddrv/PciBoardModel.h"

namespace platform::boarddrv {
namespace {

constexpr uint32_t kMemoryInterfaceAddress = 0x01800000;

// Serial line A.
constexpr uint16_t kClock = 0x10;
constexpr uint16_t kData = 0x20;
constexpr uint16_t kSignalSelects = 0x06;
constexpr uint16_t kVoltageSelect = 0x08;

}  // namespace

std::shared_ptr<PciBoardModel> PciBoardModel::attach(const std::shared_ptr<SimulatedBoard>& board)
{
    auto model = std::make_shared<PciBoardModel>();
    // The pointer is set before the board learns of the model, since interrupt reads it without
    // the lock. It is weak because the board owns the model, and a strong pointer back would keep
    // both alive.
    model->mBoard = board;
    board->setRegisterModel(model);
    return model;
}

void PciBoardModel::setCount(int axis, int32_t count)
{
    std::lock_guard<std::mutex> lock(mGuard);
    if (axis >= 0 && axis < 4)
        mCounts[axis] = count;
}

void PciBoardModel::setAxisStatus(uint16_t status)
{
    std::lock_guard<std::mutex> lock(mGuard);
    mAxisStatus = status;
}

void PciBoardModel::setProbeDeflected(bool deflected)
{
    std::lock_guard<std::mutex> lock(mGuard);
    mProbe = deflected;
}

void PciBoardModel::setInputLines(uint16_t lines)
{
    std::lock_guard<std::mutex> lock(mGuard);
    mInputLines = lines;
}

void PciBoardModel::interrupt(uint16_t causes)
{
    {
        std::lock_guard<std::mutex> lock(mGuard);
        // Causes add up until a write to 0x12 clears them together: 0x0100 and then 0x0200 read
        // back as 0x0300.
        mInterruptStatus |= causes;
    }
    // The cause is stored first, so a thread woken by the signal finds it at 0x14.
    if (std::shared_ptr<SimulatedBoard> board = mBoard.lock())
        board->raiseInterrupt();
}

void PciBoardModel::setSignals(int axis, uint16_t first, uint16_t second)
{
    std::lock_guard<std::mutex> lock(mGuard);
    if (axis >= 0 && axis < 4) {
        mSignals[axis][0] = first;
        mSignals[axis][1] = second;
    }
}

void PciBoardModel::setSignalConversionStuck(bool stuck)
{
    std::lock_guard<std::mutex> lock(mGuard);
    mSignalStuck = stuck;
}

void PciBoardModel::setVoltage(int channel, uint16_t reading)
{
    std::lock_guard<std::mutex> lock(mGuard);
    if (channel >= 0 && channel < 3)
        mVoltages[channel] = reading;
}

void PciBoardModel::setMemoryInterfaceAnswer(uint32_t value)
{
    std::lock_guard<std::mutex> lock(mGuard);
    mMemoryInterface = value;
}

// Zero also stands for an address never written, and for the memory interface's address, whose
// writes are not stored.
uint32_t PciBoardModel::dspWord(uint32_t address) const
{
    std::lock_guard<std::mutex> lock(mGuard);
    auto it = mDspMemory.find(address);
    return it != mDspMemory.end() ? it->second : 0;
}

std::size_t PciBoardModel::dspWordsWritten() const
{
    std::lock_guard<std::mutex> lock(mGuard);
    return mDspWordsWritten;
}

int PciBoardModel::dspStarts() const
{
    std::lock_guard<std::mutex> lock(mGuard);
    return mDspStarts;
}

// One address is held, so a new call replaces the last. The flip happens as a word is stored:
// dspWord shows it too, and words stored earlier stay as they were.
void PciBoardModel::corruptDspWord(uint32_t address)
{
    std::lock_guard<std::mutex> lock(mGuard);
    mCorruptAddress = address;
}

int PciBoardModel::latches() const
{
    std::lock_guard<std::mutex> lock(mGuard);
    return mLatches;
}

void PciBoardModel::setStartHook(std::function<void()> hook)
{
    std::lock_guard<std::mutex> lock(mGuard);
    mStartHook = std::move(hook);
}

uint16_t PciBoardModel::written(uint32_t offset) const
{
    std::lock_guard<std::mutex> lock(mGuard);
    auto it = mWritten.find(offset);
    return it != mWritten.end() ? it->second : 0;
}

std::vector<PciBoardModel::Write> PciBoardModel::writes() const
{
    std::lock_guard<std::mutex> lock(mGuard);
    return mWrites;
}

void PciBoardModel::clearWrites()
{
    std::lock_guard<std::mutex> lock(mGuard);
    // The map behind written is kept, so the last value at each offset is still known.
    mWrites.clear();
}

std::vector<uint8_t> PciBoardModel::fpgaBytes() const
{
    std::lock_guard<std::mutex> lock(mGuard);
    return mFpga;
}

int PciBoardModel::fpgaConfigurations() const
{
    std::lock_guard<std::mutex> lock(mGuard);
    return mFpgaConfigurations;
}

uint16_t PciBoardModel::readRegister(uint32_t offset, int)
{
    std::lock_guard<std::mutex> lock(mGuard);
    switch (offset) {
    case 0x02:
        return mFpgaRevision;
    case 0x04:
    case 0x06:
    case 0x08:
    case 0x0A:
    case 0x0C:
    case 0x0E:
    case 0x10:
    case 0x12:
        // Each axis has two words, low half first: 0x0A gives index 3, the high half of axis 1.
        // They hold the counts of the last latch, not the running ones.
        return mLatched[(offset - 4) / 2];
    case 0x14:
        return mInterruptStatus;
    case 0x16: {
        uint16_t value = mOutput;
        // The bits 0x18 appear from the eighth clock edge of a signal converter's frame. While
        // conversion is stuck they stay away, though the sample bits are still clocked out.
        if (mLineA & kSignalSelects && mEdges >= 8 && !mSignalStuck)
            value |= 0x18;
        return value;
    }
    case 0x18:
        return mAxisStatus;
    case 0x1A:
        return mProbe ? 0x0002 : 0x0000;
    case 0x20:
        return mInputLines;
    case 0x3C:
        return mHpiData[0];
    case 0x3E:
        return mHpiData[1];
    default:
        return 0;
    }
}

void PciBoardModel::writeRegister(uint32_t offset, uint16_t value, int)
{
    // The hook is copied under the lock and called after it, so it may use the model without
    // locking mGuard twice.
    std::function<void()> start;
    {
        std::lock_guard<std::mutex> lock(mGuard);
        mWritten[offset] = value;
        if (mWrites.size() < kWriteLogLimit)
            mWrites.push_back({offset, value});
        // The address is built from the halves stored before this write, so both must be in place
        // before a fetch or a low data write. It does not advance by itself.
        const uint32_t address = uint32_t(mHpiAddress[0]) << 16 | mHpiAddress[1];
        switch (offset) {
        case 0x00:
            if (mFpgaBits % 8 == 0)
                mFpga.push_back(0);
            if (value & 1)
                mFpga.back() |= uint8_t(1 << (mFpgaBits % 8));
            ++mFpgaBits;
            // Bytes 0x34 and 0x12 give 0x1234. The second byte counts from its first bit, so the
            // value is settled only after sixteen bits.
            mFpgaRevision = mFpga.size() >= 2 ? uint16_t(mFpga[0] | mFpga[1] << 8) : 0;
            break;
        case 0x40:
            mFpga.clear();
            mFpgaBits = 0;
            mFpgaRevision = 0;
            ++mFpgaConfigurations;
            break;
        case 0x02:
            serialLineA(value);
            break;
        case 0x0C:
            // The last control value must still be 0x0002 at this moment; any other write to 0x32
            // in between prevents the start.
            if (value == 0x18 && mHpiControl == 0x0002) {
                ++mDspStarts;
                start = mStartHook;
            }
            break;
        case 0x10:
            for (int32_t& c : mCounts)
                c = 0;
            break;
        case 0x12:
            mInterruptStatus = 0;
            break;
        case 0x14:
            mAxisStatus = 0;
            break;
        case 0x16:
            ++mLatches;
            for (int axis = 0; axis < 4; ++axis) {
                // A count of 70000 is 0x00011170 and is latched as 0x1170 and 0x0001. Going
                // through uint32_t keeps the sign pattern: -1 gives 0xFFFF twice.
                mLatched[2 * axis] = uint16_t(uint32_t(mCounts[axis]));
                mLatched[2 * axis + 1] = uint16_t(uint32_t(mCounts[axis]) >> 16);
            }
            break;
        case 0x32:
            mHpiControl = value;
            if (value == 0x0010) {
                uint32_t word = address == kMemoryInterfaceAddress ? mMemoryInterface : 0;
                if (address != kMemoryInterfaceAddress) {
                    auto it = mDspMemory.find(address);
                    word = it != mDspMemory.end() ? it->second : 0;
                }
                mHpiData[0] = uint16_t(word >> 16);
                mHpiData[1] = uint16_t(word);
            }
            break;
        case 0x34:
            mHpiAddress[0] = value;
            break;
        case 0x36:
            mHpiAddress[1] = value;
            break;
        case 0x3C:
            mHpiData[0] = value;
            break;
        case 0x3E:
            mHpiData[1] = value;
            if (address != kMemoryInterfaceAddress) {
                // This write completes the word, so the high half has to be written before it.
                mDspMemory[address] = (uint32_t(mHpiData[0]) << 16 | value) ^ (address == mCorruptAddress ? 1u : 0u);
                ++mDspWordsWritten;
            }
            break;
        default:
            break;
        }
    }
    if (start)
        start();
}

void PciBoardModel::serialLineA(uint16_t value)
{
    // The edge is judged against the previous line state, so this must come before mLineA is
    // updated.
    const bool rising = !(mLineA & kClock) && (value & kClock);
    const uint16_t selects = value & (kSignalSelects | kVoltageSelect);
    if (selects == 0 || (mLineA & (kSignalSelects | kVoltageSelect)) != selects) {
        // A converter was selected or let go: its frame starts anew.
        mEdges = 0;
        mOutput = 0;
    }
    mLineA = value;
    if (!rising || selects == 0)
        return;
    ++mEdges;
    const uint16_t bit = value & kData ? 1 : 0;
    // The first edge carries no address bit, and edges 5 to 9 change neither address nor output.
    if (mEdges >= 2 && mEdges <= 4)
        mAddressBits[mEdges - 2] = bit;
    if (mEdges < 10 || mEdges > 21)
        return;
    // Address bits come as bit 0, bit 2, bit 1.
    const int address = mAddressBits[0] | mAddressBits[2] << 1 | mAddressBits[1] << 2;
    // Edge 10 gives shift 11, the highest bit, and edge 21 gives shift 0. Later edges leave the
    // last bit standing.
    const int shift = 21 - mEdges;
    if (selects & kVoltageSelect) {
        // Bits arriving as 0, 1, 1 make address 6, which is channel 1. Its initial reading of 1500
        // then shows 0, 1, 0, 1 in output bit 2 at edges 10 to 13.
        const int channel = address - 5;  // codes 13-15 on three wires
        const uint16_t reading = channel >= 0 && channel < 3 ? mVoltages[channel] : 0;
        mOutput = uint16_t(((reading >> shift) & 1) << 2);
    } else {
        // Both samples go out side by side in bits 0 and 1: two samples of 2048 give 3 at edge 10
        // and 0 afterwards.
        const int axis = address & 3;
        mOutput = uint16_t(((mSignals[axis][0] >> shift) & 1) | ((mSignals[axis][1] >> shift) & 1) << 1);
    }
}

}  // namespace platform::boarddrv
