// The camera picture as the operator sees it, through the whole program on the fake host: a fresh
// unit with video edge detection and the simulated camera looking down on a lit hole (a light
// disc on dark) under the stage's 0, 0. The full-screen view shows the picture with the hole's
// light at its crosshair, the hole's centre on the crosshair's row and column in both views, and a
// digit returns to the main view; every tool graphic drawn over the
// main view's picture and erased again leaves the screen as it was, and never touches the readout,
// the tab strip or the quality bar; ENTER of the crosshair adds a marker, a touch on the picture
// adds none. At rest nothing reaches the screen, and a frame landing over the marks and the tab
// strip leaves them.
#include "ShellRoad.h"

#include "clientex/DemoStage.h"
#include "devices/AxisMotion.h"
#include "graphicsapi/core/FrameBuffer.h"
#include "graphicsapi/core/ScrContext.h"
#include "graphicsapi/core/ScrRect.h"
#include "measure/Measurement.h"
#include "screens/core/MainState.h"
#include "screens/core/MainTabsWindow.h"
#include "screens/core/MainWindow.h"
#include "support/TestSupport.h"
#include "ui/MessageBoxWindow.h"
#include "video/core/EdgeFinder.h"
#include "video/core/LiveVideo.h"
#include "video/core/VideoDraw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace viewRoad {

// A road's points and their markers stay on the picture after its run: the next road starts
// without them.
void dropPoints()
{
    gMeasurement.takePoints(CountPtr<ProbedPointList>());
    gPointsEntered = 0;
    clearKeptPointMarkers();
}

struct ViewRoad {
    int step = 0;
    int wait = 0;
    uint64_t frames = 0;
    bool done = false;
    std::string stoppedAt;
    // What the road saw.
    bool fullLight = false, fullDark = false, backToMain = false;
    // The middle of the hole's light along the row and the column 3 pixels past the crosshair's,
    // in the main view and the full view, against the crosshair's own row and column.
    int lightMiddle[2][2] = {}, crosshair[2][2] = {};
    std::vector<std::string> graphicsFaults;
    int markersAfterEnter[2] = {-1, -1};
    int keptBeforeTouch = -1, keptAfterTouch = -1, markersBeforeTouch = -1, markersAfterTouch = -1,
        pointsBeforeTouch = -1, pointsAfterTouch = -1;
} gRoad;

bool stop(const std::string& why)
{
    gRoad.stoppedAt = why;
    gRoad.done = true;
    closeMainWindow();
    return false;
}

uint32_t lcd(int x, int y) { return gFrameBuffer.lcdBits()[y * kScreenWidth + x]; }

bool channelsAbove(uint32_t p, uint32_t level)
{
    return (p & 0xFF) > level && ((p >> 8) & 0xFF) > level && ((p >> 16) & 0xFF) > level;
}

bool channelsBelow(uint32_t p, uint32_t level)
{
    return (p & 0xFF) < level && ((p >> 8) & 0xFF) < level && ((p >> 16) & 0xFF) < level;
}

// Two new camera frames since the last call that asked.
bool framesArrived()
{
    if (gRoad.wait == 0) {
        gRoad.frames = gDemoStage.frames().framesShown();
        gRoad.wait = 1;
        return false;
    }
    if (gDemoStage.frames().framesShown() < gRoad.frames + 2)
        return false;
    gRoad.wait = 0;
    return true;
}

// The middle of the light run along a screen line through (x, y) within 100 pixels, along a row
// when across; the hole's light (100 pixels across) spans as many pixels each side of the stage
// point.
int lightMiddle(int x, int y, bool across)
{
    int first = -1, last = -1;
    const int from = across ? x : y;
    for (int k = from - 100; k <= from + 100; ++k)
        if (channelsAbove(across ? lcd(k, y) : lcd(x, k), 200)) {
            first = first < 0 ? k : first;
            last = k;
        }

    return first < 0 ? -1 : (first + last) / 2;
}

