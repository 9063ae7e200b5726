#pragma once
// The CNC general setup page: the machine-wide CNC switches and delays (open-loop joystick mode,
// amplifier inhibit, the first-move warning of part programs, following errors at start-up,
// debugging, the continuation zone, the default fixturing mode and the video probe's delay). A
// save stores every shown value and sends the general group to the board.

#include "containers/CountPtr.h"
#include "screens/core/SetupPage.h"

#include <array>

class CncGeneralSetupWindow : public SetupPage {
public:
    enum Row : int32_t {
        kOpenLoopMode,
        kOpenLoopLevel,
        kInhibitAmpStop,
        kAmpInhibitLevel,
        kWarnOnFirstMove,
        kDisableFollowingErrors,
        kDebugging,
        kInhibitDelay,
        kConZoneDebounce,
        kConZoneTimeout,
        kFixturingMode,
        kVedMoveDelay,
        kRowCount
    };

    CncGeneralSetupWindow();
    ~CncGeneralSetupWindow() override;

    void save() override;
    void load() override;

    // A row's control and label; null for a row that is not built.
    Control* control(Row row) const { return mControls[row].isValid() ? &*mControls[row] : nullptr; }
    Control* label(Row row) const { return mLabels[row].isValid() ? &*mLabels[row] : nullptr; }

private:
    std::array<CountPtr<Control>, kRowCount> mControls;
    std::array<CountPtr<Control>, kRowCount> mLabels;
};

CountPtr<Control> makeCncGeneralPage();
