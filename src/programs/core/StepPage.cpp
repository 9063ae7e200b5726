/*
 * Builds small controls for step edit pages, each created on the heap and returned in a counted
 * pointer, so the caller has nothing to delete; coordinates are a corner plus a size.
 */
#include "programs/core/StepPage.h"

#include "ui/ButtonFace.h"
#include "ui/CheckBoxButton.h"

CountPtr<Control> stepPageLabel(int x, int y, int width, int height, const char* key, int fontSize)
{
    return CountPtr<Control>(new TextButtonIcon(ScrRect(x, y, width, height, ScrRect::kOriginSize), 0, "", nullptr, key,
                                                0, fontSize, 0, 0xFFFF, nullptr, false, false, 0, nullptr, nullptr,
                                                false, false));
}

CountPtr<Control> stepPageCheckBox(int x, int y)
{
    return CountPtr<Control>(new CheckBoxButton(ScrRect(x, y, 25, 25, ScrRect::kOriginSize), 0, 20, 0, false, 0, ""));
}