// The hole's middle on the screen, column and row, beside the crosshair's lines.
void seeHoleMiddle(int view)
{
    const int cx = gVideoDraw.centreX(), cy = gVideoDraw.centreY();
    gRoad.crosshair[view][0] = cx;
    gRoad.crosshair[view][1] = cy;
    gRoad.lightMiddle[view][0] = lightMiddle(cx, cy + 3, true);
    gRoad.lightMiddle[view][1] = lightMiddle(cx + 3, cy, false);
}

// What covers the main view's picture: the readout (its alpha pixels), the tab strip and the
// quality bar from column 778; and everything outside the picture.
bool coversPicture(int x, int y)
{
    if (x < 141 || x > 777 || y < 100 || y > 506)
        return true;
    if (FrameBuffer::onAlphaLayer(x, y) && gFrameBuffer.alphaLayer()[gFrameBuffer.alphaIndex(x, y)] != 0)
        return true;
    return isCoveredOverlayPoint(x, y, 0, false);
}

// Each graphic drawn and erased with the large search radius that takes circles over the
// readout and the tabs.
void checkToolGraphics()
{
    // The tool's own crosshair off the picture first; it is drawn again at the end.
    gVideoProbe.eraseToolGraphics(gVideoProbe.getToolMode());
    const std::vector<uint32_t> before(gFrameBuffer.lcdBits(), gFrameBuffer.lcdBits() + kScreenWidth * kScreenHeight);
    VideoDraw& d = gVideoDraw;
    d.setSearchRadius(200);
    const uint16_t red = d.colour(VideoDraw::kRed), green = d.colour(VideoDraw::kGreen);
    struct Graphic {
        const char* name;
        std::function<void(uint16_t)> draw;
        // Erased by another form where the drawn one keeps a part (the grey outer ring).
        std::function<void(uint16_t)> erase = nullptr;
    };
    const Graphic graphics[] = {
        {"straight crosshair", [&](uint16_t c) { d.drawStraightCrosshair(c); }},
        {"offset crosshair", [&](uint16_t c) { d.drawOffsetCrosshair(c); }},
        {"edge tool", [&](uint16_t c) { d.drawEdgeTool(c, c == red ? green : c); }},
        {"edge tool, full", [&](uint16_t c) { d.drawEdgeToolFull(c, c); }},
        {"inner cross", [&](uint16_t c) { d.drawInnerCross(c); }},
        {"multi-edge tool", [&](uint16_t c) { d.drawMultiEdgeTool(c, c); },
         [&](uint16_t c) { d.drawMultiEdgeToolFull(c, c); }},
        {"multi-edge tool, full", [&](uint16_t c) { d.drawMultiEdgeToolFull(c, c); }},
        {"teach square", [&](uint16_t c) { d.drawTeachSquare(c); }},
        {"circle calibration", [&](uint16_t c) { d.drawCircleCalTarget(c); }},
        {"line guide, top", [&](uint16_t c) { d.drawLineCalGuideTop(c); }},
        {"line guide, right", [&](uint16_t c) { d.drawLineCalGuideRight(c); }},
        {"line guide, bottom", [&](uint16_t c) { d.drawLineCalGuideBottom(c); }},
        {"target circle", [&](uint16_t c) { d.drawCircleAt(150, -120, c, 60); }},
        {"target cross", [&](uint16_t c) { d.drawTargetCross(-150, 100, c, c, 30); }},
        {"guide arrow", [&](uint16_t c) { d.drawArrow(700, 150, 0.6, 0.8, 120, c); }},
    };
    for (const Graphic& g : graphics) {
        g.draw(red);
        int changed = 0, covered = 0;
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                if (lcd(x, y) != before[static_cast<size_t>(y * kScreenWidth + x)]) {
                    ++changed;
                    covered += coversPicture(x, y) ? 1 : 0;
                }
        (g.erase ? g.erase : g.draw)(VideoDraw::kEraseColour);
        int left = 0;
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                left += lcd(x, y) != before[static_cast<size_t>(y * kScreenWidth + x)] ? 1 : 0;
        if (changed == 0)
            gRoad.graphicsFaults.push_back(std::string(g.name) + " draws nothing");
        if (covered != 0)
            gRoad.graphicsFaults.push_back(std::string(g.name) + " covers " + std::to_string(covered) + " pixels");
        if (left != 0)
            gRoad.graphicsFaults.push_back(std::string(g.name) + " leaves " + std::to_string(left) + " pixels");
    }
    d.setSearchRadius(activeCrosshairRadius());
    vedRedrawToolMode();
}

