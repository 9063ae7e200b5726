#pragma once
// A model of the ISA axis board behind the simulated driver, in place of the plain register file.
//
// - Ports: 0 FPGA data (a byte on revision-0 boards, else one bit in bit 0, least significant
//   first; the byte read answers ready in bit 7) and DSP boot data (word); 4 control; 6 the index
//   of an indexed register; 8 writes the indexed register and reads the status, whose bit 1 is the
//   DSP boot handshake; 10 and 12 the two data words of the indexed register.
// - FPGA: a configuration starts with the first data after a control write; the revision is then
//   the first two bytes of what came (our firmware files carry it there), answered at index 10 on
//   the CNC board and at index 4 on the manual board.
// - DSP boot: with 0x3000 on the control port the DSP takes the word on port 0 (status bit 1
//   clears), with 0x1000 it acknowledges (bit 1 sets); either can be made to stick.
// - Manual board: interrupt status (index 2), converter status (3), probe and scale errors (5, 6),
//   counters latched into 8-15 by a write to 17, input lines (20, port 12), the signal and voltage
//   converters with their result bytes high byte first (32, 33, 34), and the shadows written.
//
// Every member may be called from any thread.

#include "platform/boarddrv/SimulatedBoard.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::boarddrv {

class IsaBoardModel : public RegisterModel {
public:
    struct Write {
        uint32_t port;
        uint32_t index;  // the index selected, for ports 8, 10 and 12
        uint16_t value;
    };
    enum class Handshake { Works, NeverReady, NeverAcknowledges };

    static std::shared_ptr<IsaBoardModel> attach(const std::shared_ptr<SimulatedBoard>& board, bool byteWideFpga,
                                                 bool manualBoard);

    void setFpgaRevision(uint16_t revision);
    int fpgaConfigurations() const;
    std::vector<uint8_t> fpgaBytes() const;
    void setHandshake(Handshake handshake);
    std::vector<uint16_t> dspWords() const;

    // Manual board.
    void setRegister(uint32_t index, uint16_t value);  // a read register of port 10
    void setCount(int axis, int32_t count);
    void setInputLines(uint16_t lines);
    void setSignals(int axis, uint16_t first, uint16_t second);
    void setVoltage(int channel, uint16_t reading);
    void setConvertersStuck(bool stuck);
    void interrupt(uint16_t causes);

    // The last value written to an indexed register through port 8, 10 or 12, and every write.
    uint16_t written(uint32_t port, uint32_t index) const;
    std::vector<Write> writes() const;
    void clearWrites();

    uint16_t readRegister(uint32_t offset, int width) override;
    void writeRegister(uint32_t offset, uint16_t value, int width) override;

private:
    std::weak_ptr<SimulatedBoard> mBoard;
    mutable std::mutex mGuard;
    bool mByteWide = false;
    bool mManual = false;
    uint16_t mIndex = 0;
    uint16_t mStatus = 0x0002;
    Handshake mHandshake = Handshake::Works;
    std::vector<uint16_t> mDspWords;
    uint16_t mDspData = 0;
    // FPGA.
    bool mFpgaFresh = true;
    std::vector<uint8_t> mFpga;
    int mFpgaBits = 0;
    int mFpgaConfigurations = 0;
    uint16_t mFpgaRevision = 0;
    // Manual board.
    uint16_t mRead[64] = {};
    int32_t mCounts[4] = {};
    uint16_t mInputLines = 0;
    uint16_t mSignals[4][2] = {{2048, 2048}, {2048, 2048}, {2048, 2048}, {2048, 2048}};
    uint16_t mVoltages[3] = {960, 0xFC29, 410};
    bool mConvertersStuck = false;
    uint16_t mResult[3] = {};  // registers 32, 33, 34: the conversion's result
    bool mHighNext[3] = {true, true, true};
    std::map<uint64_t, uint16_t> mWritten;
    std::vector<Write> mWrites;
};

}  // namespace platform::boarddrv
