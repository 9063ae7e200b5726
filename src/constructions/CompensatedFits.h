#pragma once
// Closed-form fits of the smallest point sets that define a feature, with tip compensation: a line
// through exactly two probed points and a plane through exactly three. The compensation direction
// depends on the surface normal, which depends on the compensated points, so both alternate the
// two for a fixed 20 passes, starting from the mean of the probe directions. The probe directions
// point into the material; the normal stored in the result points out of it.
//
// Each answers false, leaving the result untouched, for another number of points in use (without
// a log line), for probe directions that cancel out, and for coincident or collinear compensated
// points.

#include "containers/CountPtr.h"
#include "geometry/core/Forward.h"

// The line in the working plane chosen from the mean probe direction and the points' run: both
// ends at their common depth, the surface normal in that plane, its projection code that plane's.
bool fitLineTwoPoints(const CountPtr<ProbedPointList>& points, MathLine& line);
// The plane through the three compensated points: their centroid, the unit normal and the corners
// of their box in the two axes other than the normal's largest, "3D".
bool fitPlaneThreePoints(const CountPtr<ProbedPointList>& points, MathPlane& plane);
