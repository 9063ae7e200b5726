// The panel window on a real X display (Xvfb in CI): the picture read back from the window
// must hold the bezel and the screen.
#include "../PanelCheck.h"
#include "platform/host/SdlHost.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

TEST(HostGui, panelWindowShowsBezelAndScreen)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    SdlHost host(bezelPath());
    if (!host.openPanel())
        GTEST_SKIP() << "no window on the display";
    BmpImage bezel;
    ASSERT_TRUE(readBmpFile(bezelPath().c_str(), bezel));

    drawTestPattern(host.screenPixels());
    host.screenDamage()->addAll();
    // Let the window manager map the window; the pump handles exposure and paints.
    for (int i = 0; i < 6; ++i)
        host.waitEvent();
    host.present();
    std::vector<uint32_t> shot;
    int w = 0, h = 0;
    ASSERT_TRUE(host.readWindow(shot, w, h));
    EXPECT_EQ(checkPanelPicture(shot, w, h, bezel, host.screenPixels(), "HostGui.png"), "");
    host.closePanel();
}
