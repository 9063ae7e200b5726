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

// The screens' writes of their fields of gUnitState.
class ScreenState {
public:
    static void setViewMode(int32_t mode);
    static void setMainScreensBuilt(bool built);
    static void setMainStartupPending(bool pending);
    static void setAutoDroEnabled(bool on);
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
