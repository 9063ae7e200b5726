// The main screens' face asks the windows above it through the clients it owns; the unit's answer
// from the modules themselves. The checks run inside the one run of the program (WiringRun.h).
#include "WiringRun.h"

#include "archive/VideoArchive.h"
#include "containers/CountPtr.h"
#include "screens/core/ArchiveViewClient.h"
#include "screens/core/ExtraMenuClient.h"
#include "screens/core/MainWindow.h"
#include "screens/core/ScreenClients.h"
#include "serial/SerialService.h"
#include "services/MainWindowIds.h"
#include "services/Serial.h"
#include "services/Video.h"
#include "ui/Control.h"
#include "ui/SetupFrameClient.h"
#include "video/core/LightController.h"
#include "video/windows/VideoWindows.h"

#include <gtest/gtest.h>

namespace wiring {
namespace {

// The live picture the main view hosts is the video's own; the archive leaves its
// mode when the main view changes; the extra menu's laser and the DRO's position are their
// modules' own.
void screensAskTheWindowsAbove()
{
    // In the live view the centre area is the video's own picture, not the place reserved for it.
    if (MainWindow* window = mainWindow(); window != nullptr && gViewMode == 0) {
        CountPtr<Control> centre;
        ASSERT_TRUE(window->findChildById(WID_CENTRE_AREA, centre));
        EXPECT_NE(dynamic_cast<MainVideoWindow*>(&*centre), nullptr);
    } else {
        ADD_FAILURE() << "the video unit starts in the live view (view mode " << gViewMode << ")";
    }

    const int32_t keptMode = gVideoArchive.getMode();
    gVideoArchive.setMode(2);
    EXPECT_EQ(archiveViewClient().archiveMode(), 2);
    archiveViewClient().mainViewChanged();
    EXPECT_EQ(gVideoArchive.getMode(), 0);
    gVideoArchive.setMode(keptMode);

    // The laser is the lamp head's, switched by the icon as far as the head takes it.
    const bool laser = gLightController.isLaserPointerOn();
    EXPECT_EQ(extraMenuClient().isLaserPointerOn(), laser);
    extraMenuClient().toggleLaserPointer();
    EXPECT_EQ(extraMenuClient().isLaserPointerOn(), gLightController.isLaserPointerOn());
    gLightController.setLaserPointer(laser);

    // The DRO shows what the serial output says it shows; a video unit has no probe window open.
    double x = 0, y = 0, z = 0, sx = 1, sy = 1, sz = 1;
    EXPECT_EQ(outputClient().displayedPosition(x, y, z), serialService().displayedPosition(sx, sy, sz));
    EXPECT_EQ(x, sx);
    EXPECT_EQ(y, sy);
    EXPECT_EQ(z, sz);
    EXPECT_FALSE(probePaneClient().isProbeWindowOpen());
    EXPECT_FALSE(setupFrameClient().isShownPage(nullptr));
}

const Links kPaneLinks{
    {"main screens' clients", screensAskTheWindowsAbove},
};

}  // namespace
}  // namespace wiring
