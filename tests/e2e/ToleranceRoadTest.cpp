// Tolerances given through the whole program on the fake host, as the panel's touches and keys
// would: a typed-in slot, listed as the create window lists it, gets its width's limits in the
// four-value window; a circle measured by hand is judged by true position with size, passing,
// failing and passing again, on the window's boxes, the group icon, the feature list's row and the
// data page.
#include "ShellRoad.h"

#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "features/core/SlotFeature.h"
#include "features/core/ToleranceBinding.h"
#include "geometry/core/MathSlot.h"
#include "graphicsapi/core/FrameBuffer.h"
#include "graphicsapi/core/ScreenColor.h"
#include "measure/CreateFeatureWindow.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "programs/core/UndoStack.h"
#include "screens/core/MainFLCenterWindow.h"
#include "screens/core/MainTopLeftWindow.h"
#include "screens/core/MainWindow.h"
#include "screens/core/PadIcons.h"
#include "support/TestSupport.h"
#include "text/TextList.h"
#include "tolerances/core/BiDir2WithSizeTol.h"
#include "tolerances/core/BiDirPartsTol.h"
#include "tolerances/core/BossBoreTol.h"
#include "tolerances/windows/BiDir2TolWindow.h"
#include "tolerances/windows/BiDirPartsTolWindow.h"
#include "tolerances/windows/TruePositionTolWindows.h"
#include "ui/DesktopWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// State the slot road keeps between idle ticks. It is global because tolIdle is a plain callback;
// the test resets it before the run and reads done, stoppedAt and step afterwards.
struct TolRoad {
    int step = 0;
    bool done = false;
    std::string stoppedAt;
    // Taken in step 2 before the icon is touched, so that step 4 can tell a changed icon from one
    // that was green from the start.
    uint16_t iconBefore = 0;
} gTolRoad;

// Sends one key for each character. Only digits, '.' and '-' are mapped; anything else would give
// a key offset from kKeyDigit0 that is no digit. ENTER is left to the caller: "9.9" sends nine,
// decimal point, nine and nothing more.
void tolType(const char* text)
{
    for (const char* c = text; *c != '\0'; ++c)
        shellRoad::key(*c == '.' ? kKeyDecimalPoint : *c == '-' ? kKeySign : kKeyDigit0 + (*c - '0'));
}

// Ends the road with a reason. It returns false so that a step can write "return tolStop(...)";
// the step number then stays at the step that failed, and the test prints it.
bool tolStop(const std::string& why)
{
    gTolRoad.stoppedAt = why;
    gTolRoad.done = true;
    return false;
}

// Looked up anew at each call, because views change between steps. It gives null before the
// desktop exists, when the centre area is not found, or when the control there is of another
// class.
MainFLCenterWindow* featurePane()
{
    CountPtr<Control> pane;
    if (!gDesktop.isValid() || !gDesktop->findChildById(WID_CENTRE_AREA, pane))
        return nullptr;
    return dynamic_cast<MainFLCenterWindow*>(&*pane);
}

// The pane's window of that kind, when the pane shows it.
template <class W = BiDir4TolWindow>
W* shownWindow(int32_t kind = MainFLCenterWindow::kBiDir4)
{
    MainFLCenterWindow* pane = featurePane();
    if (pane == nullptr)
        return nullptr;
    CountPtr<Control> window = pane->toleranceWindow(kind);
    // A valid pointer is not enough: the window counts as shown only while it is a child of the
    // pane.
    if (!window.isValid() || !pane->hasChild(window))
        return nullptr;
    return dynamic_cast<W*>(&*window);
}

// Touches the middle of a child of the shown window.
void touchInWindow(Control& window, Control& child)
{
    // The child's rectangle is added to the window's, and both to the fixed corner 136, 95. With
    // the window at left 0, a child at left 20 and 40 wide is touched at x = 136 + 0 + 20 + 20 =
    // 176.
    const ScrRect* w = window.getRect();
    const ScrRect* c = child.getRect();
    shellRoad::touch(136 + w->getLeft() + c->getLeft() + c->getWidth() / 2,
                     95 + w->getTop() + c->getTop() + c->getHeight() / 2);
}

