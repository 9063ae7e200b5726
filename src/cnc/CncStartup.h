#pragma once
// The CNC module's entry: its commands at library registration, the CNC layer's start once the
// main screens exist ("Start Tarvo Event"), and a safe board when the panel window goes.

// The sixth library of the program's registration.
void registerCncLibrary();
// Hooks the board's event indexes up to the dispatch and, on a CNC machine, reads the CNC
// settings and sends them to the board with CNC control on.
void initializeCnc();
// A CNC machine's board goes to open-loop mode with CNC control off, and the program waits
// 700 ms for it; any other machine returns at once.
void shutdownCnc();
