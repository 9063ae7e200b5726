#include "cnc/CncPageParts.h"

#include "misc/SystemConfig.h"
#include "screens/SetupPage.h"
#include "string/QuickString.h"
#include "ui/ButtonFace.h"
#include "ui/CheckBoxButton.h"
#include "ui/CycleListButton.h"
#include "ui/EditBox.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"
#include "ui/ToolkitIcons.h"

#include <cmath>
#include <limits>
#include <new>

int32_t CncColumns::columnOf(int32_t axis) const
{
    for (int32_t c = 0; c < count; ++c)
        if (axes[c] == axis)
            return c;
    return -1;
}

CncColumns cncColumns()
{
    CncColumns columns;
    for (int32_t axis = 0; axis < 4; ++axis)
        if (gSystemConfig.isCncAxis(axis))
            columns.axes[columns.count++] = axis;
    return columns;
}

const char* cncAxisKey(int32_t axis)
{
    static const char* const kKeys[] = {"ListX", "ListY", "ListZ", "ListQ"};
    return axis >= 0 && axis < 4 ? kKeys[axis] : "";
}

const char* const* cncShareList(int32_t axis, const CncColumns& columns)
{
    static const char* const kShares[] = {"ListX", "ListY", "ListNone", nullptr};
    static const char* const kSharesWithZ[] = {"ListX", "ListY", "ListZ", "ListNone", nullptr};
    return axis == 3 && columns.has(2) ? kSharesWithZ : kShares;
}

bool cncLiveValuesShown(const Control* page) { return gPaintScheduler.isDisplayOn() && isShownSetupPage(page); }

void addCncPart(Window& page, const CountPtr<Control>& control)
{
    if (control.isValid())
        page.addChild(control);
}

CountPtr<Control> cncCheckBox(int32_t left, int32_t top)
{
    return CountPtr<Control>(new (std::nothrow) CheckBoxButton(ScrRect(left, top, 25, 25, ScrRect::kOriginSize), 0, 14,
                                                               0, false, kCncEditLevel, nullptr));
}

CountPtr<Control> cncNumberBox(const ScrRect& rect, int32_t editType, int32_t maxLength, int32_t fontSize,
                               const char* minimum, const char* maximum, bool readOnly)
{
    return CountPtr<Control>(new (std::nothrow)
                                 EditBox(rect, 0, editType, maxLength, false, false, fontSize, 0, 0, kCncEditLevel,
                                         nullptr, nullptr, readOnly, false, minimum, maximum));
}

CountPtr<Control> cncChoice(const ScrRect& rect, const char* const* items, int32_t fontSize)
{
    return CountPtr<Control>(new (std::nothrow)
                                 CycleListButton(rect, 0, items, 0, 0, fontSize, nullptr, 0, nullptr, kCncEditLevel));
}

CountPtr<Control> cncButton(int32_t left, int32_t top, int16_t id, const char* command, const char* key)
{
    ScrBitmap* face = &gMessageBoxButtonBitmap;
    return CountPtr<Control>(new (std::nothrow) TextButtonIcon(
        ScrRect(left, top, MessageBoxWindow::kButtonWidth, MessageBoxWindow::kButtonHeight, ScrRect::kOriginSize), id,
        command, face, key, 2, 16, 0, 0xFFFF, nullptr, false, false, kCncEditLevel, nullptr, nullptr, false, false));
}

bool typedDouble(Control* box, double& value)
{
    QuickString text;
    if (box == nullptr || !SetupPage::typedValue(*box, text))
        return false;
    const double typed = text.toDouble();
    if (!std::isfinite(typed))
        return false;
    value = typed;
    return true;
}

bool typedLong(Control* box, int32_t& value)
{
    double typed = 0.0;
    if (!typedDouble(box, typed))
        return false;
    // Beyond 32 bits every setter refuses it anyway; saturate rather than wrap into range.
    const double limit = std::numeric_limits<int32_t>::max();
    value = static_cast<int32_t>(std::fmax(-limit, std::fmin(limit, std::trunc(typed))));
    return true;
}

bool isCheckedBox(Control* box) { return box != nullptr && box->isChecked(); }

void setCheckedBox(Control* box, bool checked)
{
    if (box != nullptr)
        box->setChecked(checked);
}

void setBoxText(Control* box, const QuickString& text)
{
    if (box != nullptr)
        box->setValueText(text);
}
