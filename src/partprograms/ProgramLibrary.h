#pragma once
// The part programs' place in the running unit: the commands
// "Start Recording", "ProgGotoPosition" and "DeleteProgArea", the event "ShowProgEndMsg", the settings read once
// the settings image is there ("Start Tarvo Event") and the run tick in every idle tick.

#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "partprograms/BusNames.h"
#include "posvec/PosVec.h"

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

// Posts "ProgGotoPosition" (read by progGotoPositionCommand): the run's move to the position and
// Q once the running handler has returned, waiting for the move's end or not, with or without the
// focus offset. Inline, so that a program without this module's library can post it too.
inline void postProgGotoPosition(const PosVec& position, double q, bool waitForEvent, bool noFocusOffset)
{
    ParamList input;
    ParamList output;
    input.setDouble(0, position.x());
    input.setDouble(1, position.y());
    input.setDouble(2, position.z());
    input.setDouble(3, q);
    input.setInt(4, waitForEvent ? 1 : 0);
    input.setInt(5, noFocusOffset ? 1 : 0);
    CMD_Post(cmd::kProgGotoPosition, input, output);
}
