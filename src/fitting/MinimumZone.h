#pragma once
// Exact answers of the form criteria, with which the form fits finish their searches: the
// searches stop at kinks of their piecewise objectives, and a zone wider (or a circle worse) than
// the optimum would overstate the form of a good part.
//
// Points are plain arrays: (h, v) pairs in the plane, (x, y, z) triples in space.

#include <cstdint>

// The narrowest band holding the points: its unit normal (nh, nv) and width. Convex hull and a
// sweep over its edges. False for fewer than two distinct points.
bool minimumWidthBand(const double* points, int32_t n, double (&normal)[2], double& width);

// The thinnest slab holding the points, searched from the normal given (in/out, unit) by an
// exchange on a growing set of contact candidates; the answer is never wider than the start.
bool minimumWidthSlab(const double* points, int32_t n, double (&normal)[3], double& width);

// The smallest circle holding the points (Welzl's algorithm in a fixed shuffled order).
bool minimumEnclosingCircle(const double* points, int32_t n, double (&center)[2], double& radius);

// From the start centre, walks the contacts of the largest empty circle uphill until three of
// them enclose the centre. False when the walk leaves the points (no enclosing contacts).
bool largestEmptyCircleFrom(const double* points, int32_t n, double (&center)[2], double& radius);

// The circle of least radial separation (minimum zone) from the start centre given (in/out): the
// exchange of Chebyshev approximation over references of four contacts alternating between the
// outer and the inner circle, each solved exactly, until every point lies in the reference's zone,
// which is then the minimum. zone receives the separation, midRadius the mean of the two radii.
// False for fewer than four points or when the exchange does not settle.
bool minimumZoneCircleFrom(const double* points, int32_t n, double (&center)[2], double& zone, double& midRadius);
