#pragma once
// The limit switch page ("LimitSwitch"): per CNC axis whether its two limit switches are enabled,
// active high and reversed, and their debounce time; a save sends all eight switches to the board.

#include "containers/CountPtr.h"
#include "screens/core/SetupPage.h"

#include <cstdint>

class CncLimitSwitchSetupWindow : public SetupPage {
public:
    enum Check : int32_t { kEnable, kActiveHigh, kReversed, kCheckCount };

    CncLimitSwitchSetupWindow();

    void save() override;
    void load() override;

    // Null for an axis without a column.
    Control* checkBox(Check check, int32_t axis) const { return part(mChecks[check][axis]); }
    Control* debounceBox(int32_t axis) const { return part(mDebounce[axis]); }

private:
    static Control* part(const CountPtr<Control>& control) { return control.isValid() ? &*control : nullptr; }

    int32_t mAxes[4] = {};
    int32_t mAxisCount = 0;
    CountPtr<Control> mChecks[kCheckCount][4];
    CountPtr<Control> mDebounce[4];
};

CountPtr<Control> makeCncLimitSwitchPage();
