#pragma once
// The displayed angle and length of a centre line from s to e, shared by slots and rectangles.
// A projection code outside 0 to 3 logs "Bad projection in <value>" and gives kNoValue.

#include <cstdint>

#include "posvec/PosVec.h"

// Radians from -pi to pi in the projection plane; 0 for a line of no length.
double centerLineAngle(const PosVec& s, const PosVec& e, int32_t code);
// The length in the projection plane, or in space for "3D".
double centerLineLength(const PosVec& s, const PosVec& e, int32_t code);
