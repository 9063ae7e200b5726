// The toolkit's links: the display switch, its message boxes and its modal state. The checks run
// inside the one run of the program (WiringRun.h).
#include "WiringRun.h"

#include "features/core/FeatureList.h"
#include "misc/SystemConfig.h"
#include "misc/SystemProjection.h"
#include "services/Toolkit.h"
#include "services/UnitState.h"
#include "string/String.h"
#include "ui/DesktopClient.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"
#include "ui/ToolkitService.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

namespace wiring {
namespace {

// The screen saver's display switch is the paint scheduler's; the devices' message box is the
// toolkit's own modal box (answered No by the idle callback, as every box of the checks).
void displaySwitchIsThePaintSchedulers()
{
    EXPECT_EQ(&toolkit(), &toolkitService());
    toolkit().displayOff();
    EXPECT_FALSE(gPaintScheduler.isDisplayOn());
    EXPECT_FALSE(toolkit().isDisplayOn());
    toolkit().displayOn();
    EXPECT_TRUE(gPaintScheduler.isDisplayOn());
    EXPECT_TRUE(toolkit().isDisplayOn());
    EXPECT_EQ(toolkit().showMessageBox(String("Wired box"), 400, 170, 1), MessageBoxWindow::kAnswerNo);
    EXPECT_FALSE(gUnitState.modalActive()) << "the box has closed";
}

// The toolkit's modal bookkeeping is the unit state the devices read.
void modalStateReachesTheDevices()
{
    EXPECT_FALSE(gUnitState.modalActive());
    enterModal();
    EXPECT_TRUE(gUnitState.modalActive());
    leaveModal();
    EXPECT_FALSE(gUnitState.modalActive());
}

// The desktop's new part (the power key's) reaches the screens: with nothing in the list it asks
// nothing and starts the part, whose projection is the machine class's own.
void newPartReachesTheScreens()
{
    const CountPtr<FeatureList> list = gFeatureList;
    const int32_t projection = gSystemProjection.getCode();
    gFeatureList = new FeatureList;
    gSystemProjection.setCode(1);
    desktopClient().newPartAsked();
    EXPECT_EQ(gSystemProjection.getCode(), gSystemConfig.isFull3D() ? 4 : 3);
    gFeatureList = list;
    gSystemProjection.setCode(projection);
}

const Links kUiLinks{
    {"display switch", displaySwitchIsThePaintSchedulers},
    {"modal state", modalStateReachesTheDevices},
    {"new part", newPartReachesTheScreens},
};

}  // namespace
}  // namespace wiring
