#pragma once
// Making the board in use. detectAxisBoard (BoardDetect.h) probes the installed boards;
// createEmulatedBoard makes an emulated board, an external USB counter or the embedded board for a
// type code when no board is in use yet. A board made here is never deleted.

#include "axisbd/core/AxisBd.h"
#include "axisbd/core/BoardDetect.h"

class CncBd;
class ManualBd;

// False when a board is in use already or the board could not be made; logs the board it made.
bool createEmulatedBoard(int32_t type);

// The fallback board for the configuration: with the gauge input the emulated embedded CNC board
// the unit falls back on is stopped and the embedded manual board, whose counts are the serial
// gauge's, takes over; without it the CNC board comes back. False, nothing changed, when the board
// in use is already the one or another board. Neither is deleted.
bool useFallbackBoard(bool gauge);

// Makes the board the one in use, with its family pointer and its hardware access; nothing when a
// board is in use already.
void useCncBoard(CncBd* board);
void useManualBoard(ManualBd* board);

// Puts the default instances back, for tests (the board that was in use is not deleted).
void resetBoardPointers();
