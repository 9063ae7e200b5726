#pragma once
// The digital positioner page: per CNC axis column whether its positioner drives the axis, its
// direction, normal and fine speeds, acceleration and debounce counts, for Z and Q the input they
// follow, and the live counts of the positioners. A save stores the shown axes and sends the
// positioner group.

#include "containers/CountPtr.h"
#include "screens/core/SetupPage.h"

#include <array>

class CncDigitalPositionerSetupWindow : public SetupPage {
public:
    enum Field : int32_t { kEnable, kReversed, kNormal, kFine, kAccel, kDebounce, kCurrent, kFieldCount };

    CncDigitalPositionerSetupWindow();
    ~CncDigitalPositionerSetupWindow() override;

    void save() override;
    void load() override;
    // The live counts into the current value row, while the page is the open setup page and the
    // display is on.
    void showCurrentValues();

    Control* control(Field field, int32_t axis) const;
    Control* shareChoice(int32_t axis) const;

private:
    std::array<std::array<CountPtr<Control>, 4>, kFieldCount> mControls;
    CountPtr<Control> mZShare;
    CountPtr<Control> mQShare;
};

CountPtr<Control> makeCncDigitalPositionerPage();
