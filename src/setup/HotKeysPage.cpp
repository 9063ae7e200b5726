/*
 * Shows one choice list for each programmable key and exchanges the chosen functions with the
 * keypad. A table fixes the screen order, while the choices are stored by keypad slot, so load and
 * save can simply run through the slots. Nothing reaches the keypad before save.
 */
#include "setup/HotKeysPage.h"

#include "devices/Keypad.h"
#include "setup/PageParts.h"
#include "ui/DeepControl.h"

#include <new>

namespace {

// The index is the keypad's function number.
const char* const kHotKeyFunctions[] = {"NoAssignment", "Enter",         "Finish",        "Cancel",
                                        "Quit",         "MeasureCircle", "SendAll",       "SetupPrint",
                                        "SendTwo",      "ZeroTwo",       "SendThreePlus", nullptr};

// The slot is the index into mChoices and the number given to the keypad; top affects nothing but
// the position on the page. Rows can therefore be rearranged without changing what is stored.
struct HotKeyRow {
    int32_t top;
    const char* label;
    int32_t slot;
};

// The wide foot switch comes first although its slot is 1.
const HotKeyRow kHotKeyRows[SetupCenterHotKeysWindow::kSlots] = {
    {50, "WideFootswitch", KeypadDevice::WideFootswitch},
    {100, "NarrowFootswitch", KeypadDevice::NarrowFootswitch},
    {150, "WideKey1", KeypadDevice::Wide1},
    {200, "WideKey2", KeypadDevice::Wide2},
};

}  // namespace

SetupCenterHotKeysWindow::SetupCenterHotKeysWindow()
{
    addPart(*this, CountPtr<Control>(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, 634, 494))));
    for (const HotKeyRow& row : kHotKeyRows) {
        addPart(*this, pageRowLabel(10, row.top, 180, row.label));
        mChoices[row.slot] = pageChoice(ScrRect(215, row.top, 150, 30, ScrRect::kOriginSize), kHotKeyFunctions);
        addPart(*this, mChoices[row.slot]);
    }
    load();
}

SetupCenterHotKeysWindow::~SetupCenterHotKeysWindow()
{
    for (CountPtr<Control>& c : mChoices)
        c = CountPtr<Control>();
}

void SetupCenterHotKeysWindow::load()
{
    acceptInput();
    if (Control* narrow = choice(KeypadDevice::NarrowFootswitch))
        narrow->setFocus(true);
    // The function number selects the entry directly: a slot holding 3 shows Cancel.
    for (int32_t slot = 0; slot < kSlots; ++slot)
        if (Control* c = choice(slot))
            showChoice(*c, getKeyFunction(slot));
}

void SetupCenterHotKeysWindow::save()
{
    for (int32_t slot = 0; slot < kSlots; ++slot)
        if (Control* c = choice(slot))
            setKeyFunction(slot, choiceToStore(*c, getKeyFunction(slot)));
}

CountPtr<Control> makeHotKeysPage() { return CountPtr<Control>(new (std::nothrow) SetupCenterHotKeysWindow); }
