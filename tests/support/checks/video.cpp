// The magnification list, the image controller, the edge finder's radius and frame, the auto focus,
// the lights and the ring light with its device; the video core's listener and motion client.
#include "platform/lamp/SimulatedLamp.h"
#include "services/Machine.h"
#include "support/GlobalCheck.h"
#include "video/core/AutoFocus.h"
#include "video/core/EdgeFinder.h"
#include "video/core/EdgeFrame.h"
#include "video/core/ImageController.h"
#include "video/core/LightController.h"
#include "video/core/LiveVideo.h"
#include "video/core/Magnification.h"
#include "video/core/RingLightDriver.h"
#include "video/core/VideoCoreListener.h"
#include "video/core/VideoMotionClient.h"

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
TARVO_GLOBAL_CHECK(gAutoFocus, [] {
    return std::to_string(gAutoFocus.getMotionState()) + (gAutoFocus.isTeachWaiting() ? " waiting" : "") +
           (gAutoFocus.isAvailable() ? " available" : "") + " " + std::to_string(gAutoFocus.sampleCount()) + " " +
           std::to_string(gFocusPattern.count());
});
TARVO_GLOBAL_CHECK(gRingLightDriver, [] {
    return std::string(gRingLightDriver.isPresent() ? "present" : "absent") +
           (platform::lamp::isOpen() ? " open " : " closed ") + std::to_string(platform::lamp::blockCount());
});
TARVO_GLOBAL_CHECK(gLightController, [] {
    std::string state = std::to_string(gLightController.getSwitchMask());
    for (int32_t i = 0; i < LightController::kLightCount; ++i)
        state += " " + std::to_string(gLightController.getLevel(i)) + (gLightController.isLightOn(i) ? "+" : "-");
    for (int32_t c = 0; c < LightController::kChannelCount; ++c)
        state += gLightController.channel(c).mUsesMaskBit ? "u" : "n";
    return state;
});
TARVO_GLOBAL_CHECK(gVideoProbe, [] {
    return std::to_string(gVideoProbe.getToolMode()) + " " + std::to_string(gVideoProbe.getEdgeQuality()) + " " +
           std::to_string(gVideoProbe.qualitySampleIndex());
});

// Every test starts with the video core asking the machine's service, whose shared fake the tests
// install, and nobody listening in the screens' place; a test that hears the screens installs their
// listener or a recording one, one that wires the unit puts in the unit's own
// (src/tarvo/ScreenWiring.cpp, src/tarvo/CncWiring.cpp), and each test ends with none.
namespace {

class VideoMotionThroughServices final : public VideoMotionClient {
public:
    double zVelocity() override { return machine().getVelocity(2); }
    bool isZoomMoving() override { return machine().isZoomMoving(); }
};

VideoMotionThroughServices gMotionThroughServices;

const bool sAroundEveryTest = [] {
    aroundEveryTest(
        [] {
            setVideoCoreListener(nullptr);
            setVideoMotionClient(&gMotionThroughServices);
        },
        [] {
            setVideoMotionClient(nullptr);
            setVideoCoreListener(nullptr);
        });
    return true;
}();

}  // namespace
