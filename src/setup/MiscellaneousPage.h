#pragma once
// The miscellaneous page: the touch screen (calibration grid, cursor, repeat delay, pressure,
// touch zone), the distance after which the main screen returns to the DRO, the brightness, the
// Extra tab and the program end message. It starts the touch-screen calibration by its button,
// by WIDE2 and by itself when the grid size changes, and takes the result of a calibration made
// while setup is open. An emptied box keeps its setting.

#include "containers/CountPtr.h"
#include "screens/core/SetupPage.h"

#include <cstdint>

class SetupCenterMiscellaneousWindow : public SetupPage {
public:
    enum Value : int32_t {
        kBrightness,
        kGridRows,
        kGridCols,
        kCursor,
        kRepeatDelay,
        kPressure,
        kAutoDroThreshold,
        kTouchZone,
        kExtraTab,
        kEndMessage,
        kCalibrate,
        kValueCount
    };

    SetupCenterMiscellaneousWindow();
    ~SetupCenterMiscellaneousWindow() override;

    bool keyPress(int32_t key) override;
    void save() override;
    void load() override;

    // A calibration finished while setup is open: the calibrated flag and the grid are stored at
    // once, the pressure only shown until the page is saved.
    void applyTouchCalibration(const uint8_t* grid, int32_t pressure);

    Control* value(Value which) const { return mValues[which].isValid() ? &*mValues[which] : nullptr; }

private:
    CountPtr<Control> mValues[kValueCount];
};

// The page on show in the item list, or null.
extern SetupCenterMiscellaneousWindow* gSetupMiscellaneousWindow;

CountPtr<Control> makeMiscellaneousPage();
