#include "setup/PageParts.h"

#include "ui/ButtonFace.h"

#include <new>

void addPart(Window& page, const CountPtr<Control>& control)
{
    if (control.isValid())
        page.addChild(control);
}

CountPtr<Control> pageLabel(const ScrRect& rect, const char* key, int32_t justification, int32_t fontSize)
{
    return CountPtr<Control>(new (std::nothrow)
                                 TextButtonIcon(rect, 0, "", nullptr, key, justification, fontSize, 0, 0xFFFF, nullptr,
                                                false, false, 0, nullptr, nullptr, false, false));
}

double typedNumber(const QuickString& text)
{
    QuickString point(text);
    point.replaceChar(',', '.');
    return point.toDouble();
}
