#pragma once
// The one point set that the fitted constructions (lines, circles, arcs, spheres, planes) fit
// through. When every parent is a measured point feature (a point with its own probed points
// and no parents of its own) the set is their probed points, with directions and tips, so that
// the fit compensates the probe radius as for a measured feature; otherwise each parent gives
// one point at its position, pointing along +z, without a tip radius.

#include <cstdint>

#include "containers/CountPtr.h"
#include "geometry/core/ConstructionGeometry.h"

class ProbedPointList;

// Appends to points (made when empty) and sets code to the parents' common projection (the
// first parent's code, 0 when any differs; unchanged without parents). False when a parent has
// no position; the points appended before it stay.
bool gatherMultipointPoints(ParentResults& parents, CountPtr<ProbedPointList>& points, int32_t& code);
