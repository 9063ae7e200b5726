/*
 * Builds a page with three check boxes and a debounce time for each CNC axis and moves them to and
 * from the limit switch settings in gCncSettings. The constructor fetches the list of axes once
 * and ends with load(); load() and save() walk the same list, and save() finishes by applying the
 * whole group. Controls are stored by axis number but placed by their position in that list.
 */
#include "cnc/CncLimitSwitchPage.h"

#include "cnc/CncPageParts.h"
#include "cnc/CncSettings.h"
#include "string/QuickString.h"
#include "ui/DeepControl.h"
#include "ui/EditBox.h"

#include <new>

namespace {

using LimitPage = CncLimitSwitchSetupWindow;

constexpr int32_t kLimitColumn = 110;
// The rows of the check boxes: the enables beside the axis letters, then active high, reversed.
constexpr int32_t kLimitCheckTops[LimitPage::kCheckCount] = {20, 80, 110};
// Indexed by the same check number as kLimitCheckTops and the states in load(); the three must
// keep one order.
const char* const kLimitLabels[LimitPage::kCheckCount] = {"Enable", "ActiveHigh", "SetupAxisReversed"};
constexpr int32_t kLimitDebounceTop = 140;

}  // namespace

CncLimitSwitchSetupWindow::CncLimitSwitchSetupWindow()
{
    mAxisCount = cncPageAxes(mAxes);
    addCncPart(*this, CountPtr<Control>(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, 634, 494))));
    for (int32_t check = 0; check < kCheckCount; ++check) {
        addCncPart(*this, cncLabel(10, kLimitCheckTops[check], 180, 30, kLimitLabels[check]));
        for (int32_t k = 0; k < mAxisCount; ++k) {
            const int32_t axis = mAxes[k];
            // The axis letter is added in the enable row alone and heads the column for the rows
            // below. For k = 2 it stands at 420 and the check boxes at 450.
            if (check == kEnable)
                addCncPart(*this, cncLabel(200 + kLimitColumn * k, kLimitCheckTops[check], 25, 30, cncAxisKey(axis)));
            mChecks[check][axis] = cncCheckBox(230 + kLimitColumn * k, kLimitCheckTops[check]);
            addCncPart(*this, mChecks[check][axis]);
        }
    }
    addCncPart(*this, cncLabel(10, kLimitDebounceTop, 180, 30, "DebounceTime"));
    for (int32_t k = 0; k < mAxisCount; ++k) {
        mDebounce[mAxes[k]] =
            cncBox(195 + kLimitColumn * k, kLimitDebounceTop, EditBox::kDecimalText, 4, "0.0", "100.0", 75);
        addCncPart(*this, mDebounce[mAxes[k]]);
    }
    load();
}

void CncLimitSwitchSetupWindow::load()
{
    acceptInput();
    clearChildFocus();
    if (mAxisCount > 0 && mDebounce[mAxes[0]].isValid())
        mDebounce[mAxes[0]]->setFocus(true);
    for (int32_t k = 0; k < mAxisCount; ++k) {
        const int32_t axis = mAxes[k];
        // Listed in the order of the check numbers, since the loop below uses them as the index.
        const bool states[kCheckCount] = {gCncSettings.getLimitEnable(axis), gCncSettings.getLimitActiveHigh(axis),
                                          gCncSettings.getLimitReverse(axis)};
        for (int32_t check = 0; check < kCheckCount; ++check)
            if (mChecks[check][axis].isValid())
                mChecks[check][axis]->setChecked(states[check]);
        if (mDebounce[axis].isValid())
            mDebounce[axis]->setValueText(QuickString(gCncSettings.getLimitDebounceTime(axis)));
    }
}

// The check boxes are stored as they stand, whereas a debounce box without a usable number leaves
// the stored time alone.
void CncLimitSwitchSetupWindow::save()
{
    acceptInput();
    for (int32_t k = 0; k < mAxisCount; ++k) {
        const int32_t axis = mAxes[k];
        if (Control* box = part(mChecks[kEnable][axis]))
            gCncSettings.setLimitEnable(axis, box->isChecked());
        if (Control* box = part(mChecks[kReversed][axis]))
            gCncSettings.setLimitReverse(axis, box->isChecked());
        if (Control* box = part(mChecks[kActiveHigh][axis]))
            gCncSettings.setLimitActiveHigh(axis, box->isChecked());
        // The page has no control for this setting; each save sets it to true for every axis
        // shown.
        gCncSettings.setLimitOneSided(axis, true);
        double seconds = 0.0;
        if (mDebounce[axis].isValid() && typedDouble(*mDebounce[axis], seconds))
            gCncSettings.setLimitDebounceTime(axis, seconds);
    }
    // Comes after the loop, so that the values of all the axes are in place when the group is
    // applied.
    gCncSettings.applyLimitSwitchSettings();
}

// If there is no memory for the page, the nothrow form yields null and the result is an empty
// pointer, not an exception.
CountPtr<Control> makeCncLimitSwitchPage() { return CountPtr<Control>(new (std::nothrow) CncLimitSwitchSetupWindow()); }
