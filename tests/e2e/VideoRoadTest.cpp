// The road of a circle measured on the live camera picture through the whole program on the fake
// host: a fresh unit with video edge detection, the simulated camera showing a dark disc, the
// single-edge tool chosen in the configuration window, and ENTER at eight stage positions round
// the disc, each after a new frame.
#include "ShellRoad.h"

#include "clientex/DemoStage.h"
#include "devices/AxisMotion.h"
#include "features/Feature.h"
#include "features/FeatureList.h"
#include "geometry/MathCircle.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "screens/MainState.h"
#include "support/TestSupport.h"
#include "ui/MessageBoxWindow.h"
#include "video/LiveVideo.h"
#include "video/VideoWindows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

namespace {

struct VideoRoad {
    int step = 0;
    int wait = 0;
    uint64_t frames = 0;
    bool done = false;
    std::string stoppedAt;
    PosVec centre;
    double radius = 0.0;
} gVideoRoad;

bool videoRoadStop(const std::string& why)
{
    gVideoRoad.stoppedAt = why;
    gVideoRoad.done = true;
    return false;
}

// The disc's centre lies 400 scene pixels left of and 250 below the scene point under the
// crosshair at stage 0, 0; one window pixel of the stage is one picture pixel.
void crosshairNearDisc(int k)
{
    const double a = k * M_PI / 4;
    const int dx = static_cast<int>(std::lround(40 * std::cos(a)));
    const int dy = static_cast<int>(std::lround(40 * std::sin(a)));
    shellRoad::stageTo(gDemoStage.clientWidth() / 2 - 400 + dx, gDemoStage.clientHeight() / 2 + 250 + dy);
}

bool videoRoadStep()
{
    VideoRoad& road = gVideoRoad;
    switch (road.step) {
    case 0: {
        if (road.wait++ < 5)
            return false;
        road.wait = 0;
        if (!gSystemConfig.isVedEnabled() || !gDemoStage.liveMode())
            return videoRoadStop("no live camera with video edge detection");
        for (int16_t axis = 0; axis < 2; ++axis) {
            ParamList input, output;
            input.setShort(0, static_cast<uint16_t>(axis));
            input.setDouble(1, 0.005);
            CMD_Execute("Set Pixel Res", input, output);
        }
        if (!isMagCalibrated())
            return videoRoadStop("the pixel sizes are not stored");
        shellRoad::stageTo(gDemoStage.clientWidth() / 2, gDemoStage.clientHeight() / 2);
        return true;
    }
    case 1:
        // The horizontal crosshair strip opens the configuration; the next tick runs in its loop.
        if (gViewMode != 0)
            return videoRoadStop("the live picture is not shown");
        road.step = 2;
        shellRoad::touch(300, 303);
        if (gVideoProbe.getToolMode() != videoTool::kSingleEdge)
            return videoRoadStop("the configuration window does not choose the single edge");
        road.step = 3;
        return false;
    case 2: {
        // Inside the configuration window: the single-edge button at (15, 180) of the window.
        CountPtr<Control> top;
        ControlList* children = gDesktop->getChildren();
        children->getPos(children->lastPos(), top);
        if (!top.isValid() || dynamic_cast<VideoConfigWindow*>(&*top) == nullptr)
            return false;
        shellRoad::touch(151 + 15 + 60, 110 + 180 + 35);
        return false;
    }
    case 3:
        shellRoad::touch(336, 554);  // the tool bar's circle
        if (!gMeasuring || !gMeasuredFeature.isValid() || gMeasuredFeature->getType() != 1)
            return videoRoadStop("the circle button begins no circle");
        return true;
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11: {
        const int k = road.step - 4;
        if (road.wait == 0) {
            crosshairNearDisc(k);
            road.frames = gDemoStage.framesShown();
            road.wait = 1;
            return false;
        }
        if (gDemoStage.framesShown() < road.frames + 2)
            return false;
        road.wait = 0;
        shellRoad::key(16);
        if (gPointsEntered != k + 1)
            return videoRoadStop("ENTER takes no edge at point " + std::to_string(k));
        return true;
    }
    case 12: {
        shellRoad::key(17);
        CountPtr<Feature> feature;
        if (!gFeatureList.isValid() || gFeatureList->getCount() != 1 || !gFeatureList->getAt(0, feature))
            return videoRoadStop("FINISH adds no circle");
        auto* circle = feature->getMathFeat().isValid() ? dynamic_cast<MathCircle*>(&*feature->getMathFeat()) : nullptr;
        if (circle == nullptr)
            return videoRoadStop("the feature is no circle");
        road.centre = circle->getCenterPos();
        circle->getRadius(road.radius);
        road.done = true;
        closeMainWindow();  // the road's end ends the run
        return false;
    }
    default:
        return false;
    }
}

void videoRoadIdle(void*)
{
    if (MessageBoxWindow* box = MessageBoxWindow::innermost()) {
        box->setAnswer(MessageBoxWindow::kAnswerNo);
        box->close(false);
        return;
    }
    if (gVideoRoad.done || !gMainStarted)
        return;
    if (gVideoRoad.step == 2) {
        videoRoadStep();
        return;
    }
    if (videoRoadStep())
        ++gVideoRoad.step;
}

}  // namespace

TEST(VideoRoad, aCircleIsMeasuredWithTheSingleEdgeToolOnTheLivePicture)
{
    TempDir home;
    setenv("TARVO_HOME", home.path().c_str(), 1);
    std::ofstream(home.file("tarvo.ini")) << "[Video]\ndx9_on=1\n[CameraSim]\nScene=3\nDiscX=100\nDiscY=650\n"
                                             "DiscRadius=50\n";
    shellRoad::videoConfigured() = false;
    shellRoad::run(shellRoad::configureVideo, 20);
    ASSERT_TRUE(shellRoad::videoConfigured());
    gMainStarted = false;
    gVideoRoad = VideoRoad();
    shellRoad::run(videoRoadIdle, 600);
    EXPECT_TRUE(gVideoRoad.done) << "the road stopped at step " << gVideoRoad.step;
    ASSERT_TRUE(gVideoRoad.stoppedAt.empty()) << "at step " << gVideoRoad.step << ": " << gVideoRoad.stoppedAt;
    EXPECT_NEAR(gVideoRoad.centre.x(), -2.0, 0.0005);
    EXPECT_NEAR(gVideoRoad.centre.y(), -1.25, 0.0005);
    EXPECT_NEAR(gVideoRoad.radius, 0.25, 0.0005);
}
