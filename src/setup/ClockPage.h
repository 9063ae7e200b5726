#pragma once
// The clock page: the real-time clock's date and time as read when the page was loaded, and the
// clock set from them. Only a changed entry sets the clock (else leaving a minute later would set
// it back a minute), and then with the whole date and time entered, each brought to the nearest
// valid value (year 2006 .. 2099, the month's last day, hour 0 .. 23, minutes and seconds
// 0 .. 59). An emptied box keeps the value it showed.

#include "containers/CountPtr.h"
#include "screens/core/SetupPage.h"
#include "string/QuickString.h"

#include <cstdint>

class SetupCenterClockWindow : public SetupPage {
public:
    enum Field : int32_t { kYear, kMonth, kDay, kHours, kMinutes, kSeconds, kFieldCount };

    SetupCenterClockWindow();

    void save() override;
    void load() override;

    Control* field(Field which) const { return mFields[which].isValid() ? &*mFields[which] : nullptr; }

private:
    // The entry of a field as a number; the value shown at load when it was emptied.
    int32_t entered(Field which);

    CountPtr<Control> mFields[kFieldCount];
    int32_t mLoaded[kFieldCount] = {};
};

CountPtr<Control> makeClockPage();
