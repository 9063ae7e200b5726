#pragma once
// A CNC board on the simulated ISA driver: firmware steps that succeed and a concrete board with
// the capability kinds a test chooses. Free of the test framework, so the fuzz harnesses use it too.

#include "axisbd/core/AxisBdHw.h"
#include "axisbd/core/CncBd.h"
#include "axisbd/core/DspWords.h"
#include "platform/boarddrv/SimulatedBoard.h"

#include <set>

namespace bd = platform::boarddrv;

// Firmware steps that succeed; the FPGA file number the revision register must show.
class SimDspHw : public AxisBdHw {
public:
    explicit SimDspHw(uint16_t fpgaFileNumber = 10) { mFpgaFileNumber = fpgaFileNumber; }
    void openDevice() override { openDriverDevice(bd::kIsaDeviceName); }
    bool prepareBoardForLoading() override { return true; }
    bool loadFpga() override { return true; }
    bool loadDsp(bool) override { return ++dspLoads, true; }
    bool hasDsp() override { return true; }
    int dspLoads = 0;
};

// What a concrete board supplies: identification, its kinds, the supply readings.
class TestCncBd : public CncBd {
public:
    TestCncBd() { mRetryPauseMs = 1; }
    ~TestCncBd() override { stopDsp(); }
    bool isBoardPresent() override { return true; }
    int32_t getBoardType() override { return pci ? kBoardPciCnc : kBoardIsaCnc; }
    bool isCncAllowed() override { return true; }
    bool is2DBoard() override { return false; }
    bool isOemBoard() override { return false; }
    bool isPciBoard() override { return pci; }
    bool isEmulatedBoard() override { return false; }
    double getBoardRevision() override { return 1.0; }
    bool waitForDspStartup() override { return true; }
    void initializeCpuSpeed() override {}
    void sendBoardRevisionToDsp() override {}
    bool isDspFunctionAllowed(int32_t kind) override { return kinds.count(kind) > 0; }
    bool getEncoderVoltages(uint16_t readings[4]) override
    {
        uint16_t r[31];
        int32_t n = 0;
        if (!mLink.query(0xEE00, DspWords(), r, n) || n != 4)
            return false;
        for (int i = 0; i < 4; ++i)
            readings[i] = r[i];
        return true;
    }

    bool pci = false;
    std::set<int32_t> kinds = {0, 1, 2, 3};
};
