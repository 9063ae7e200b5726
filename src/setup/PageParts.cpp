#include "setup/PageParts.h"

#include "screens/SetupPage.h"
#include "ui/ButtonFace.h"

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
