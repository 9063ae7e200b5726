/*
 * Builds the controls that the CNC setup pages are laid out from and reads typed values back out
 * of them. The makers use the non-throwing new, so a failed allocation travels on as an invalid
 * CountPtr, which addCncPart leaves off the page; the pointer overloads of the readers and setters
 * accept the null that stands for such a control. Axes are the numbers 0 to 3 for X, Y, Z and Q,
 * and packCncAxes turns the configuration switches into the packed list behind the columns. Board
 * control goes through gCncBd, and the two switch functions do nothing while it is null.
 */
#include "cnc/CncPageParts.h"

#include "axisbd/core/AxisBd.h"
#include "axisbd/core/CncBd.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/ScrContext.h"
#include "misc/SystemConfig.h"
#include "screens/core/SetupPage.h"
#include "string/QuickString.h"
#include "ui/ButtonFace.h"
#include "ui/CheckBoxButton.h"
#include "ui/CycleListButton.h"
#include "ui/EditBox.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"
#include "ui/TextEditBox.h"
#include "ui/ToolkitIcons.h"

#include <cmath>
#include <limits>
#include <new>

namespace {

constexpr int32_t kCncBoxWidth = 100;
constexpr int32_t kCncBoxHeight = 26;

ScrRect cncRect(int32_t left, int32_t top, int32_t width, int32_t height)
{
    return ScrRect(left, top, width, height, ScrRect::kOriginSize);
}

}  // namespace

const CncBoxRow kCncGainRows[4] = {
    {"Proportional", EditBox::kWholeNumber, 6, "0", "100000"},
    {"Derivative", EditBox::kWholeNumber, 7, "0", "1000000"},
    {"Integral", EditBox::kWholeNumber, 8, "0", "10000000"},
    {"IntegralLimit", EditBox::kWholeNumber, 8, "0", "10000000"},
};

// X and Y come as a pair, so the result holds 0 to 4 axes in ascending order. With xy and q set
// but not z, axes becomes {0, 1, 3} and the answer is 3; slots from the answer onwards are left
// untouched.
int32_t packCncAxes(bool xy, bool z, bool q, int32_t axes[4])
{
    int32_t n = 0;
    if (xy) {
        axes[n++] = 0;
        axes[n++] = 1;
    }
    if (z)
        axes[n++] = 2;
    if (q)
        axes[n++] = 3;
    return n;
}

int32_t cncPageAxes(int32_t axes[4])
{
    return packCncAxes(gSystemConfig.isXyCncEnabled(true), gSystemConfig.isZCncEnabled(true),
                       gSystemConfig.isQCncEnabled(), axes);
}

int32_t CncColumns::columnOf(int32_t axis) const
{
    // The search must stop at count, because unused slots hold 0 and would pass for the X axis.
    // With axes {0, 1, 3} and count 3, axis 3 is found in column 2 and axis 2 gives -1.
    for (int32_t c = 0; c < count; ++c)
        if (axes[c] == axis)
            return c;
    return -1;
}

CncColumns cncColumns()
{
    CncColumns columns;
    columns.count = cncPageAxes(columns.axes);
    return columns;
}

const char* cncAxisKey(int32_t axis)
{
    static const char* const kKeys[4] = {"ListX", "ListY", "ListZ", "ListQ"};
    // An axis outside 0 to 3 falls back to the X key, so the caller gets a usable text key and
    // never null.
    return axis >= 0 && axis < 4 ? kKeys[axis] : kKeys[0];
}

