// The camera module loader and our simulated camera module: loading by absolute path, the call
// wrapper's errors, the command records, and the frames the module saves.
#include "StageFixture.h"

#include "clientex/CameraModule.h"
#include "clientex/DemoPicture.h"
#include "platform/camera/CameraLibrary.h"
#include "platform/host/BmpFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace stagetest;

namespace {

std::string modulePath()
{
    char path[4096];
    EXPECT_TRUE(cameraModulePath(path, sizeof path));
    return path;
}

struct Call {
    int command;
    std::vector<uint8_t> record;
};
std::vector<Call> gCalls;
OtMainEntryFunction gRealEntry = nullptr;

int recordingEntry(VideoModule* module, int command, void* argument)
{
    std::size_t size = command == camera::kSelectCamera   ? camera::kSelectRecordSize
                       : command == camera::kOverlayPoint ? camera::kOverlayRecordSize
                       : command == camera::kSaveFrame    ? camera::kSaveRecordSize
                                                          : 0;
    const uint8_t* bytes = static_cast<const uint8_t*>(argument);
    gCalls.push_back({command, std::vector<uint8_t>(bytes, bytes + size)});
    return gRealEntry(module, command, argument);
}

class CameraModuleTest : public StageTest {
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        VIDEO_Unload();
        gCalls.clear();
    }
    void TearDown() override
    {
        VIDEO_Unload();
        StageTest::TearDown();
    }

    // Loads the module and records every call made to it from now on.
    void loadRecorded()
    {
        ASSERT_EQ(VIDEO_Load(modulePath().c_str(), "description", "settings", 1), 1);
        gRealEntry = gVideoModule.entry;
        gVideoModule.entry = recordingEntry;
    }

    // Saves a frame at the stage position and reads it back.
    BmpImage frameAt(int32_t x, int32_t y, int32_t z, demoscene::Scene scene = demoscene::kFlat)
    {
        setCameraStage(x, y, z, scene, INT32_MIN);
        std::string path = mHome.file("frame.bmp");
        EXPECT_EQ(saveCameraFrame(path.c_str()), 1);
        BmpImage image;
        EXPECT_TRUE(readBmpFile(path.c_str(), image));
        return image;
    }
};

uint32_t at(const BmpImage& image, int x, int y) { return image.pixels[static_cast<std::size_t>(y) * image.width + x]; }

}  // namespace

TEST_F(CameraModuleTest, commandsWithoutAModuleLogAndAnswerZero)
{
    for (int command : {1, 5, 18, 24}) {
        LogCapture log;
        int32_t size[2] = {0, 0};
        EXPECT_EQ(VIDEO_Command(command, size), 0);
        EXPECT_TRUE(log.contains("VIDEO_Command Error (" + std::to_string(command) + "): library not loaded."))
            << command;
    }
}

