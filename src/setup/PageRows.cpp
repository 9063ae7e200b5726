#include "setup/PageRows.h"

#include "graphicsapi/DeviceContext.h"
#include "ui/ButtonFace.h"
#include "ui/ToolkitIcons.h"

#include <new>

CountPtr<Control> rowLabel(int32_t left, int32_t top, const char* key, int32_t height)
{
    return CountPtr<Control>(new (std::nothrow) TextButtonIcon(
        ScrRect(left, top, kRowLabelWidth, height, ScrRect::kOriginSize), 0, "", nullptr, key, DeviceContext::kRight,
        kRowLabelSize, 0, 0xFFFF, nullptr, false, false, 0, nullptr, nullptr, false, false));
}

void addIfMade(Window& page, const CountPtr<Control>& control)
{
    if (control.isValid())
        page.addChild(control);
}
