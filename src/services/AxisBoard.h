#pragma once
// The axis board (counters, reference marks, the probe input, the board's settings), as the modules below it use it. The axisbd module answers; until the program installs it
// the defaults answer as if nothing were attached and log once "AxisBoard::<function> not connected".

class AxisBoard {
public:
    virtual ~AxisBoard() = default;
};

// The axis board in use; never null. The object is not owned; null puts the defaults back.
AxisBoard& axisBoard();
void setAxisBoard(AxisBoard* axisBoard);
