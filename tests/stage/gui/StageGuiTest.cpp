// The panel and the demonstration stage window on a real X display (Xvfb in CI): both windows
// show their pictures, and a drag with the left button in the stage window moves the stage. The
// windows are left as PNG files in the test's home folder.
#include "clientex/DemoStage.h"
#include "host/PanelCheck.h"
#include "misc/SystemConfig.h"
#include "platform/camera/DemoScene.h"
#include "platform/host/SdlHost.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

std::string homeFile(const char* name)
{
    const char* home = std::getenv("TARVO_HOME");
    return std::string(home != nullptr ? home : "/tmp") + "/" + name;
}

void pushStageMouse(uint32_t windowId, uint32_t type, int x, int y)
{
    SDL_Event e = {};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = windowId;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.windowID = windowId;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

// Pumps the host for a while, handing every event to the stage.
void pump(SdlHost& host, int beats)
{
    for (int i = 0; i < beats; ++i)
        demoStageWndProc(host.waitEvent());
}

// Empty when the stage window shows the picture with the crosshair at (cx, cy).
std::string checkStage(const std::vector<uint32_t>& shot, int w, int h, int cx, int cy)
{
    if (w != demoscene::kPictureWidth || h != demoscene::kPictureHeight)
        return "stage window is " + std::to_string(w) + " x " + std::to_string(h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t want = x == cx || y == cy ? 0 : demoscene::picturePixel(demoscene::kFlat, x, y);
            uint32_t got = shot[static_cast<std::size_t>(y) * w + x] & 0xFFFFFF;
            if (got != want)
                return "stage pixel " + std::to_string(x) + "," + std::to_string(y) + " is " + std::to_string(got);
        }
    }
    return "";
}

}  // namespace

TEST(StageGui, panelAndStageWindowsShowTheirPictures)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    SdlHost host(bezelPath());
    if (!host.openPanel())
        GTEST_SKIP() << "no window on the display";
    // The video machine's stage: the camera's field and crosshair on the map.
    const SystemConfig config = gSystemConfig;
    gSystemConfig.setVideoPresent(true);
    gSystemConfig.setVedEnabled(true);
    BmpImage bezel;
    ASSERT_TRUE(readBmpFile(bezelPath().c_str(), bezel));
    drawTestPattern(host.screenPixels());
    ASSERT_TRUE(createDemoStageWindow(&host));
    pump(host, 8);
    host.present();

    std::vector<uint32_t> shot;
    int w = 0, h = 0;
    ASSERT_TRUE(host.readWindow(shot, w, h));
    writePngFile(homeFile("StageGui-panel.png").c_str(), shot.data(), w, h);
    EXPECT_EQ(checkPanelPicture(shot, w, h, bezel, host.screenPixels(), "StageGui-panel-bad.png"), "");

    ASSERT_TRUE(host.readStageWindow(shot, w, h));
    writePngFile(homeFile("StageGui-stage.png").c_str(), shot.data(), w, h);
    EXPECT_EQ(checkStage(shot, w, h, 500, 400), "");

    // A drag from the centre to (600, 350): 100 pixels right and 50 up.
    pushStageMouse(host.stageWindowId(), SDL_MOUSEBUTTONDOWN, 500, 400);
    pushStageMouse(host.stageWindowId(), SDL_MOUSEMOTION, 550, 380);
    pushStageMouse(host.stageWindowId(), SDL_MOUSEMOTION, 600, 350);
    pushStageMouse(host.stageWindowId(), SDL_MOUSEBUTTONUP, 600, 350);
    pump(host, 6);
    EXPECT_EQ(getDemoStagePosition(0), 1000);
    EXPECT_EQ(getDemoStagePosition(1), 500);
    ASSERT_TRUE(host.readStageWindow(shot, w, h));
    writePngFile(homeFile("StageGui-stage-dragged.png").c_str(), shot.data(), w, h);
    EXPECT_EQ(checkStage(shot, w, h, 600, 350), "");

    gDemoStage.reset();
    gSystemConfig = config;
    host.closePanel();
}
