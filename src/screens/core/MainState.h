#pragma once
// The small state that the main screens keep, and the operations other modules use to read it.
// The measurement's own state is the measurement's (measure/MeasureState.h, included here for the
// modules that read both).

#include "measure/MeasureState.h"
#include "services/UnitState.h"

#include <cstdint>

// Set first by "Start Tarvo Event", never cleared: the main loop's status step and idle tick do
// nothing before the screens exist.
extern bool gMainStarted;
// The setup centre covers the main screen; the setup centre writes it.
extern const bool& gSetupActive;  // gUnitState.setupActive
// Stage movement may switch the screen to the DRO; cleared while a popup is open.
extern const bool& gAutoDroEnabled;  // gUnitState.autoDroEnabled

class MainWindow;

// The screens' fields of gUnitState change only through these operations, each named for what
// happened on the screens.
class ScreenState {
public:
    // The main screen is to show the view of that mode (0 the video, 1 the part view, ...): the
    // main window lays itself out for it, selecting the measure tab when asked; before the main
    // window exists the mode is only kept.
    static void showView(int32_t mode, bool selectMeasureTab);
    // As showView, unless the setup centre covers the main screen: then the mode is only kept, the
    // hidden main window is not laid out, and false is answered.
    static bool showViewUnlessCovered(int32_t mode, bool selectMeasureTab);
    // "Start Tarvo Event" has made the main window, if it could.
    static void mainWindowMade();
    // The main loop's first system-status step runs: text controls repaint at once from now on.
    static void firstStatusStepRan();
    // The main screens are gone with the run: not built, the first status step yet to come.
    static void mainScreensTakenDown();
    // A popup opened over the main screen: stage movement no longer switches it to the DRO, until
    // the popup closes.
    static void popupOpened();
    static void popupClosed();

private:
    // The main window's layout keeps the mode it settled on.
    friend class MainWindow;
    static void keepViewMode(int32_t mode);
};

// Marks the window of that id, found depth first from the desktop, dirty; absent: nothing.
void markWindowDirty(int16_t id);
// Unless in large video (mode 3): paints the point-count pane now and repaints.
void repaintPointCount();
// The feature view guides a running program's measurement.
bool isProgramGuideActive();
// The main tabs shown; none in large video.
int32_t getVisibleTabCount();
// The view the main screen rests in: "FeatureViewMode" in single display mode, else
// "ProbingViewMode", with 2 and 4 shown as the DRO.
int32_t restingViewMode();
// The main window alone on the desktop, a full repaint asked, the point taking ended; the main
// screen's listener hears it first.
void showMainScreen();

// Told, in the screens' words, that the main window now stands alone on the desktop: whatever
// covered it is gone. The setup centre lifts its cover; the wiring installs it, until then nobody
// listens.
class MainScreenListener {
public:
    virtual ~MainScreenListener() = default;

    virtual void mainScreenShown() {}
};

// The listener in use; never null. The object is not owned; null puts the silent one back.
MainScreenListener& mainScreenListener();
void setMainScreenListener(MainScreenListener* listener);
// Requests a partial paint and flushes.
void repaintPartial();
