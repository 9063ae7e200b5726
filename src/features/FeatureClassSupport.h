#pragma once
// What the concrete feature classes share: texts by key, formatted values, and the start of
// finishing a measurement (points to the result, the projection to fit in, the log lines).

#include <cstdint>
#include <initializer_list>

#include "containers/Array.h"
#include "containers/CountPtr.h"
#include "string/String.h"

class Feature;
class MathFeat;
class Projection;
class QuickString;
template <class T>
class Stack;
enum ToleranceGroup : int32_t;

namespace featureClass {

String text(const char* key);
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

// The result in the frame the class view draws in (its display frame, live the current frame),
// for the geometry a class needs before it draws; empty when there is none.
CountPtr<MathFeat> viewCopy(Feature& feature, bool live);

// What the round classes (circle, arc) show: the base positions, in "3D" the coordinate along
// display axis 2 as well, then the radius or the diameter, whose label runs the toggle.
bool roundResultRow(Feature& feature, int32_t row, String& label, String& secondLabel, String& value,
                    QuickString& valueAction, int32_t& valueKind, QuickString& labelAction, bool showRadius,
                    const char* toggleAction);
// In a plane with the Z axis the coordinate along display axis 2, then the form.
bool roundInfoRow(Feature& feature, int32_t row, String& label, String& secondLabel, String& value, int32_t& valueKind);
// Runout, circularity, concentricity, position pushed, so that position comes off first.
void roundToleranceGroups(Stack<ToleranceGroup>& groups);
// The choices the group of the current tolerance offers; none without a current tolerance.
void roundToleranceNames(Feature& feature, Array<CountPtr<String>>& names);

}  // namespace featureClass
