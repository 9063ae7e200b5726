#pragma once
// The axis board (counters, reference marks, the probe input, the board's settings), as the modules below it use it. The axisbd module answers; until the program installs it
// the defaults answer as if nothing were attached and log once "AxisBoard::<function> not connected".

#include <cstdint>

class AxisBoard {
public:
    virtual ~AxisBoard() = default;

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
