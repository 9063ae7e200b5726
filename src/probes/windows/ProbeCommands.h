#pragma once
// The Teach Probe and Locate Now commands of a touch-probe machine: the qualification sphere
// located (a sphere measured at its place) and the current tip taught in the Teach Probe window.
// The library's table binds them; the start-up chain locates the sphere through the same command.

#include <cstdint>

class ParamList;

// Commands: (input, output, registered). A prompt flag (short, or long from callers that post
// one) other than 0 shows the step's prompt first.
int32_t teachProbeCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t locateNowCommand(ParamList& input, ParamList& output, ParamList& registered);
