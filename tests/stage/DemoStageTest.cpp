// The demonstration stage on the fake host: the window, the stage position from mouse input,
// the picture in the stage window and in the video layer, and the 640 x 408 picture buffer.
#include "StageFixture.h"

#include "clientex/DemoPicture.h"
#include "platform/boarddrv/BoardDriver.h"
#include "platform/boarddrv/DspModel.h"
#include "platform/host/BmpFile.h"
#include "support/ScopedUnitState.h"

#include <cmath>

using namespace stagetest;
using demoscene::kFlat;
using demoscene::kFull3d;

namespace {

constexpr uint32_t kBlack = 0x000000;

}  // namespace

TEST_F(StageTest, windowOpensBesideThePanelAndTakesThePictureSize)
{
    ASSERT_TRUE(createDemoStageWindow(&mHost));
    EXPECT_EQ(mHost.stageTitle(), "Demo Stage");
    EXPECT_EQ(mHost.stageX(), DemoStage::kWindowX) << "a host that cannot tell its desktop";
    EXPECT_EQ(mHost.stageY(), DemoStage::kWindowY);
    EXPECT_EQ(mHost.stageWidth(), demoscene::kPictureWidth);
    EXPECT_EQ(mHost.stageHeight(), demoscene::kPictureHeight);
    EXPECT_EQ(gDemoStage.crossX(), 500);
    EXPECT_EQ(gDemoStage.crossY(), 400);
    EXPECT_EQ(gDemoPicture.keyColor, sceneScreenColor(kFlat, 0, 0));

    // The picture, with the crosshair across the whole client area through its centre.
    ASSERT_EQ(mHost.stageShownWidth(), 1000);
    EXPECT_EQ(stagePixel(300, 200), demoscene::kPartColor);
    EXPECT_EQ(stagePixel(350, 300), demoscene::kBackLight);  // a hole's centre
    EXPECT_EQ(stagePixel(0, 0), demoscene::kBackLight);
    for (int x : {0, 250, 999})
        EXPECT_EQ(stagePixel(x, 400), kBlack) << x;
    for (int y : {0, 123, 799})
        EXPECT_EQ(stagePixel(500, y), kBlack) << y;
    EXPECT_EQ(getDemoStagePosition(0), 0);
    EXPECT_EQ(getDemoStagePosition(1), 0);
    EXPECT_EQ(getDemoStagePosition(2), 0);
}

