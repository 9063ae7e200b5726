#pragma once
// The graphics layer with its video layer, a fake host with the stage window, and the stage put
// back to its start state around each test. The unit's folder is a fresh folder per test, so a
// "tarvo.ini" written by one test reaches no other.

#include "clientex/DemoStage.h"
#include "clientex/HostShell.h"
#include "graphicsapi/core/FrameBuffer.h"
#include "misc/SystemConfig.h"
#include "platform/camera/DemoScene.h"
#include "platform/host/FakeHost.h"
#include "services/UnitState.h"
#include "support/ScopedUnitState.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace stagetest {

inline bool gArchiveShows = false;

inline void startGraphics()
{
    static std::vector<uint32_t> lcd(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0);
    static bool started = false;
    GraphicsSetup setup;
    setup.archiveShowsStoredImage = [] { return gArchiveShows; };
    gFrameBuffer.setSetup(setup);
    if (!started) {
        gFrameBuffer.attachLcdWindow(nullptr, nullptr, 66, 168, 866, 768, lcd.data());
        ASSERT_TRUE(gFrameBuffer.initializeGraphics());
        started = true;
    } else {
        ASSERT_TRUE(gFrameBuffer.allocateLayerBuffers());
    }
}

// The scene's picture pixel in the screen colour, as the stage holds it.
inline uint16_t sceneScreenColor(demoscene::Scene scene, int x, int y)
{
    uint32_t p = demoscene::picturePixel(scene, x, y);
    return rgbToColor(static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p >> 16));
}

class StageTest : public testing::Test {
protected:
    void SetUp() override
    {
        const char* home = std::getenv("TARVO_HOME");
        mOldHome = home != nullptr ? home : "";
        setenv("TARVO_HOME", mHome.path().c_str(), 1);
        startGraphics();
        gArchiveShows = false;
        mOldUnitState = gUnitState;
        mOldConfig = gSystemConfig;
        testUnit().setViewMode(0);
        gSystemConfig.setFull3D(false);
        // The video machine's stage, with its camera.
        gSystemConfig.setVedEnabled(true);
        gSystemConfig.setVideoPresent(true);
        gDemoStage.reset();
        mOldStages = shellStages();
        sVideoPictureChanges = 0;
        shellStages().videoPictureChanged = [] { ++sVideoPictureChanges; };
        mHost.openPanel();
    }

    void TearDown() override
    {
        gDemoStage.reset();
        shellStages() = mOldStages;
        gSystemConfig = mOldConfig;
        testUnit().play(mOldUnitState);
        setenv("TARVO_HOME", mOldHome.c_str(), 1);
    }

    void writeIni(const std::string& text) { std::ofstream(mHome.file("tarvo.ini")) << text; }

    // Plays the script to its end, handing every event to the stage.
    void play()
    {
        while (!mHost.scriptDone())
            demoStageWndProc(mHost.waitEvent());
    }

    // Lets the clock run for the given time, handing the timer beats to the stage.
    void runFor(uint32_t ms)
    {
        uint32_t until = mHost.tickCount() + ms;
        while (!tickReached(mHost.tickCount(), until))
            demoStageWndProc(mHost.waitEvent());
    }

    // Gives the stage window a client area of its own size, as a user's resize does.
    void resizeClient(int width, int height)
    {
        HostEvent e;
        e.kind = HostEvent::Paint;
        e.window = kStageWindow;
        e.x = width;
        e.y = height;
        demoStageWndProc(e);
    }

    uint32_t stagePixel(int x, int y) const
    {
        return mHost.stagePixels()[static_cast<std::size_t>(y) * mHost.stageShownWidth() + x];
    }

    uint16_t videoPixel(int x, int y) const
    {
        return gFrameBuffer.videoLayer()[y * gFrameBuffer.videoWindow().width() + x];
    }

    TempDir mHome;
    std::string mOldHome;
    FakeHost mHost;
    // The stages as the test found them, and the changed video pictures the stage told of.
    ShellStages mOldStages{};
    inline static int sVideoPictureChanges = 0;
    UnitState mOldUnitState;
    SystemConfig mOldConfig;

    // Each change tells the screen that shows the video, through the shell's stage.
    int videoWindowChanges() const { return sVideoPictureChanges; }
};

}  // namespace stagetest
