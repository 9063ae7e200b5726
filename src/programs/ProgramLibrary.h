#pragma once
// The part programs' place in the running unit: the step kinds of this module, the commands
// "Start Recording" and "ProgGotoPosition", the event "ShowProgEndMsg", the settings read once
// the settings image is there ("Start Tarvo Event") and the run tick in every idle tick.

// Registers everything on the bus; once per process.
void registerProgramLibrary();
// The run tick of the main loop's idle tick.
void programIdleTick(void* userData);
