/*
 * Builds the label, choice and value box of a setup row and carries values between those controls
 * and the settings. The makers allocate without throwing, so a failed allocation comes back as an
 * empty pointer; addIfMade skips such a control, and chosen and showNoYes accept null for it.
 * restartForNewConfiguration stands apart and ends the program.
 */
#include "setup/PageRows.h"

#include "devices/AxisMotion.h"
#include "graphicsapi/core/DeviceContext.h"
#include "screens/core/SetupPage.h"
#include "text/TextList.h"
#include "ui/ButtonFace.h"
#include "ui/CycleListButton.h"
#include "ui/EditBox.h"
#include "ui/MessageBoxWindow.h"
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

// The entry order matters: showNoYes shows entry 1 for true, and chosen reads a non-zero entry as
// true.
const char* const kNoYesItems[] = {"ListNo", "ListYes", nullptr};

CountPtr<Control> rowChoice(int32_t left, int32_t top, int32_t width, int32_t height, const char* const* items)
{
    return CountPtr<Control>(new (std::nothrow)
                                 CycleListButton(ScrRect(left, top, width, height, ScrRect::kOriginSize), 0, items, 0,
                                                 DeviceContext::kLeft, kRowLabelSize, nullptr, 0, nullptr, 1));
}

CountPtr<Control> rowBox(int32_t left, int32_t top, int32_t editType, int32_t maxLength, const char* minimum,
                         const char* maximum)
{
    return CountPtr<Control>(new (std::nothrow) EditBox(ScrRect(left, top, 120, 26, ScrRect::kOriginSize), 0, editType,
                                                        maxLength, false, false, kRowLabelSize, DeviceContext::kLeft, 0,
                                                        1, nullptr, nullptr, false, true, minimum, maximum));
}

// Writes out after typedValue has succeeded, so a caller's default survives an emptied box. No
// range is tested here; a caller with limits tests the number itself.
bool typedWhole(Control& box, int32_t& out)
{
    QuickString text;
    if (!SetupPage::typedValue(box, text))
        return false;
    out = text.toLong();
    return true;
}

bool chosen(Control* choice) { return choice != nullptr && choice->getValueText().toLong() != 0; }

void showNoYes(Control* choice, bool on)
{
    if (choice != nullptr)
        SetupPage::showChoice(*choice, on ? 1 : 0);
}

void restartForNewConfiguration()
{
    showMessageBox(currentText("RebootingSystem"), MessageBoxWindow::kOk, MessageBoxWindow::kKindBlue, 10, nullptr,
                   true, 400, 170);
    // The restart is requested before the main window closes, so the request already stands when
    // the program ends.
    requestRestart();
    closeMainWindow();
}
