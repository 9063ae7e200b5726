#pragma once
// The gage line: the chord of a given width across the opening between two lines, square to the
// coordinate axis along which the opening points, where the V is exactly that wide. The width
// is asked of the operator; a running part program takes the length of the recorded line.

#include "containers/CountPtr.h"
#include "geometry/core/ConstructionGeometry.h"

class MathFeat;

bool constructGageLine(ParentResults& parents, CountPtr<MathFeat>& result);
