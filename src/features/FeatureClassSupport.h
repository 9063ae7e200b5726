#pragma once
// What the concrete feature classes share: texts by key, formatted values, and the start of
// finishing a measurement (points to the result, the projection to fit in, the log lines).

#include <cstdint>
#include <initializer_list>

#include "containers/Array.h"
#include "containers/CountPtr.h"
#include "string/String.h"

class Feature;
class Projection;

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

}  // namespace featureClass
