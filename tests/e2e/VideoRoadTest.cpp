// The road of a circle measured on the live camera picture through the whole program on the fake
// host: a fresh unit with video edge detection, the simulated camera showing a dark disc (or the
// plate of the demonstration scene), the single-edge tool chosen in the configuration window, and
// ENTER at eight stage positions round the circle, each after a new frame.
#include "ShellRoad.h"

#include "archive/VideoArchive.h"
#include "archive/VideoArchiveImageStore.h"
#include "archive/VqfImage.h"
#include "clientex/DemoStage.h"
#include "devices/AxisMotion.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "geometry/core/MathCircle.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "screens/core/MainState.h"
#include "screens/core/MainWindow.h"
#include "support/TestSupport.h"
#include "text/TextList.h"
#include "ui/DesktopWindow.h"
#include "ui/MessageBoxWindow.h"
#include "video/core/LiveVideo.h"
#include "video/windows/VideoWindows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct VideoRoad {
    int points = 8;                                       // ENTER at that many positions round the disc
    bool archive = false;                                 // then the picture is archived with its probed points
    std::vector<std::pair<int16_t, int16_t>> edgePoints;  // read back from the archived file
    // The circle's centre in stage window pixels from the window's centre (one a picture pixel),
    // and how far from it the crosshair stands; whether the road types the pixel sizes itself;
    // whether its end ends the run.
    int targetX = -400;
    int targetY = 250;
    int inset = 40;
    bool typesPixelSizes = true;
    bool endsRun = true;
    int step = 0;
    int wait = 0;
    uint64_t frames = 0;
    bool done = false;
    std::string stoppedAt;
    PosVec centre;
    double radius = 0.0;
    std::vector<std::string> boxes;
} gVideoRoad;

std::string plainText(const String& text)
{
    std::string plain;
    for (uint32_t i = 0; i < text.length(); ++i)
        plain += static_cast<char>(text[i]);
    return plain;
}

bool videoRoadStop(const std::string& why)
{
    gVideoRoad.stoppedAt = why;
    gVideoRoad.done = true;
    return false;
}

void crosshairNearCircle(int k)
{
    const double a = k * M_PI / 4;
    const int dx = static_cast<int>(std::lround(gVideoRoad.inset * std::cos(a)));
    const int dy = static_cast<int>(std::lround(gVideoRoad.inset * std::sin(a)));
    shellRoad::stageTo(gDemoStage.clientWidth() / 2 + gVideoRoad.targetX + dx,
                       gDemoStage.clientHeight() / 2 + gVideoRoad.targetY + dy);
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
        for (int16_t axis = 0; road.typesPixelSizes && axis < 2; ++axis) {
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
        if (k >= road.points) {
            road.step = 11;
            return true;
        }
        if (road.wait == 0) {
            crosshairNearCircle(k);
            road.frames = gDemoStage.frames().framesShown();
            road.wait = 1;
            return false;
        }
        if (gDemoStage.frames().framesShown() < road.frames + 2 || !shellRoad::countsAtStage())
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
        if (road.archive)
            return true;
        road.done = true;
        if (road.endsRun)
            closeMainWindow();
        return false;
    }
    case 13: {
        // The edge-detection page's option keeps the points with the picture; side-bar button 0
        // archives it, and the image's bytes are read back as a file holds them.
        gVideoArchiveImageStore.setArchiveCrosshair(true);
        gVideoArchive.captureImageFeature();
        const Array<CountPtr<VqfImage>>& images = gVideoArchiveImageStore.internalImages();
        CountPtr<VqfImage> image;
        Array<uint8_t> bytes;
        CountPtr<VqfImage> back;
        if (images.count() != 1 || !images.get(0, image) || !image.isValid() || !image->toBytes(bytes) ||
            !VqfImage::fromBytes(bytes.firstPos(), bytes.count(), back))
            return videoRoadStop("the picture is not archived");
        if (const CountPtr<VqfData> edges = back->find(VqfImage::kEdgePoints); edges.isValid())
            for (uint32_t i = 0; i + 4 <= edges->mLength; i += 4)
                road.edgePoints.emplace_back(int16_t(edges->mData[i] | edges->mData[i + 1] << 8),
                                             int16_t(edges->mData[i + 2] | edges->mData[i + 3] << 8));
        gVideoArchiveImageStore.setArchiveCrosshair(false);
        road.done = true;
        closeMainWindow();
        return false;
    }
    default:
        return false;
    }
}

