/*
 * Gives the register operations logging fallbacks whose zero or false answers read as no
 * interrupt, no scale error and a zero count, so the family's code can still run over them.
 */
#include "axisbd/core/ManualBdRegisters.h"

void ManualBdRegisters::notOverwritten() { mRegisterLog.printf("Error: ManualBd virtual function not overwritten"); }

uint16_t ManualBdRegisters::readInputLines() { return notOverwritten(), 0; }
uint16_t ManualBdRegisters::readAxisStatus() { return notOverwritten(), 0; }
uint16_t ManualBdRegisters::readInterruptStatus() { return notOverwritten(), 0; }
// Built on the virtual status read, so a board that supplies readInterruptStatus gets this too.
// 0x0300 has bit 8 set and is pending; 0x0200, a reference mark on axis 0 alone, is not.
bool ManualBdRegisters::isInterruptPending() { return (readInterruptStatus() & 0x0100) != 0; }
bool ManualBdRegisters::hasScaleError(int32_t, uint16_t) { return notOverwritten(), false; }
void ManualBdRegisters::latchCounters() { notOverwritten(); }
int32_t ManualBdRegisters::readCounter(int32_t) { return notOverwritten(), 0; }
void ManualBdRegisters::setReferenceMarkMode(int32_t, bool, bool, bool) { notOverwritten(); }
void ManualBdRegisters::configureProbeInterrupt(bool) { notOverwritten(); }
void ManualBdRegisters::acknowledgeInterrupt() { notOverwritten(); }
void ManualBdRegisters::clearAxisErrors() { notOverwritten(); }
bool ManualBdRegisters::readProbeInput() { return notOverwritten(), false; }
void ManualBdRegisters::enableInterrupts(bool) { notOverwritten(); }
