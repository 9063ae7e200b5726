#pragma once
// The axis board's answers to the modules below it, installed by the program.

#include "services/AxisBoard.h"

AxisBoard& axisBoardService();