bool roadStep()
{
    ViewRoad& road = gRoad;
    switch (road.step) {
    case 0:
        if (road.wait++ < 5)
            return false;
        road.wait = 0;
        if (!gSystemConfig.isVedEnabled() || !gDemoStage.liveMode())
            return stop("no live camera with video edge detection");
        shellRoad::stageTo(gDemoStage.clientWidth() / 2, gDemoStage.clientHeight() / 2);
        return true;
    case 1:
        if (!framesArrived())
            return false;
        if (gViewMode != 0)
            return stop("the main view is not shown");
        shellRoad::touch(66, 73);  // the video button of the pad, a second time: the full view
        if (gViewMode != 3)
            return stop("the video button does not open the full view");
        return true;
    case 2: {
        if (!framesArrived())
            return false;
        // The hole (radius 50) lies under the full view's crosshair at 399, 300.
        road.fullLight = channelsAbove(lcd(410, 312), 200) && channelsAbove(lcd(380, 280), 200);
        road.fullDark = channelsBelow(lcd(150, 120), 80) && channelsBelow(lcd(650, 480), 80);
        seeHoleMiddle(1);
        shellRoad::key(5);  // the digit 1
        road.backToMain = gViewMode == 0;
        return true;
    }
    case 3:
        if (!framesArrived())
            return false;
        seeHoleMiddle(0);
        checkToolGraphics();
        shellRoad::touch(336, 554);  // the tool bar's circle
        if (!gMeasuring)
            return stop("the circle button begins no circle");
        return true;
    case 4:
    case 5: {
        if (road.wait == 0) {
            shellRoad::key(16);
            road.wait = 1;
            return false;
        }
        if (road.wait++ < 3)
            return false;
        road.wait = 0;
        road.markersAfterEnter[road.step - 4] = pointMarkerCount();
        shellRoad::stageTo(gDemoStage.clientWidth() / 2 + 60, gDemoStage.clientHeight() / 2 - 40);
        return true;
    }
    case 6:
        if (road.wait == 0) {
            shellRoad::key(16);
            shellRoad::key(17);  // FINISH: the circle's points stay on the picture
        }
        if (road.wait++ < 3)
            return false;
        road.wait = 0;
        if (gMeasuring)
            return stop("FINISH does not finish the circle of " + std::to_string(gPointsEntered) + " points");
        road.markersBeforeTouch = pointMarkerCount();
        road.keptBeforeTouch = gPointsEntered > 0 ? 0 : keptPointCount();
        road.pointsBeforeTouch = gPointsEntered;
        shellRoad::touch(250, 420);  // the picture, away from the crosshair lines
        road.keptAfterTouch = keptPointCount();
        return true;
    case 7:
        if (road.wait++ < 3)
            return false;
        road.markersAfterTouch = pointMarkerCount();
        road.pointsAfterTouch = gPointsEntered;
        road.done = true;
        closeMainWindow();
        return false;
    default:
        return false;
    }
}

// A road's idle beat: a box answered No, else its next step once the main screens stand.
void takeStep(bool done, bool (*step)(), int& index)
{
    if (MessageBoxWindow* box = MessageBoxWindow::innermost()) {
        box->setAnswer(MessageBoxWindow::kAnswerNo);
        box->close(false);
        return;
    }
    if (done || !gMainStarted)
        return;
    if (step())
        ++index;
}

void roadIdle(void*) { takeStep(gRoad.done, roadStep, gRoad.step); }

}  // namespace viewRoad

