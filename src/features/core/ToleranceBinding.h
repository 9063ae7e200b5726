#pragma once
// How the feature classes bind tolerances: the default of a group the operator opens, a kind
// picked by name, and the rebuilding of a tolerance after the feature's results changed. Each class
// gives its tables; the rules are the same for all of them.
//
// A created or named tolerance has every zone missing, is not evaluated and empties the undo
// stack; a rebuilt one takes the feature's present actuals, keeps the nominals, zones and
// references of the old one exactly as they were stored (not as the display rounds them, so a
// rebuild in inch loses no digit of a millimetre value), is evaluated and leaves the undo stack.

#include <cstdint>
#include <initializer_list>

#include "containers/CountPtr.h"
#include "features/core/FeatureTolerances.h"

class BiDirTol;
class Feature;
class String;
class Tol;

// The position kind last picked by name, each class counting its own kinds from 0; read when a
// default position tolerance is made. 0 at start-up, never saved.
extern int32_t gLastPositionTolKind;

namespace toleranceBinding {

using Builder = CountPtr<Tol> (*)(Feature& feature);
using Rebuilder = CountPtr<Tol> (*)(Feature& feature, Tol& old);

struct GroupDefault {
    int32_t group;
    Builder build;
};
// A name key and the kind it makes, replacing the tolerance of the group; lastKind -1 leaves
// gLastPositionTolKind alone.
struct NamedKind {
    const char* key;
    int32_t group;
    Builder build;
    int32_t lastKind;
};
struct Rebuild {
    int32_t type;
    int32_t group;
    Rebuilder build;
};

// The click; then an existing tolerance of the group becomes current, or the table's default is
// attached. A group the table leaves out changes nothing.
void createDefault(Feature& feature, int32_t group, std::initializer_list<GroupDefault> table);
// Nothing when the current tolerance already has that name; "None" removes the current
// tolerance (the newest remaining one becomes current) and repaints the centre pane.
void setByName(Feature& feature, const String& name, std::initializer_list<NamedKind> table);
// Nothing for an empty pointer or a type the table leaves out.
void reapply(Feature& feature, const CountPtr<Tol>& old, std::initializer_list<Rebuild> table);

// A part with nominal and actual, zones missing.
BiDirTol newPart(Feature& feature, int16_t axis, double actual, double nominal);
// A part with a new actual and the old part's nominal and zones as stored.
BiDirTol carriedPart(Feature& feature, int16_t axis, double actual, const BiDirTol& old);
// The feature's actual on display axis 0..2, without the polar display.
double axisValue(Feature& feature, int16_t axis);

// Re-creates each given tolerance with the feature's present values, then keeps a valid current one.
void reapplyTolerances(Feature& feature, const ToleranceList& given);
// The verdict over the class's groups: fail when any fails, pass when one passes, else not evaluated.
int32_t getOverallResult(Feature& feature);

// The three operations of each family of classes.
struct Family {
    void (*createDefault)(Feature& feature, int32_t group);
    void (*setByName)(Feature& feature, const String& name);
    void (*reapply)(Feature& feature, const CountPtr<Tol>& old);
};
// Points: position, nominals from the feature's nominal position, a rebuild keeps its projection.
extern const Family kPoints;
// Lines and skew lines: position, parallelism, perpendicularity, straightness and angle.
extern const Family kLines;
// Slots and rectangles: position, length and width.
extern const Family kCentreLines;
extern const Family kAngles;
extern const Family kDistances;
// Circles and arcs: position with size (each by its own radius setting), concentricity,
// circularity and runout.
extern const Family kCircles;
extern const Family kArcs;
// Spheres: position with size, concentricity and circularity.
extern const Family kSpheres;
// Cylinders: position with size (the circles' radius setting), parallelism, perpendicularity and
// cylindricity.
extern const Family kCylinders;
// Planes and level planes: perpendicularity, coplanarity and flatness; no kind by name.
extern const Family kPlanes;
// Cones: parallelism, perpendicularity and taper; no kind by name.
extern const Family kCones;

}  // namespace toleranceBinding
