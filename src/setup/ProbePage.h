#pragma once
// The touch-probe page: the probe holder kind, the hard probe, the input's active level, the
// trigger timing and direction threshold, the qualification sphere and start-up switches,
// automatic tip change and teaching, the stack length and the form limit of a qualification.
// Every value goes through the probe settings, which write it at once and tell the board its
// timing and threshold; another holder kind replaces the configured holders.
//
// A time is stored only when it lies within 0 to 60 s, and an emptied box keeps its setting: the
// board must never take an empty or negative debounce or delay time.

#include "containers/CountPtr.h"
#include "screens/core/SetupPage.h"

#include <array>

class SetupCenterProbeWindow : public SetupPage {
public:
    // The value controls, in the order they are held.
    enum Value {
        kDebounce,
        kDelay,
        kThreshold,
        kActiveLevel,
        kHolder,
        kHardProbe,
        kSphereDiameter,
        kQualifyAtStartup,
        kAutoSensing,
        kAutoSensingDistance,
        kFindSphere,
        kStackLength,
        kMaxForm,
        kValueCount
    };

    SetupCenterProbeWindow();
    ~SetupCenterProbeWindow() override;

    void save() override;
    void load() override;

    Control* control(Value value) const { return mValues[value].isValid() ? &*mValues[value] : nullptr; }

private:
    std::array<CountPtr<Control>, kValueCount> mValues;
};

CountPtr<Control> makeProbePage();
