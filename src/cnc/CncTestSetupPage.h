#pragma once
// The CNC test page ("CncTest"): every CNC axis in a column, its CNC enable and test distance and
// its live servo values; Test moves all enabled axes together between the test home and home plus
// their test distances, Random runs the random-move test, SetHome takes the test home, STOP!
// switches CNC control off. Every button and every save stops a running random-move test first.

#include "cnc/CncTestMotion.h"
#include "containers/CountPtr.h"
#include "screens/core/SetupPage.h"

#include <cstdint>

class ParamList;

class CncTestSetupWindow : public SetupPage {
public:
    enum Button : int16_t { kTest, kRandom, kSetHome, kStop };

    CncTestSetupWindow();
    ~CncTestSetupWindow() override;

    void save() override;
    void load() override;

    void handleButton(int16_t id);
    void updateLiveValues();

    bool testDirection() const { return mTestDirection; }
    // Null for an axis without a column.
    Control* enableBox(int32_t axis) const { return part(mEnable[axis]); }
    Control* distanceBox(int32_t axis) const { return part(mDistance[axis]); }
    Control* liveField(int32_t axis, int32_t field) const { return part(mLive[field][axis]); }

private:
    static Control* part(const CountPtr<Control>& control) { return control.isValid() ? &*control : nullptr; }

    bool mTestDirection = false;
    int32_t mAxes[4] = {};
    int32_t mAxisCount = 0;
    CountPtr<Control> mEnable[4];
    CountPtr<Control> mDistance[4];
    CountPtr<Control> mLive[kLiveFieldCount][4];
};

extern CncTestSetupWindow* gCncTestSetupWindow;

CountPtr<Control> makeCncTestSetupPage();
int32_t cncTestButtonCommand(ParamList& input, ParamList& output, ParamList& registered);
void testPageIdleCallback(void* userData);
