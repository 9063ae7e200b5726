#pragma once
// The predicates over the feature being measured (gMeasuredFeature) and the unit's measuring flag:
// the measurement and the video core below it read them. "Measuring" tests the measuring flag and
// a measured feature; the type codes are Feature::getType's, except that the skew-line tests use
// the virtual getTypeCode (12). Those without "Measuring" in their name test only the measured
// feature.

#include <cstdint>

constexpr int32_t kMaxMeasurePoints = 99;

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
// The box of a measurement that has all the points it can take ("NoMorePoints").
void showNoMorePoints();
