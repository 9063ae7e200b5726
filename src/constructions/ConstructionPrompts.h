#pragma once
// What the constructions ask of the operator: the box telling that a fitted construction has too
// few points, and the entry of the gage length or diameter. While a part program runs nothing is
// asked; the constructions then take the value recorded in the result.

#include <cstdint>

// "MinPointsNeeded" with its "#" replaced by the number of points missing; the construction
// fails whatever the operator does with the box.
void showMissingPoints(int32_t needed, int32_t have);

// The box of the text key with an entry field preset to 1. False unless the operator leaves it
// with Ok and a finite number.
bool askOperatorValue(const char* key, double& value);

// A part program is running, so the recorded value stands.
bool isReplaying();