TEST_F(CameraModuleTest, aLoadThatFailsLogsWhyAndLoadsNothing)
{
    struct Case {
        const char* name;
        std::string path;
        std::string line;
    };
    const Case cases[] = {
        {"missing file", mHome.file("none.so"), "VIDEO_Load: Unable to LoadLibrary: " + mHome.file("none.so")},
        {"relative path, never searched", "tarvo-camsim.so", "VIDEO_Load: Unable to LoadLibrary: tarvo-camsim.so"},
        {"no entry point", TARVO_TEST_NOENTRY_LIB, "VIDEO_Load: Unable to GetProcAddress: Ot_MainEntry"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(VIDEO_Load(c.path.c_str(), "d", "s", 1), 0) << c.name;
        ASSERT_GE(log.lines().size(), 2u) << c.name;
        EXPECT_EQ(log.lines()[0], c.line) << c.name;
        EXPECT_FALSE(log.lines()[1].empty()) << c.name << ": the system's reason";
        EXPECT_EQ(gVideoModule.handle, nullptr) << c.name;
        EXPECT_EQ(VIDEO_Command(5, &gVideoModule.frameWidth), 0) << c.name;
    }
}

TEST_F(CameraModuleTest, aSecondLoadKeepsTheFirstModule)
{
    std::string path = modulePath();
    ASSERT_EQ(VIDEO_Load(path.c_str(), "description", "settings", 7), 1);
    void* handle = gVideoModule.handle;
    EXPECT_STREQ(gVideoModule.path, path.c_str());
    EXPECT_STREQ(gVideoModule.description, "description");
    EXPECT_STREQ(gVideoModule.settings, "settings");
    EXPECT_EQ(gVideoModule.value, 7);

    EXPECT_EQ(VIDEO_Load(TARVO_TEST_NOENTRY_LIB, "other", "other", 2), 1);
    EXPECT_EQ(gVideoModule.handle, handle);
    EXPECT_STREQ(gVideoModule.path, path.c_str());
    EXPECT_EQ(gVideoModule.value, 7);
}

TEST_F(CameraModuleTest, theModuleAnswersTheFrameSize)
{
    ASSERT_EQ(VIDEO_Load(modulePath().c_str(), "description", "settings", 1), 1);
    EXPECT_EQ(VIDEO_Command(camera::kFrameSize, &gVideoModule.frameWidth), 1);
    EXPECT_EQ(gVideoModule.frameWidth, 640);
    EXPECT_EQ(gVideoModule.frameHeight, 480);
}

TEST_F(CameraModuleTest, startingTheCameraSelectsItAndDrawsTheCrosshair)
{
    writeIni("[Video]\ndx9_camera=Bench Camera 2\n");
    loadRecorded();
    startCamera(kStageWindow);
    ASSERT_EQ(gCalls.size(), 2u + 641u + 481u);

    const Call& select = gCalls[0];
    EXPECT_EQ(select.command, camera::kSelectCamera);
    EXPECT_STREQ(reinterpret_cast<const char*>(select.record.data()), "Bench Camera 2");
    EXPECT_EQ(camera::getU32(select.record.data() + camera::kSelectWindowOffset), static_cast<uint32_t>(kStageWindow));
    for (int i = 14; i < camera::kSelectRecordSize; ++i) {
        if (i < camera::kSelectWindowOffset || i >= camera::kSelectWindowOffset + 4) {
            ASSERT_EQ(select.record[i], 0) << i;
        }
    }
    EXPECT_EQ(gCalls[1].command, camera::kFrameSize);

    for (std::size_t i = 2; i < gCalls.size(); ++i) {
        const Call& c = gCalls[i];
        ASSERT_EQ(c.command, camera::kOverlayPoint);
        double x = camera::getF64(c.record.data() + camera::kOverlayXOffset);
        double y = camera::getF64(c.record.data() + camera::kOverlayYOffset);
        bool horizontal = i < 2 + 641;
        double step = static_cast<double>(horizontal ? i - 2 : i - 2 - 641);
        ASSERT_EQ(x, horizontal ? step : 320.0) << i;
        ASSERT_EQ(y, horizontal ? 240.0 : step) << i;
        ASSERT_EQ(c.record[16], 0);
        ASSERT_EQ(c.record[17], 0);
        ASSERT_EQ(c.record[18], 255);
        ASSERT_EQ(c.record[19], 0);
    }
}

TEST_F(CameraModuleTest, theDefaultCameraNameIsUsedWithoutASetting)
{
    loadRecorded();
    startCamera(kStageWindow);
    ASSERT_FALSE(gCalls.empty());
    EXPECT_STREQ(reinterpret_cast<const char*>(gCalls[0].record.data()), "ImCam 1394 Digital Camera");
}

TEST_F(CameraModuleTest, aSavedFrameShowsTheSceneAroundTheStageWithTheCrosshair)
{
    ASSERT_EQ(VIDEO_Load(modulePath().c_str(), "description", "settings", 1), 1);
    startCamera(kStageWindow);
    gCalls.clear();

    struct Case {
        const char* name;
        int32_t x, y;
    };
    for (const Case& c : {Case{"centre", 0, 0}, Case{"right and up", 1000, 500}, Case{"left and down", -2500, -1200}}) {
        BmpImage frame = frameAt(c.x, c.y, 0);
        ASSERT_EQ(frame.width, 640) << c.name;
        ASSERT_EQ(frame.height, 480) << c.name;
        int px = 500 + c.x / 10;
        int py = 400 - c.y / 10;
        for (auto [fx, fy] : {std::pair{10, 10}, {100, 200}, {630, 470}, {319, 239}, {500, 100}})
            EXPECT_EQ(at(frame, fx, fy), demoscene::picturePixel(demoscene::kFlat, px - 320 + fx, py - 240 + fy))
                << c.name << " " << fx << "," << fy;
        EXPECT_EQ(at(frame, 5, 240), 0x00FF00u) << c.name;
        EXPECT_EQ(at(frame, 320, 5), 0x00FF00u) << c.name;
    }
}

// With a made scene chosen the saved frame is what the live frames show, not the demonstration plate,
// lying as the panel shows them (the camera's frame turned by a half turn), with the overlay's
// coloured points (the crosshair) over it.
TEST_F(CameraModuleTest, aSavedFrameShowsTheChosenScene)
{
    ASSERT_EQ(VIDEO_Load(modulePath().c_str(), "description", "settings", 1), 1);
    const camera::CameraSimulation* sim = cameraSimulation();
    ASSERT_NE(sim, nullptr);
    struct Case {
        const char* name;
        int32_t scene;
        int32_t x, y;
    };
    for (const Case& c : {Case{"disc", 3, 0, 0}, Case{"straight edge", 2, 300, -200}, Case{"checkerboard", 5, 7, 3}}) {
        SCOPED_TRACE(c.name);
        sim->reset();
        ASSERT_EQ(sim->setValue("Scene", c.scene), 1);
        BmpImage frame = frameAt(c.x, c.y, 0);
        ASSERT_EQ(frame.width, 640);
        ASSERT_EQ(frame.height, 480);
        std::vector<uint8_t> live(640 * 480);
        ASSERT_EQ(grabCameraFrame(live.data(), 640, 480, 0), 1);
        int differing = 0, overlay = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const uint32_t saved = at(frame, x, y);
                if ((saved >> 16 & 0xFF) != (saved & 0xFF) || (saved >> 8 & 0xFF) != (saved & 0xFF)) {
                    ++overlay;  // a coloured overlay point: the scenes are grey
                    continue;
                }
                differing += saved != live[static_cast<std::size_t>(479 - y) * 640 + 639 - x] * 0x010101u ? 1 : 0;
            }
        EXPECT_EQ(differing, 0);
        EXPECT_LE(overlay, 640 + 480) << "no more than the crosshair's two lines";
    }
    // The disc's dark centre under the stage position, light around it.
    sim->reset();
    sim->setValue("Scene", 3);
    BmpImage disc = frameAt(0, 0, 0);
    EXPECT_EQ(at(disc, 323, 243), 39u * 0x010101u);  // beside the crosshair's lines
    EXPECT_EQ(at(disc, 20, 20), 247u * 0x010101u);
    sim->reset();
}

