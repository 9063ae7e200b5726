#pragma once
// The two external USB counters, manual boards of three axes driven through their own driver
// libraries, with an EmuBoard as hardware access:
// - UsbFenBd, the linear-scale counter ("USB Fen Device"), one function UsbLinearScale;
// - LyxUsbBd, the encoder counter, imported by ordinal only.
// The family's reading calls latchCounters, hasScaleError and readCounter for every axis, every
// millisecond. A failed count read keeps the axis's last good count, so a lost reading does not
// look like a jump to 0; a failure is reported when a call's result changes, and once when it
// reads again, not at every reading. Axis Q reads 0 on both.

#include "axisbd/core/EmuBoard.h"
#include "axisbd/core/ManualBd.h"
#include "platform/usbcounters/UsbCounters.h"

// Reports a repeated call's failures only on change.
class ResultWatch {
public:
    // True when the result should be reported: a failure unlike the last result.
    bool failed(int32_t result);
    // True once after failures.
    bool succeeded();

private:
    bool mFailing = false;
    int32_t mLast = 0;
};

class UsbFenBd : public ManualBd, public EmuBoard {
public:
    UsbFenBd();
    // The library and the hardware part go first: the counter threads stop before them.
    ~UsbFenBd() override { stopThreads(); }

    static const char* errorText(int32_t result);

    bool checkEncoderVoltages() override { return true; }
    // The board is in use whether or not the device answered.
    bool isBoardPresent() override { return true; }
    int32_t getBoardType() override { return mBoardType; }
    bool is2DBoard() override { return false; }
    bool isOemBoard() override { return false; }
    bool isPciBoard() override { return false; }
    bool isEmulatedBoard() override { return true; }
    double getBoardRevision() override { return 1.0; }
    void resetCounters() override;
    void setEncoderType(int32_t, int32_t) override {}
    void setInterpolation(int32_t, int32_t) override {}
    void setImpedance(int32_t, int32_t) override {}
    void setEncoderGain(int32_t, int32_t, int32_t) override {}
    void setEncoderOffset(int32_t, int32_t, int32_t) override {}
    void setLampLevel(int32_t, int32_t) override {}
    void setLampEnables(const bool*) override {}
    bool readEncoderSignals(int32_t axis, uint16_t& sine, uint16_t& cosine) override;
    bool getEncoderVoltages(uint16_t readings[4]) override;
    uint16_t readInputLines() override { return 0; }
    uint16_t readAxisStatus() override { return 0; }
    uint16_t readInterruptStatus() override { return 0; }
    bool hasScaleError(int32_t axis, uint16_t status) override;
    void latchCounters() override {}
    int32_t readCounter(int32_t axis) override;
    void initializeDacs() override {}
    void setReferenceMarkMode(int32_t, bool, bool, bool) override {}
    void configureProbeInterrupt(bool) override {}
    void initializeLamps() override {}
    void acknowledgeInterrupt() override {}
    void clearAxisErrors() override {}
    void enableInterrupts(bool) override {}
    bool readProbeInput() override { return false; }

    platform::usbcounters::LinearScaleLibrary& library() { return mLibrary; }

private:
    platform::usbcounters::LinearScaleLibrary mLibrary;
    int32_t mLastCount[3] = {};
    ResultWatch mCountWatch[3];
    ResultWatch mStatusWatch[3];
    ResultWatch mResetWatch;
};

class LyxUsbBd : public ManualBd, public EmuBoard {
public:
    LyxUsbBd();
    ~LyxUsbBd() override;

    static const char* resultText(int32_t result);

    bool checkEncoderVoltages() override;
    bool isBoardPresent() override { return mDriverOpen; }
    int32_t getBoardType() override { return mBoardType; }
    bool is2DBoard() override { return false; }
    bool isOemBoard() override { return false; }
    bool isPciBoard() override { return false; }
    bool isEmulatedBoard() override { return true; }
    double getBoardRevision() override { return 1.0; }
    void resetCounters() override {}
    void setEncoderType(int32_t axis, int32_t type) override;
    void setInterpolation(int32_t axis, int32_t factor) override;
    void setImpedance(int32_t, int32_t) override {}
    void setEncoderGain(int32_t, int32_t, int32_t) override {}
    void setEncoderOffset(int32_t, int32_t, int32_t) override {}
    void setLampLevel(int32_t, int32_t) override {}
    void setLampEnables(const bool*) override {}
    bool readEncoderSignals(int32_t axis, uint16_t& sine, uint16_t& cosine) override;
    bool getEncoderVoltages(uint16_t readings[4]) override;
    uint16_t readInputLines() override { return 0; }
    uint16_t readAxisStatus() override { return 0; }
    uint16_t readInterruptStatus() override { return 0; }
    bool hasScaleError(int32_t, uint16_t) override { return false; }
    void latchCounters() override;
    int32_t readCounter(int32_t axis) override;
    void initializeDacs() override {}
    void setReferenceMarkMode(int32_t, bool, bool, bool) override {}
    void configureProbeInterrupt(bool) override {}
    void initializeLamps() override {}
    void acknowledgeInterrupt() override {}
    void clearAxisErrors() override {}
    void enableInterrupts(bool) override {}
    bool readProbeInput() override { return false; }

    platform::usbcounters::EncoderCounterLibrary& library() { return mLibrary; }

private:
    platform::usbcounters::EncoderCounterLibrary mLibrary;
    bool mDriverOpen = false;
    uint8_t mEncoderType[3] = {1, 1, 1};
    int32_t mLastCount[3] = {};
    ResultWatch mCountWatch[3];
    ResultWatch mLatchWatch;
};
