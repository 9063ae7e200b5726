#pragma once
// The hardware access of the PCI axis board: its driver device, its 24-bit revision (board number
// in bits 0-15, bit 0 CNC rather than DSP only, bit 21 OEM, bit 22 two-dimensional, bit 23 a DSP
// on board), the FPGA configured bit by bit from a file, and the DSP program written into the
// signal processor's memory through its host port, every word read back. The concrete PCI boards
// name their board section before loading and then call prepareBoardForLoading here.

#include "axisbd/core/AxisBdHw.h"

class PciBoard : public AxisBdHw {
public:
    PciBoard();

    void openDevice() override;
    bool prepareBoardForLoading() override;
    bool loadFpga() override;
    bool loadDsp(bool encoderSetup) override;
    bool hasDsp() override { return mHasDsp; }

    // The revision from the driver's answer (its bits 4-27); false logged.
    bool getPciRevision(uint32_t& revision);
    uint32_t pciRevision() const { return mPciRevision; }

    // The host port: a word of the DSP's memory.
    void writeHpi(uint32_t address, uint32_t value);
    uint32_t readHpi(uint32_t address);
    bool writeHpiAndVerify(uint32_t address, uint32_t value);

protected:
    uint32_t mPciRevision = 0;

private:
    // One reset of the DSP with its memory interface set up and checked.
    bool resetDsp();
};
