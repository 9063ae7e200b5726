#pragma once
// Lines fitted through three or more positional parents: the least-squares line and the ISO
// line. The ISO line is the same least-squares fit; it differs only in when it checks the system
// projection, in refusing a three-dimensional one, and in its log lines.

#include "containers/CountPtr.h"
#include "geometry/core/ConstructionGeometry.h"

class MathFeat;

bool constructLSBFLine(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructISOLine(ParentResults& parents, CountPtr<MathFeat>& result);
