#include "setup/PageParts.h"

#include "screens/SetupPage.h"
#include "ui/ButtonFace.h"
#include "ui/EditBox.h"

#include <cmath>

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
