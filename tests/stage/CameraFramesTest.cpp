// The simulated camera's frames in live mode: they reach the video layer at the camera's rate
// on the fake clock, show on the panel where it shows the video key, follow the "CameraSim"
// section of "tarvo.ini", and stop, logged once, when their size is not the video layer's.
#include "StageFixture.h"

#include "clientex/CameraModule.h"
#include "platform/boarddrv/DspModel.h"
#include "platform/camera/SimCamera.h"
#include "platform/host/BmpFile.h"
#include "platform/host/ScreenDamage.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace stagetest;

namespace {

class CameraFrames : public StageTest {
protected:
    void TearDown() override
    {
        if (const camera::CameraSimulation* sim = cameraSimulation())
            sim->reset();
        VIDEO_Unload();
        StageTest::TearDown();
    }
    // Picture pixel (i, j) as the edge finder reads it from the layer (turned by a half turn).
    static int pictureGrey(int i, int j)
    {
        int w = gFrameBuffer.videoWindow().width(), h = gFrameBuffer.videoWindow().height();
        RgbTriple c = colorToRgb(gFrameBuffer.videoLayer()[w * h - 1 - i - j * w]);
        return c.red;
    }
};

}  // namespace

TEST_F(CameraFrames, liveFramesFillTheVideoLayerAtEveryBeat)
{
    writeIni("[Video]\ndx9_on=1\n[CameraSim]\nScene=2\nEdgeX=500.3\nEdgeAngle=180\n");
    ASSERT_TRUE(createDemoStageWindow(&mHost));
    // A panel pixel that shows the video key, and one that does not.
    const int kx = gFrameBuffer.videoWindow().left() + 100, ky = gFrameBuffer.videoWindow().top() + 100;
    gFrameBuffer.frameLayer()[gFrameBuffer.frameIndex(kx, ky)] = kVideoKey;
    gFrameBuffer.frameLayer()[gFrameBuffer.frameIndex(kx + 1, ky)] = 0;
    gFrameBuffer.lcdBits()[ky * kScreenWidth + kx + 1] = 0x123456;
    runFor(1000);
    ASSERT_NE(gVideoModule.handle, nullptr);
    // The beats come every 50 ms; frames due between them are passed over.
    EXPECT_EQ(gDemoStage.frames().framesShown(), 20u);
    // The straight edge at scene x 500.3: light at the picture's right of 319.7.
    EXPECT_EQ(pictureGrey(310, 240), 39);
    EXPECT_EQ(pictureGrey(330, 240), 247);
    // Panel pixel (kx, ky) shows layer pixel (100, 100): picture pixel (w - 101, h - 101).
    EXPECT_EQ(gFrameBuffer.lcdBits()[ky * kScreenWidth + kx], 0xF7F7F7u);
    EXPECT_EQ(gFrameBuffer.lcdBits()[ky * kScreenWidth + kx + 1], 0x123456u);
    // A click moves the stage to (1000, 1000): 10 units a pixel, scene x opposite to the picture's.
    mHost.stageMouseDown(600, 300);
    mHost.stageMouseUp(600, 300);
    play();
    ASSERT_EQ(getDemoStagePosition(0), 1000);
    runFor(100);
    EXPECT_EQ(pictureGrey(410, 240), 39);
    EXPECT_EQ(pictureGrey(430, 240), 247);
}

