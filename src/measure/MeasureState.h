#pragma once
// The state of a measurement in progress, and the predicates over it that the modules above
// read. The feature being measured (gMeasuredFeature) and the feature selected in the list
// (gLastFeature) are the feature model's.

#include "containers/CountPtr.h"
#include "services/UnitState.h"

#include <cstdint>

class Feature;
class ProbedPointList;
class String;

constexpr int32_t kMaxMeasurePoints = 99;

// The measurement's own share of the state: the same type is begun again after each finish; the
// count at which the measurement finishes by itself (-1 while computed); the type code of the
// last measurement begun (15, magic, at start-up).
extern bool gRepeatMeasurement;
extern int32_t gPointsNeeded;
extern int32_t gLastMeasureType;
// What a replayed measure step shares with the point entry, the finish, the keys and the panes:
// FINISH completed the step's measurement; the operator asked to retry a failed one; the step's
// recorded point count; the angle's second leg is being replayed; the first leg's points of an
// angle; the step's recorded feature.
extern bool gMeasureStepDone;
extern bool gMeasureRetry;
extern int32_t gProgrammedPointCount;
extern bool gAngleSecondLeg;
extern CountPtr<ProbedPointList> gFirstLegPoints;
extern CountPtr<Feature> gProgramStepFeature;

// A measurement or construction is in progress.
extern bool& gMeasuring;  // gUnitState.measuring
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
// The open create window's title texts, singular and plural (empty while none is open); the
// title pane shows the plural one while measurements repeat.
extern CountPtr<String> gCreateTitle;
extern CountPtr<String> gCreateTitlePlural;

// A new empty point list, no point entered, no pending video edge marks.
void startNewPointList();
// A new point list and the measurement ended: no parents, not measuring, constructing or creating.
void endMeasuringState();
// The predicates over the measurement. "Measuring" tests gMeasuring and a measured feature; the
// type codes are Feature::getType's, except that the skew-line tests use the virtual getTypeCode
// (12). Those without "Measuring" in their name test only the measured feature.
bool isMeasuring();
bool isMeasuringHeightPoint();
// Circle, line, plane, point, arc or skew line: the types the video edge tool takes many edges of.
bool isMeasuringMultiEdgeType();
// Neither slot nor rectangle.
bool isPlaybackTargetType();
// Angle, circle, line, arc or skew line.
bool isMeasuringLinearOrRoundType();
bool isLinearOrRoundType();
// Line, angle or skew line.
bool isMeasuringLineLike();
bool isMeasuringLineOrAngle();
bool isMeasuringAngle();
bool isMeasuringImageFeature();
bool isMeasuringSkewLine();
bool isMeasuringCircle();
bool isMeasuringArc();
// The gate of every point source: measuring, and below the feature's maximum and below 99.
bool canTakeMorePoints();
// The points of the measured angle's first leg; 0 without a measured feature.
int32_t getMeasuredLegCount();
// A measured feature that takes another point (below its maximum and below 99).
bool canAddPoint();
// The measurement finishes by itself at its last point.
bool isAutoFinishOn();
