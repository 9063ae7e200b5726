#pragma once
// What every CNC setup page is built from besides its labels (setupPageLabel): the editing
// controls, which need access level 1 (below it a page shows its values and ignores touches),
// and the per-axis columns of the CNC axes, packed from the left X, Y, Z, Q.

#include "containers/CountPtr.h"
#include "graphicsapi/ScrRect.h"
#include "ui/Window.h"

#include <cstdint>

inline constexpr int32_t kCncEditLevel = 1;

// The CNC axes that have a column: X and Y together, Z, Q, in that order.
struct CncColumns {
    int32_t axes[4] = {};
    int32_t count = 0;

    // The column of the axis, -1 when it has none.
    int32_t columnOf(int32_t axis) const;
    bool has(int32_t axis) const { return columnOf(axis) >= 0; }
};
CncColumns cncColumns();

// "ListX", "ListY", "ListZ", "ListQ".
const char* cncAxisKey(int32_t axis);

// The list of a Z (2) or Q (3) share selector: X, Y, (Z for Q while Z has a column,) None.
const char* const* cncShareList(int32_t axis, const CncColumns& columns);
// Whether a page's live board values are read now: the display is on and the page is the open
// setup page.
bool cncLiveValuesShown(const Control* page);

void addCncPart(Window& page, const CountPtr<Control>& control);
// A 25 x 25 check box at the point, without command.
CountPtr<Control> cncCheckBox(int32_t left, int32_t top);
// A number box of the edit type; read-only boxes take no entry at any level.
CountPtr<Control> cncNumberBox(const ScrRect& rect, int32_t editType, int32_t maxLength, int32_t fontSize,
                               const char* minimum, const char* maximum, bool readOnly = false);
// A selector over a null-ended list of text keys, without command. The list is kept, not copied.
CountPtr<Control> cncChoice(const ScrRect& rect, const char* const* items, int32_t fontSize);
// A button on the standard 90 x 49 face showing a text key, running the command with its id.
CountPtr<Control> cncButton(int32_t left, int32_t top, int16_t id, const char* command, const char* key);

// A box's typed value; false when it was emptied, and the setting then keeps its value.
bool typedLong(Control* box, int32_t& value);
bool typedDouble(Control* box, double& value);
bool isCheckedBox(Control* box);
void setCheckedBox(Control* box, bool checked);
void setBoxText(Control* box, const QuickString& text);
