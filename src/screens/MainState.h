#pragma once
// The small state of a measurement that the main screens keep, and the operations other modules
// use to read it. The feature being measured (gMeasuredFeature) and the feature selected in the
// list, which the feature view shows (gLastFeature), are the feature model's.

#include "containers/CountPtr.h"

#include <cstdint>

class ProbedPointList;
class String;

constexpr int32_t kMaxMeasurePoints = 99;

// Set first by "Start Tarvo Event", never cleared: the main loop's status step and idle tick do
// nothing before the screens exist.
extern bool gMainStarted;
// A measurement or construction is in progress.
extern bool gMeasuring;
// The points of the current measurement, and how many were entered (the count is defined beside
// the feature list, which reads it).
extern CountPtr<ProbedPointList> gMeasurePoints;
extern int32_t gPointsEntered;
// The construction selection: parents are being chosen, and how many are (the count is defined
// beside the feature list).
extern bool gConstructionSelect;
extern int32_t gParentCount;
// A feature is being created from typed values.
extern bool gCreateMode;
// The same feature type is begun again after each finish (the create window reopens); the open
// create window's title texts, singular and plural (empty while none is open).
extern bool gProbeAllMode;
extern CountPtr<String> gCreateTitle;
extern CountPtr<String> gCreateTitlePlural;
// The setup centre covers the main screen.
extern bool gSetupActive;
// Stage movement may switch the screen to the DRO; cleared while a popup is open.
extern bool gAutoDroEnabled;

// Marks the window of that id, found depth first from the desktop, dirty; absent: nothing.
void markWindowDirty(int16_t id);
// Unless in large video (mode 3): paints the point-count pane now and repaints.
void repaintPointCount();
// A new empty point list, no point entered, no pending video edge marks.
void startNewPointList();
// An angle (type code 0) is being measured.
bool isMeasuringAngle();
// A measured feature that takes another point (below its maximum and below 99).
bool canAddPoint();
// The measurement finishes by itself at its last point.
bool isAutoFinishOn();
// The feature view guides a running program's measurement.
bool isProgramGuideActive();
// The main tabs shown; none in large video.
int32_t getVisibleTabCount();
// The view the main screen rests in: "FeatureViewMode" in single display mode, else
// "ProbingViewMode", with 2 and 4 shown as the DRO.
int32_t restingViewMode();
// Takes the setup frame off the desktop, puts the main window back and clears gSetupActive.
void showMainScreen();
// Requests a partial paint and flushes.
void repaintPartial();
