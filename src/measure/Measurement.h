#pragma once
// Beginning a measurement: a new feature of a type code becomes the measured feature and the
// "Begin Measurement Event" puts the main screen into measuring (screens/ViewEvents.cpp). The
// state itself is the main screens' (screens/MainState.h), which the panes read.

#include <cstdint>

class ParamList;

// Stores in gMeasurement.pointsNeeded() the count at which a measurement of the type finishes by itself.
void getNeededPointCount(int32_t type);
// Type codes 0-11, 14 and 15; others, or a feature that cannot be made, leave gMeasuredFeature
// empty and change nothing else.
void beginMeasurement(int32_t type, bool heightPoint);
// 5 a skew line, 6 a level plane; refused while recording into an existing program.
void beginSkewOrLevelMeasurement(int32_t code);
// The "Restart Create Feature" handler: the create window of the last type opens again, or the
// skew window when the first argument is 12.
int32_t restartCreateFeature(ParamList& arguments, ParamList& registered);
