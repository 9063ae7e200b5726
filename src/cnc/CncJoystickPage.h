#pragma once
// The joystick setup page: per CNC axis column whether the joystick drives the axis, its deadband,
// direction, normal, fine and exponential response, for Z and Q the channel it shares, the
// calibration voltages and the live voltage of each channel. "Teach Joystick" calibrates the
// channels' centres and extremes. A save stores the shown axes and sends the joystick group.

#include "containers/CountPtr.h"
#include "screens/core/SetupPage.h"

#include <array>

class CncJoystickSetupWindow : public SetupPage {
public:
    enum Field : int32_t {
        kEnable,
        kDeadband,
        kReversed,
        kNormal,
        kFine,
        kExpo,
        kMax,
        kCenter,
        kMin,
        kCurrent,
        kFieldCount
    };

    CncJoystickSetupWindow();
    ~CncJoystickSetupWindow() override;

    void save() override;
    void load() override;
    // The live voltages into the Current(v) row, while the page is the open setup page and the
    // display is on.
    void showCurrentVoltages();

    // Null for an axis without a column.
    Control* control(Field field, int32_t axis) const;
    // The Z (2) or Q (3) share selector; null when not shown.
    Control* shareChoice(int32_t axis) const;
    Control* teachButton() const { return mTeach.isValid() ? &*mTeach : nullptr; }

private:
    std::array<std::array<CountPtr<Control>, 4>, kFieldCount> mControls;
    CountPtr<Control> mZShare;
    CountPtr<Control> mQShare;
    CountPtr<Control> mTeach;
};

// The calibration's working values per channel: the smallest and largest voltage seen and the
// centre voltage.
struct JoystickTeachValues {
    double min = 0.0;
    double max = 0.0;
    double center = 0.0;
};
extern std::array<JoystickTeachValues, 4> gJoystickTeachValues;

class ParamList;
// "Teach Joystick": the calibration; returns 0.
int32_t teachJoystickCommand(ParamList& input, ParamList& output, ParamList& registered);

CountPtr<Control> makeCncJoystickPage();