TEST(VideoViewRoad, thePictureItsOverlaysAndItsMarkersAsTheOperatorSeesThem)
{
    TempDir home;
    setenv("TARVO_HOME", home.path().c_str(), 1);
    std::ofstream(home.file("tarvo.ini"))
        << "[Video]\ndx9_on=1\n[CameraSim]\nScene=3\nDiscLight=1\nDiscX=500\nDiscY=400\n"
           "DiscRadius=50\n";
    using viewRoad::gRoad;
    using viewRoad::roadIdle;
    using viewRoad::ViewRoad;
    shellRoad::videoConfigured() = false;
    shellRoad::run(shellRoad::configureVideo, 20);
    ASSERT_TRUE(shellRoad::videoConfigured());
    gMainStarted = false;
    gRoad = ViewRoad();
    shellRoad::run(roadIdle, 800);
    viewRoad::dropPoints();
    EXPECT_TRUE(gRoad.done) << "the road stopped at step " << gRoad.step;
    ASSERT_TRUE(gRoad.stoppedAt.empty()) << "at step " << gRoad.step << ": " << gRoad.stoppedAt;
    EXPECT_TRUE(gRoad.fullLight) << "the hole's light under the full view's crosshair";
    EXPECT_TRUE(gRoad.fullDark) << "the dark plate around it";
    EXPECT_TRUE(gRoad.backToMain) << "a digit returns to the main view";
    // The stage point, the hole's centre, lies under the crosshair's row and column in both views.
    for (int view : {0, 1}) {
        EXPECT_EQ(gRoad.lightMiddle[view][0], gRoad.crosshair[view][0]) << "the column, view " << view;
        EXPECT_EQ(gRoad.lightMiddle[view][1], gRoad.crosshair[view][1]) << "the row, view " << view;
    }
    EXPECT_TRUE(gRoad.graphicsFaults.empty()) << testing::PrintToString(gRoad.graphicsFaults);
    EXPECT_EQ(gRoad.markersAfterEnter[0], 1) << "ENTER of the crosshair: its marker";
    EXPECT_EQ(gRoad.markersAfterEnter[1], 2) << "and one more";
    EXPECT_EQ(gRoad.keptAfterTouch, 0) << "a touch on the picture leaves no kept marker";
    EXPECT_EQ(gRoad.pointsAfterTouch, gRoad.pointsBeforeTouch) << "and enters no point";
    EXPECT_EQ(gRoad.markersAfterTouch, gRoad.markersBeforeTouch - gRoad.keptBeforeTouch) << "nor a marker";
}

