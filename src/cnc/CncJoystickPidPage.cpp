/*
 * Builds one column per CNC axis, with an enable box above four whole-number factors and a decimal
 * drift offset, and moves them to and from gCncSettings. Both buttons send their id through the
 * command bus to joystickPidButtonCommand(), which finds the open page by gJoystickPidSetupWindow
 * and calls handleButton(). That saves the page first and then switches CNC control on or off.
 */
#include "cnc/CncJoystickPidPage.h"
#include "cnc/BusNames.h"

#include "cnc/CncPageParts.h"
#include "cnc/CncSettings.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "string/QuickString.h"
#include "ui/DeepControl.h"
#include "ui/EditBox.h"

#include <new>

CncJoystickPidSetupWindow* gJoystickPidSetupWindow = nullptr;

namespace {

using JoyPidPage = CncJoystickPidSetupWindow;

constexpr int32_t kJoyColumn = 110;

const CncBoxRow kJoyDriftRow = {"DriftOffset", EditBox::kSignedDecimalText, 10, "-10.0", "10.0"};

// The default case stands for kIntegralLimit. kDrift would end up there too, so callers must stop
// before it; the drift offset has accessors of its own because it is not a whole number.
int32_t joyFactor(JoyPidPage::Box box, int32_t axis)
{
    switch (box) {
    case JoyPidPage::kProportional:
        return gCncSettings.getJoyProportional(axis);
    case JoyPidPage::kDerivative:
        return gCncSettings.getJoyDerivative(axis);
    case JoyPidPage::kIntegral:
        return gCncSettings.getJoyIntegral(axis);
    default:
        return gCncSettings.getJoyIntegralLimit(axis);
    }
}

// The counterpart of joyFactor(). A new factor needs a case in both, or it would read and
// overwrite the integral limit.
void storeJoyFactor(JoyPidPage::Box box, int32_t axis, int32_t value)
{
    switch (box) {
    case JoyPidPage::kProportional:
        return gCncSettings.setJoyProportional(axis, value);
    case JoyPidPage::kDerivative:
        return gCncSettings.setJoyDerivative(axis, value);
    case JoyPidPage::kIntegral:
        return gCncSettings.setJoyIntegral(axis, value);
    default:
        return gCncSettings.setJoyIntegralLimit(axis, value);
    }
}

}  // namespace

CncJoystickPidSetupWindow::CncJoystickPidSetupWindow()
{
    // The bus keeps a name's first registration; each run of the program starts its own.
    CMD_Register(cmd::kJoystickPidButtonHandler, joystickPidButtonCommand);
    gJoystickPidSetupWindow = this;
    // Fills mAxes and returns how many of its entries count. Throughout the page k gives the
    // column and mAxes[k] the array index: with axes 0 and 3, the boxes of axis 3 stand in column
    // 1 at 195 + 110 = 305.
    mAxisCount = cncPageAxes(mAxes);
    addCncPart(*this, CountPtr<Control>(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, 634, 494))));
    addCncPart(*this, cncLabel(10, 20, 180, 30, "Enable"));
    for (int32_t k = 0; k < mAxisCount; ++k) {
        const int32_t axis = mAxes[k];
        addCncPart(*this, cncLabel(205 + kJoyColumn * k, 20, 25, 30, cncAxisKey(axis)));
        mEnable[axis] = cncCheckBox(235 + kJoyColumn * k, 20);
        addCncPart(*this, mEnable[axis]);
    }
    for (int32_t box = 0; box < kBoxCount; ++box) {
        // The shared gain rows serve the boxes before kDrift, which therefore has to stay behind
        // the four factors in the enum. It lands at 80 + 30 * 4 = 200, above the buttons at 260.
        const CncBoxRow& row = box == kDrift ? kJoyDriftRow : kCncGainRows[box];
        const int32_t top = 80 + 30 * box;
        addCncPart(*this, cncLabel(10, top, 180, 30, row.label));
        for (int32_t k = 0; k < mAxisCount; ++k) {
            mBoxes[box][mAxes[k]] = cncBox(195 + kJoyColumn * k, top, row, 75);
            addCncPart(*this, mBoxes[box][mAxes[k]]);
        }
    }
    addCncPart(*this, cncButton(200, 260, kTest, cmd::kJoystickPidButtonHandler.text, "Test", 14));
    addCncPart(*this, cncButton(390, 260, kStop, cmd::kJoystickPidButtonHandler.text, "Stop!", 16));
    load();
}

// The global pointer must not outlive the page, because the button command calls through it after
// no more than a null test.
CncJoystickPidSetupWindow::~CncJoystickPidSetupWindow() { releasePagePointer(gJoystickPidSetupWindow, this); }

void CncJoystickPidSetupWindow::load()
{
    acceptInput();
    clearChildFocus();
    if (mAxisCount > 0 && mBoxes[kProportional][mAxes[0]].isValid())
        mBoxes[kProportional][mAxes[0]]->setFocus(true);
    for (int32_t k = 0; k < mAxisCount; ++k) {
        const int32_t axis = mAxes[k];
        if (mEnable[axis].isValid())
            mEnable[axis]->setChecked(gCncSettings.getJoyPidEnable(axis));
        for (int32_t box = 0; box < kDrift; ++box)
            if (mBoxes[box][axis].isValid())
                mBoxes[box][axis]->setValueText(QuickString(long(joyFactor(static_cast<Box>(box), axis))));
        if (mBoxes[kDrift][axis].isValid())
            mBoxes[kDrift][axis]->setValueText(QuickString(gCncSettings.getDriftOffset(axis)));
    }
}

// A factor or drift offset is stored only if its box yields a number; otherwise the stored value
// stays and the initial 0 is not written.
void CncJoystickPidSetupWindow::save()
{
    acceptInput();
    for (int32_t k = 0; k < mAxisCount; ++k) {
        const int32_t axis = mAxes[k];
        if (mEnable[axis].isValid())
            gCncSettings.setJoyPidEnable(axis, mEnable[axis]->isChecked());
        for (int32_t box = 0; box < kDrift; ++box) {
            int32_t value = 0;
            if (mBoxes[box][axis].isValid() && typedLong(*mBoxes[box][axis], value))
                storeJoyFactor(static_cast<Box>(box), axis, value);
        }
        double drift = 0.0;
        if (mBoxes[kDrift][axis].isValid() && typedDouble(*mBoxes[kDrift][axis], drift))
            gCncSettings.setDriftOffset(axis, drift);
    }
    gCncSettings.applyPidSettings();
}

// Saving first makes Test run with the values on the screen. Any id other than kTest switches
// control off. The axes to switch on come from the general CNC enable, not from the check boxes of
// this page, and axes without a column stay false.
void CncJoystickPidSetupWindow::handleButton(int16_t id)
{
    save();
    if (id != kTest) {
        switchCncOff();
        return;
    }
    bool on[4] = {};
    for (int32_t k = 0; k < mAxisCount; ++k)
        on[mAxes[k]] = gCncSettings.getCncEnable(mAxes[k]);
    switchCncOn(on);
}

CountPtr<Control> makeCncJoystickPidPage() { return CountPtr<Control>(new (std::nothrow) CncJoystickPidSetupWindow()); }

// Without a readable id or an open page nothing happens, and the result is 0 all the same.
int32_t joystickPidButtonCommand(ParamList& input, ParamList&, ParamList&)
{
    int16_t id = 0;
    if (input.getShort(0, id) && gJoystickPidSetupWindow != nullptr)
        gJoystickPidSetupWindow->handleButton(id);
    return 0;
}