// The panel window of 1274 x 911 at the desktop's corner in a frame of 2, 30, 2, 2.
TEST_F(StageTest, windowGoesRightOfThePanelInTheRoomTheDisplayLeaves)
{
    struct Case {
        const char* name;
        HostRect display;
        int x, y, width, height;
    };
    const Case cases[] = {
        {"1600 x 1000: narrower than the picture", {0, 0, 1600, 1000}, 1280, 30, 318, 254},
        {"room for the whole picture", {0, 0, 2560, 1440}, 1280, 30, 1000, 800},
        {"a desktop bar above, little height", {0, 300, 1920, 500}, 1280, 330, 585, 468},
        {"no room: the least size, off the display", {0, 0, 1280, 1024}, 1280, 30, 200, 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gDemoStage.reset();
        DesktopLayout layout;
        layout.display = c.display;
        layout.panel = HostRect{0, 0, 1278, 943};
        layout.frameLeft = layout.frameRight = layout.frameBottom = 2;
        layout.frameTop = 30;
        mHost.setDesktopLayout(layout);
        ASSERT_TRUE(createDemoStageWindow(&mHost));
        EXPECT_EQ(mHost.stageX(), c.x);
        EXPECT_EQ(mHost.stageY(), c.y);
        EXPECT_EQ(mHost.stageWidth(), c.width);
        EXPECT_EQ(mHost.stageHeight(), c.height);
        EXPECT_GE(mHost.stageX() - layout.frameLeft, layout.panel.right()) << "over the bezel";

        // The whole travel in the window at one scale, the crosshair through the client's centre,
        // and a click there as far from the centre as the map's scale says.
        ASSERT_EQ(mHost.stageShownWidth(), c.width);
        const double scale = gDemoStage.mapScale();
        EXPECT_NEAR(scale, std::fmax(10000.0 / c.width, 8000.0 / c.height), 1e-9);
        EXPECT_EQ(stagePixel(0, c.height / 2), kBlack);
        mHost.stageMouseDown(c.width / 2 + 10, c.height / 2);
        mHost.stageMouseUp(c.width / 2 + 10, c.height / 2);
        play();
        EXPECT_EQ(getDemoStagePosition(0), std::lround(10 * scale));
        EXPECT_EQ(getDemoStagePosition(1), 0);
    }
}

TEST_F(StageTest, theThreeDimensionalMachineShowsItsOwnPicture)
{
    gSystemConfig.setFull3D(true);
    ASSERT_TRUE(createDemoStageWindow(&mHost));
    ASSERT_TRUE(gDemoPicture.loaded());
    EXPECT_EQ(gDemoPicture.at(200, 150), sceneScreenColor(kFull3d, 200, 150));
    EXPECT_EQ(stagePixel(200, 150), demoscene::kBlockColor);
    EXPECT_EQ(stagePixel(300, 250), demoscene::kBoreColor);
}

// A client of 500 x 400 holds the travel at 20 units a pixel.
TEST_F(StageTest, aClickSetsTheStagePositionFromTheClientCentreAtTheMapsScale)
{
    struct Case {
        const char* name;
        int mx, my;
        int32_t x, y;
    };
    const Case cases[] = {
        {"centre", 250, 200, 0, 0},
        {"right and up", 270, 180, 400, 400},
        {"top left corner", 0, 0, -5000, 4000},
        {"bottom right corner", 499, 399, 4980, -3980},
        {"outside a captured drag: the travel's end", -3, 405, -5000, -4000},
    };
    ASSERT_TRUE(createDemoStageWindow(&mHost));
    resizeClient(500, 400);
    EXPECT_EQ(gDemoStage.mapScale(), 20.0);
    for (const Case& c : cases) {
        mHost.stageMouseDown(c.mx, c.my);
        mHost.stageMouseUp(c.mx, c.my);
        play();
        EXPECT_EQ(getDemoStagePosition(0), c.x) << c.name;
        EXPECT_EQ(getDemoStagePosition(1), c.y) << c.name;
        EXPECT_EQ(getDemoStagePosition(3), 0) << c.name;
    }
}

TEST_F(StageTest, theDeltaKeepsTheLastRealMove)
{
    ASSERT_TRUE(createDemoStageWindow(&mHost));
    resizeClient(500, 400);
    mHost.stageMouseDown(270, 180);
    mHost.stageMouseUp(270, 180);
    mHost.stageMouseDown(273, 180);
    mHost.stageMouseUp(273, 180);
    play();
    EXPECT_EQ(getDemoStagePosition(0), 460);
    EXPECT_EQ(getDemoStageDelta(0), 60);
    EXPECT_EQ(getDemoStageDelta(1), 0);

    // The same pixel again is no move: the previous position stays.
    mHost.stageMouseDown(273, 180);
    mHost.stageMouseUp(273, 180);
    play();
    EXPECT_EQ(getDemoStagePosition(0), 460);
    EXPECT_EQ(getDemoStageDelta(0), 60);
    EXPECT_EQ(getDemoStageDelta(3), 0);
}

// A window sized by hand scales the map: it shows the scene where the stage takes it under the
// camera, with the camera's field around the stage, and a drag moves the stage by its travel.
TEST_F(StageTest, aResizedWindowScalesTheMapAndADragMovesTheStageByItsTravel)
{
    ASSERT_TRUE(createDemoStageWindow(&mHost));
    resizeClient(400, 320);
    ASSERT_EQ(gDemoStage.mapScale(), 25.0);
    ASSERT_EQ(mHost.stageShownWidth(), 400);
    // Scene point (sx, sy) lies under the camera with the stage at ((sx - 500) 10, (400 - sy) 10).
    auto onMap = [](double sx, double sy) {
        return std::pair{static_cast<int>(200 + (sx - 500) * 10 / 25), static_cast<int>(160 - (400 - sy) * 10 / 25)};
    };
    struct Spot {
        const char* name;
        double sx, sy;
        uint32_t color;
    };
    const Spot spots[] = {
        {"the largest hole", 540, 480, demoscene::kBackLight},
        {"the plate", 300, 200, demoscene::kPartColor},
        {"the far hole", 650, 300, demoscene::kBackLight},
        {"beside the far hole", 650 + 60, 300, demoscene::kPartColor},
        {"the back light off the plate", 100, 100, demoscene::kBackLight},
    };
    for (const Spot& spot : spots) {
        auto [mx, my] = onMap(spot.sx, spot.sy);
        EXPECT_EQ(stagePixel(mx, my), spot.color) << spot.name;
    }
    // The video layer's view about the stage, 10 units a picture pixel.
    const double halfField = gFrameBuffer.videoWindow().width() * 10 / 2.0 / 25;
    EXPECT_EQ(stagePixel(static_cast<int>(std::floor(200 - halfField)), 150), DemoStage::kFieldColor);
    EXPECT_NE(stagePixel(static_cast<int>(std::floor(200 - halfField)) - 2, 150), DemoStage::kFieldColor);

    mHost.stageMouseDown(200, 160);
    mHost.stageMouseMove(220, 150);
    mHost.stageMouseMove(240, 140);
    mHost.stageMouseUp(240, 140);
    play();
    EXPECT_EQ(getDemoStagePosition(0), 40 * 25);
    EXPECT_EQ(getDemoStagePosition(1), 20 * 25);
    EXPECT_EQ(stagePixel(static_cast<int>(std::floor(240 - halfField)), 150), DemoStage::kFieldColor)
        << "the field goes with the stage";
    EXPECT_EQ(stagePixel(240, 10), kBlack) << "and the crosshair";
    // The picture point under the crosshair, where the video layer is cut.
    EXPECT_EQ(gDemoStage.crossX(), 500 + 100);
    EXPECT_EQ(gDemoStage.crossY(), 400 - 50);

    // A window of another shape keeps the map's shape about its centre: beyond the travel is
    // grey, and a click there takes the stage to the travel's end.
    resizeClient(1000, 400);
    EXPECT_EQ(gDemoStage.mapScale(), 20.0);
    EXPECT_EQ(stagePixel(100, 200), DemoStage::kBeyondTravel);
    EXPECT_EQ(stagePixel(400, 100), demoscene::kPartColor) << "scene point (300, 200)";
    mHost.stageMouseDown(100, 200);
    mHost.stageMouseUp(100, 200);
    play();
    EXPECT_EQ(getDemoStagePosition(0), -DemoStage::kTravelX);
}

TEST_F(StageTest, theRightAndMiddleButtonsStepZ)
{
    ASSERT_TRUE(createDemoStageWindow(&mHost));
    resizeClient(500, 400);
    mHost.stageMouseDown(270, 180);
    mHost.stageMouseUp(270, 180);
    play();
    EXPECT_FALSE(gDemoStage.triggered());

    mHost.stageMouseDown(10, 10, HostEvent::kRightButton);
    mHost.stageMouseDown(10, 10, HostEvent::kRightButton);
    play();
    EXPECT_EQ(getDemoStagePosition(2), -200);
    EXPECT_EQ(getDemoStageDelta(2), -100);
    EXPECT_TRUE(gDemoStage.triggered());

    mHost.stageMouseDown(10, 10, HostEvent::kMiddleButton);
    play();
    EXPECT_EQ(getDemoStagePosition(2), -100);
    EXPECT_EQ(getDemoStageDelta(2), 100);
    EXPECT_EQ(getDemoStagePosition(0), 400);
    EXPECT_EQ(getDemoStagePosition(1), 400);
    EXPECT_TRUE(gDemoStage.triggered()) << "the board clears the trigger, not the stage";
}

TEST_F(StageTest, aDragMovesStageCrosshairAndVideoLayerTogether)
{
    ASSERT_TRUE(createDemoStageWindow(&mHost));
    const int w = gFrameBuffer.videoWindow().width();
    const int h = gFrameBuffer.videoWindow().height();
    mHost.stageMouseMove(100, 100);  // no button: nothing happens
    play();
    EXPECT_EQ(getDemoStagePosition(0), 0);
    EXPECT_EQ(videoWindowChanges(), 0);

    mHost.stageMouseDown(500, 400);
    mHost.stageMouseMove(600, 350);
    play();
    EXPECT_TRUE(gDemoStage.dragging());
    EXPECT_EQ(getDemoStagePosition(0), 1000);
    EXPECT_EQ(getDemoStagePosition(1), 500);
    EXPECT_EQ(getDemoStageDelta(0), 1000);
    EXPECT_EQ(gDemoStage.crossX(), 600);
    EXPECT_EQ(gDemoStage.crossY(), 350);
    EXPECT_EQ(stagePixel(0, 350), kBlack);
    EXPECT_EQ(stagePixel(600, 0), kBlack);
    EXPECT_NE(stagePixel(0, 400), kBlack) << "the old crosshair is gone";
    EXPECT_EQ(videoWindowChanges(), 2);

    // Picture point (600, 350) sits on the layer's pixel under the crosshair, one row and one
    // column before its middle, and the layer follows it everywhere.
    const int cx = w / 2 - 1, cy = h / 2 - 1;
    for (auto [lx, ly] : {std::pair{cx, cy}, {0, 0}, {w - 1, h - 1}, {cx + 150, cy - 60}})
        EXPECT_EQ(videoPixel(lx, ly), sceneScreenColor(kFlat, 600 - cx + lx, 350 - cy + ly)) << lx << "," << ly;
    const LivePicture& live = gFrameBuffer.livePicture();
    EXPECT_EQ(live.crossX, 600);
    EXPECT_EQ(live.crossY, 350);
    EXPECT_EQ(live.pixels, gDemoPicture.pixels);
    EXPECT_FALSE(live.fromCamera);

    mHost.stageMouseUp(600, 350);
    mHost.stageMouseMove(700, 300);
    play();
    EXPECT_FALSE(gDemoStage.dragging());
    EXPECT_EQ(getDemoStagePosition(0), 1000);
}

TEST_F(StageTest, outsideTheNormalViewADragMovesTheStageButNotTheCrosshair)
{
    ASSERT_TRUE(createDemoStageWindow(&mHost));
    testUnit().setViewMode(2);
    mHost.stageMouseDown(600, 350);
    play();
    EXPECT_EQ(getDemoStagePosition(0), 1000);
    mHost.stageMouseMove(700, 300);
    play();
    EXPECT_EQ(getDemoStagePosition(0), 2000);
    EXPECT_EQ(getDemoStagePosition(1), 1000);
    EXPECT_TRUE(gDemoStage.dragging());
    EXPECT_EQ(gDemoStage.crossX(), 500);
    EXPECT_EQ(videoWindowChanges(), 0);

    resizeClient(1000, 800);
    EXPECT_NE(stagePixel(0, 400), kBlack) << "no crosshair outside the normal view";
    EXPECT_NE(stagePixel(500, 10), kBlack);
}

TEST_F(StageTest, theVideoLayerShowsTheKeyColourBeyondThePicture)
{
    ASSERT_TRUE(createDemoStageWindow(&mHost));
    const int w = gFrameBuffer.videoWindow().width();
    const int h = gFrameBuffer.videoWindow().height();
    copyDemoFrame(10, 20);
    uint16_t key = gDemoPicture.keyColor;
    const int cx = w / 2 - 1, cy = h / 2 - 1;
    EXPECT_EQ(videoPixel(cx - 11, cy), key);
    EXPECT_EQ(videoPixel(cx, cy - 21), key);
    EXPECT_EQ(videoPixel(cx - 10, cy - 20), key);
    EXPECT_EQ(videoPixel(cx + 290, cy + 180), sceneScreenColor(kFlat, 300, 200)) << "the plate";
    EXPECT_NE(sceneScreenColor(kFlat, 300, 200), key);

    // A point whose view misses the picture leaves the layer as it was.
    uint16_t before = videoPixel(w - 1, h - 1);
    copyDemoFrame(-2000, -2000);
    EXPECT_EQ(videoPixel(w - 1, h - 1), before);
    EXPECT_EQ(videoWindowChanges(), 2) << "the video window is told in any case";
}

TEST_F(StageTest, whileTheArchiveShowsAStoredImageTheVideoLayerStays)
{
    ASSERT_TRUE(createDemoStageWindow(&mHost));
    copyDemoFrame(500, 400);
    int changes = videoWindowChanges();
    uint16_t before = videoPixel(0, 0);
    gArchiveShows = true;
    copyDemoFrame(20, 20);
    EXPECT_EQ(videoPixel(0, 0), before);
    EXPECT_EQ(videoWindowChanges(), changes);
}

TEST_F(StageTest, thePictureBufferIsCutAroundTheCrosshair)
{
    ASSERT_TRUE(createDemoStageWindow(&mHost));
    mHost.stageMouseDown(10, 10);
    play();
    cutDemoVideoFrame();
    ASSERT_NE(gVideoFrame, nullptr);
    EXPECT_EQ(gFrameBuffer.pictureBuffer(), gVideoFrame);
    uint16_t key = gDemoPicture.keyColor;
    uint16_t dark = sceneScreenColor(kFlat, 0, 0) ^ 0xFFFF;
    // The key colour is the background's, so a changed picture shows whether the cut is right.
    for (uint32_t y = 0; y < gDemoPicture.height; ++y)
        for (uint32_t x = 0; x < 3; ++x)
            gDemoPicture.pixels[y * gDemoPicture.width + x] = dark;
    cutDemoVideoFrame();
    for (int j = 0; j < kVideoFrameHeight; ++j) {
        for (int k = 0; k < kVideoFrameWidth; ++k) {
            uint16_t got = gVideoFrame[j * kVideoFrameWidth + k];
            int px = k - 310;
            int py = j - 194;
            uint16_t want = px < 0 || py < 0 ? key : gDemoPicture.at(px, py);
            ASSERT_EQ(got, want) << k << "," << j;
        }
    }
    EXPECT_EQ(gVideoFrame[194 * kVideoFrameWidth + 310], dark);
}

TEST(DemoPicture, aBmpBecomesScreenColoursRowsTopDown)
{
    TempDir dir;
    // Top-down: red, green / blue, grey.
    const uint32_t pixels[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0x808080};
    ASSERT_TRUE(writeBmpFile(dir.file("p.bmp").c_str(), pixels, 2, 2));
    DemoPicture picture;
    ASSERT_TRUE(loadDemoPicture(dir.file("p.bmp").c_str(), picture));
    EXPECT_EQ(picture.width, 2u);
    EXPECT_EQ(picture.height, 2u);
    EXPECT_EQ(picture.at(0, 0), 0x00F8);  // the screen colour's red
    EXPECT_EQ(picture.at(1, 0), 0xC007);  // green keeps five bits: bit 13 stays clear
    EXPECT_EQ(picture.at(0, 1), 0x1F00);
    EXPECT_EQ(picture.at(1, 1), rgbToColor(0x80, 0x80, 0x80));
    EXPECT_EQ(picture.keyColor, 0x00F8);
    EXPECT_EQ(picture.windowCopy[3], 0x808080u);

    // A missing file empties the picture it replaces.
    EXPECT_FALSE(loadDemoPicture(dir.file("missing.bmp").c_str(), picture));
    EXPECT_FALSE(picture.loaded());
    EXPECT_EQ(picture.width, 0u);
    picture.release();
}

// On a CNC stage with a touch probe the map holds the probe's solids and the stage's power-on
// place, seen from above; a left click without travel brings the map's point under the probe, the
// axes a servo holds too while they stand.
TEST_F(StageTest, theProbesMapShowsItsSolidsAndAClickBringsItsPointUnderTheProbe)
{
    namespace bd = platform::boarddrv;
    bd::removeSimulatedBoards();
    const auto board = bd::installSimulatedBoard(bd::kPciDeviceName);
    const auto stage = bd::DspModel::attach(board);
    bd::ProbeScene scene = bd::defaultProbeScene();
    scene.mounted = true;
    stage->setProbeScene(scene);
    bd::setDspStage(stage);
    ASSERT_TRUE(createDemoStageWindow(&mHost));
    play();
    const int w = mHost.stageShownWidth(), h = mHost.stageShownHeight();
    const double scale = gDemoStage.mapScale();
    // The window's centre is the map's centre: a click there puts the stage on it.
    mHost.stageMouseDown(w / 2, h / 2);
    mHost.stageMouseUp(w / 2, h / 2);
    play();
    const double cx = stage->count(0), cy = stage->count(1);
    auto pixelAt = [&](double x, double y) {
        return stagePixel(static_cast<int>(std::lround(w / 2 + (x - cx) / scale)),
                          static_cast<int>(std::lround(h / 2 - (y - cy) / scale)));
    };
    const double block[2] = {(scene.blockLow[0] + scene.blockHigh[0]) / 2,
                             (scene.blockLow[1] + scene.blockHigh[1]) / 2};
    const uint32_t sphere = pixelAt(scene.sphere.centre[0] + scene.sphere.diameter / 4, scene.sphere.centre[1]);
    const uint32_t ball = pixelAt(scene.ball.centre[0], scene.ball.centre[1]);
    const uint32_t solid = pixelAt(block[0], block[1]);
    const uint32_t table = pixelAt(scene.blockLow[0] - scene.tipDiameter, scene.ball.centre[1]);
    EXPECT_NE(sphere, table);
    EXPECT_NE(ball, table);
    EXPECT_NE(solid, table);
    EXPECT_NE(sphere, ball);
    EXPECT_NE(ball, solid);
    // Each solid's edge where the scene has it, within a pixel of the map.
    EXPECT_EQ(pixelAt(scene.sphere.centre[0] - scene.sphere.diameter / 2 + 1.5 * scale, scene.sphere.centre[1]),
              sphere);
    EXPECT_EQ(pixelAt(scene.sphere.centre[0] - scene.sphere.diameter / 2 - 1.5 * scale, scene.sphere.centre[1]), table);
    EXPECT_EQ(pixelAt(scene.blockLow[0] + 1.5 * scale, block[1]), solid);
    EXPECT_EQ(pixelAt(scene.blockLow[0] - 1.5 * scale, block[1]), table);
    EXPECT_EQ(pixelAt(scene.ball.centre[0], scene.ball.centre[1] + scene.ball.diameter / 2 - 1.5 * scale), ball);
    EXPECT_EQ(pixelAt(scene.ball.centre[0], scene.ball.centre[1] + scene.ball.diameter / 2 + 1.5 * scale), table);
    for (int axis = 0; axis < 2; ++axis)
        EXPECT_GT(scale * (axis == 0 ? w : h),
                  axis == 0 ? scene.blockHigh[0] - scene.sphere.centre[0] : scene.ball.centre[1] - scene.blockLow[1]);

    // A click 100 pixels right and 50 up of the centre: the stage there, along its way.
    mHost.stageMouseDown(w / 2 + 100, h / 2 - 50);
    mHost.stageMouseUp(w / 2 + 100, h / 2 - 50);
    play();
    EXPECT_NEAR(stage->count(0), cx + 100 * scale, 1.0);
    EXPECT_NEAR(stage->count(1), cy + 50 * scale, 1.0);
    bd::setDspStage(nullptr);
    stage->detach();
    bd::removeSimulatedBoards();
}

// With the CNC stage that "DspStage=1" attaches, the window is the operator's hand on it: a drag
// pushes its free axes by the pointer's travel, X and Y with the left button, Z with the middle
// or right one; a middle or right click without travel steps Z.
TEST_F(StageTest, aDragPushesTheDspStageByThePointersTravel)
{
    namespace bd = platform::boarddrv;
    bd::removeSimulatedBoards();
    const auto board = bd::installSimulatedBoard(bd::kPciDeviceName);
    const auto stage = bd::DspModel::attach(board);
    bd::setDspStage(stage);
    ASSERT_TRUE(createDemoStageWindow(&mHost));
    mHost.stageMouseDown(100, 100);
    mHost.stageMouseMove(130, 90);
    mHost.stageMouseMove(150, 80);
    mHost.stageMouseUp(150, 80);
    mHost.stageMouseDown(20, 20, HostEvent::kMiddleButton);
    mHost.stageMouseMove(25, 50);
    mHost.stageMouseUp(25, 50, HostEvent::kMiddleButton);
    play();
    EXPECT_EQ(stage->count(0), 500);
    EXPECT_EQ(stage->count(1), 200);
    EXPECT_EQ(stage->count(2), -300);
    mHost.stageMouseDown(20, 20, HostEvent::kMiddleButton);
    mHost.stageMouseUp(20, 20, HostEvent::kMiddleButton);
    mHost.stageMouseDown(20, 20, HostEvent::kRightButton);
    mHost.stageMouseUp(20, 20, HostEvent::kRightButton);
    mHost.stageMouseDown(20, 20, HostEvent::kRightButton);
    mHost.stageMouseUp(20, 20, HostEvent::kRightButton);
    play();
    EXPECT_EQ(stage->count(2), -300 + DemoStage::kZStep - 2 * DemoStage::kZStep);
    EXPECT_EQ(stage->count(0), 500) << "clicks move no X";

    // The map shows where the stage the camera looks at stands, also when other hands (its
    // motors) moved it: at the next beats, the crosshair through it.
    EXPECT_EQ(stagePixel(550, 10), kBlack);
    const double push[3] = {1000, -500, 0};
    ASSERT_TRUE(bd::moveDspStageByHand(push));
    runFor(200);
    EXPECT_EQ(stagePixel(650, 10), kBlack);
    EXPECT_EQ(stagePixel(10, 430), kBlack);
    EXPECT_NE(stagePixel(550, 10), kBlack) << "the old crosshair is gone";
    bd::setDspStage(nullptr);
    stage->detach();
    bd::removeSimulatedBoards();
}
