/*
 * Defines the shared latch, which starts zeroed with no point seen.
 */
#include "axisbd/core/LatchedPoint.h"

int32_t gLatchedCounts[4] = {};
int32_t gLatchedDirection[4] = {};
bool gLatchedPointSeen = false;
uint32_t gLastEdgeTick = 0;
