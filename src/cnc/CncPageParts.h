#pragma once
// The pieces every CNC setup page is made of: row labels (text buttons without a command), value
// boxes, check boxes and buttons that need access level 1, read-only live fields, and the CNC
// axes a page shows, packed in the order X, Y, Z, Q.

#include "containers/CountPtr.h"
#include "ui/Window.h"

#include <cstdint>

inline constexpr int32_t kCncEditLevel = 1;
inline constexpr int32_t kCncTextSize = 12;

// The axes of the three switches (X and Y together, Z, Q), in that order; answers their number.
int32_t packCncAxes(bool xy, bool z, bool q, int32_t axes[4]);
// The axes the machine configuration puts under CNC.
int32_t cncPageAxes(int32_t axes[4]);

// "ListX" .. "ListQ", the axis letters' text keys.
const char* cncAxisKey(int32_t axis);
void addCncPart(Window& page, const CountPtr<Control>& control);
// Right-justified unless told otherwise.
CountPtr<Control> cncLabel(int32_t left, int32_t top, int32_t width, int32_t height, const char* key,
                           int32_t fontSize = kCncTextSize, int32_t justification = -1);
// A box 26 high; limit texts may be null.
CountPtr<Control> cncBox(int32_t left, int32_t top, int32_t editType, int32_t length, const char* minimum,
                         const char* maximum, int32_t width = 100);
// A labelled row's box: the label's text key, the box's edit type, length and limit texts.
struct CncBoxRow {
    const char* label;
    int32_t editType;
    int32_t length;
    const char* minimum;
    const char* maximum;
};
CountPtr<Control> cncBox(int32_t left, int32_t top, const CncBoxRow& row, int32_t width = 100);
// The servo loop's proportional, derivative and integral factors and integral limit.
extern const CncBoxRow kCncGainRows[4];
CountPtr<Control> cncCheckBox(int32_t left, int32_t top);
// A button over the 90 x 49 answer-button face running command with its id.
CountPtr<Control> cncButton(int32_t left, int32_t top, int16_t id, const char* command, const char* key,
                            int32_t fontSize);
// A 100 x 26 field that shows a value and never takes the focus.
CountPtr<Control> cncLiveField(int32_t left, int32_t top);

// CNC control on for the flagged axes (X, Y, Z, Q), or off for every axis and the zoom.
void switchCncOn(const bool axes[4]);
void switchCncOff();

// The typed value of a box as a number, a decimal comma read as the point; false when the box
// was emptied (the setting keeps its value).
bool typedDouble(Control& box, double& value);
bool typedLong(Control& box, int32_t& value);
