// The CNC warning box's flag, the random-move test, the test home, the jog ramp and the edge
// output.
#include "cnc/CncCommands.h"
#include "cnc/CncEvents.h"
#include "cnc/CncTestMotion.h"
#include "cnc/EdgePositionOutput.h"
#include "support/GlobalCheck.h"

#include <cstdint>
#include <string>

TARVO_GLOBAL_CHECK(gCncWarningShown, [] { return std::string(gCncWarningShown ? "shown" : "none"); });
TARVO_GLOBAL_CHECK(gRandomMoveTest, [] { return std::string(gRandomMoveTest.isRunning() ? "running" : "stopped"); });
TARVO_GLOBAL_CHECK(gTestHomePosition, [] {
    std::string text;
    for (double home : gTestHomePosition)
        text += std::to_string(home) + " ";
    return text;
});
TARVO_GLOBAL_CHECK(gCncJog, [] { return std::string(gCncJog.isActive() ? "jogging" : "idle"); });
TARVO_GLOBAL_CHECK(edgePositionOutput,
                   [] { return std::to_string(reinterpret_cast<uintptr_t>(&edgePositionOutput())); });
