#include "services/AxisBoard.h"

#include "module/NotConnected.h"

namespace {

AxisBoard gDefaultAxisBoard;
AxisBoard* gAxisBoard = &gDefaultAxisBoard;

}  // namespace

void AxisBoard::stopCnc() { logNotConnected("AxisBoard::stopCnc"); }

void AxisBoard::setCncVelocity(int32_t, float) { logNotConnected("AxisBoard::setCncVelocity"); }

void AxisBoard::absoluteGoto(double, double, double, double) { logNotConnected("AxisBoard::absoluteGoto"); }

bool AxisBoard::isEmulatedBoard()
{
    logNotConnected("AxisBoard::isEmulatedBoard");
    return false;
}

AxisBoard& axisBoard() { return *gAxisBoard; }

void setAxisBoard(AxisBoard* axisBoard) { gAxisBoard = axisBoard != nullptr ? axisBoard : &gDefaultAxisBoard; }
