#pragma once
// The last probe or optical-edge point that the board event handlers latched, for the screens
// (the title's "Last Edge") and the optical edge, which clears the latch once it has used it.
// Written and read on the main thread only.

#include <cstdint>

// The counts of X, Y, Z and Q, truncated to whole counts.
extern int32_t gLatchedCounts[4];
// The four direction components of that point, each truncated to an integer.
extern int32_t gLatchedDirection[4];
extern bool gLatchedPointSeen;
// The tick count of the last optical-edge point accepted.
extern uint32_t gLastEdgeTick;
