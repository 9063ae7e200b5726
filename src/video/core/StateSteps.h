#pragma once
// What the state steps of a part program (magnification, image) share: a program keeps only the
// newest setting of a kind between two measuring steps, and a step reopened for append or insert
// is kept as the latest pending step of its kind.

#include "containers/CountPtr.h"

#include <cstdint>

class Control;
enum class BarIcon;

class ProgramStep;
class TokenFile;

// While a program is recorded (not while it is reopened): removes the program's steps of the kind
// back to the last measuring step. Outside a recording a loaded program keeps its steps.
void removeStateStepsSinceMeasurement(const char* typeName);

// Hands the step, as the program holds it, to the program manager's pending state steps.
void notePendingStep(ProgramStep& step);

// A 4-byte value of a step's record; false when the record lacks it or holds another size.
bool readStepValue(TokenFile& file, const char* name, int32_t& value);

// A step page's rows: the icon label at x 25 (120 x 26) and the level box at x 130 (48 x 26, three
// signed digits) at y; a box's text as an integer (unchecked, 0 without a box) and a value shown
// in it, unfocused.
CountPtr<Control> stateStepIcon(int32_t y, BarIcon icon);
CountPtr<Control> stateStepBox(int32_t y);
int32_t stateStepBoxValue(const CountPtr<Control>& box);
void showStateStepBoxValue(const CountPtr<Control>& box, int32_t value);
