/*
 * Draws the centre pane and decides which tolerance edit window is in its child list. Paint drives
 * this: it reads the view mode and the last feature, draws the feature panel or puts up the window
 * of the current tolerance, then paints the children. gShownTolerance remembers what was put up,
 * so repeated paints do not reload a window that is being edited. Touches go to the feature view's
 * rotation first and to the child windows after.
 */
#include "screens/MainFLCenterWindow.h"

#include "features/Feature.h"
#include "features/FeatureList.h"
#include "misc/SystemConfig.h"
#include "screens/FeaturePanel.h"
#include "screens/FeatureViewState.h"
#include "screens/MainState.h"
#include "screens/MainWindow.h"
#include "screens/ToleranceEditStandIn.h"
#include "tolerances/Tol.h"
#include "ui/FillControl.h"

CountPtr<Tol> gShownTolerance;

namespace {

constexpr uint16_t kStripColor = 0x5995;
constexpr int32_t kFeatureView = 2;
constexpr int32_t kToleranceView = 4;
constexpr int32_t kPaneWidth = 664;

// Window index by tolerance type code 0..23; -1 for none.
constexpr int32_t kWindowOfType[] = {
    -1,
    MainFLCenterWindow::kBiDir2,
    MainFLCenterWindow::kBiDir2WithSize,
    MainFLCenterWindow::kBiDir3,
    MainFLCenterWindow::kBiDir4,
    MainFLCenterWindow::kRfs,
    MainFLCenterWindow::kRfsWithSize,
    MainFLCenterWindow::kMmc,
    MainFLCenterWindow::kLmc,
    MainFLCenterWindow::kConcentricity,
    MainFLCenterWindow::kForm,
    MainFLCenterWindow::kRunout,
    MainFLCenterWindow::kParallelism,
    MainFLCenterWindow::kPerpendicularity,
    -1,
    MainFLCenterWindow::kStraightness,
    MainFLCenterWindow::kBiDir3Distance,
    MainFLCenterWindow::kBiDir4Distance,
    MainFLCenterWindow::kAngle,
    MainFLCenterWindow::kLineAngle,
    MainFLCenterWindow::kCylindricity,
    MainFLCenterWindow::kFlatness,
    MainFLCenterWindow::kConeAngle,
    MainFLCenterWindow::kCoplanarity,
};

// The position depends on the window's index, not on the tolerance's type code; indices not named
// here share the smallest rectangle.
ScrRect windowRect(int32_t index)
{
    switch (index) {
    case MainFLCenterWindow::kBiDir4:
    case MainFLCenterWindow::kBiDir4Distance:
        return ScrRect(0, 80, kPaneWidth, 221, ScrRect::kOriginSize);
    case MainFLCenterWindow::kBiDir2WithSize:
    case MainFLCenterWindow::kRfs:
    case MainFLCenterWindow::kRfsWithSize:
    case MainFLCenterWindow::kMmc:
    case MainFLCenterWindow::kLmc:
    case MainFLCenterWindow::kBiDir3Distance:
        return ScrRect(0, 100, kPaneWidth, 201, ScrRect::kOriginSize);
    default:
        return ScrRect(0, 100, kPaneWidth, 151, ScrRect::kOriginSize);
    }
}

// The feature view takes touches only where the operator can turn it.
bool viewTakesTouches()
{
    // The validity test must come before getDisp(), which goes through the list pointer.
    return gViewMode == kFeatureView && !gSetupActive && gFeatureList.isValid() && gFeatureList->getDisp() &&
           gSystemConfig.isFull3D();
}

}  // namespace

// Type codes and window indices run in different orders, so a code can't be used as an index: type
// 9 gives window 9, but type 10 gives window 8. The range test keeps unknown codes out of the
// table.
int32_t toleranceWindowForType(int32_t type)
{
    if (type < 0 || type >= int32_t(sizeof(kWindowOfType) / sizeof(kWindowOfType[0])))
        return -1;
    return kWindowOfType[type];
}

MainFLCenterWindow::MainFLCenterWindow() : Window(ScrRect(136, 95, 799, 508), WID_CENTRE_AREA)
{
    mFill = new FillControl(ScrRect(136, 95, 148, 508), 0, kStripColor, kStripColor);
    addChild(mFill);
    // All the edit windows are made once here but not added as children; showToleranceWindow adds
    // the one it needs.
    for (int32_t i = 0; i < kToleranceWindowCount; ++i)
        mToleranceWindows[i] = new ToleranceEditStandIn(windowRect(i));
    mMetadata = new Window(ScrRect(0, 0, 663, 413), 0);
}