// The picture at rest costs nothing: with the live camera's frames equal, the tool, the edge's
// marker, a point's marker, the readout and the tab strip over the picture are drawn once and
// then left alone, tick after tick and across the live timer's beats, so nothing reaches the
// screen; and a frame passed whole over them leaves every one of their pixels.
namespace stillRoad {

enum class Act {
    kNone,
    kEnter,      // ENTER there: an edge point and its marker
    kCancel,     // CANCEL takes the circle's point back, then ENTER inside the disc
    kNewCircle,  // the tool bar's circle begun, then ENTER
};
// The tool box's buttons, opened by a touch on the crosshair's column.
constexpr int kToolBox[2] = {459, 232};
constexpr int kPlainCrosshair[2] = {281, 180};
constexpr int kOffsetCrosshair[2] = {281, 245};
constexpr int kMultiEdge[2] = {289, 389};
constexpr int kNoTool[2] = {0, 0};
struct Place {
    const char* what;
    int dx, dy;  // stage units from the lit disc's centre
    const int* tool;
    int32_t mode;  // the tool the box gives
    Act act;
    int markers;  // the points' markers on the picture at rest
};
// The disc's light has a radius of 500 units: its middle shows no edge in the search circle; its
// left edge crosses it. Back inside, the point's marker lies clear of the crosshair's lines; at
// the disc's middle it lies on the crosshair's row, which runs through it. The multi-edge tool's
// automatic circle marks sixteen points around the edge, four of them on the crosshair's lines,
// beside its two rings; a crosshair point's marker lies where both lines cross.
const Place kPlaces[] = {
    {"the crosshair over the disc's middle", 0, 0, kNoTool, 0, Act::kNone, 0},
    {"the search circle over the disc's middle", 0, 0, kNoTool, 0, Act::kNone, 0},
    {"the search circle on the disc's left edge", -500, 0, kNoTool, 0, Act::kNone, 0},
    {"the search circle on the edge, a point's marker beside", -500, 0, kNoTool, 0, Act::kEnter, 1},
    {"the search circle back inside the disc, the edge's marker gone", 0, 100, kNoTool, 0, Act::kNone, 1},
    {"the full crosshair through a point's marker", 0, 0, kNoTool, 0, Act::kNone, 1},
    {"the multi-edge tool's automatic circle of the disc", 0, 0, kMultiEdge, videoTool::kMultiEdge, Act::kCancel, 16},
    {"the crosshair through its point's marker", 0, 0, kPlainCrosshair, videoTool::kCrosshair, Act::kNewCircle, 1},
    {"the offset crosshair through it", 0, 0, kOffsetCrosshair, videoTool::kOffsetCrosshair, Act::kNone, 1},
};
constexpr int kPlaceCount = sizeof kPlaces / sizeof kPlaces[0];
constexpr uint32_t kStillMs = 3000;  // three beats of the live timer

struct Road {
    int step = 0;
    int place = 0;
    int phase = 0;
    int wait = 0;
    uint64_t frames = 0;
    uint32_t since = 0;
    int presents = 0;
    bool done = false;
    std::string stoppedAt;
    int presentsAtRest[kPlaceCount] = {};
    int markersAtRest[kPlaceCount] = {};
    int pointsEntered = -1;
    int changedByAFrame = -1;
    std::vector<uint32_t> before;
} gStill;

FakeHost* host() { return dynamic_cast<FakeHost*>(shellHost()); }

bool stop(const std::string& why)
{
    gStill.stoppedAt = why;
    gStill.done = true;
    vedSelectToolMode(videoTool::kCrosshair);
    closeMainWindow();
    return false;
}

// Three frames shown since the last call that asked, and a few ticks for the overlay.
bool settled()
{
    Road& r = gStill;
    if (r.wait == 0) {
        r.frames = gDemoStage.frames().framesShown();
        r.wait = 1;
        return false;
    }
    if (gDemoStage.frames().framesShown() < r.frames + 3 || r.wait++ < 80)
        return false;
    r.wait = 0;
    return true;
}

void stageAt(int dx, int dy)
{
    const double scale = gDemoStage.mapScale();
    shellRoad::stageTo(gDemoStage.clientWidth() / 2 + static_cast<int>(std::lround(dx / scale)),
                       gDemoStage.clientHeight() / 2 - static_cast<int>(std::lround(dy / scale)));
}

bool step()
{
    Road& r = gStill;
    FakeHost* h = host();
    if (h == nullptr)
        return stop("no fake host");
    switch (r.step) {
    case 0:
        if (r.wait++ < 5)
            return false;
        r.wait = 0;
        if (!gSystemConfig.isVedEnabled() || !gDemoStage.liveMode())
            return stop("no live camera with video edge detection");
        if (gViewMode != 0)
            return stop("the main view is not shown");
        return true;
    case 1: {
        // To the place, with its tool and its point, then settled.
        const Place& p = kPlaces[r.place];
        if (r.phase == 0 && p.tool != kNoTool) {
            shellRoad::touch(kToolBox[0], kToolBox[1]);
            r.phase = 10;
            return false;
        }
        // The box runs its own loop, which steps the road too.
        if (r.phase == 10 || r.phase == 11) {
            if (r.wait++ < 5)
                return false;
            r.wait = 0;
            if (r.phase == 10) {
                shellRoad::touch(p.tool[0], p.tool[1]);
                r.phase = 11;
                return false;
            }
            if (gVideoProbe.getToolMode() != p.mode)
                return stop(std::string("the tool box gave another tool than ") + p.what);
        }
        if (r.phase == 0 || r.phase == 11) {
            if (r.place == 1) {
                vedSelectToolMode(videoTool::kSingleEdge);
                shellRoad::touch(336, 554);  // the tool bar's circle
                if (!gMeasuring)
                    return stop("the circle button begins no circle");
            }
            stageAt(p.dx, p.dy);
            r.phase = 1;
            return false;
        }
        if (!settled())
            return false;
        if (r.phase == 1 && p.act != Act::kNone) {
            if (p.act == Act::kEnter)
                r.pointsEntered = gPointsEntered;
            if (p.act == Act::kCancel)
                shellRoad::key(18);
            if (p.act == Act::kNewCircle)
                shellRoad::touch(336, 554);
            shellRoad::key(16);  // ENTER
            r.phase = 2;
            return false;
        }
        if (r.phase == 2 && p.act == Act::kEnter)
            r.pointsEntered = gPointsEntered - r.pointsEntered;
        r.phase = 0;
        r.since = h->tickCount();
        r.presents = h->presentCount();
        return true;
    }
    case 2:
        if (int32_t(h->tickCount() - (r.since + kStillMs)) < 0)
            return false;
        r.presentsAtRest[r.place] = h->presentCount() - r.presents;
        r.markersAtRest[r.place] = pointMarkerCount();
        if (++r.place < kPlaceCount) {
            r.step = 1;
            return false;
        }
        // The tab strip, the points' markers and the tool drawn again over the picture, then a frame
        // lands on them: the screen's write makes the camera's next frame, equal to the one shown,
        // pass every key pixel.
        if (gMainTabs != nullptr) {
            ScrContext context;
            gMainTabs->paint(context, 0, 0, 0);
        }
        // As the picture's paint draws them: the markers, then the tool over them.
        redrawPointMarkers();
        vedRedrawToolMode();
        r.before.assign(gFrameBuffer.lcdBits(), gFrameBuffer.lcdBits() + kScreenWidth * kScreenHeight);
        gFrameBuffer.setLcdPixel(0, 0, RgbTriple{1, 2, 3});
        gFrameBuffer.lcdBits()[0] = r.before[0];
        return true;
    case 3: {
        if (!settled())
            return false;
        int changed = 0;
        for (int k = 0; k < kScreenWidth * kScreenHeight; ++k)
            changed += gFrameBuffer.lcdBits()[k] != r.before[static_cast<size_t>(k)] ? 1 : 0;
        r.changedByAFrame = changed;
        r.done = true;
        vedSelectToolMode(videoTool::kCrosshair);
        closeMainWindow();
        return false;
    }
    default:
        return false;
    }
}

void idle(void*) { viewRoad::takeStep(gStill.done, step, gStill.step); }

}  // namespace stillRoad

