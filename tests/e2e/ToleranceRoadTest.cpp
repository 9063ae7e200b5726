// A tolerance given to a typed-in slot through the whole program on the fake host: the slot is
// listed as the create window lists it, the main window goes to the tolerance view,
// and the operator touches the position group's icon and types the width's limits into the
// four-value window, as the panel's touches and keys would.
#include "ShellRoad.h"

#include "features/Feature.h"
#include "features/FeatureList.h"
#include "features/SlotFeature.h"
#include "geometry/MathSlot.h"
#include "graphicsapi/FrameBuffer.h"
#include "measure/CreateFeatureWindow.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "screens/MainFLCenterWindow.h"
#include "screens/MainWindow.h"
#include "support/TestSupport.h"
#include "tolerances/BiDirPartsTol.h"
#include "tolerances/windows/BiDirPartsTolWindow.h"
#include "ui/DesktopWindow.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TolRoad {
    int step = 0;
    bool done = false;
    std::string stoppedAt;
    uint16_t iconBefore = 0;
} gTolRoad;

void tolType(const char* text)
{
    for (const char* c = text; *c != '\0'; ++c)
        shellRoad::key(*c == '.' ? kKeyDecimalPoint : kKeyDigit0 + (*c - '0'));
}

bool tolStop(const std::string& why)
{
    gTolRoad.stoppedAt = why;
    gTolRoad.done = true;
    return false;
}

MainFLCenterWindow* featurePane()
{
    CountPtr<Control> pane;
    if (!gDesktop.isValid() || !gDesktop->findChildById(WID_CENTRE_AREA, pane))
        return nullptr;
    return dynamic_cast<MainFLCenterWindow*>(&*pane);
}

// The window of four values as the pane holds it, when the pane shows it.
BiDir4TolWindow* shownWindow()
{
    MainFLCenterWindow* pane = featurePane();
    if (pane == nullptr)
        return nullptr;
    CountPtr<Control> window = pane->toleranceWindow(MainFLCenterWindow::kBiDir4);
    if (!window.isValid() || !pane->hasChild(window))
        return nullptr;
    return dynamic_cast<BiDir4TolWindow*>(&*window);
}

// Touches the middle of a child of the shown window.
void touchInWindow(Control& window, Control& child)
{
    const ScrRect* w = window.getRect();
    const ScrRect* c = child.getRect();
    shellRoad::touch(136 + w->getLeft() + c->getLeft() + c->getWidth() / 2,
                     95 + w->getTop() + c->getTop() + c->getHeight() / 2);
}

// A pixel of the position group's icon clear of its letter.
uint16_t iconPixel() { return gFrameBuffer.frameLayer()[gFrameBuffer.frameIndex(191 + 22, 435 - 20)]; }

bool tolStep()
{
    switch (gTolRoad.step) {
    case 0: {
        // What the create window's FINISH lists for centre (5, 2), length 30 and width 10.
        CountPtr<Feature> feature(new SlotFeature);
        auto& slot = static_cast<MathSlot&>(*feature->getMathFeat());
        slot.setStartPos(PosVec(-5.0, 2.0, 0.0));
        slot.setEndPos(PosVec(15.0, 2.0, 0.0));
        slot.setRadius(5.0);
        slot.setProjection(Projection::kXY);
        slot.setProjectionVec(UnitVec(0.0, 0.0, 1.0));
        if (!listCreatedFeature(feature) || &*gLastFeature != &*feature)
            return tolStop("the typed-in slot is not listed");
        EXPECT_NEAR(gLastFeature->getWidth(), 10.0, 1e-9);
        EXPECT_FALSE(gLastFeature->getCurrentTolerance().isValid());
        // As after a new feature: the centre shows the feature list.
        ParamList arguments;
        arguments.setLong(0, 1);
        EVT_SetEventName("Show FL Event", arguments);
        return true;
    }
    case 1: {
        if (!gFeatureList->getDisp())
            return tolStop("the centre does not show the feature list");
        // The pad's tolerance view button.
        ParamList in, out;
        in.setShort(0, 4);
        CMD_Execute("View Mode", in, out);
        return true;
    }
    case 2: {
        if (gViewMode != 4 || featurePane() == nullptr)
            return tolStop("no tolerance view");
        gTolRoad.iconBefore = iconPixel();
        shellRoad::touch(191, 435);
        CountPtr<Tol> current = gLastFeature->getCurrentTolerance();
        if (!current.isValid() || current->getToleranceType() != kTolTypeBiDir4)
            return tolStop("the position icon gives no four-value tolerance");
        BiDir4TolWindow* window = shownWindow();
        if (window == nullptr)
            return tolStop("the four-value window is not up");
        EXPECT_EQ(featurePane()->getRect()->getLeft() + window->getRect()->getLeft(), 136);
        EXPECT_EQ(featurePane()->getRect()->getTop() + window->getRect()->getTop(), 175);
        EXPECT_TRUE(window->entryBox(0, 0)->hasFocus()) << "the first box takes the focus";
        EXPECT_DOUBLE_EQ(tolAs<BiDir4Tol>(current)->getWidthTol().storedNom(), 10.0);
        return true;
    }
    case 3: {
        BiDir4TolWindow* window = shownWindow();
        if (window == nullptr)
            return tolStop("the four-value window went away");
        touchInWindow(*window, *window->limitsButton());
        if (window->limitsMode() != 1)
            return tolStop("the limits button does not switch to limits");
        touchInWindow(*window, *window->entryBox(4, 3));
        if (!window->entryBox(4, 3)->hasFocus())
            return tolStop("the width's lower limit takes no focus");
        tolType("9.9");
        shellRoad::key(kKeyEnter);
        tolType("10.1");
        shellRoad::key(kKeyEnter);
        const BiDir4Tol* tol = tolAs<BiDir4Tol>(gLastFeature->getCurrentTolerance());
        if (tol == nullptr)
            return tolStop("the tolerance is gone");
        EXPECT_NEAR(tol->getWidthTol().storedLowerZone(), 0.1, 1e-9);
        EXPECT_NEAR(tol->getWidthTol().storedUpperZone(), 0.1, 1e-9);
        EXPECT_EQ(tol->getResult(), kTolPass);
        return true;
    }
    case 4:
        // Once the paints are delivered: the icon of the current group in its passing face.
        EXPECT_EQ(iconPixel(), 0x2DA5) << "the icon is green";
        EXPECT_NE(iconPixel(), gTolRoad.iconBefore);
        gTolRoad.done = true;
        return false;
    default:
        return false;
    }
}

void tolIdle(void*)
{
    if (shellRoad::answerNo() || gTolRoad.done || !gMainStarted)
        return;
    if (tolStep())
        ++gTolRoad.step;
}

}  // namespace

TEST(ToleranceRoad, aTypedInSlotGetsItsWidthLimitsInTheFourValueWindow)
{
    TempDir home;
    setenv("TARVO_HOME", home.path().c_str(), 1);
    shellRoad::firstStart();
    ASSERT_TRUE(shellRoad::configured());
    gTolRoad = TolRoad();
    shellRoad::run(tolIdle, 100);
    EXPECT_TRUE(gTolRoad.done) << "the road stopped at step " << gTolRoad.step;
    EXPECT_TRUE(gTolRoad.stoppedAt.empty()) << "the road ends at step " << gTolRoad.step << ": " << gTolRoad.stoppedAt;
}
