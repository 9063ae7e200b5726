#pragma once
// Feature type codes back to feature classes: files, program steps and constructions name a
// feature's kind by its code, and these make the class that belongs to it.

#include <cstdint>

#include "containers/CountPtr.h"

class Feature;
struct ScrBitmap;

// A new empty feature of the code's class; false, leaving out alone, for a code without class.
bool createFeatureByType(uint32_t code, CountPtr<Feature>& out);
// The code a feature is written with, that of its class (a skew line's own 12); -1 for a class
// without a code.
int32_t featureTypeCodeOf(Feature& feature);
// A feature of the source's class filled as its unconverted duplicate (added to the list when
// the duplicate construction succeeds); false without a source or a class.
bool cloneFeature(const CountPtr<Feature>& source, CountPtr<Feature>& out);
// out shares the source itself, when its code has a class.
bool shareFeatureOfKnownType(const CountPtr<Feature>& source, CountPtr<Feature>& out);
// The type's picture for selection windows; null for a code without one.
ScrBitmap* featureTypeIcon(int32_t code);
