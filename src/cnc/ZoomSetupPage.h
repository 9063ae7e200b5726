#pragma once
// The zoom setup page ("Zoom"): the motorised zoom's drive settings and its table of positions in
// counts, shown one position at a time (position n is entry n - 1), with buttons to add a
// position, go to the one shown, home and stop the zoom. The values reach gZoom only on save.

#include "containers/CountPtr.h"
#include "screens/core/SetupPage.h"

#include <cstdint>

class ParamList;

class ZoomSetupWindow : public SetupPage {
public:
    enum Box : int32_t {
        kMaxVelocity,
        kStepTime,
        kMaxCounts,
        kTimeout,
        kBacklashCounts,
        kParkPosition,
        kLimitBacklash,
        kBoxCount
    };
    enum Check : int32_t {
        kBacklashUp,
        kMotorReversed,
        kSwappedLimits,
        kLimit1High,
        kStepAndDir,
        kLimit2High,
        kCheckCount
    };

    ZoomSetupWindow();
    ~ZoomSetupWindow() override;

    void save() override;
    void load() override;
    void nextPosition();
    void handleButton(int16_t id);

    int32_t getPositionNumber() const { return mPositionNumber; }
    Control* box(Box which) const { return part(mBoxes[which]); }
    Control* checkBox(Check which) const { return part(mChecks[which]); }
    Control* limitsChoice() const { return part(mNumLimits); }
    Control* positionButton() const { return part(mPositionButton); }
    Control* countsBox() const { return part(mCounts); }

private:
    static Control* part(const CountPtr<Control>& control) { return control.isValid() ? &*control : nullptr; }
    void storeCounts();

    int32_t mPositionNumber = 1;
    CountPtr<Control> mBoxes[kBoxCount];
    CountPtr<Control> mChecks[kCheckCount];
    CountPtr<Control> mNumLimits;
    CountPtr<Control> mPositionButton;
    CountPtr<Control> mCounts;
};

extern ZoomSetupWindow* gZoomSetupWindow;

CountPtr<Control> makeZoomSetupPage();
// "Increment Zoom Position" and "Zoom Button Handler" (argument 0: the button's id).
int32_t incrementZoomPositionCommand(ParamList& input, ParamList& output, ParamList& extra);
int32_t zoomButtonCommand(ParamList& input, ParamList& output, ParamList& extra);