void videoRoadIdle(void*)
{
    if (MessageBoxWindow* box = MessageBoxWindow::innermost()) {
        gVideoRoad.boxes.push_back(plainText(box->getMessageText()));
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

// Three points probed on the disc's edge, the circle finished, and the picture archived with its
// points: the archived file holds three edge points in picture pixels, on the disc's rim of 50
// pixels round the picture's disc centre.
TEST(VideoRoad, anArchivedPictureKeepsItsThreeProbedPoints)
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
    gVideoRoad.points = 3;
    gVideoRoad.archive = true;
    shellRoad::run(videoRoadIdle, 600);
    EXPECT_TRUE(gVideoRoad.done) << "the road stopped at step " << gVideoRoad.step;
    ASSERT_TRUE(gVideoRoad.stoppedAt.empty()) << "at step " << gVideoRoad.step << ": " << gVideoRoad.stoppedAt;
    ASSERT_EQ(gVideoRoad.edgePoints.size(), 3u);
    // The circle through the three points: the disc's rim, 50 pixels.
    double p[3][2];
    for (int i = 0; i < 3; ++i) {
        p[i][0] = gVideoRoad.edgePoints[i].first;
        p[i][1] = gVideoRoad.edgePoints[i].second;
        EXPECT_TRUE(p[i][0] >= 0 && p[i][0] < 640 && p[i][1] >= 0 && p[i][1] < 408) << i;
    }
    const double ax = p[0][0], ay = p[0][1], bx = p[1][0], by = p[1][1], cx = p[2][0], cy = p[2][1];
    const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
    ASSERT_GT(std::fabs(d), 1e-9);
    const double ux =
        ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) + (cx * cx + cy * cy) * (ay - by)) / d;
    const double uy =
        ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) + (cx * cx + cy * cy) * (bx - ax)) / d;
    EXPECT_NEAR(std::hypot(ax - ux, ay - uy), 50.0, 2.0);
}

// A unit as it comes: no first start that configures it, no pixel size typed. The camera that the
// unit folder names calibrates the first magnification, the gauge box on the emulated port keeps
// the serial line quiet, and the plate's left hole (scene pixel 350, 300, radius 60) is measured.
TEST(VideoRoad, aFreshUnitMeasuresAHoleOfThePlateWithoutAnySetup)
{
    TempDir home;
    setenv("TARVO_HOME", home.path().c_str(), 1);
    std::ofstream(home.file("tarvo.ini")) << "[Video]\ndx9_on=1\n";
    gMainStarted = false;
    gVideoRoad = VideoRoad();
    gVideoRoad.targetX = 350 - 500;
    gVideoRoad.targetY = 300 - 400;
    gVideoRoad.inset = 50;
    gVideoRoad.typesPixelSizes = false;
    gVideoRoad.endsRun = false;
    // A minute of the unit's life, the road within it.
    shellRoad::run(videoRoadIdle, 60000 / Host::kTimerPeriodMs, 2000000);
    EXPECT_TRUE(gVideoRoad.done) << "the road stopped at step " << gVideoRoad.step;
    ASSERT_TRUE(gVideoRoad.stoppedAt.empty()) << "at step " << gVideoRoad.step << ": " << gVideoRoad.stoppedAt;
    EXPECT_NEAR(gVideoRoad.centre.x(), -0.75, 0.0005);
    EXPECT_NEAR(gVideoRoad.centre.y(), 0.5, 0.0005);
    EXPECT_NEAR(gVideoRoad.radius, 0.3, 0.0005);
    // The first start's one question of a new unit (a folder without an image is no corruption),
    // and nothing else in that minute.
    const std::vector<std::string> firstStart = {plainText(lookupText("TsNeedsCalibration"))};
    EXPECT_EQ(gVideoRoad.boxes, firstStart);
}