// A pixel of the position group's icon clear of its letter.
uint16_t iconPixel() { return gFrameBuffer.frameLayer()[gFrameBuffer.frameIndex(191 + 22, 435 - 20)]; }

// Runs one step per idle tick; true moves on to the next. What a touch or key does to the model is
// checked in the same step, while anything painted or sent as an event is looked at in a later
// step, after the program's loop has run.
bool tolStep()
{
    switch (gTolRoad.step) {
    case 0: {
        // What the create window's FINISH lists for centre (5, 2), length 30 and width 10.
        CountPtr<Feature> feature(new SlotFeature);
        auto& slot = static_cast<MathSlot&>(*feature->getMathFeat());
        // The ends are the centres of the slot's round ends, 20 apart with their middle at (5, 2).
        // The radius of 5 adds 5 at each end, which makes the length 30, and twice the radius
        // makes the width 10.
        slot.setStartPos(PosVec(-5.0, 2.0, 0.0));
        slot.setEndPos(PosVec(15.0, 2.0, 0.0));
        slot.setRadius(5.0);
        slot.setProjection(Projection::kXY);
        slot.setProjectionVec(UnitVec(0.0, 0.0, 1.0));
        // Compares addresses: the last feature has to be this very object, since all later steps
        // reach the slot through gLastFeature.
        if (!listCreatedFeature(feature) || &*gLastFeature != &*feature)
            return tolStop("the typed-in slot is not listed");
        EXPECT_NEAR(gLastFeature->values().getWidth(), 10.0, 1e-9);
        // Without a tolerance here, the one found in step 2 can only come from touching the icon.
        EXPECT_FALSE(gLastFeature->tolerances().current().isValid());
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
        // Has to be read before the touch below, which changes the icon's state.
        gTolRoad.iconBefore = iconPixel();
        shellRoad::touch(191, 435);
        CountPtr<Tol> current = gLastFeature->tolerances().current();
        if (!current.isValid() || current->getToleranceType() != kTolTypeBiDir4)
            return tolStop("the position icon gives no four-value tolerance");
        BiDir4TolWindow* window = shownWindow();
        if (window == nullptr)
            return tolStop("the four-value window is not up");
        EXPECT_EQ(featurePane()->getRect()->getLeft() + window->getRect()->getLeft(), 136);
        EXPECT_EQ(featurePane()->getRect()->getTop() + window->getRect()->getTop(), 175);
        EXPECT_TRUE(window->entryBox(0, 0)->hasFocus()) << "the first box takes the focus";
        // The width's nominal is taken from the slot itself, 2 * 5 = 10; nothing has been typed
        // yet.
        EXPECT_DOUBLE_EQ(tolAs<BiDir4Tol>(current)->getWidthTol().storedNom(), 10.0);
        return true;
    }
    case 3: {
        BiDir4TolWindow* window = shownWindow();
        if (window == nullptr)
            return tolStop("the four-value window went away");
        touchInWindow(*window, *window->limitsButton());
        // The mode has to be switched before typing, so that 9.9 and 10.1 are taken as absolute
        // limits of the width.
        if (window->limitsMode() != 1)
            return tolStop("the limits button does not switch to limits");
        touchInWindow(*window, *window->entryBox(4, 3));
        if (!window->entryBox(4, 3)->hasFocus())
            return tolStop("the width's lower limit takes no focus");
        tolType("9.9");
        shellRoad::key(kKeyEnter);
        // No second touch is needed: ENTER has moved the focus from the lower limit to the upper
        // one, which the check of the upper zone below confirms.
        tolType("10.1");
        shellRoad::key(kKeyEnter);
        const BiDir4Tol* tol = tolAs<BiDir4Tol>(gLastFeature->tolerances().current());
        if (tol == nullptr)
            return tolStop("the tolerance is gone");
        // Limits are stored as distances from the nominal: 10 - 9.9 = 0.1 below and 10.1 - 10 =
        // 0.1 above. The actual width of 10 lies between them, hence the pass.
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

// A tick is given up when answerNo reports true, once the road is done, and until the main program
// has started, so that no step touches a screen that is not ready.
void tolIdle(void*)
{
    if (shellRoad::answerNo() || gTolRoad.done || !gMainStarted)
        return;
    // The step counts up only on success, so a stopped road still names the step it stopped at.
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
    // The state is global and would otherwise carry over from an earlier run in the same process.
    gTolRoad = TolRoad();
    shellRoad::run(tolIdle, 100);
    // Two separate failures: done stays false when the run ends before the road does, while
    // stoppedAt is filled when a step gave up.
    EXPECT_TRUE(gTolRoad.done) << "the road stopped at step " << gTolRoad.step;
    EXPECT_TRUE(gTolRoad.stoppedAt.empty()) << "the road ends at step " << gTolRoad.step << ": " << gTolRoad.stoppedAt;
}

namespace {

// ---- A measured circle judged by true position ----

struct CircleRoad {
    int step = 0;
    // Nonzero while a step waits for the stage; circleIdle then keeps the step number even though
    // circleStep returned true.
    int wait = 0;
    bool done = false;
    std::string stoppedAt;
    double xNominal = 0.0;
} gCircleRoad;

bool circleStop(const std::string& why)
{
    gCircleRoad.stoppedAt = why;
    gCircleRoad.done = true;
    return false;
}

// Touches the middle of a control, wherever it lies on the screen.
void touchControl(Control& control)
{
    const ScrRect* r = control.getRect();
    // Starts from the control's own origin, so it also serves controls outside the centre pane,
    // such as the view buttons and the list's entries, where touchInWindow's fixed corner would
    // not fit.
    shellRoad::touch(control.getOriginX() + r->getLeft() + r->getWidth() / 2,
                     control.getOriginY() + r->getTop() + r->getHeight() / 2);
}

// False both when the button cannot be found and when the mode does not change. The mode is
// compared straight after the touch, so the switch has to happen while the touch is handled; the
// new view's painting is checked a step later.
bool touchViewButton(int32_t mode)
{
    auto* main = gMainWindow.isValid() ? dynamic_cast<MainWindow*>(&*gMainWindow) : nullptr;
    Control* button = main != nullptr && main->topLeft() != nullptr ? main->topLeft()->viewButton(mode) : nullptr;
    if (button == nullptr)
        return false;
    touchControl(*button);
    return gViewMode == mode;
}

// The colour that fills most of a box of the shown window. The boxes' origins were taken before
// the pane put the window up, so the place is summed from the rectangles.
uint16_t boxFill(Control& window, const CountPtr<Control>& box)
{
    const ScrRect* r = box->getRect();
    const int left = window.getOriginX() + window.getRect()->getLeft() + r->getLeft();
    const int top = window.getOriginY() + window.getRect()->getTop() + r->getTop();
    std::map<uint16_t, int> counts;
    // Two pixels are left out on each side to keep the frame out of the count. The text inside
    // covers fewer pixels than the fill, so the commonest colour is the fill.
    for (int y = top + 2; y < top + r->getHeight() - 2; ++y)
        for (int x = left + 2; x < left + r->getWidth() - 2; ++x)
            ++counts[gFrameBuffer.frameLayer()[gFrameBuffer.frameIndex(x, y)]];
    // Stays 0 when the box is too small to leave a pixel to count. On a tie the lower colour value
    // wins, as the map is walked in ascending order and only a larger count replaces it.
    uint16_t most = 0;
    int mostCount = 0;
    for (const auto& [colour, count] : counts)
        if (count > mostCount) {
            most = colour;
            mostCount = count;
        }
    return most;
}

// The result icon of the feature list's first row.
ScrBitmap* rowIcon()
{
    ParamList in, out;
    in.setShort(0, 0);
    CMD_Execute("Get Feature Info", in, out);
    // Stays null if the command hands back no pointer. Callers compare it with padIcon's result by
    // address, so the row has to use the very same bitmap.
    ScrBitmap* icon = nullptr;
    out.getPointer(0, icon);
    return icon;
}

// Pixels of the failed values' colour over the centre pane.
int32_t failedPixels()
{
    MainFLCenterWindow* pane = featurePane();
    // With -1 for a missing pane, both the check for more than 0 and the check for exactly 0 fail,
    // so an absent pane never passes as a page without failed values.
    if (pane == nullptr)
        return -1;
    const ScrRect* r = pane->getRect();
    const uint16_t failed = kColorSchemes[17].foreground;
    int32_t count = 0;
    for (int y = r->getTop(); y <= r->getBottom(); ++y)
        for (int x = r->getLeft(); x <= r->getRight(); ++x)
            count += gFrameBuffer.frameLayer()[gFrameBuffer.frameIndex(x, y)] == failed ? 1 : 0;
    return count;
}

SizeToleranceWindow* truePositionWindow() { return shownWindow<SizeToleranceWindow>(MainFLCenterWindow::kRfsWithSize); }

const RFSWithSizeTol* circleTolerance()
{
    // Null when there is no last feature or its tolerance is of another kind. Step 8 tests for
    // that; the later steps rely on it having done so.
    return gLastFeature.isValid() ? tolAs<RFSWithSizeTol>(gLastFeature->tolerances().current()) : nullptr;
}

// Types a value into the box under the point.
bool typeAt(int x, int y, const CountPtr<Control>& box, const char* text)
{
    // The point is in screen coordinates and has to lie on the given box. The focus check proves
    // it before a key is sent, so a moved layout ends the road instead of typing into another box.
    shellRoad::touch(x, y);
    if (!box->hasFocus())
        return false;
    tolType(text);
    shellRoad::key(kKeyEnter);
    return true;
}

// Works like tolStep, except that true moves on only while wait is 0. Each step builds on the
// state left by the one before: a listed circle, then its tolerance, then the typed zone and
// nominal.
bool circleStep()
{
    switch (gCircleRoad.step) {
    case 0:
        // The tool bar's circle button, place 2 of the measure tab.
        shellRoad::touch(336, 554);
        return gMeasuring && gMeasuredFeature.isValid() && gMeasuredFeature->getType() == 1
                   ? true
                   : circleStop("the tool bar's circle button begins no circle");
    case 1:
    case 2:
    case 3: {
        // Three stage positions on a circle about the stage window's centre, ENTER at each.
        static const int kAt[3][2] = {{140, 75}, {100, 35}, {60, 75}};
        const int k = gCircleRoad.step - 1;
        // The first tick only sends the stage off. Later ticks come back to this step until the
        // counts have arrived; ENTER any earlier would take the point at the wrong place.
        if (gCircleRoad.wait == 0) {
            shellRoad::stageTo(kAt[k][0], kAt[k][1]);
            gCircleRoad.wait = 1;
            return true;
        }
        if (!shellRoad::countsAtStage())
            return true;
        // Cleared before returning, since circleIdle moves on to the next point only when wait is
        // 0.
        gCircleRoad.wait = 0;
        shellRoad::key(kKeyEnter);
        return gPointsEntered == k + 1 ? true : circleStop("ENTER takes no point");
    }
    case 4:
        shellRoad::key(kKeyFinish);
        // Expects exactly one feature, which is why the test empties the list before the run.
        if (!gFeatureList.isValid() || gFeatureList->getCount() != 1 || !gLastFeature.isValid() ||
            gLastFeature->getType() != 1)
            return circleStop("FINISH lists no circle");
        return true;
    case 5:
        if (!gFeatureList->getDisp())
            return circleStop("the centre does not show the feature list");
        EXPECT_GT(gUndoStack.count(), 0) << "the finish can be undone until a tolerance is attached";
        return touchViewButton(4) ? true : circleStop("the view button gives no tolerance view");
    case 6: {
        if (featurePane() == nullptr)
            return circleStop("no feature pane");
        // The same icon as on the slot road, but a circle gets a two-value position with size
        // where the slot got the four-value kind.
        shellRoad::touch(191, 435);
        const BiDir2WithSizeTol* sized = tolAs<BiDir2WithSizeTol>(gLastFeature->tolerances().current());
        if (sized == nullptr)
            return circleStop("the position icon gives no position and size tolerance");
        EXPECT_EQ(sized->getSizeTol().getAxisId(), 4) << "a circle's size is its diameter by default";
        EXPECT_NEAR(sized->getSizeTol().storedAct(), 2.0 * gLastFeature->values().getRadius(), 1e-9);
        BiDir2TolWindow* window = shownWindow<BiDir2TolWindow>(MainFLCenterWindow::kBiDir2WithSize);
        if (window == nullptr)
            return circleStop("the position and size window is not up");
        EXPECT_EQ(featurePane()->getRect()->getLeft() + window->getRect()->getLeft(), 136);
        EXPECT_EQ(featurePane()->getRect()->getTop() + window->getRect()->getTop(), 195);
        return true;
    }
    case 7: {
        // The tolerance's name opens the kinds; "True Position" is the third. The box is in the
        // pane's parent's frame, the screen's.
        const ScrRect& name = featurePane()->toleranceNameBox();
        // A box without width means the pane offers no kinds to choose from.
        if (name.getWidth() <= 0)
            return circleStop("the tolerance's name offers no choice");
        // Counted before the touch: the list of kinds shows up as one more child of the desktop,
        // and step 8 finds it as the last one.
        const int32_t children = gDesktop->childCount();
        shellRoad::touch(name.getLeft() + name.getWidth() / 2, name.getTop() + name.getHeight() / 2);
        if (gDesktop->childCount() != children + 1)
            return circleStop("touching the name opens no list");
        return true;
    }
    case 8: {
        TextArray names;
        gLastFeature->getToleranceNames(names);
        CountPtr<String> third;
        // Names count from 0, so index 2 is the third. The list's entries use the same numbers as
        // ids, so this also confirms which entry is about to be touched.
        EXPECT_TRUE(names.get(2, third) && third.isValid() && *third == currentText("TolTruePos"));
        ControlList* children = gDesktop->getChildren();
        CountPtr<Control> list, entry;
        if (children == nullptr || !children->getPos(children->lastPos(), list) || !list.isValid() ||
            !list->findChildById(2, entry) || !entry.isValid())
            return circleStop("the list has no third entry");
        touchControl(*entry);
        const RFSWithSizeTol* tol = circleTolerance();
        if (tol == nullptr || tol->getToleranceType() != kTolTypeRfsWithSize)
            return circleStop("\"True Position\" gives no true position with size");
        EXPECT_EQ(gLastPositionTolKind, 1);
        // Step 5 saw something to undo; attaching the tolerance has emptied the stack.
        EXPECT_EQ(gUndoStack.count(), 0);
        EXPECT_TRUE(tol->isBoss());
        EXPECT_FALSE(tol->isRadius());
        return true;
    }
    case 9: {
        SizeToleranceWindow* window = truePositionWindow();
        if (window == nullptr)
            return circleStop("the true position window is not up");
        EXPECT_EQ(featurePane()->getRect()->getTop() + window->getRect()->getTop(), 195);
        EXPECT_FALSE(window->position().hasZRow());
        if (!typeAt(537, 230, window->position().zone(), "0.01"))
            return circleStop("the zone box takes no focus");
        const RFSWithSizeTol* tol = circleTolerance();
        EXPECT_NEAR(tol->storedZone(), 0.01, 1e-12);
        // Only the zone has been typed and the nominals are untouched, so the circle still sits at
        // its nominal position.
        return tol->getResult() == kTolPass ? true : circleStop("a centred circle fails its zone");
    }
    case 10: {
        // Once painted: passing boxes, a green icon, the row's pass icon.
        SizeToleranceWindow* window = truePositionWindow();
        if (window == nullptr)
            return circleStop("the true position window went away");
        EXPECT_EQ(boxFill(*window, window->position().nominal(0)), 0xF7BF);
        EXPECT_EQ(boxFill(*window, window->position().zone()), 0xF7BF);
        EXPECT_EQ(boxFill(*window, window->sizeBox(1)), 0xF7BF);
        EXPECT_EQ(iconPixel(), 0x2DA5) << "the icon is green";
        EXPECT_EQ(rowIcon(), padIcon(PadIcon::TolerancePass));
        // The X nominal 0.006 off the shown actual: a true position of 0.012.
        const RFSWithSizeTol* tol = circleTolerance();
        char nominal[32];
        // Typed with four decimals. The comparison within 1e-9 below therefore also requires the
        // shown actual to have no more than four.
        std::snprintf(nominal, sizeof nominal, "%.4f", tol->getXAct() + 0.006);
        gCircleRoad.xNominal = tol->getXAct() + 0.006;
        if (!typeAt(201, 215, window->position().nominal(0), nominal))
            return circleStop("the X nominal box takes no focus");
        EXPECT_NEAR(tol->storedXNom(), gCircleRoad.xNominal, 1e-9);
        // True position is a diameter, twice the distance from the nominal: 2 * 0.006 = 0.012 with
        // Y unchanged. That exceeds the zone of 0.01, so the result turns to fail.
        EXPECT_NEAR(tol->values().truePosition.actual, 0.012, 1e-9);
        return tol->getResult() == kTolFail ? true : circleStop("a true position beyond the zone passes");
    }
    case 11: {
        SizeToleranceWindow* window = truePositionWindow();
        if (window == nullptr)
            return circleStop("the true position window went away");
        // One failing position colours both the nominal and the zone box, while the size is judged
        // separately and keeps its passing fill.
        EXPECT_EQ(boxFill(*window, window->position().nominal(0)), 0x79FE);
        EXPECT_EQ(boxFill(*window, window->position().zone()), 0x79FE);
        EXPECT_EQ(boxFill(*window, window->sizeBox(1)), 0xF7BF) << "the size still passes";
        EXPECT_EQ(iconPixel(), 0xD0A3) << "the icon is red";
        EXPECT_EQ(rowIcon(), padIcon(PadIcon::ToleranceFail));
        return touchViewButton(1) ? true : circleStop("the view button gives no data page");
    }
    case 12:
        EXPECT_GT(failedPixels(), 0) << "the data page draws the values as failed";
        return touchViewButton(4) ? true : circleStop("the view button gives no tolerance view");
    case 13: {
        SizeToleranceWindow* window = truePositionWindow();
        if (window == nullptr)
            return circleStop("the true position window is not up again");
        // The zone now equals the deviation, 0.012 against 0.012, so this also checks that a value
        // right on the limit passes.
        if (!typeAt(537, 230, window->position().zone(), "0.012"))
            return circleStop("the zone box takes no focus again");
        return circleTolerance()->getResult() == kTolPass ? true : circleStop("the wider zone fails");
    }
    case 14:
        // Read one tick after the zone was typed, when the repaint has been delivered.
        EXPECT_EQ(iconPixel(), 0x2DA5) << "the icon is green again";
        EXPECT_EQ(rowIcon(), padIcon(PadIcon::TolerancePass));
        return touchViewButton(1) ? true : circleStop("the view button gives no data page");
    case 15:
        EXPECT_EQ(failedPixels(), 0) << "the data page draws the values as passed";
        gCircleRoad.done = true;
        return false;
    default:
        return false;
    }
}

void circleIdle(void*)
{
    if (shellRoad::answerNo() || gCircleRoad.done || !gMainStarted)
        return;
    // Both conditions are needed: while the stage is moving, circleStep returns true with wait at
    // 1 and the step has to be repeated.
    if (circleStep() && gCircleRoad.wait == 0)
        ++gCircleRoad.step;
}

}  // namespace

TEST(ToleranceRoad, aMeasuredCircleIsJudgedByTruePositionWithSize)
{
    TempDir home;
    setenv("TARVO_HOME", home.path().c_str(), 1);
    shellRoad::firstStart();
    ASSERT_TRUE(shellRoad::configured());
    gCircleRoad = CircleRoad();
    // Choosing "True Position" in step 8 sets this to 1. It is put to 0 here and again after the
    // run, so that neither this road nor a later test starts from that choice.
    gLastPositionTolKind = 0;
    // The list outlives a run of the program in the process; the road counts on its own circle.
    if (gFeatureList.isValid())
        gFeatureList->clear();
    // A longer run than the slot road's, which has fewer steps and no stage moves to wait for.
    shellRoad::run(circleIdle, 200);
    if (gFeatureList.isValid())
        gFeatureList->clear();
    gLastPositionTolKind = 0;
    EXPECT_TRUE(gCircleRoad.done) << "the road stopped at step " << gCircleRoad.step;
    EXPECT_TRUE(gCircleRoad.stoppedAt.empty())
        << "the road ends at step " << gCircleRoad.step << ": " << gCircleRoad.stoppedAt;
}