TEST_F(CameraModuleTest, ZAwayFromFocusSoftensEdges)
{
    ASSERT_EQ(VIDEO_Load(modulePath().c_str(), "description", "settings", 1), 1);
    // The plate's left edge (x = 200) at frame column 200, on row 100 (picture row 300).
    const int32_t x = (320 - 500) * 10;
    const int32_t y = (400 - 300 - 140) * 10;
    // The steepest step along the row: a box blur of radius r spreads an edge over 2 r + 1 pixels.
    auto steepest = [&](int32_t z) {
        BmpImage frame = frameAt(x, y, z);
        int best = 0;
        for (int fx = 150; fx < 250; ++fx)
            best = std::max(best, std::abs(static_cast<int>(at(frame, fx + 1, 100) & 0xFF) -
                                           static_cast<int>(at(frame, fx, 100) & 0xFF)));
        return best;
    };
    const int step = static_cast<int>(demoscene::kBackLight & 0xFF) - static_cast<int>(demoscene::kPartColor & 0xFF);
    EXPECT_EQ(steepest(0), step);
    EXPECT_NEAR(steepest(500), step / 11.0, 1.0);
    EXPECT_NEAR(steepest(-1500), step / 31.0, 1.0);
}

TEST_F(CameraModuleTest, liveModeShowsTheCameraFrameOnceASecond)
{
    writeIni("[Video]\ndx9_on=1\n");
    ASSERT_TRUE(createDemoStageWindow(&mHost));
    EXPECT_TRUE(gDemoStage.liveMode());
    EXPECT_EQ(gDemoPicture.width, 1000u) << "the first paint still shows the demonstration picture";

    // A press moves the stage and a drag takes it along; the camera shows where it stands.
    mHost.stageMouseDown(600, 300);
    mHost.stageMouseMove(700, 300);
    mHost.stageMouseUp(700, 300);
    play();
    EXPECT_EQ(getDemoStagePosition(0), 2000);
    EXPECT_EQ(getDemoStagePosition(1), 1000);
    EXPECT_EQ(gVideoModule.handle, nullptr) << "the module loads at the first timer tick";

    runFor(1100);
    ASSERT_NE(gVideoModule.handle, nullptr);
    ASSERT_TRUE(gDemoPicture.loaded());
    EXPECT_EQ(gDemoPicture.width, 640u);
    EXPECT_EQ(gDemoPicture.height, 480u);
    EXPECT_TRUE(gFrameBuffer.livePicture().fromCamera);
    BmpImage live;
    ASSERT_TRUE(readBmpFile(mHome.file("live.bmp").c_str(), live));
    EXPECT_EQ(live.pixels[10 * 640 + 10], demoscene::picturePixel(demoscene::kFlat, 700 - 320 + 10, 300 - 240 + 10));
    // The video layer shows the frame's centre under the crosshair, one row and one column before
    // its middle.
    int w = gFrameBuffer.videoWindow().width();
    int h = gFrameBuffer.videoWindow().height();
    EXPECT_EQ(videoPixel(w / 2 - 1 - 300, h / 2 - 1 - 200), gDemoPicture.at(20, 40));

    // Once a second, not at every beat, and only a frame of another making: a still stage's frame
    // is the saved file again, left as it is, until the stage moves or a camera setting changes.
    ASSERT_GT(gDemoStage.frames().framesShown(), 0u);
    auto savedPixel = [this](int x, int y) {
        BmpImage saved;
        return readBmpFile(mHome.file("live.bmp").c_str(), saved) ? saved.pixels[y * 640 + x] : 0u;
    };
    const uint32_t marker = 0x123456;
    {
        BmpImage marked = live;
        marked.pixels[0] = marker;
        ASSERT_TRUE(writeBmpFile(mHome.file("live.bmp").c_str(), marked.pixels.data(), 640, 480));
    }
    int shows = mHost.stageShowCount();
    runFor(2100);
    EXPECT_EQ(mHost.stageShowCount(), shows) << "the still stage's frame shown again";
    EXPECT_EQ(savedPixel(0, 0), marker) << "the still stage's frame saved again";

    mHost.stageMouseDown(650, 300);
    mHost.stageMouseUp(650, 300);
    play();
    shows = mHost.stageShowCount();
    runFor(500);
    EXPECT_EQ(mHost.stageShowCount(), shows);
    runFor(600);
    EXPECT_EQ(mHost.stageShowCount(), shows + 1) << "the moved stage's frame shown";
    EXPECT_EQ(savedPixel(10, 10), demoscene::picturePixel(demoscene::kFlat, 650 - 320 + 10, 300 - 240 + 10));

    const camera::CameraSimulation* sim = cameraSimulation();
    ASSERT_NE(sim, nullptr);
    struct Reset {
        const camera::CameraSimulation* sim;
        ~Reset() { sim->reset(); }
    } reset{sim};
    double partX = 0;
    ASSERT_EQ(sim->getValue("PartX", &partX), 1);
    ASSERT_EQ(sim->setValue("PartX", partX + 100), 1);
    shows = mHost.stageShowCount();
    runFor(1100);
    EXPECT_EQ(mHost.stageShowCount(), shows + 1) << "the frame of the camera's new setting shown";
}

