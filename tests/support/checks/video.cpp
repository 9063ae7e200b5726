// The magnification list, the image controller, and the edge finder's radius and frame.
#include "support/GlobalCheck.h"
#include "video/EdgeFinder.h"
#include "video/EdgeFrame.h"
#include "video/ImageController.h"
#include "video/LiveVideo.h"
#include "video/Magnification.h"

#include <string>

TARVO_GLOBAL_CHECK(gMagnificationList, [] {
    return std::to_string(gMagnificationList.getCount()) + " magnifications, current " +
           std::to_string(gMagnificationList.getCurrentIndex());
});
TARVO_GLOBAL_CHECK(gImageController, [] {
    return std::to_string(gImageController.getBacklight()) + " " +
           std::to_string(gImageController.getVideoBrightness()) + " " +
           std::to_string(gImageController.getVideoContrast());
});
TARVO_GLOBAL_CHECK(activeCrosshairRadius, [] { return std::to_string(activeCrosshairRadius()); });
TARVO_GLOBAL_CHECK(edgeFrame, [] { return std::string(edgeFrameIsVideoLayer() ? "video layer" : "set"); });
TARVO_GLOBAL_CHECK(gVideoProbe, [] {
    return std::to_string(gVideoProbe.getToolMode()) + " " + std::to_string(gVideoProbe.getEdgeQuality()) + " " +
           std::to_string(gVideoProbe.qualitySampleIndex());
});
