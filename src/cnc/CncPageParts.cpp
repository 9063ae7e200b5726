#include "cnc/CncPageParts.h"

#include "axisbd/AxisBd.h"
#include "axisbd/CncBd.h"
#include "graphicsapi/DeviceContext.h"
#include "graphicsapi/ScrContext.h"
#include "misc/SystemConfig.h"
#include "screens/SetupPage.h"
#include "string/QuickString.h"
#include "ui/ButtonFace.h"
#include "ui/CheckBoxButton.h"
#include "ui/EditBox.h"
#include "ui/TextEditBox.h"
#include "ui/ToolkitIcons.h"

#include <cmath>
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

const char* cncAxisKey(int32_t axis)
{
    static const char* const kKeys[4] = {"ListX", "ListY", "ListZ", "ListQ"};
    return axis >= 0 && axis < 4 ? kKeys[axis] : kKeys[0];
}

void addCncPart(Window& page, const CountPtr<Control>& control)
{
    if (control.isValid())
        page.addChild(control);
}

CountPtr<Control> cncLabel(int32_t left, int32_t top, int32_t width, int32_t height, const char* key, int32_t fontSize,
                           int32_t justification)
{
    return CountPtr<Control>(new (std::nothrow)
                                 TextButtonIcon(cncRect(left, top, width, height), 0, "", nullptr, key,
                                                justification < 0 ? DeviceContext::kRight : justification, fontSize, 0,
                                                0xFFFF, nullptr, false, false, 0, nullptr, nullptr, false, false));
}

CountPtr<Control> cncBox(int32_t left, int32_t top, int32_t editType, int32_t length, const char* minimum,
                         const char* maximum, int32_t width)
{
    return CountPtr<Control>(new (std::nothrow) EditBox(
        cncRect(left, top, width, kCncBoxHeight), 0, editType, length, false, false, kCncTextSize, DeviceContext::kLeft,
        0, kCncEditLevel, nullptr, nullptr, false, false, minimum, maximum));
}

CountPtr<Control> cncBox(int32_t left, int32_t top, const CncBoxRow& row, int32_t width)
{
    return cncBox(left, top, row.editType, row.length, row.minimum, row.maximum, width);
}

CountPtr<Control> cncCheckBox(int32_t left, int32_t top)
{
    return CountPtr<Control>(
        new (std::nothrow) CheckBoxButton(cncRect(left, top, 25, 25), 0, kCncTextSize, 0, false, kCncEditLevel, ""));
}

CountPtr<Control> cncButton(int32_t left, int32_t top, int16_t id, const char* command, const char* key,
                            int32_t fontSize)
{
    ScrBitmap* face = &gMessageBoxButtonBitmap;
    return CountPtr<Control>(new (std::nothrow) TextButtonIcon(
        cncRect(left, top, static_cast<int32_t>(face->width), static_cast<int32_t>(face->height)), id, command, face,
        key, DeviceContext::kCentre, fontSize, 0, 0xFFFF, nullptr, false, false, kCncEditLevel, nullptr, nullptr, false,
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
    if (gCncBd != nullptr)
        gCncBd->enableCnc(false, axes[0], axes[1], axes[2], axes[3], false);
}

void switchCncOff()
{
    if (gCncBd != nullptr)
        gCncBd->enableCnc(true, false, false, false, false, false);
}

bool typedDouble(Control& box, double& value)
{
    QuickString text;
    if (!SetupPage::typedValue(box, text))
        return false;
    // A decimal box of a display with the decimal comma holds the comma.
    text.replaceChar(',', '.');
    value = text.toDouble();
    return std::isfinite(value);
}

bool typedLong(Control& box, int32_t& value)
{
    QuickString text;
    if (!SetupPage::typedValue(box, text))
        return false;
    value = static_cast<int32_t>(text.toLong());
    return true;
}
