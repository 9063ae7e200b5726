#pragma once
// The axis-board module's answers to the modules below it: the board in use (gAxisBd, gCncBd),
// its selection and threads, the point its event handlers latched, and the CNC board's motion.

class AxisBoard;

// The one object the program installs (setAxisBoard).
AxisBoard& axisBoardService();
