#pragma once
// The part programs' place in the running unit: the commands
// "Start Recording", "ProgGotoPosition" and "DeleteProgArea", the event "ShowProgEndMsg", the settings read once
// the settings image is there ("Start Tarvo Event") and the run tick in every idle tick.

#include <cstdint>

// Registers everything on the bus; once per process.
void registerProgramLibrary();
// Only the settings read at "Start Tarvo Event": the running program's main
// library registers the commands and the end message itself and runs the tick in its idle tick.
void registerProgramServices();

class ParamList;
int32_t startRecordingCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t progGotoPositionCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t deleteProgAreaCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t showProgEndMsgEvent(ParamList& arguments, ParamList& registered);
// The run tick of the main loop's idle tick.
void programIdleTick(void* userData);
