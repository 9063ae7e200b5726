#pragma once
// The ISA counter board for manual machines: the manual board family on the ISA board's
// hardware access. Its registers are the ISA board's indexed registers; the shadows keep what
// the write-only registers hold. The counter read and the gain transfer hold the ISA board's
// register lock for their whole sequence. The FPGA reports its revision at indexed register 4.

#include "axisbd/core/IsaBoard.h"
#include "axisbd/core/ManualBd.h"

class IsaManBd : public ManualBd, public IsaBoard {
public:
    IsaManBd();
    ~IsaManBd() override;

    bool isBoardPresent() override { return isDriverOpen(); }
    // 3 on a revision-0 board, else 2.
    int32_t getBoardType() override { return isRevisionZeroBoard() ? 3 : 2; }
    bool is2DBoard() override { return false; }
    bool isOemBoard() override { return false; }
    bool isPciBoard() override { return false; }
    bool isEmulatedBoard() override { return false; }
    double getBoardRevision() override { return mMajorRevision + mMinorRevision / 10.0; }
    bool prepareBoardForLoading() override { return true; }
    uint16_t readFpgaRevision() override { return readIndexedRegister(4); }

    void resetCounters() override { writeIndexedRegister(18, 0); }
    void setEncoderType(int32_t axis, int32_t type) override;
    void setInterpolation(int32_t axis, int32_t factor) override;
    void setImpedance(int32_t axis, int32_t value) override;
    void setEncoderGain(int32_t axis, int32_t channel, int32_t gain) override;
    void setEncoderOffset(int32_t axis, int32_t channel, int32_t offset) override;
    bool readEncoderSignals(int32_t axis, uint16_t& first, uint16_t& second) override;
    bool getEncoderVoltages(uint16_t readings[4]) override;
    bool checkEncoderVoltages() override;

    uint16_t readInputLines() override { return readIndexedRegisterHigh(20); }
    uint16_t readAxisStatus() override;
    uint16_t readInterruptStatus() override { return readIndexedRegister(2); }
    bool hasScaleError(int32_t axis, uint16_t status) override;
    void latchCounters() override { writeIndexedRegister(17, 0); }
    int32_t readCounter(int32_t axis) override;
    void setReferenceMarkMode(int32_t axis, bool interrupt, bool capture, bool typeFlag) override;
    void configureProbeInterrupt(bool on) override;
    void acknowledgeInterrupt() override { writeIndexedRegister(19, 0); }
    void clearAxisErrors() override { writeIndexedRegister(20, 0); }
    bool readProbeInput() override { return (readIndexedRegister(5) & 0x0002) != 0; }
    void enableInterrupts(bool on) override;

private:
    uint16_t mEncoderType = 0;
    uint16_t mControl = 0;
    uint16_t mInterruptControl = 0;
    uint16_t mInterpolation = 0;
    uint16_t mImpedance = 0x924;  // the four converter selects idle high
    uint16_t mReferenceMarkMode = 0;
};
