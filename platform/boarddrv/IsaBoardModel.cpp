/*
 * Answers the port reads and writes of a simulated ISA board from state held in memory. A write to
 * port 6 selects an index, and later accesses to ports 8, 10 and 12 act on it, so the order of
 * port accesses matters. Writes change that state and are logged; the setters put in what the
 * board would measure, and the getters hand back copies of what the host sent. One mutex guards
 * this state, so host accesses and setters may come from different threads.
 */
#include "platform/boarddrv/IsaBoardModel.h"

namespace platform::boarddrv {
namespace {

// Once the log is full, new writes still take effect and still update written(), but are no longer
// logged.
constexpr std::size_t kWriteLogLimit = 65536;

uint64_t key(uint32_t port, uint32_t index) { return uint64_t(port) << 32 | index; }

}  // namespace

std::shared_ptr<IsaBoardModel> IsaBoardModel::attach(const std::shared_ptr<SimulatedBoard>& board, bool byteWideFpga,
                                                     bool manualBoard)
{
    // The fields are filled without the lock because nothing else can reach the model until
    // setRegisterModel.
    auto model = std::make_shared<IsaBoardModel>();
    model->mBoard = board;
    model->mByteWide = byteWideFpga;
    model->mManual = manualBoard;
    board->setRegisterModel(model);
    return model;
}

// Holds until the next FPGA data write, which computes the revision afresh from the bytes
// received.
void IsaBoardModel::setFpgaRevision(uint16_t revision)
{
    std::lock_guard<std::mutex> lock(mGuard);
    mFpgaRevision = revision;
}

int IsaBoardModel::fpgaConfigurations() const
{
    std::lock_guard<std::mutex> lock(mGuard);
    return mFpgaConfigurations;
}

std::vector<uint8_t> IsaBoardModel::fpgaBytes() const
{
    std::lock_guard<std::mutex> lock(mGuard);
    return mFpga;
}

void IsaBoardModel::setHandshake(Handshake handshake)
{
    std::lock_guard<std::mutex> lock(mGuard);
    mHandshake = handshake;
}

std::vector<uint16_t> IsaBoardModel::dspWords() const
{
    std::lock_guard<std::mutex> lock(mGuard);
    return mDspWords;
}

// Index 3 and the revision's index (4 on a manual board, otherwise 10) are answered from other
// fields, so a value set there is never read back.
void IsaBoardModel::setRegister(uint32_t index, uint16_t value)
{
    std::lock_guard<std::mutex> lock(mGuard);
    if (index < 64)
        mRead[index] = value;
}

// The host sees the new count after its next latch, a port 8 write with index 17 selected.
void IsaBoardModel::setCount(int axis, int32_t count)
{
    std::lock_guard<std::mutex> lock(mGuard);
    if (axis >= 0 && axis < 4)
        mCounts[axis] = count;
}

void IsaBoardModel::setInputLines(uint16_t lines)
{
    std::lock_guard<std::mutex> lock(mGuard);
    mInputLines = lines;
}

void IsaBoardModel::setSignals(int axis, uint16_t first, uint16_t second)
{
    std::lock_guard<std::mutex> lock(mGuard);
    if (axis >= 0 && axis < 4) {
        mSignals[axis][0] = first;
        mSignals[axis][1] = second;
    }
}

void IsaBoardModel::setVoltage(int channel, uint16_t reading)
{
    std::lock_guard<std::mutex> lock(mGuard);
    if (channel >= 0 && channel < 3)
        mVoltages[channel] = reading;
}

void IsaBoardModel::setConvertersStuck(bool stuck)
{
    std::lock_guard<std::mutex> lock(mGuard);
    mConvertersStuck = stuck;
}

void IsaBoardModel::interrupt(uint16_t causes)
{
    {
        // Causes add up until the host clears them. The lock ends before the interrupt is raised,
        // as a handler reading a register on this thread would otherwise deadlock on mGuard.
        std::lock_guard<std::mutex> lock(mGuard);
        mRead[2] |= causes;
    }
    if (std::shared_ptr<SimulatedBoard> board = mBoard.lock())
        board->raiseInterrupt();
}

// Zero can mean either never written or written as zero.
uint16_t IsaBoardModel::written(uint32_t port, uint32_t index) const
{
    std::lock_guard<std::mutex> lock(mGuard);
    auto it = mWritten.find(key(port, index));
    return it != mWritten.end() ? it->second : 0;
}

std::vector<IsaBoardModel::Write> IsaBoardModel::writes() const
{
    std::lock_guard<std::mutex> lock(mGuard);
    return mWrites;
}

void IsaBoardModel::clearWrites()
{
    std::lock_guard<std::mutex> lock(mGuard);
    mWrites.clear();
}

uint16_t IsaBoardModel::readRegister(uint32_t offset, int width)
{
    std::lock_guard<std::mutex> lock(mGuard);
    switch (offset) {
    case 0:
        return width == 1 ? 0x80 : 0;
    case 8:
        return mStatus;
    case 10:
        if (mIndex == (mManual ? 4 : 10))
            return mFpgaRevision;
        if (mIndex == 3)
            return mConvertersStuck ? 0x0070 : 0x0000;
        return mIndex < 64 ? mRead[mIndex] : 0;
    case 12:
        if (mIndex == 20)
            return mInputLines;
        if (mIndex >= 32 && mIndex <= 34) {
            const int r = mIndex - 32;
            // Reads alternate between the halves: a result of 0x0ABC reads as 0xA50A, then 0xA5BC,
            // then 0xA50A again.
            const uint16_t byte = mHighNext[r] ? uint16_t(mResult[r] >> 8) : uint16_t(mResult[r] & 0xFF);
            mHighNext[r] = !mHighNext[r];
            // The upper byte of the data word is not driven.
            return uint16_t(0xA500 | byte);
        }
        return 0;
    default:
        return 0;
    }
}

void IsaBoardModel::writeRegister(uint32_t offset, uint16_t value, int width)
{
    std::lock_guard<std::mutex> lock(mGuard);
    // Recorded before the switch, so writes that have no effect below are logged too.
    if (offset == 8 || offset == 10 || offset == 12) {
        mWritten[key(offset, mIndex)] = value;
        if (mWrites.size() < kWriteLogLimit)
            mWrites.push_back({offset, mIndex, value});
    } else if (mWrites.size() < kWriteLogLimit) {
        mWrites.push_back({offset, 0, value});
    }
    switch (offset) {
    case 0:
        if (width == 2) {
            // The word waits here until 0x3000 on port 4 takes it.
            mDspData = value;
            return;
        }
        if (mFpgaFresh) {
            mFpga.clear();
            mFpgaBits = 0;
            mFpgaFresh = false;
            ++mFpgaConfigurations;
        }
        if (mByteWide) {
            mFpga.push_back(uint8_t(value));
        } else {
            // Bits fill a byte from the lowest up: 1, 0, 1 gives 0x05, and the ninth bit opens a
            // new byte.
            if (mFpgaBits % 8 == 0)
                mFpga.push_back(0);
            if (value & 1)
                mFpga.back() |= uint8_t(1 << (mFpgaBits % 8));
            ++mFpgaBits;
        }
        // Low byte first: 0x0A then 0x00 gives revision 10.
        mFpgaRevision = mFpga.size() >= 2 ? uint16_t(mFpga[0] | mFpga[1] << 8) : 0;
        return;
    case 4:
        // Set by whatever value is written, so the DSP handshake also makes the next byte-wide
        // write to port 0 start a new configuration.
        mFpgaFresh = true;
        // With NeverReady the word is dropped and bit 1 stays set; with NeverAcknowledges the word
        // is taken and bit 1 stays clear.
        if (value == 0x3000 && mHandshake != Handshake::NeverReady) {
            mDspWords.push_back(mDspData);
            mStatus &= uint16_t(~0x0002);
        } else if (value == 0x1000 && mHandshake != Handshake::NeverAcknowledges) {
            mStatus |= 0x0002;
        }
        return;
    case 6:
        mIndex = value;
        return;
    case 8:
        if (!mManual)
            return;
        if (mIndex == 17) {
            // Copies the four counts at one moment, so the halves the host reads separately belong
            // together. A count of -2 becomes 0xFFFE in the low register and 0xFFFF in the high
            // one.
            for (int axis = 0; axis < 4; ++axis) {
                mRead[8 + 2 * axis] = uint16_t(uint32_t(mCounts[axis]));
                mRead[9 + 2 * axis] = uint16_t(uint32_t(mCounts[axis]) >> 16);
            }
        } else if (mIndex == 18) {
            // Clears the running counts; the latched copies stay until the next latch.
            for (int32_t& c : mCounts)
                c = 0;
        } else if (mIndex == 19) {
            mRead[2] = 0;
        } else if (mIndex == 20) {
            mRead[5] &= uint16_t(~0x2220);
            mRead[6] &= uint16_t(~0x0004);
        }
        return;
    case 12:
        // The value picks the source: 9 converts axis 1 here, and 14 converts voltage channel 1
        // below. The result is ready at once, and resetting the byte order makes the next read
        // start with the high byte even if the last result was half read.
        if (mIndex == 35 && value >= 8 && value < 12) {
            mResult[0] = mSignals[value - 8][0];
            mResult[1] = mSignals[value - 8][1];
            mHighNext[0] = mHighNext[1] = true;
        } else if (mIndex == 34 && value >= 13 && value < 16) {
            mResult[2] = mVoltages[value - 13];
            mHighNext[2] = true;
        }
        return;
    default:
        return;
    }
}

}  // namespace platform::boarddrv
