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
