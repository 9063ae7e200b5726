#pragma once
// The main screens, as the modules below them use them: their panes marked or painted again, the
// main screen shown, its view mode, its keys and tabs, the start of a measurement's screen, the
// printed feature view, the test-data file chooser, the replayed step's box and the feature view's
// frame around a feature's drawing.
// The screens module answers; until the program installs it the defaults answer as if nothing
// were attached and log once "MainScreen::<function> not connected".

#include "containers/CountPtr.h"

#include <cstdint>

template <class T>
class Array;
class DeviceContext;
class Feature;
class ParamList;
class PosVec;
class ScrRect;
class String;

// Window ids of the main-screen panes. Panes that take turns in one area share its id.
enum MainWindowId : int16_t {
    WID_MAIN_WINDOW = 750,
    WID_MAIN_TABS = 1000,
    WID_TOP_RIGHT_PAD = 1001,
    WID_LEFT_SIDE = 1003,
    WID_CENTRE_AREA = 1005,
    WID_MAIN_BOTTOM = 1006,
    WID_PAD_STRIP = 1009,
    WID_POINT_COUNT = 1011,
    WID_DRO_X = 1012,
    WID_DRO_Y = 1013,
    WID_DRO_Z = 1014,
    WID_MAIN_CENTER = 1023,
    WID_MAIN_TITLE = 1025,
    WID_DRO_Q = 1028,
};

class MainScreen {
public:
    virtual ~MainScreen() = default;

    // Marks the pane of that id dirty; absent: nothing.
    virtual void markWindowDirty(int16_t id);
    // Paints the point-count pane now (not in large video) and repaints.
    virtual void repaintPointCount();
    // Requests a partial paint and flushes.
    virtual void repaintPartial();
    // The main window alone on the desktop, repainted whole; setup left, nothing measured.
    virtual void showMainScreen();
    // The main window's view mode switched (the flag also selects the measure tab); without a
    // main window only the mode is kept.
    virtual void setViewMode(int32_t mode, bool flag);
    // The view mode (gUnitState.viewMode) of the tolerance view, the only one in which the tolerance windows take keys and paint.
    static constexpr int32_t kToleranceView = 4;
    // "Begin Measurement Event": the screen of a measurement begun (argument 0 starts a new
    // point list).
    virtual void beginMeasurementEvent(ParamList& arguments);
    // A key to the main window: its children first, then the measurement; true when taken.
    virtual bool handleKeyPress(int32_t key);
    // The measure tab made current unless a tab of its kind is.
    virtual void selectMeasureTab();
    // PRINT in the feature view: the feature's panel printed.
    virtual void printFeatureView(const CountPtr<Feature>& feature);
    // The test-data file chooser: true with the chosen path.
    virtual bool askOpenFileName(String& path);
    // The XY box of the replayed measure step's feature grown by the margin (corners low and
    // high, high carrying the height); true when the machine position is strictly inside it.
    virtual bool isInsideStepFeatureBox(double margin, PosVec& low, PosVec& high);
    // The feature view's frame with its handles around a feature's drawing; absent: nothing.
    virtual void paintFeatureViewFrame(DeviceContext& dc, const ScrRect& area);
    // The extra menu painted again where it shows (its laser pointer's face).
    virtual void repaintExtraMenu();
    // A height point straight down at the part position, entered with its prompt; false where Z
    // or the video is off.
    virtual bool enterVideoHeightPoint();
    // The main view switches to the feature list ("Show FL Event", end flag 1, queued).
    virtual void showFeatureList();
    // A pop-up of one large button per label over the desktop, the current one marked; a button
    // runs the command with its index. The labels are taken out of the array.
    virtual void openButtonSelection(Array<CountPtr<String>>& labels, int32_t current, const char* command);
};

// The main screens in use; never null. The object is not owned; null puts the defaults back.
MainScreen& mainScreen();
void setMainScreen(MainScreen* mainScreen);
