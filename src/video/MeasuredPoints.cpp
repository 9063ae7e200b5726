/*
 * Returns the list that measure() supplies, or an empty pointer if none.
 */
#include "video/MeasuredPoints.h"

#include "geometry/ProbedPointList.h"
#include "services/Measure.h"

CountPtr<ProbedPointList> measuredPoints()
{
    CountPtr<ProbedPointList> points;
    measure().currentPoints(points);
    return points;
}
