#pragma once
// Report formula functions: one displayable item of one feature (a coordinate, a size, a limit, a
// pass letter, a caption) computed by a handler registered by name in the bus's formula table.
// A handler reads the address of the caller's CountPtr<Feature> from input cell 0 and writes up to
// five output cells: valid (int), value (double, raw millimetres or radians), text (a String made
// with new), kind (ReportValueKind) and label (a String made with new). evaluateReportFormula
// presets them, runs the handler and owns the strings it made.

#include "containers/CountPtr.h"
#include "module/ParamList.h"
#include "string/String.h"

#include <cstdint>

class Feature;

// A missing value, in tolerances and report values; consumers show an empty field.
constexpr double kReportMissing = 99999999.0;

// How a consumer turns a report value into text.
enum ReportValueKind : int32_t {
    kReportAngle = 3,             // radians, 0 to 360 degrees
    kReportLineAngle = 6,         // folded into [0, 180)
    kReportLength = 10,           // millimetres
    kReportText = 14,             // the text as it is
    kReportLineAngleSigned = 16,  // folded into (-180, 180]
    kReportAngleSigned = 17,      // folded into (-360, 360)
};

// The output cells.
enum ReportCell : uint32_t { kCellValid = 0, kCellValue = 1, kCellText = 2, kCellKind = 3, kCellLabel = 4 };

// Runs the named handler for the feature. True when it ran and said valid: value, text, kind and
// label hold its result (a missing text or label is empty). False otherwise: value 99999999.0,
// text and label "DNA", kind as the caller had it.
bool evaluateReportFormula(CountPtr<Feature>& feature, const char* name, double& value, String& text, int32_t& kind,
                           String& label);

// The handler's own copy of the feature whose address is input cell 0; empty without one.
CountPtr<Feature> getFormulaFeature(ParamList& input);

// Enters every report formula function of the system into the formula table, once, at start-up.
void registerReportFormulas();

// The plus/minus bar "|   .   |" with up to three marks towards the nearer limit; " " when any
// value is missing.
String makePlusMinusBar(double actual, double nominal, double lower, double upper);
// The signed amount by which the actual lies outside the limits, written as a length text (kind
// 14, one leading blank dropped) or an angle value (kind 16); false, writing nothing, when the
// actual lies inside or a value is missing.
bool setLinearExcess(ParamList& output, double actual, double lower, double upper);
bool setAngleExcess(ParamList& output, double actual, double lower, double upper);
