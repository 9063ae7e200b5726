#pragma once
// Feature type codes back to feature classes: files, program steps and constructions name a
// feature's kind by its code, and these make the class that belongs to it. Each code has one
// registration, which also holds what the modules above the feature model show of the type.

#include <cstdint>
#include <span>

#include "containers/CountPtr.h"
#include "graphicsapi/partview/ParentOutlines.h"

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

// What a type code brings with it beside its class.
struct FeatureTypeRegistration {
    int32_t code;
    const char* nameKey;      // the text key of the type's name ("TypeCircle")
    const char* probeAllKey;  // the text key asking to probe every feature of the type
    ScrBitmap* icon;          // the selection windows' picture; null: the type has none
    ParentOutline outline;    // drawn as a parent in the part view; null: not drawn
    bool created;             // the operator types one in through the measurement's create window
};

// Every registered code, lowest first.
std::span<const FeatureTypeRegistration* const> featureTypeRegistrations();
// The code's registration; null, logging "Unknown feature type <code>", for a code without one.
const FeatureTypeRegistration* featureTypeRegistration(int32_t code);
// The code's parent outline; null for a type drawn without one or an unknown code.
ParentOutline featureTypeOutline(int32_t code);
