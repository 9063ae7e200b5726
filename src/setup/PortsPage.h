#pragma once
// The serial port page: the line settings of port 0, the two delays (stored only) and the format
// of the per-point output. Every save configures port 0 with what is stored, changed or not.

#include "containers/CountPtr.h"
#include "screens/core/SetupPage.h"

#include <array>

class SetupCenterPortsWindow : public SetupPage {
public:
    enum Value { kBaud, kWordLength, kStopBits, kParity, kEocDelay, kEolDelay, kSendOnEdge, kValueCount };

    SetupCenterPortsWindow();
    ~SetupCenterPortsWindow() override;

    void save() override;
    void load() override;

    Control* value(Value which) const { return mValues[which].isValid() ? &*mValues[which] : nullptr; }

private:
    std::array<CountPtr<Control>, kValueCount> mValues;
};

CountPtr<Control> makePortsPage();
