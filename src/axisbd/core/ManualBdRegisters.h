#pragma once
// The register access of a manual board: what a concrete board of the family supplies so that the
// family's reading, its probe handling and its threads can run over it. The application never
// calls these; it sees the board interface (AxisBd) alone. An operation a board does not supply
// logs that it was not overwritten and answers the neutral value.

#include "axisbd/core/AxBdLog.h"

#include <cstdint>

class ManualBdRegisters {
public:
    explicit ManualBdRegisters(AxBdLog& log) : mRegisterLog(log) {}
    ManualBdRegisters(const ManualBdRegisters&) = delete;
    ManualBdRegisters& operator=(const ManualBdRegisters&) = delete;

    // Bit n: input line n.
    virtual uint16_t readInputLines();
    // One nibble per axis.
    virtual uint16_t readAxisStatus();
    // Bit 8 probe, bits 9-12 reference mark captured on axis 0-3.
    virtual uint16_t readInterruptStatus();
    virtual bool isInterruptPending();
    virtual bool hasScaleError(int32_t axis, uint16_t status);
    virtual void latchCounters();
    virtual int32_t readCounter(int32_t axis);
    virtual void initializeDacs() {}
    virtual void setReferenceMarkMode(int32_t axis, bool interrupt, bool capture, bool typeFlag);
    virtual void configureProbeInterrupt(bool on);
    virtual void initializeLamps() {}
    virtual void acknowledgeInterrupt();
    virtual void clearAxisErrors();
    virtual bool readProbeInput();
    virtual void enableInterrupts(bool on);

protected:
    // The board is destroyed through its AxisBd, never through this.
    ~ManualBdRegisters() = default;

private:
    void notOverwritten();

    AxBdLog& mRegisterLog;
};
