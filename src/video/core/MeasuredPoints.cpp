/*
 * Asks the Measure service for the shared list of points being measured.
 */
#include "video/core/MeasuredPoints.h"

#include "geometry/core/ProbedPointList.h"
#include "services/Measure.h"

CountPtr<ProbedPointList> measuredPoints()
{
    CountPtr<ProbedPointList> points;
    measure().currentPoints(points);
    return points;
}
