#pragma once
// The tolerance classes a saved feature may hold, by the type code its record gives. The three- and
// four-value kinds (3, 4, 16 and 17) judge nothing yet and carry only their type code and group, so
// a record holding one reads and writes back unchanged; their values and verdicts come with their
// own classes' rules.

#include <cstdint>

#include "containers/CountPtr.h"
#include "tolerances/core/Tol.h"

// The empty tolerance of a type code for a feature, ready for its record; empty for 0, 14 and any
// code that names no class.
CountPtr<Tol> createToleranceOfType(int32_t type, int32_t featureId, int32_t featureType);
