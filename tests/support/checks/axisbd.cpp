// The point the board event handlers latched last.
#include "axisbd/LatchedPoint.h"
#include "support/GlobalCheck.h"

#include <string>

TARVO_GLOBAL_CHECK(gLatchedPoint, [] {
    std::string state = gLatchedPointSeen ? "seen" : "none";
    for (int i = 0; i < 4; ++i)
        state += " " + std::to_string(gLatchedCounts[i]) + "/" + std::to_string(gLatchedDirection[i]);
    return state + " at " + std::to_string(gLastEdgeTick);
});