MainFLCenterWindow::~MainFLCenterWindow()
{
    mMetadata = nullptr;
    for (int32_t i = kToleranceWindowCount - 1; i >= 0; --i)
        mToleranceWindows[i] = nullptr;
    mFill = nullptr;
}

// An index out of range gives an empty pointer, so callers must test it.
CountPtr<Control> MainFLCenterWindow::toleranceWindow(int32_t index) const
{
    return index >= 0 && index < kToleranceWindowCount ? mToleranceWindows[index] : CountPtr<Control>();
}

void MainFLCenterWindow::removeToleranceWindows()
{
    // Goes through the whole array, since the pane does not record which window is up. The array
    // keeps its references, so a window taken down can be put up again.
    for (const CountPtr<Control>& window : mToleranceWindows)
        removeChild(&*window);
}

void MainFLCenterWindow::hideToleranceWindows()
{
    // Forgetting the tolerance makes the next request for the same one load its window afresh.
    gShownTolerance = nullptr;
    removeToleranceWindows();
}

void MainFLCenterWindow::showToleranceWindow(const CountPtr<Tol>& tolerance, bool focus)
{
    removeChild(&*mMetadata);
    if (!tolerance.isValid()) {
        hideToleranceWindows();
        return;
    }
    // Compares the objects, not the handles. Without this return each paint would load the window
    // again and clear its focus; it also means that focus has no effect for a tolerance already
    // up.
    if (gShownTolerance.isValid() && &*gShownTolerance == &*tolerance)
        return;
    removeToleranceWindows();
    // Set before the type is looked up, so a tolerance without a window is remembered too and the
    // earlier window stays down.
    gShownTolerance = tolerance;
    const int32_t index = toleranceWindowForType(tolerance->getToleranceType());
    if (index < 0)
        return;
    CountPtr<Control> window = mToleranceWindows[index];
    if (!hasChild(window))
        addChild(window);
    // The window is reused for other tolerances of its type, so old focus is cleared and its
    // fields loaded before any field gets the focus.
    window->clearChildFocus();
    window->load();
    if (focus)
        window->focusFirst();
}

void MainFLCenterWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    CountPtr<Tol> current;
    if (gLastFeature.isValid())
        current = gLastFeature->getCurrentTolerance();
    if (gViewMode == kFeatureView) {
        ScrRect panel(*getRect());
        panel.offset(20, 20);
        // drawFeaturePanel takes the feature by reference and may replace it; the copy keeps
        // gLastFeature unchanged.
        CountPtr<Feature> shown = gLastFeature;
        drawFeaturePanel(context, panel, shown, current.isValid() && current->getResult() == 1, mChoice);
        mViewRect = gFeatureViewRect;
    }
    // Any view other than the tolerance view passes an empty tolerance, so leaving that view takes
    // the edit window down at the next paint.
    showToleranceWindow(gViewMode == kToleranceView ? current : CountPtr<Tol>(), false);
    if (isHidden()) {
        Control::setDirty(false);
        return;
    }
    Control::paint(context, x, y, mode);
    // The strip's rectangle is on the screen already; the other children lie in the pane.
    mFill->paint(context, 0, 0, mode);
    // Child rectangles are relative to the pane, so its corner is added to the given origin. The
    // strip is skipped below because it was painted with origin 0.
    const int16_t cx = static_cast<int16_t>(x + getRect()->getLeft());
    const int16_t cy = static_cast<int16_t>(y + getRect()->getTop());
    ControlIterator it(mChildren);
    CountPtr<Control> child;
    for (it.first(); it.get(child); it.next()) {
        if (&*child != &*mFill)
            child->paint(context, cx, cy, mode);
    }
}

bool MainFLCenterWindow::touchPress(const ScrPoint& point, int32_t touchFlag)
{
    if (viewTakesTouches() && gFeatureViewState.touchPress(point))
        return true;
    return Window::touchPress(point, touchFlag);
}

bool MainFLCenterWindow::touchMove(const ScrPoint& point, int32_t touchFlag)
{
    if (viewTakesTouches() && gFeatureViewState.touchMove(point))
        return true;
    return Window::touchMove(point, touchFlag);
}

void MainFLCenterWindow::touchRelease(const ScrPoint& point)
{
    // Unlike a press or move, a release is passed on even after a rotation, so a child that took
    // the press also gets its end.
    if (viewTakesTouches())
        gFeatureViewState.endRotation();
    Window::touchRelease(point);
}
