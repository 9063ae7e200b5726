#pragma once
// The joystick PID page ("JoystickPid"): per CNC axis whether it takes servo factors of its own
// while the joystick drives it, those four factors and the axis's drift offset; Test switches CNC
// control on for the axes enabled for CNC, Stop! off, both without changing the CNC mode.

#include "containers/CountPtr.h"
#include "screens/core/SetupPage.h"

#include <cstdint>

class ParamList;

class CncJoystickPidSetupWindow : public SetupPage {
public:
    // The boxes of a column below its enable check box.
    enum Box : int32_t { kProportional, kDerivative, kIntegral, kIntegralLimit, kDrift, kBoxCount };
    enum Button : int16_t { kTest, kStop };

    CncJoystickPidSetupWindow();
    ~CncJoystickPidSetupWindow() override;

    void save() override;
    void load() override;
    void handleButton(int16_t id);

    // Null for an axis without a column.
    Control* enableBox(int32_t axis) const { return part(mEnable[axis]); }
    Control* valueBox(Box box, int32_t axis) const { return part(mBoxes[box][axis]); }

private:
    static Control* part(const CountPtr<Control>& control) { return control.isValid() ? &*control : nullptr; }

    int32_t mAxes[4] = {};
    int32_t mAxisCount = 0;
    CountPtr<Control> mEnable[4];
    CountPtr<Control> mBoxes[kBoxCount][4];
};

extern CncJoystickPidSetupWindow* gJoystickPidSetupWindow;

CountPtr<Control> makeCncJoystickPidPage();
int32_t joystickPidButtonCommand(ParamList& input, ParamList& output, ParamList& registered);
