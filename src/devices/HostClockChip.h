#pragma once
// The unit's real-time clock chip where the host has none: its registers (BCD, hours in 12-hour
// form with the PM bit) answer the host's local time plus an offset in seconds. A register write
// moves the offset so that the chip reads the written value from then on; the host's own clock
// is never set. The offset is kept in "clock.ini" of the unit's folder (one line of seconds);
// missing, unreadable or beyond 100 years it is 0, and the reason is logged.

#include <cstdint>

// Reads "clock.ini" and puts the model behind the clock registers (setClockChip).
void installHostClockChip();
// Takes the model out again (the registers then read 0).
void removeHostClockChip();
// Seconds the chip runs ahead of the host's clock.
int64_t hostClockOffset();
