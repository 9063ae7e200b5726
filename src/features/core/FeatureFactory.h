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

// What the tool bar offers while a feature of the type is measured: the screens draw each face
// and run its buttons. kNone, a type's default, offers no button, the create one neither.
// kLevel is no type's: a level plane has the plane's code and class, and is begun on its own road.
enum class MeasuringFace : uint8_t {
    kNone,
    kPoint,
    kLine,
    kCircle,
    kArc,
    kSlot,
    kRectangle,
    kMagic,
    kAngle,
    kDistance,
    kSkew,
    kLevel,
    kPlane,
    kSphere,
    kCone,
    kCylinder,
};

// What a type code brings with it beside its class.
struct FeatureTypeRegistration {
    int32_t code;
    const char* nameKey;      // the text key of the type's name ("TypeCircle")
    const char* probeAllKey;  // the text key asking to probe every feature of the type
    ScrBitmap* icon;          // the selection windows' picture; null: the type has none
    ParentOutline outline;    // drawn as a parent in the part view; null: not drawn
    bool created;             // the operator types one in through the measurement's create window
    MeasuringFace face;       // the tool bar while one is measured
};

// Every registered code, lowest first.
std::span<const FeatureTypeRegistration* const> featureTypeRegistrations();
// The code's registration; null, logging "Unknown feature type <code>", for a code without one.
const FeatureTypeRegistration* featureTypeRegistration(int32_t code);
// The tool bar's face while the feature is measured: its class's, by the code it is written with
// (a level plane's kLevel); kNone for a class without a code. Asks no text.
MeasuringFace measuringFaceOf(Feature& feature);
// The code's parent outline; null for a type drawn without one or an unknown code.
ParentOutline featureTypeOutline(int32_t code);