const char* const* cncShareList(int32_t axis, const CncColumns& columns)
{
    // These lists have to be static: a selector made by cncChoice keeps the pointer and goes on
    // reading the list after this call has returned. The closing null marks the end of each.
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

CountPtr<Control> cncLabel(int32_t left, int32_t top, int32_t width, int32_t height, const char* key, int32_t fontSize,
                           int32_t justification)
{
    // Any negative justification, the header's default of -1 included, means right-justified. The
    // null command is what makes this text button a mere label.
    return CountPtr<Control>(new (std::nothrow)
                                 TextButtonIcon(cncRect(left, top, width, height), 0, "", nullptr, key,
                                                justification < 0 ? DeviceContext::kRight : justification, fontSize, 0,
                                                0xFFFF, nullptr, false, false, 0, nullptr, nullptr, false, false));
}

CountPtr<Control> cncBox(int32_t left, int32_t top, int32_t editType, int32_t length, const char* minimum,
                         const char* maximum, int32_t width)
{
    return cncNumberBox(cncRect(left, top, width, kCncBoxHeight), editType, length, kCncTextSize, minimum, maximum);
}

CountPtr<Control> cncBox(int32_t left, int32_t top, const CncBoxRow& row, int32_t width)
{
    return cncBox(left, top, row.editType, row.length, row.minimum, row.maximum, width);
}

CountPtr<Control> cncNumberBox(const ScrRect& rect, int32_t editType, int32_t maxLength, int32_t fontSize,
                               const char* minimum, const char* maximum, bool readOnly)
{
    return CountPtr<Control>(new (std::nothrow)
                                 EditBox(rect, 0, editType, maxLength, false, false, fontSize, DeviceContext::kLeft, 0,
                                         kCncEditLevel, nullptr, nullptr, readOnly, false, minimum, maximum));
}

CountPtr<Control> cncCheckBox(int32_t left, int32_t top)
{
    return CountPtr<Control>(
        new (std::nothrow) CheckBoxButton(cncRect(left, top, 25, 25), 0, kCncTextSize, 0, false, kCncEditLevel, ""));
}

CountPtr<Control> cncChoice(const ScrRect& rect, const char* const* items, int32_t fontSize)
{
    return CountPtr<Control>(new (std::nothrow)
                                 CycleListButton(rect, 0, items, 0, 0, fontSize, nullptr, 0, nullptr, kCncEditLevel));
}

CountPtr<Control> cncButton(int32_t left, int32_t top, int16_t id, const char* command, const char* key,
                            int32_t fontSize)
{
    ScrBitmap* face = &gMessageBoxButtonBitmap;
    return CountPtr<Control>(new (std::nothrow) TextButtonIcon(
        cncRect(left, top, MessageBoxWindow::kButtonWidth, MessageBoxWindow::kButtonHeight), id, command, face, key,
        DeviceContext::kCentre, fontSize, 0, 0xFFFF, nullptr, false, false, kCncEditLevel, nullptr, nullptr, false,
        false));
}

CountPtr<Control> cncLiveField(int32_t left, int32_t top)
{
    ScrContext context;
    context.setFontSize(kCncTextSize);
    context.setJustification(DeviceContext::kRight);
    return CountPtr<Control>(new (std::nothrow)
                                 TextEditBox(cncRect(left, top, kCncBoxWidth, kCncBoxHeight), context, 0, 20, false, 1,
                                             0, true, nullptr, false, false, false, nullptr, true));
}

void switchCncOn(const bool axes[4])
{
    // The leading false is what sets this call apart from the one in switchCncOff, which passes
    // true there with every axis flag cleared. An axis whose flag is false is not left out of the
    // call but passed on as false.
    if (gCncBd != nullptr)
        gCncBd->motion().enableCnc(false, axes[0], axes[1], axes[2], axes[3], false);
}

void switchCncOff()
{
    if (gCncBd != nullptr)
        gCncBd->motion().enableCnc(true, false, false, false, false, false);
}

bool typedDouble(Control& box, double& value)
{
    QuickString text;
    if (!SetupPage::typedValue(box, text))
        return false;
    // A decimal box of a display with the decimal comma holds the comma.
    text.replaceChar(',', '.');
    // The comma has been replaced by now, so "1,5" arrives here as "1.5" and gives 1.5. The finite
    // check below keeps infinities and NaN out of the settings.
    const double typed = text.toDouble();
    if (!std::isfinite(typed))
        return false;
    // The output is written only on success, so on false the caller's variable still holds what it
    // held before.
    value = typed;
    return true;
}

bool typedLong(Control& box, int32_t& value)
{
    double typed = 0.0;
    if (!typedDouble(box, typed))
        return false;
    // Beyond 32 bits every setter refuses it anyway; saturate rather than wrap into range.
    const double limit = std::numeric_limits<int32_t>::max();
    // The fraction is dropped towards zero before the clamp: 12.9 gives 12 and -2.7 gives -2.
    // Clamping must come before the cast, since converting a double outside the int32_t range is
    // undefined in C++. An entry of 3000000000 becomes 2147483647; the lower end is -2147483647.
    value = static_cast<int32_t>(std::fmax(-limit, std::fmin(limit, std::trunc(typed))));
    return true;
}

bool typedDouble(Control* box, double& value) { return box != nullptr && typedDouble(*box, value); }

bool typedLong(Control* box, int32_t& value) { return box != nullptr && typedLong(*box, value); }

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
