#pragma once
// The program's life from the entry point: the heap, the links between the modules, the
// registrations, then the one command "Tarvo_Main" with the bus running. It reads no command-line
// argument (the entry point takes "--machine NAME" itself, tarvo/MachineSettings.h).
// At the end the bus has the registrations it had before the run.

// Returns the process's exit status: kRestartStatus (devices/AxisMotion.h) when a restart was asked
// for, which the entry point answers by starting the program again; 1, and no restart, when the
// unit could not start or its settings image was not written at the end.
int runProgram();
