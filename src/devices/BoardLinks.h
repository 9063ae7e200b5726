#pragma once
// What the devices ask of the axis board in use: the first bring-up chooses and starts it, the
// bus's board service runs the CNC board's step, the motion check reads the counts, the second
// bring-up arms the touch probe. The axis-board module is built above the devices, so the program
// installs the product's links at start-up, which reach the board through its one interface.
// Until then the defaults stand for a board that is there and counts nothing: the bring-up goes
// on and nothing moves.
//
// Board types used here: 10 the external USB counter, 12 the embedded manual board, 13 the
// emulated embedded CNC board.

#include <cstdint>

class BoardLinks {
public:
    static constexpr int32_t kUsbCounter = 10;
    static constexpr int32_t kEmbeddedManual = 12;
    static constexpr int32_t kEmulatedCnc = 13;

    virtual ~BoardLinks() = default;

    // Board selection.
    virtual void detectAxisBoard();
    virtual bool isBoardPresent();
    virtual bool createEmulatedBoard(int32_t type);

    // The board in use.
    virtual bool initializeBoard(bool encoderSetupMode);
    virtual void resetCounters();
    virtual void startReferenceMarkSearch(const bool search[4], const bool distanceCoded[4], const bool reverse[4],
                                          bool first, bool second);
    virtual void setProbeSource(int32_t source);
    virtual void enableProbeInput(bool on);
    virtual int32_t getBoardType();
    virtual bool isCncBoard();
    virtual bool isPciBoard();
    // Counts, second values and counter-error flags of the four axes; false when none were read.
    virtual bool getCounts(int32_t counts[4], int32_t second[4], bool errors[4]);

    // The CNC board's service step; the embedded manual board's poll.
    virtual void serviceCncBoard();
    virtual void pollEmbeddedBoard();
    // At shut-down: the board stays, its threads end.
    virtual void stopBoardThreads();
};

// The links in use; never null. The object is not owned; null puts the defaults back.
BoardLinks& boardLinks();
void setBoardLinks(BoardLinks* links);
