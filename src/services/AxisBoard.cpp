#include "services/AxisBoard.h"

#include "module/NotConnected.h"

namespace {

AxisBoard gDefaultAxisBoard;
AxisBoard* gAxisBoard = &gDefaultAxisBoard;

}  // namespace

AxisBoard& axisBoard() { return *gAxisBoard; }

void setAxisBoard(AxisBoard* axisBoard) { gAxisBoard = axisBoard != nullptr ? axisBoard : &gDefaultAxisBoard; }
