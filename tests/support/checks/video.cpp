// The edge finder's radius and the frame it reads.
#include "support/GlobalCheck.h"
#include "video/EdgeFinder.h"
#include "video/EdgeFrame.h"

#include <string>

TARVO_GLOBAL_CHECK(activeCrosshairRadius, [] { return std::to_string(activeCrosshairRadius()); });
TARVO_GLOBAL_CHECK(edgeFrame, [] { return std::string(edgeFrameIsVideoLayer() ? "video layer" : "set"); });
