#pragma once
// The angle constructions: the angle (type 0) between two linear results, two planes, or a plane
// and a linear result, in its four kinds (0 the angle the measured parts of the two elements
// enclose, 1 its supplement, 2 it plus pi, 3 its explement), and the copy of an angle. Every
// algorithm fills a MathAngle result and answers false, logging nothing, when the angle cannot be
// had; the folded kinds need a vertex and refuse parallel elements.
//
// Registration keys (the construction table's rows, all of result type 0): "ConIntAng",
// "ConCompAng", "Con180plusAng", "Con360MinusAng" for two linear parents (the last two with a
// common plane projection), for two planes and for a plane and a linear parent (three-dimensional
// class only), and "ConDupAngle" for one angle.

#include <cstdint>

#include "geometry/core/ConstructionGeometry.h"
#include "posvec/Forward.h"

class MathFeat;

// Orients two lines in the plane of the code so that each starts at its end nearer the vertex
// and the turn from the first to the second is below pi (exchanging them when needed). Writes
// the vertex only when they are not parallel; false when a line has no length in the plane.
bool orientLines(int32_t code, PosVec& s1, PosVec& e1, UnitVec& d1, PosVec& s2, PosVec& e2, UnitVec& d2, PosVec& vertex,
                 bool& parallel);
// The two drawn leg ends of an angle: on each segment's middle, the longer leg shortened to the
// shorter's distance from the vertex.
void placeAngleLegs(int32_t code, bool parallel, const PosVec& vertex, const PosVec& s1, const PosVec& e1,
                    const PosVec& s2, const PosVec& e2, PosVec& first, PosVec& second);

bool constructIntAng(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructCompAng(ParentResults& parents, CountPtr<MathFeat>& result);
bool construct180plusAng(ParentResults& parents, CountPtr<MathFeat>& result);
bool construct360MinusAng(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructIntAngPlanes(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructCompAngPlanes(ParentResults& parents, CountPtr<MathFeat>& result);
bool construct180plusAngPlanes(ParentResults& parents, CountPtr<MathFeat>& result);
bool construct360MinusAngPlanes(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructIntAngPlaneLine(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructCompAngPlaneLine(ParentResults& parents, CountPtr<MathFeat>& result);
bool construct180plusAngPlaneLine(ParentResults& parents, CountPtr<MathFeat>& result);
bool construct360MinusAngPlaneLine(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructDupAngle(ParentResults& parents, CountPtr<MathFeat>& result);
