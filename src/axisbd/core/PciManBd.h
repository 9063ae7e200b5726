#pragma once
// The PCI counter board for manual machines (types 4 and 7, the two-dimensional variant), with
// eight lamp outputs. Its registers are 16-bit locations of the board's window, and reading and
// writing one offset reach different registers. The offset, lamp, signal and voltage converters
// hang on serial line A, the gain converters on line B; the serial lock keeps each transfer whole
// against the board's threads. The counter and status reads are single reads and need no lock.

#include "axisbd/core/ManualBd.h"
#include "axisbd/core/PciBoard.h"

#include <mutex>

class PciManBd : public ManualBd, public PciBoard {
public:
    PciManBd();
    ~PciManBd() override;

    bool isBoardPresent() override { return isDriverOpen(); }
    int32_t getBoardType() override { return is2DBoard() ? kBoardPci2DManual : kBoardPciManual; }
    bool is2DBoard() override { return (mPciRevision >> 22 & 1) != 0; }
    bool isOemBoard() override { return (mPciRevision >> 21 & 1) != 0; }
    bool isPciBoard() override { return true; }
    bool isEmulatedBoard() override { return false; }
    double getBoardRevision() override { return double(mPciRevision & 0xFFFF); }
    bool prepareBoardForLoading() override;

    void resetCounters() override;
    void setEncoderType(int32_t axis, int32_t type) override;
    void setInterpolation(int32_t axis, int32_t factor) override;
    void setImpedance(int32_t axis, int32_t value) override;
    void setEncoderGain(int32_t axis, int32_t channel, int32_t gain) override;
    void setEncoderOffset(int32_t axis, int32_t channel, int32_t offset) override;
    void setLampLevel(int32_t lamp, int32_t level) override;
    void setLampEnables(const bool enables[8]) override;
    bool readEncoderSignals(int32_t axis, uint16_t& first, uint16_t& second) override;
    bool getEncoderVoltages(uint16_t readings[4]) override;
    bool checkEncoderVoltages() override;

    uint16_t readInputLines() override;
    uint16_t readAxisStatus() override;
    uint16_t readInterruptStatus() override;
    bool hasScaleError(int32_t axis, uint16_t status) override;
    void latchCounters() override;
    int32_t readCounter(int32_t axis) override;
    void initializeDacs() override;
    void setReferenceMarkMode(int32_t axis, bool interrupt, bool capture, bool typeFlag) override;
    void configureProbeInterrupt(bool on) override;
    void initializeLamps() override;
    void acknowledgeInterrupt() override;
    void clearAxisErrors() override;
    bool readProbeInput() override;
    void enableInterrupts(bool on) override;

private:
    void writeLineA(uint16_t value) { writeUnsignedShort(0x02, value); }
    void offsetConverterWrite(uint32_t address, uint32_t value);
    // One voltage conversion under its own hold of the serial lock.
    uint16_t readVoltage(int32_t code);

    uint16_t mEncoderTypeA = 0;
    uint16_t mEncoderTypeB = 0;
    uint16_t mImpedance = 0;
    uint16_t mInterpolation01 = 0;
    uint16_t mInterpolation23 = 0;
    uint16_t mProbeInterrupt = 0;
    uint16_t mReferenceMarkMode = 0;
    uint16_t mLampEnables = 0;
    std::mutex mSerialLock;
};
