#pragma once
// The hardware access of the ISA axis/motor board: its driver device, its revision from the
// plug-and-play record the system keeps in the registry (which chooses the board section), locked
// access to the board's indexed registers, the FPGA configured from a file (byte-wide on
// revision-0 boards, bit-serial on later ones) and the DSP booted word by word over the data,
// control and status ports. Revision 3 boards carry a DSP.
//
// Ports (byte offsets of the board's window): 0 FPGA and DSP boot data, 4 control, 6 the index of
// an indexed register, 8 its value (write) or the status (read, bit 1 the boot handshake), 10 and
// 12 its two data words. An index-then-data pair is made under the register lock; a caller that
// holds the lock across several registers uses the unlocked forms (the lock is recursive).

#include "axisbd/core/AxisBdHw.h"

#include <mutex>

class IsaBoard : public AxisBdHw {
public:
    IsaBoard();

    void openDevice() override;
    bool prepareBoardForLoading() override;
    bool loadFpga() override;
    bool loadDsp(bool encoderSetup) override;
    bool hasDsp() override { return mHasDsp; }
    // The revision the configured FPGA reports; each concrete ISA board knows its register.
    virtual uint16_t readFpgaRevision() = 0;

    bool readPnpRevisionFromRegistry();
    bool isRevisionZeroBoard();
    int32_t majorRevision() const { return mMajorRevision; }
    int32_t minorRevision() const { return mMinorRevision; }

    uint16_t readIndexedRegister(uint16_t index);
    uint16_t readIndexedRegisterUnlocked(uint16_t index);
    uint16_t readIndexedRegisterHigh(uint16_t index);
    void writeIndexedRegister(uint16_t index, uint16_t value);
    void writeIndexedRegisterUnlocked(uint16_t index, uint16_t value);
    void writeIndexedData(uint16_t index, uint16_t value);
    void writeIndexedDataUnlocked(uint16_t index, uint16_t value);
    void writeIndexedDataHigh(uint16_t index, uint16_t value);
    void pulseControlRegister();

protected:
    std::recursive_mutex mRegisterLock;
};
