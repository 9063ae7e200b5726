#pragma once
// The axis board (counters, reference marks, the probe input, the board's settings), as the modules below it use it. The axisbd module answers; until the program installs it
// the defaults answer as if nothing were attached and log once "AxisBoard::<function> not connected".
// The bring-up still goes on without one: making a board and starting it answer success, and
// nothing is counted.
//
// Board types used here: 10 the external USB counter, 12 the embedded manual board, 13 the
// emulated embedded CNC board.

#include <cstdint>

#include <cstdint>

class AxisBoard {
public:
    static constexpr int32_t kUsbCounter = 10;
    static constexpr int32_t kEmbeddedManual = 12;
    static constexpr int32_t kEmulatedCnc = 13;

    virtual ~AxisBoard() = default;

    // Board selection.
    virtual void detectAxisBoard();
    virtual bool isBoardPresent();
    // Whether a board has been chosen; before, the base board answers every call with an error
    // line, and what the settings hand over waits in them for the board's start.
    virtual bool isBoardSelected();
    virtual bool createEmulatedBoard(int32_t type);
    // The board the unit falls back on for the configuration: with the gauge input the embedded
    // manual board, whose counts are the serial gauge's, else the emulated embedded CNC board;
    // false (nothing changed) when that is in use already or another board is.
    virtual bool useFallbackBoard(bool gauge);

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

    // The encoder set-up that the settings hand over. The slew limit reaches the embedded manual
    // board only.
    virtual void setEncoderType(uint16_t axis, bool typeZero);
    virtual void setImpedance(uint16_t axis, uint16_t value);
    virtual void setEncoderGain(uint16_t axis, uint16_t channel, uint16_t value);
    virtual void setEncoderOffset(uint16_t axis, uint16_t channel, uint16_t value);
    virtual bool supportsSlewLimit();
    virtual void setSlewLimit(int32_t axis, int32_t value);
    // The optical edge's debounce: a distance in counts (CNC boards), a time for every board.
    virtual void setOpticalEdgeDebounceDistance(int32_t counts);
    virtual void setOpticalEdgeDebounceTime(double seconds);

    // The point the board's probe and edge handlers latched last; false before the first.
    virtual bool getOpticalEdgeHold(int32_t counts[4], int32_t status[4]);
    // The CNC board's motion for the part programs: stop, an axis's velocity in counts per
    // second, a move to absolute counts; and whether the board in use is an emulated one.
    virtual void stopCnc();
    virtual void setCncVelocity(int32_t axis, float countsPerSecond);
    virtual void absoluteGoto(double x, double y, double z, double q);
    virtual bool isEmulatedBoard();
};

// The axis board in use; never null. The object is not owned; null puts the defaults back.
AxisBoard& axisBoard();
void setAxisBoard(AxisBoard* axisBoard);
