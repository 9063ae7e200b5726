/*
 * Chooses an axis board from the unit's settings, starts it and services it when it is a CNC
 * board, all through the AxisBoard interface. The normal and the fallback path share one start
 * sequence.
 */
#include "axisbd/core/BoardBringUp.h"

#include "module/OtLog.h"
#include "platform/ini/ProfileFile.h"
#include "services/AxisBoard.h"

namespace {

const char* const kIniFile = "tarvo.ini";

bool chooseBoard(AxisBoard& board)
{
    if (platform::unitProfileReadInt(kIniFile, "AxisBd", "UseAxisBoard", 0) == 1)
        board.detectAxisBoard();
    // Asked even when detection was skipped, so a board that is already present is kept.
    if (board.isBoardPresent())
        return true;
    // With usb_on set, a missing USB counter ends the choice; the emulated CNC board is not tried
    // instead.
    if (platform::unitProfileReadInt(kIniFile, "AxisBd", "usb_on", 0) == 1) {
        if (!board.createEmulatedBoard(AxisBoard::kUsbCounter)) {
            logLine("Unable to locate USB Axis Board");
            return false;
        }
        return true;
    }
    if (!board.createEmulatedBoard(AxisBoard::kEmulatedCnc)) {
        logLine("Unable to locate Axis Board");
        return false;
    }
    return true;
}

void startBoard(AxisBoard& board)
{
    const bool off[4] = {false, false, false, false};
    // The result is not looked at, so the counter reset follows a failed start too.
    board.initializeBoard(false);
    board.resetCounters();
    board.startReferenceMarkSearch(off, off, off, false, false);
}

}  // namespace

bool startAxisBoard(AxisBoard& board)
{
    if (!chooseBoard(board))
        return false;
    startBoard(board);
    return true;
}

void startFallbackBoard(AxisBoard& board, bool gaugeConfigured)
{
    // Only the settings say whether the positions come from the gauge box, and so which of the
    // fallback boards counts: the demonstration stage's or the gauge's.
    if (board.useFallbackBoard(gaugeConfigured))
        startBoard(board);
}

void startTouchProbeInput(AxisBoard& board)
{
    board.setProbeSource(2);
    board.enableProbeInput(true);
}

void serviceBoard(AxisBoard& board)
{
    if (board.isCncBoard())
        board.serviceCncBoard();
}
