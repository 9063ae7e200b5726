#pragma once
// The servo PID page ("CncSetup"): one CNC axis at a time, its motion limits, servo gains,
// following error, continuation zone, drift offset, motor switches, CNC enable and test
// distance; Test moves the axis between its test home and home plus the test distance, DriftTest
// puts out zero drift volts until the next save, Stop! switches CNC control off. The axis's live
// servo values run on the idle tick while the page is on show.

#include "containers/CountPtr.h"
#include "screens/core/SetupPage.h"

#include <cstdint>

class ParamList;

class CncPidSetupWindow : public SetupPage {
public:
    // The rows that hold a linear and a rotary box, in their order on the page.
    enum Pair : int32_t { kVelocity, kAcceleration, kJerk, kFollowLimit, kConZone, kTestDistance, kPairCount };
    enum Gain : int32_t { kProportional, kDerivative, kIntegral, kIntegralLimit, kGainCount };
    enum Check : int32_t { kReverse, kStepper, kEnable, kCheckCount };
    enum Button : int16_t { kTest, kSetHome, kDriftTest, kStop };

    CncPidSetupWindow();
    ~CncPidSetupWindow() override;

    void save() override;
    void load() override;

    void showAxis();
    // The selector moved: the shown axis's values are stored, then the newly selected axis shown.
    void selectAxis();
    void handleButton(int16_t id);
    void updateLiveValues();

    int32_t shownAxis() const { return mAxis; }
    bool testDirection(int32_t axis) const { return mTestDirection[axis]; }
    Control* selector() const { return part(mSelector); }
    Control* linearBox(Pair pair) const { return part(mLinear[pair]); }
    Control* rotaryBox(Pair pair) const { return part(mRotary[pair]); }
    Control* gainBox(Gain gain) const { return part(mGains[gain]); }
    Control* driftBox() const { return part(mDrift); }
    Control* checkBox(Check check) const { return part(mChecks[check]); }
    Control* liveField(int32_t field) const { return part(mLive[field]); }

private:
    static Control* part(const CountPtr<Control>& control) { return control.isValid() ? &*control : nullptr; }
    // The value box of a pair for the shown axis.
    Control* pairBox(Pair pair) const;

    bool mLoaded = false;
    bool mTestDirection[4] = {};
    int32_t mAxis = 0;
    int32_t mAxes[4] = {};
    int32_t mAxisCount = 0;
    CountPtr<Control> mSelector;
    CountPtr<Control> mLinear[kPairCount];
    CountPtr<Control> mRotary[kPairCount];
    CountPtr<Control> mGains[kGainCount];
    CountPtr<Control> mDrift;
    CountPtr<Control> mChecks[kCheckCount];
    CountPtr<Control> mLive[7];
};

extern CncPidSetupWindow* gCncPidSetupWindow;

CountPtr<Control> makeCncPidSetupPage();
int32_t loadCncPidSetupCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t pidButtonCommand(ParamList& input, ParamList& output, ParamList& registered);
void pidPageIdleCallback(void* userData);
