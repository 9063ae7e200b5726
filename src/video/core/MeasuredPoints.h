#pragma once
// The points of the measurement in progress as the video core reads them, through the Measure
// service: the list itself (shared, not a copy), null while there is none.

#include "containers/CountPtr.h"

class ProbedPointList;

CountPtr<ProbedPointList> measuredPoints();
