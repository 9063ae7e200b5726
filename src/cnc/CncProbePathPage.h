#pragma once
// The probe path page ("ProbePath"): the optical edge's probing and non-probing velocities, in
// percent, and its approach and search distances. They are read where they are used; a save
// sends only the retract distance of their group to the board.

#include "containers/CountPtr.h"
#include "screens/core/SetupPage.h"

#include <cstdint>

class CncProbePathSetupWindow : public SetupPage {
public:
    enum Box : int32_t { kProbingVelocity, kNonProbingVelocity, kApproach, kSearch, kBoxCount };

    CncProbePathSetupWindow();

    void save() override;
    void load() override;

    Control* box(Box which) const { return mBoxes[which].isValid() ? &*mBoxes[which] : nullptr; }

private:
    CountPtr<Control> mBoxes[kBoxCount];
};

CountPtr<Control> makeCncProbePathPage();
