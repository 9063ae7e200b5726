#pragma once
// The centre pane while the feature list is shown (view modes 1, 2 and 4): the current feature
// as its data page (mode 1), its part view (2) or its tolerance page (4); while the program
// display is on, the program's current step instead, which then takes keys and touches and can
// be deleted with CANCEL. Every paint rebuilds the touch rectangles of the page it drew, so entry
// i of each row array belongs to row i. During a program run the pane also refreshes the part
// view and the distance readout from the idle tick (screens/LivePosition.h).

#include "containers/Array.h"
#include "containers/CountPtr.h"
#include "graphicsapi/core/ScrRect.h"
#include "string/QuickString.h"
#include "ui/Window.h"

class Feature;
class Tol;

// A command bound to a touch rectangle; empty: no command, rectangle (-1, -1, -1, -1).
struct CmdRect {
    ScrRect rect;
    QuickString command;
};

class MainFLCenterWindow : public Window {
public:
    // The tolerance edit windows in the order the pane keeps them.
    enum ToleranceWindow : int32_t {
        kBiDir2,
        kBiDir2WithSize,
        kBiDir3,
        kBiDir4,
        kRfs,
        kRfsWithSize,
        kMmc,
        kLmc,
        kForm,
        kConcentricity,
        kRunout,
        kParallelism,
        kCoplanarity,
        kPerpendicularity,
        kStraightness,
        kFlatness,
        kCylindricity,
        kAngle,
        kLineAngle,
        kConeAngle,
        kBiDir3Distance,
        kBiDir4Distance,
        kToleranceWindowCount,
    };

    MainFLCenterWindow();
    ~MainFLCenterWindow() override;

    bool keyPress(int32_t key) override;
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    bool touchMove(const ScrPoint& point, int32_t touchFlag) override;
    void touchRelease(const ScrPoint& point) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    bool update(int32_t changeMask) override;
    bool acceptInput() override;
    void save() override;
    void load() override;

    // Puts up the tolerance's edit window and loads it (focus: on its first field); asking again
    // for the shown tolerance changes nothing. None takes every window and the metadata window
    // down. False when no window is up afterwards (none, or a type without a window).
    bool showToleranceWindow(const CountPtr<Tol>& tolerance, bool focus);
    // Empties gShownTolerance and takes the tolerance windows down.
    void hideToleranceWindows();
    CountPtr<Control> toleranceWindow(int32_t index) const;
    CountPtr<Control> metadataWindow() const { return mMetadata; }
    // The tolerance windows hidden, the metadata window added and loaded.
    void showMetadata();

    // The idle tick's refresh while a program replays a measurement: readout always, the part
    // view only after a point came in, the page was painted, or the machine moved.
    void refreshLiveView();
    // Only the part view square, without the live position (while the view is dragged).
    void repaintPartView();

    const Array<ScrRect>& zeroButtonRects() const { return mZeroButtonRects; }
    const Array<ScrRect>& toleranceGroupRects() const { return mToleranceGroupRects; }
    const Array<CountPtr<CmdRect>>& commandRects() const { return mCommandRects; }
    const ScrRect& typeBox() const { return mTypeBox; }
    const ScrRect& toleranceNameBox() const { return mToleranceNameBox; }

private:
    // The feature the page shows, and whether its current tolerance failed.
    bool shownFeature(CountPtr<Feature>& out);
    void finishPage(DeviceContext& context, int16_t x, int16_t y, int32_t mode, bool emptyTolerance);
    void paintPartViewPage(DeviceContext& context, const ScrRect& r, CountPtr<Feature>& feature, bool failed);
    void paintTolerancePage(DeviceContext& context, int16_t x, int16_t y, const ScrRect& r, Feature& feature);
    void paintDataPage(DeviceContext& context, const ScrRect& r, Feature& feature, bool failed);
    void paintValueRows(DeviceContext& context, const ScrRect& r, Feature& feature, bool failed);
    int32_t paintInfoRows(DeviceContext& context, const ScrRect& r, Feature& feature, bool failed);
    bool programStepTouch(const ScrPoint& point, int32_t touchFlag, bool& answer);
    bool toleranceGroupTouch(const ScrPoint& point);
    bool programKey(int32_t key);
    void removeToleranceWindows();

    Array<ScrRect> mZeroButtonRects;
    Array<ScrRect> mToleranceGroupRects;
    Array<CountPtr<CmdRect>> mCommandRects;
    // Painted by the pane itself over its left 13 columns; not a child.
    CountPtr<Control> mLeftStrip;
    ScrRect mTypeBox;
    ScrRect mToleranceNameBox;
    // Not children until shown: only one tolerance window is up at a time.
    CountPtr<Control> mToleranceWindows[kToleranceWindowCount];
    CountPtr<Control> mMetadata;
};

// The window of a tolerance type code, or -1 (type 14 and codes outside 1..23 have none).
int32_t toleranceWindowForType(int32_t type);

// The pane the main window holds; null until it is built.
extern MainFLCenterWindow* gFLCenterWindow;
// The tolerance whose edit window the pane shows.
extern CountPtr<Tol> gShownTolerance;
// The live view's idle callback is registered (once, at the first replayed measurement shown).
extern bool gLiveViewCallbackSet;
