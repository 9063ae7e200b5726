#pragma once
// What every CNC setup page is made of besides its labels: row labels (text buttons without a
// command), the editing controls, which need access level 1 (below it a page shows its values and
// ignores touches), read-only live fields, and the per-axis columns of the CNC axes, packed from
// the left X, Y, Z, Q.

#include "containers/CountPtr.h"
#include "graphicsapi/core/ScrRect.h"
#include "ui/Window.h"

#include <cstdint>

inline constexpr int32_t kCncEditLevel = 1;
inline constexpr int32_t kCncTextSize = 12;

// The axes of the three switches (X and Y together, Z, Q), in that order; answers their number.
int32_t packCncAxes(bool xy, bool z, bool q, int32_t axes[4]);
// The axes the machine configuration puts under CNC.
int32_t cncPageAxes(int32_t axes[4]);

// The CNC axes that have a column, as cncPageAxes packs them.
struct CncColumns {
    int32_t axes[4] = {};
    int32_t count = 0;

    // The column of the axis, -1 when it has none.
    int32_t columnOf(int32_t axis) const;
    bool has(int32_t axis) const { return columnOf(axis) >= 0; }
};
CncColumns cncColumns();

// "ListX" .. "ListQ", the axis letters' text keys.
const char* cncAxisKey(int32_t axis);

// The list of a Z (2) or Q (3) share selector: X, Y, (Z for Q while Z has a column,) None.
const char* const* cncShareList(int32_t axis, const CncColumns& columns);
// Whether a page's live board values are read now: the display is on and the page is the open
// setup page.
bool cncLiveValuesShown(const Control* page);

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
// A number box of the edit type; read-only boxes take no entry at any level.
CountPtr<Control> cncNumberBox(const ScrRect& rect, int32_t editType, int32_t maxLength, int32_t fontSize,
                               const char* minimum, const char* maximum, bool readOnly = false);
// A 25 x 25 check box at the point, without command.
CountPtr<Control> cncCheckBox(int32_t left, int32_t top);
// A selector over a null-ended list of text keys, without command. The list is kept, not copied.
CountPtr<Control> cncChoice(const ScrRect& rect, const char* const* items, int32_t fontSize);
// A button on the standard 90 x 49 face showing a text key, running the command with its id.
CountPtr<Control> cncButton(int32_t left, int32_t top, int16_t id, const char* command, const char* key,
                            int32_t fontSize = 16);
// A 100 x 26 field that shows a value and never takes the focus.
CountPtr<Control> cncLiveField(int32_t left, int32_t top);

// CNC control on for the flagged axes (X, Y, Z, Q), or off for every axis and the zoom.
void switchCncOn(const bool axes[4]);
void switchCncOff();

// The typed value of a box as a number, a decimal comma read as the point; false when the box
// was emptied or holds no finite number (the setting keeps its value). Whole numbers saturate at
// 32 bits rather than wrap into range.
bool typedDouble(Control& box, double& value);
bool typedLong(Control& box, int32_t& value);
// The same for a box that may not have been made.
bool typedDouble(Control* box, double& value);
bool typedLong(Control* box, int32_t& value);
bool isCheckedBox(Control* box);
void setCheckedBox(Control* box, bool checked);
void setBoxText(Control* box, const QuickString& text);
