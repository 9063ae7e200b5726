/*
 * Builds one row for each programmable input and moves the stored settings between those rows and
 * gCncSettings. The constructor fills mFunctions first, because the choice boxes are made from
 * that list, and calls load() once the boxes exist. load() and save() reach the boxes through the
 * same range-checked getters, so a box that could not be made is passed over. Only save() touches
 * the board, once, after the settings are stored.
 */
#include "cnc/CncButtonsPage.h"

#include "cnc/CncPageParts.h"
#include "cnc/CncSettings.h"
#include "graphicsapi/core/DeviceContext.h"
#include "misc/SystemConfig.h"
#include "ui/DeepControl.h"

#include <cstddef>
#include <new>

namespace {

constexpr int32_t kButtonsFont = 12;

const char* const kInputKeys[CncButtonsSetupWindow::kInputs] = {
    "Button1", "Button2", "Button3", "NarrowFootswitch", "WideFootswitch", "WideKey1", "WideKey2"};

// The order matters: these entries take positions 0 to 10, and programmableFunctionCode returns
// those positions unchanged as function codes. Entries that depend on the machine must come after
// them.
const char* const kAlwaysOffered[] = {"NoAssignment", "Enter",       "Finish",       "Cancel",
                                      "Quit",         "AxisLock",    "SpeedToggle",  "GotoHere",
                                      "PartFollow",   "MotorsOnOff", "SendThreePlus"};

CountPtr<Control> buttonsLabel(int32_t left, int32_t top, int32_t width, const char* key)
{
    return setupPageLabel(ScrRect(left, top, width, 30, ScrRect::kOriginSize), key, DeviceContext::kRight,
                          kButtonsFont);
}

Control* part(const CountPtr<Control>& control) { return control.isValid() ? &*control : nullptr; }

}  // namespace

CncButtonsSetupWindow::CncButtonsSetupWindow()
{
    size_t n = 0;
    for (const char* key : kAlwaysOffered)
        mFunctions[n++] = key;
    // The same Z and auto focus queries decide the shift in programmableFunctionCode, so a change
    // to the order or the conditions here must be made there too. Without Z, SwapQJoy lands at
    // position 11; with Z and auto focus it lands at 14.
    const bool z = gSystemConfig.isZCncEnabled(true);
    if (z && gSystemConfig.isAutoFocusAvailable())
        mFunctions[n++] = "AutoFocus";
    if (z) {
        mFunctions[n++] = "SwapZJoy";
        mFunctions[n++] = "SwapZDp";
    }
    if (gSystemConfig.isQCncEnabled())
        mFunctions[n++] = "SwapQJoy";
    // At most 15 entries are filled, 11 fixed and 4 optional, so the null end still fits the 16
    // slots. A further entry needs a larger array.
    mFunctions[n] = nullptr;

    addCncPart(*this, CountPtr<Control>(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, 634, 494))));
    for (int32_t i = 0; i < kInputs; ++i) {
        const int32_t top = 30 + 30 * i;
        addCncPart(*this, buttonsLabel(10, top, 180, kInputKeys[i]));
        mChoices[static_cast<size_t>(i)] =
            cncChoice(ScrRect(215, top, 150, 30, ScrRect::kOriginSize), mFunctions.data(), kButtonsFont);
        addCncPart(*this, mChoices[static_cast<size_t>(i)]);
        // Only the first kButtons inputs have trigger settings; the foot switches and wide keys
        // end their row here.
        if (i >= kButtons)
            continue;
        addCncPart(*this, buttonsLabel(365, top, 50, "Level"));
        mLevels[static_cast<size_t>(i)] = cncCheckBox(420, top);
        addCncPart(*this, mLevels[static_cast<size_t>(i)]);
        addCncPart(*this, buttonsLabel(465, top, 100, "ActiveHigh"));
        mActiveHigh[static_cast<size_t>(i)] = cncCheckBox(570, top);
        addCncPart(*this, mActiveHigh[static_cast<size_t>(i)]);
    }
    load();
}

CncButtonsSetupWindow::~CncButtonsSetupWindow() = default;

Control* CncButtonsSetupWindow::function(int32_t input) const
{
    // The range is tested before the cast, since a negative index would turn into a huge size_t.
    return input >= 0 && input < kInputs ? part(mChoices[static_cast<size_t>(input)]) : nullptr;
}

Control* CncButtonsSetupWindow::levelBox(int32_t button) const
{
    return button >= 0 && button < kButtons ? part(mLevels[static_cast<size_t>(button)]) : nullptr;
}

Control* CncButtonsSetupWindow::activeHighBox(int32_t button) const
{
    return button >= 0 && button < kButtons ? part(mActiveHigh[static_cast<size_t>(button)]) : nullptr;
}

void CncButtonsSetupWindow::save()
{
    CncSettings& s = gCncSettings;
    // choiceToStore also gets the value stored so far, so each input is read and written back
    // under the same index.
    for (int32_t i = 0; i < kInputs; ++i)
        if (Control* choice = function(i))
            s.setButtonFunction(i, choiceToStore(*choice, s.getButtonFunction(i)));
    for (int32_t b = 0; b < kButtons; ++b) {
        if (Control* level = levelBox(b))
            s.setButtonIsLevelBased(b, level->isChecked());
        if (Control* high = activeHighBox(b))
            s.setButtonActiveState(b, high->isChecked());
    }
    s.applyButtonSettings();
}

void CncButtonsSetupWindow::load()
{
    acceptInput();
    const CncSettings& s = gCncSettings;
    for (int32_t i = 0; i < kInputs; ++i)
        if (Control* choice = function(i))
            showChoice(*choice, s.getButtonFunction(i));
    for (int32_t b = 0; b < kButtons; ++b) {
        setCheckedBox(levelBox(b), s.getButtonIsLevelBased(b));
        setCheckedBox(activeHighBox(b), s.getButtonActiveState(b));
    }
    setDirty(true);
}

CountPtr<Control> makeCncButtonsPage() { return CountPtr<Control>(new (std::nothrow) CncButtonsSetupWindow); }
