#pragma once
// The main loop's two per-step routines, the start-up's events, a new part and the encoder page's
// teach commands of the main command library. The library's table (the program's wiring) binds them to their
// names.

#include <cstdint>

class ParamList;

// The main loop's system-status step and idle tick; both do nothing before "Start Tarvo Event".
void systemStatusStep();
bool idleTick();

// Events: (arguments, registered) -> 0.
int32_t startTarvoEvent(ParamList& arguments, ParamList& registered);
int32_t setMachineZeroEvent(ParamList& arguments, ParamList& registered);
int32_t refMarksCompleteEvent(ParamList& arguments, ParamList& registered);

// A new part: the measurement abandoned, the list, frames and datum cleared, the main screen shown;
// the operator's asks first whether a list that holds features may go.
void startNewPart();
void askForNewPart();

// Commands: (input, output, registered).
int32_t newPartCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t newPartUserCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t setMzPosCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t teachRefMarkCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t teachQResolutionCommand(ParamList& input, ParamList& output, ParamList& registered);

// Back to the state before start-up (the first-step flag set again); for tests.
void resetMainStartup();
