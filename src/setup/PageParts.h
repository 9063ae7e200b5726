#pragma once
// Small pieces the setup pages share: adding a control that may not have been made, the row
// label, and a typed number read with the display's decimal comma as well as with the point.

#include "containers/CountPtr.h"
#include "string/QuickString.h"
#include "ui/Window.h"

#include <cstdint>

void addPart(Window& page, const CountPtr<Control>& control);
// A TextButtonIcon showing a text key, without press command.
CountPtr<Control> pageLabel(const ScrRect& rect, const char* key, int32_t justification, int32_t fontSize);
// A value box's value (millimetres, radians or a plain number); false, and value untouched, when
// the box was emptied or holds no finite number.
bool boxValue(Control* box, double& value);
// A whole-number box's typed number; false, and number untouched, for an emptied box or one
// outside 0 .. the 32-bit maximum.
bool typedWhole(Control* box, int32_t& number);
// A setting's number as a page shows it: "%.15f".
QuickString fifteenDecimals(double value);
// "%lf" of the text with its decimal comma taken as a point; 0 for no number.
double typedNumber(const QuickString& text);

// The editing controls of a row, needing access level 1 and running no command: a choice over a
// null-ended list of text keys (kept, not copied), and a number box of the edit type.
CountPtr<Control> pageChoice(const ScrRect& rect, const char* const* items);
CountPtr<Control> pageNumberBox(const ScrRect& rect, int32_t editType, int32_t maxLength);
// A row label right-justified in 14 points at (left, top), width x 30.
CountPtr<Control> pageRowLabel(int32_t left, int32_t top, int32_t width, const char* key);
