#pragma once
// What the concrete feature classes share: texts by key, formatted values, and the start of
// finishing a measurement (points to the result, the projection to fit in, the log lines).

#include <cstdint>
#include <initializer_list>

#include "containers/Array.h"
#include "containers/CountPtr.h"
#include "posvec/Forward.h"
#include "string/String.h"

class Feature;
class MathFeat;
class QuickString;
template <class T>
class Stack;
enum ToleranceGroup : int32_t;

namespace featureClass {

String text(const char* key);
// The display mode of positions (Cartesian without display settings).
enum DisplayMode : int32_t { kCartesian = 0, kPolar = 1, kSpherical = 2 };
int32_t displayMode();
// Appends the texts of the keys, in order (tolerance and fit names).
void appendTexts(Array<CountPtr<String>>& names, std::initializer_list<const char*> keys);
String length(double value);
String angle(double value);
String halfAngle(double value);

// Gives the points to the result and sets the projection to fit in: the system's, or for "**"
// one chosen from the points. False (logged) without points.
bool startFinish(Feature& feature, Projection& projection);

// "<label> Result = <status>" and the dump of the result.
void logFitResult(Feature& feature, const char* label, int32_t status);

// For the classes that only exist in space: gives the points to the result, whatever the system
// projection and without the projection lines. False (logged) without points.
bool startFinishInSpace(Feature& feature);

// A copy of the result in the frame a drawing takes: the current reference frame when live,
// else the result's display frame. False without a result or a frame.
bool copyInViewFrame(Feature& feature, bool live, CountPtr<MathFeat>& copy);

// The unit vector from the start to the end of the result's axis; false without a length.
bool axisDirection(const MathFeat& result, UnitVec& axis);

// The rows past the base ones of a class that aligns on its axis or normal: refused with a message
// while a program is being recorded; the align row aligns the primary axis on the feature with
// the machine axis code, or on a duplicate at the end of the list when features of another
// system follow; every row aligned on the feature itself or not aligning then tells that the
// units changed.
bool zeroOnRowPastBase(Feature& feature, int32_t row, bool alignRow, int32_t axisCode);

// The radius row, or the diameter, whose label runs the toggle.
void radiusRow(Feature& feature, bool showRadius, LabelToggle toggle, String& label, String& value,
               LabelToggle& labelToggle);

// An angle row: the angle under its label, named after the axis it is counted from.
void angleRow(Feature& feature, const char* key, const String& angleText, int16_t fromAxis, String& label,
              String& secondLabel, String& value, int32_t& valueKind);

// What the round classes (circle, arc) show: the base positions, in "3D" the coordinate along
// display axis 2 as well, then the radius or the diameter, whose label runs the toggle.
bool roundResultRow(Feature& feature, int32_t row, String& label, String& secondLabel, String& value,
                    QuickString& valueAction, int32_t& valueKind, LabelToggle& labelToggle, bool showRadius,
                    LabelToggle toggle);
// In a plane with the Z axis the coordinate along display axis 2, then the form.
bool roundInfoRow(Feature& feature, int32_t row, String& label, String& secondLabel, String& value, int32_t& valueKind);
// Runout, circularity, concentricity, position pushed, so that position comes off first.
void roundToleranceGroups(Stack<ToleranceGroup>& groups);
// The choices the group of the current tolerance offers; none without a current tolerance.
void roundToleranceNames(Feature& feature, Array<CountPtr<String>>& names);

// Empties the groups and pushes these, in order.
void setToleranceGroups(Stack<ToleranceGroup>& groups, std::initializer_list<ToleranceGroup> list);

// The text keys a tolerance group offers as choices.
struct ToleranceChoices {
    ToleranceGroup group;
    std::initializer_list<const char*> keys;
};
// The choices the group of the current tolerance offers by the class's table, the tolerance's own
// abbreviation for a group the table leaves out; none without a current tolerance.
void toleranceNames(Feature& feature, Array<CountPtr<String>>& names, std::initializer_list<ToleranceChoices> table);

}  // namespace featureClass
