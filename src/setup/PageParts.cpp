#include "setup/PageParts.h"

#include "screens/SetupPage.h"
#include "ui/ButtonFace.h"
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
    point.replaceChar(',', '.');
    return point.toDouble();
}

bool boxValue(Control* box, double& value)
{
    if (box == nullptr)
        return false;
    const double shown = box->getValue();
    if (shown == EditBox::kNoValue || !std::isfinite(shown))
        return false;
    value = shown;
    return true;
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
    const long typed = text.toLong();
    if (typed < 0 || typed > std::numeric_limits<int32_t>::max())
        return false;
    number = static_cast<int32_t>(typed);
    return true;
}
