#pragma once
// The PCI CNC board: a CNC board on the PCI board's hardware access. Its type comes from the PCI
// revision (bit 0 of the board number CNC rather than DSP only, bit 22 two-dimensional): 5 PCI
// CNC, 6 PCI DSP, 8 PCI 2D CNC, 9 PCI 2D DSP; the type decides which capability kinds the DSP
// serves. After each DSP load it waits for the DSP's start notification, which arrives on the
// link's unsolicited-message thread.

#include "axisbd/core/CncBd.h"
#include "axisbd/core/PciBoard.h"

#include <atomic>

class PciCncBd : public CncBd, public PciBoard {
public:
    static constexpr uint32_t kDspStartWaitMs = 10000;

    PciCncBd();
    ~PciCncBd() override;

    bool isBoardPresent() override { return isDriverOpen(); }
    int32_t getBoardType() override;
    bool isCncAllowed() override;
    bool is2DBoard() override { return (mPciRevision >> 22 & 1) != 0; }
    bool isOemBoard() override { return (mPciRevision >> 21 & 1) != 0; }
    bool isPciBoard() override { return true; }
    bool isEmulatedBoard() override { return false; }
    double getBoardRevision() override { return double(mPciRevision & 0xFFFF); }
    bool getEncoderVoltages(uint16_t readings[4]) override;
    bool prepareBoardForLoading() override;

    bool waitForDspStartup() override;
    bool isDspFunctionAllowed(int32_t kind) override;
    void sendBoardRevisionToDsp() override;
    bool getPciZoomOutputState(int32_t output, bool& on) override;
    bool getZoomLimitStates(bool& first, bool& second) override;
    bool isOeBoardInstalled(uint16_t& status) override;

    static void dspStartCallback(int32_t index, BoardUserData userData, const uint16_t* words, int32_t count);
    void onDspStarted();
    bool isDspStarted() const { return mDspStarted.load(); }

protected:
    uint32_t mDspStartWaitMs = kDspStartWaitMs;

private:
    // Set by the unsolicited-message thread, read by the main thread.
    std::atomic<bool> mDspStarted{false};
};