TEST(VideoViewRoad, thePictureAtRestDrawsNothingAndAFramePassedWholeKeepsItsMarksAndTheTabStrip)
{
    TempDir home;
    const char* previous = std::getenv("TARVO_HOME");
    const std::string kept = previous != nullptr ? previous : "";
    setenv("TARVO_HOME", home.path().c_str(), 1);
    std::ofstream(home.file("tarvo.ini"))
        << "[Video]\ndx9_on=1\n[CameraSim]\nScene=3\nDiscLight=1\nDiscX=500\nDiscY=400\n"
           "DiscRadius=50\n";
    using stillRoad::gStill;
    shellRoad::videoConfigured() = false;
    shellRoad::run(shellRoad::configureVideo, 20);
    ASSERT_TRUE(shellRoad::videoConfigured());
    gMainStarted = false;
    gStill = stillRoad::Road();
    viewRoad::dropPoints();
    shellRoad::run(stillRoad::idle, 2400);
    viewRoad::dropPoints();
    gMainStarted = false;
    if (previous != nullptr)
        setenv("TARVO_HOME", kept.c_str(), 1);
    else
        unsetenv("TARVO_HOME");
    EXPECT_TRUE(gStill.done) << "the road stopped at step " << gStill.step << ", place " << gStill.place;
    ASSERT_TRUE(gStill.stoppedAt.empty()) << "at step " << gStill.step << ": " << gStill.stoppedAt;
    for (int k = 0; k < stillRoad::kPlaceCount; ++k) {
        const stillRoad::Place& p = stillRoad::kPlaces[k];
        EXPECT_EQ(gStill.markersAtRest[k], p.markers) << p.what << ": the points' markers";
        EXPECT_EQ(gStill.presentsAtRest[k], 0)
            << p.what << ": the screen shown again over " << stillRoad::kStillMs << " ms at rest";
    }
    EXPECT_EQ(gStill.pointsEntered, 1) << "ENTER on the edge enters its point";
    EXPECT_EQ(gStill.changedByAFrame, 0) << "pixels a frame passed whole changed over the marks and the strip";
}
