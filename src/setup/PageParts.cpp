/*
 * Shared helpers that build the controls of setup pages and read their boxes back. A maker whose
 * allocation fails returns an empty pointer, which addPart() passes over. boxValue() and
 * typedWhole() return false for a missing box or unusable input and then leave the caller's
 * variable untouched.
 */
#include "setup/PageParts.h"

#include "graphicsapi/core/DeviceContext.h"
#include "screens/core/SetupPage.h"
#include "ui/ButtonFace.h"
#include "ui/CycleListButton.h"
#include "ui/EditBox.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include <new>

void addPart(Window& page, const CountPtr<Control>& control)
{
    if (control.isValid())
        page.addChild(control);
}

CountPtr<Control> pageLabel(const ScrRect& rect, const char* key, int32_t justification, int32_t fontSize)
{
    return setupPageLabel(rect, key, justification, fontSize);
}

double typedNumber(const QuickString& text)
{
    QuickString point(text);
    // The comma counts as a decimal sign, not as a thousands separator: "1,234" reads as 1.234.
    // The change is made on a copy, so the caller's text stays as typed.
    point.replaceChar(',', '.');
    return point.toDouble();
}

bool boxValue(Control* box, double& value)
{
    if (box == nullptr)
        return false;
    const double shown = box->getValue();
    // kNoValue is the edit box's mark for having no number, so it must not reach the caller as a
    // value.
    if (shown == EditBox::kNoValue || !std::isfinite(shown))
        return false;
    value = shown;
    return true;
}

namespace {

constexpr int32_t kPageFontSize = 14;
constexpr int32_t kPageEditLevel = 1;

}  // namespace

CountPtr<Control> pageChoice(const ScrRect& rect, const char* const* items)
{
    return CountPtr<Control>(new (std::nothrow) CycleListButton(rect, 0, items, 0, DeviceContext::kLeft, kPageFontSize,
                                                                nullptr, 0, nullptr, kPageEditLevel));
}

CountPtr<Control> pageNumberBox(const ScrRect& rect, int32_t editType, int32_t maxLength)
{
    return CountPtr<Control>(new (std::nothrow) EditBox(rect, 0, editType, maxLength, false, false, kPageFontSize,
                                                        DeviceContext::kLeft, 0, kPageEditLevel, nullptr, nullptr,
                                                        false, false, nullptr, nullptr));
}

CountPtr<Control> pageRowLabel(int32_t left, int32_t top, int32_t width, const char* key)
{
    return setupPageLabel(ScrRect(left, top, width, 30, ScrRect::kOriginSize), key, DeviceContext::kRight,
                          kPageFontSize);
}

QuickString fifteenDecimals(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.15f", value);
    return QuickString(text);
}

bool typedWhole(Control* box, int32_t& number)
{
    QuickString text;
    if (box == nullptr || !SetupPage::typedValue(*box, text))
        return false;
    // The range is tested while the number is still a long, since narrowing first could turn a
    // large entry into a valid looking one. 0 and 2147483647 are both accepted.
    const long typed = text.toLong();
    if (typed < 0 || typed > std::numeric_limits<int32_t>::max())
        return false;
    number = static_cast<int32_t>(typed);
    return true;
}
