#pragma once

// Probes the installed boards, PCI before ISA, and makes the first one found the board in use;
// logs "Unable to locate Axis Board!" when there is none.
void detectAxisBoard();
