#pragma once
// What helps the operator reach the feature a replayed measure step recorded: a readout of the
// distance from the machine to the feature beside the part view, redrawn only where a value
// changed; and the XY box around the step's feature inside which probe and optical-edge points
// are taken. The pane's idle refresh (MainFLCenterWindow::refreshLiveView) uses both.

#include "containers/CountPtr.h"

#include <cstdint>

class Feature;
class PosVec;
class String;

// Set by every paint of the part view page: the next refresh redraws readout and view in full.
extern bool gLiveReadoutStale;
// The value texts last drawn; at first ten ')', a text no value has.
extern String gLiveReadoutTexts[3];
extern double gLastLivePosition[3];
extern int32_t gLastLivePointCount;

// The readout of position minus the feature's probed centroid, three rows (two without Z).
void drawLiveReadout(const CountPtr<Feature>& feature, const double position[3]);

// The feature's XY box in the program frame, grown by margin (low and high at z 0); true when
// the position lies strictly inside. False without a feature or result.
bool isInsideFeatureBox(const CountPtr<Feature>& feature, const PosVec& position, double margin, PosVec& low,
                        PosVec& high);

// The same box around the replayed measure step's feature (gMeasurement.stepFeature()).
bool isInsideProgramFeatureBox(const PosVec& position, double margin, PosVec& low, PosVec& high);

// The idle callback the feature display pane registers: refreshes its live view.
void liveViewIdleCallback(void* userData);