// In live mode the map shows the camera's scene where its settings put the part on the stage, and
// the camera's own field about the stage position.
TEST_F(CameraModuleTest, theLiveMapShowsThePartWhereTheCameraSeesIt)
{
    writeIni("[Video]\ndx9_on=1\n[CameraSim]\nPartX=1000\nPartY=-500\n");
    ASSERT_TRUE(createDemoStageWindow(&mHost));
    ASSERT_EQ(gDemoStage.mapScale(), 10.0);
    mHost.stageMouseDown(700, 300);
    mHost.stageMouseUp(700, 300);
    runFor(1100);
    ASSERT_NE(gVideoModule.handle, nullptr);
    ASSERT_EQ(getDemoStagePosition(0), 2000);
    ASSERT_EQ(getDemoStagePosition(1), 1000);
    // The largest hole's centre, scene point (500, 480), lies under the camera at stage
    // (1000, -500 - 800): map point (600, 530). Where it lies without the part moved, the plate.
    EXPECT_EQ(stagePixel(600, 530), demoscene::kBackLight);
    EXPECT_EQ(stagePixel(450, 530), demoscene::kPartColor);
    EXPECT_EQ(stagePixel(500, 480), demoscene::kPartColor);
    // 640 camera pixels of 10 units about the stage at map point (700, 300), and of the camera's
    // 480 rows the 408 the picture on the panel shows.
    EXPECT_EQ(stagePixel(380, 350), DemoStage::kFieldColor);
    std::vector<int> rows;
    for (int y = 0; y < 600; ++y)
        if (stagePixel(560, y) == DemoStage::kFieldColor)
            rows.push_back(y);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1] - rows[0], kPictureBufferHeight);
    EXPECT_NEAR((rows[0] + rows[1]) / 2.0, 300, 1);
}

TEST_F(CameraModuleTest, closingTheStageWindowStopsTheLiveTimer)
{
    writeIni("[Video]\ndx9_on=1\n");
    ASSERT_TRUE(createDemoStageWindow(&mHost));
    mHost.stageClose();
    play();
    EXPECT_FALSE(gDemoStage.windowOpen());
    runFor(2500);
    EXPECT_EQ(gVideoModule.handle, nullptr);
}