// The saved camera frame "live.bmp" is the picture the panel shows, pixel for pixel, for scenes
// that are not symmetric: the README's edge (its normal from dark to light at 180 degrees, light
// on the left) and a dark square below and right of the stage's point (scene y runs downwards).
TEST_F(CameraFrames, theSavedFrameIsThePicturePanelShows)
{
    struct Case {
        const char* name;
        const char* section;
        // A panel pixel of the picture (from the video window's corner) and its grey.
        int x, y, grey;
    };
    const char* const edge = "Scene=2\nEdgeX=500.3\nEdgeY=400\nEdgeAngle=180\nDark=39\nLight=247\n";
    const char* const square = "Scene=4\nSquareX=560\nSquareY=440\nSquareSide=60\n";
    // The stage's point shows at (319, 239), scene x to the right and y downwards, a pixel each.
    const Case cases[] = {
        {"edge: light on the left", edge, 300, 100, 247},
        {"edge: dark on the right", edge, 340, 100, 39},
        {"square: its centre", square, 319 + 60, 239 + 40, 39},
        {"square: above it", square, 319 + 60, 239 - 40, 247},
        {"square: right of it", square, 319 + 100, 239 + 40, 247},
    };
    const int left = gFrameBuffer.videoWindow().left(), top = gFrameBuffer.videoWindow().top();
    const int w = gFrameBuffer.videoWindow().width(), h = gFrameBuffer.videoWindow().height();
    uint16_t* frame = gFrameBuffer.frameLayer();
    const std::vector<uint16_t> kept(frame, frame + static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
    struct PutBack {
        uint16_t* frame;
        const std::vector<uint16_t>& kept;
        ~PutBack() { std::copy(kept.begin(), kept.end(), frame); }
    } putBack{frame, kept};
    // The whole video window shows the video key, so the panel shows the camera's picture.
    for (int y = top; y < top + h; ++y)
        for (int x = left; x < left + w; ++x)
            frame[gFrameBuffer.frameIndex(x, y)] = kVideoKey;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gDemoStage.reset();
        if (const camera::CameraSimulation* sim = cameraSimulation())
            sim->reset();
        VIDEO_Unload();
        writeIni(std::string("[Video]\ndx9_on=1\n[CameraSim]\n") + c.section);
        ASSERT_TRUE(createDemoStageWindow(&mHost));
        runFor(1100);
        ASSERT_GT(gDemoStage.frames().framesShown(), 0u);
        BmpImage live;
        ASSERT_TRUE(readBmpFile(mHome.file("live.bmp").c_str(), live));
        ASSERT_EQ(live.width, w);
        ASSERT_EQ(live.height, h);
        auto panel = [&](int x, int y) { return gFrameBuffer.lcdBits()[(top + y) * kScreenWidth + left + x]; };
        EXPECT_EQ(panel(c.x, c.y), c.grey * 0x010101u);
        int differing = 0, overlay = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t saved = live.pixels[static_cast<std::size_t>(y) * w + x];
                const uint8_t g = saved & 0xFF;
                if ((saved >> 16 & 0xFF) != g || (saved >> 8 & 0xFF) != g) {
                    ++overlay;  // the camera's overlay (its crosshair) in colour: the scenes are grey
                    continue;
                }
                differing += panel(x, y) != hostPixel(colorToRgb(rgbToColor(g, g, g)));
            }
        EXPECT_EQ(differing, 0);
        EXPECT_LE(overlay, w + h);
    }
}

// A still stage in a still scene keeps its frames coming yet draws nothing new on the panel; a
// picture put into the video layer or onto the panel by anyone else (a go-to's, a cleared screen)
// gives way to the camera's at the next beat.
TEST_F(CameraFrames, aStillPictureDrawsNothingNewYetComesBackOverAnythingElse)
{
    writeIni("[Video]\ndx9_on=1\n[CameraSim]\nScene=2\nEdgeX=500.3\nEdgeAngle=180\n");
    ASSERT_TRUE(createDemoStageWindow(&mHost));
    const int kx = gFrameBuffer.videoWindow().left() + 100, ky = gFrameBuffer.videoWindow().top() + 100;
    gFrameBuffer.frameLayer()[gFrameBuffer.frameIndex(kx, ky)] = kVideoKey;
    runFor(1000);
    ASSERT_EQ(gFrameBuffer.lcdBits()[ky * kScreenWidth + kx], 0xF7F7F7u);
    struct Detach {
        ~Detach() { gFrameBuffer.setLcdDamage(nullptr); }
    } detach;
    ScreenDamage still;
    gFrameBuffer.setLcdDamage(&still);
    const uint64_t before = gDemoStage.frames().framesShown();
    runFor(1500);
    EXPECT_GE(gDemoStage.frames().framesShown(), before + 29) << "every beat still shows its frame";
    EXPECT_TRUE(still.empty()) << "the still picture was drawn again";

    const int w = gFrameBuffer.videoWindow().width(), h = gFrameBuffer.videoWindow().height();
    std::fill_n(gFrameBuffer.videoLayer(), w * h, uint16_t{0xFFFF});
    runFor(100);
    EXPECT_EQ(pictureGrey(310, 240), 39);
    EXPECT_EQ(gFrameBuffer.lcdBits()[ky * kScreenWidth + kx], 0xF7F7F7u);

    gFrameBuffer.fillLcdRect(0, 0, kScreenWidth - 1, kScreenHeight - 1, RgbTriple{0xFF, 0xFF, 0xFF});
    runFor(100);
    EXPECT_EQ(gFrameBuffer.lcdBits()[ky * kScreenWidth + kx], 0xF7F7F7u);
}

// Freezing the live picture keeps what the screen shows at that moment: the camera's frame at the
// stage's position, not the older saved frame of the stage window around its click point.
TEST_F(CameraFrames, aFrozenFrameIsTheCameraPictureTheScreenShows)
{
    writeIni("[Video]\ndx9_on=1\n[CameraSim]\nScene=2\nEdgeX=500.3\nEdgeAngle=180\n");
    ASSERT_TRUE(createDemoStageWindow(&mHost));
    runFor(1000);
    mHost.stageMouseDown(600, 300);
    mHost.stageMouseUp(600, 300);
    play();
    runFor(100);
    ASSERT_EQ(pictureGrey(430, 240), 247);
    const int w = gFrameBuffer.videoWindow().width(), h = gFrameBuffer.videoWindow().height();
    const std::vector<uint16_t> shown(gFrameBuffer.videoLayer(), gFrameBuffer.videoLayer() + w * h);
    cutDemoVideoFrame();
    const uint16_t* frozen = gFrameBuffer.pictureBuffer();
    ASSERT_NE(frozen, nullptr);
    // The frozen frame stands at the picture's corner on the screen, where the layer showed the same.
    int differing = 0;
    for (int y = 0; y < kVideoFrameHeight; ++y)
        for (int x = 0; x < kVideoFrameWidth; ++x) {
            // The picture reaches a column past the layer's right end: that column repeats the last.
            const int lx = std::min(w - 1, kPictureLeft + x - gFrameBuffer.videoWindow().left());
            const int ly = kPictureTop + y - gFrameBuffer.videoWindow().top();
            differing += frozen[y * kVideoFrameWidth + x] != shown[static_cast<std::size_t>(ly) * w + lx];
        }
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), gFrameBuffer.videoLayer())) << "the live layer was redrawn";
}

