#pragma once
// The ISA CNC board: a CNC board on the ISA board's hardware access, type 1, allowing every
// capability kind. Its revision is the plug-and-play revision; boards above 3.2 run the DSP at
// 60 MHz, others at 40 MHz. The FPGA reports its revision at indexed register 10.

#include "axisbd/core/CncBd.h"
#include "axisbd/core/IsaBoard.h"

class IsaCncBd : public CncBd, public IsaBoard {
public:
    IsaCncBd();
    ~IsaCncBd() override;

    bool isBoardPresent() override { return isDriverOpen(); }
    int32_t getBoardType() override { return kBoardIsaCnc; }
    bool isCncAllowed() override { return true; }
    bool is2DBoard() override { return false; }
    bool isOemBoard() override { return false; }
    bool isPciBoard() override { return false; }
    bool isEmulatedBoard() override { return false; }
    double getBoardRevision() override { return mMajorRevision + mMinorRevision / 10.0; }
    // +12 V, -12 V, +5 V; -5 V is not measured here.
    bool getEncoderVoltages(uint16_t readings[4]) override;
    bool waitForDspStartup() override { return true; }
    void initializeCpuSpeed() override;
    bool isDspFunctionAllowed(int32_t) override { return true; }
    uint16_t readFpgaRevision() override { return readIndexedRegister(10); }
};
