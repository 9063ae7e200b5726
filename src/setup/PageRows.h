#pragma once
// The pieces every setup page lays its rows out with: the right-justified 14-point label of a row
// and adding a control only when it could be made.

#include "containers/CountPtr.h"
#include "ui/Window.h"

#include <cstdint>

inline constexpr int32_t kRowLabelSize = 14;
inline constexpr int32_t kRowLabelWidth = 250;

// A row's label at (left, top), 250 x height, with the row's text key.
CountPtr<Control> rowLabel(int32_t left, int32_t top, const char* key, int32_t height = 30);
void addIfMade(Window& page, const CountPtr<Control>& control);

class Control;

// The entries of a No/Yes choice.
extern const char* const kNoYesItems[];

// A choice over the item keys at (left, top), width x height, taking touches from access level 1.
CountPtr<Control> rowChoice(int32_t left, int32_t top, int32_t width, int32_t height, const char* const* items);
// A value box 120 x 26 at (left, top) for access level 1, of the edit type, number of characters
// and limit texts (null: none); it may be emptied.
CountPtr<Control> rowBox(int32_t left, int32_t top, int32_t editType, int32_t maxLength, const char* minimum = nullptr,
                         const char* maximum = nullptr);
// A whole number typed into a box; false when the box was emptied, and the setting keeps its value.
bool typedWhole(Control& box, int32_t& out);
// A choice's entry is not the first (No/Yes: Yes); a missing choice answers false.
bool chosen(Control* choice);
// A No/Yes choice set to the flag; nothing when missing.
void showNoYes(Control* choice, bool on);
// The notice that the unit restarts, then the program closed for the restart.
void restartForNewConfiguration();
