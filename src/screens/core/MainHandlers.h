#pragma once
// The handlers of the main command library's view commands and events that the main screens
// serve. The library's table (the program's wiring) binds them to their names.

#include <cstdint>

class ParamList;

// Events: (arguments, registered) -> 0.
int32_t beginMeasurementEvent(ParamList& arguments, ParamList& registered);
int32_t showFlEvent(ParamList& arguments, ParamList& registered);
int32_t showDroEvent(ParamList& arguments, ParamList& registered);
int32_t showProgEvent(ParamList& arguments, ParamList& registered);
int32_t showVideoArchiveEvent(ParamList& arguments, ParamList& registered);

// Commands: (input, output, registered).
int32_t showDroCommand(ParamList& input, ParamList& output, ParamList& registered);

// The first status step has not run yet: start-up is still pending.
bool isMainStartupPending();