// With the simulated CNC stage attached the camera looks where that stage stands, one count a stage
// unit, whatever the demonstration stage says.
TEST_F(CameraFrames, liveFramesFollowTheCncStage)
{
    namespace bd = platform::boarddrv;
    struct Detach {
        ~Detach()
        {
            bd::setDspStage(nullptr);
            bd::removeSimulatedBoards();
        }
    } detach;
    auto stage = bd::DspModel::attach(bd::installSimulatedBoard(bd::kPciDeviceName));
    stage->setCount(0, 1000);
    stage->setCount(1, 1000);
    bd::setDspStage(stage);
    writeIni("[Video]\ndx9_on=1\n[CameraSim]\nScene=2\nEdgeX=500.3\nEdgeAngle=180\n");
    ASSERT_TRUE(createDemoStageWindow(&mHost));
    runFor(200);
    EXPECT_EQ(getDemoStagePosition(0), 0);
    EXPECT_EQ(pictureGrey(410, 240), 39);
    EXPECT_EQ(pictureGrey(430, 240), 247);
}

TEST_F(CameraFrames, badValuesOfTheSectionAreLoggedAndIgnored)
{
    writeIni("[Video]\ndx9_on=1\n[CameraSim]\nScene=9\nLight=abc\nDark=7\nNoise=1e999\nPixelScaleX=12.5x\n");
    LogCapture log;
    ASSERT_TRUE(createDemoStageWindow(&mHost));
    runFor(100);
    const camera::CameraSimulation* sim = cameraSimulation();
    ASSERT_NE(sim, nullptr);
    for (const char* bad : {"Scene: 9", "Light: abc", "Noise: 1e999", "PixelScaleX: 12.5x"})
        EXPECT_TRUE(log.contains(std::string("CameraSim: bad value for ") + bad + ", ignored")) << bad;
    double v = 0;
    ASSERT_TRUE(sim->getValue("Dark", &v));
    EXPECT_EQ(v, 7);
    ASSERT_TRUE(sim->getValue("Scene", &v));
    EXPECT_EQ(v, simcamera::kDemoFlat);
    ASSERT_TRUE(sim->getValue("PixelScaleX", &v));
    EXPECT_EQ(v, 10);
}

// The part moved on the stage by the section: the camera at stage 0 sees what it saw at stage 1000
// before; a turn out of its bounds is logged and leaves the part square.
TEST_F(CameraFrames, thePartLiesWhereTheSectionPlacesIt)
{
    writeIni("[Video]\ndx9_on=1\n[CameraSim]\nScene=2\nEdgeX=500.3\nEdgeAngle=180\nPartX=-1000\nPartY=inf\n"
             "PartAngle=400\n");
    LogCapture log;
    ASSERT_TRUE(createDemoStageWindow(&mHost));
    runFor(100);
    ASSERT_EQ(getDemoStagePosition(0), 0);
    EXPECT_EQ(pictureGrey(410, 240), 39);
    EXPECT_EQ(pictureGrey(430, 240), 247);
    for (const char* bad : {"PartY: inf", "PartAngle: 400"})
        EXPECT_TRUE(log.contains(std::string("CameraSim: bad value for ") + bad + ", ignored")) << bad;
    const camera::CameraSimulation* sim = cameraSimulation();
    ASSERT_NE(sim, nullptr);
    double v = 1;
    ASSERT_TRUE(sim->getValue("PartAngle", &v));
    EXPECT_EQ(v, 0);
}

TEST_F(CameraFrames, aFrameSizeOtherThanTheLayersGivesNoFramesLoggedOnce)
{
    writeIni("[Video]\ndx9_on=1\n[CameraSim]\nCameraType=2\n");
    LogCapture log;
    ASSERT_TRUE(createDemoStageWindow(&mHost));
    uint16_t before = videoPixel(10, 10);
    runFor(500);
    EXPECT_EQ(gDemoStage.frames().framesShown(), 0u);
    int lines = 0;
    for (const std::string& line : log.lines())
        lines += line.find("Camera frame 720x576 is not the video layer's 640x480: no frames") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(videoPixel(10, 10), before);
}
