#pragma once
// Probing of the installed boards (PCI first, then ISA; the CNC class of a bus first, its manual
// class only for a board without a DSP). The board found becomes the board in use; without one
// the pointers stay at the defaults and "Unable to locate Axis Board!" is logged.

void detectAxisBoard();
