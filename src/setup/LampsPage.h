#pragma once
// The lamps page: for each enabled light (bottom, top, quad) whether its output is inverted and
// its output voltage window. With the USB light controller the window does not apply and only
// the inverted switches show. The quad light's values go to all four of its outputs. An emptied
// voltage box keeps its setting.

#include "containers/CountPtr.h"
#include "screens/core/SetupPage.h"

#include <cstdint>

class SetupCenterLampsWindow : public SetupPage {
public:
    static constexpr int32_t kBlocks = 3;  // bottom, top, quad
    enum Part : int32_t { kInverted, kMaxVoltage, kMinVoltage, kMaxLabel, kMinLabel, kPartCount };

    SetupCenterLampsWindow();

    void save() override;
    void load() override;

    // Null for a block that is not built.
    Control* part(int32_t block, Part which) const
    {
        return mParts[which][block].isValid() ? &*mParts[which][block] : nullptr;
    }

private:
    CountPtr<Control> mParts[kPartCount][kBlocks];
};

CountPtr<Control> makeLampsPage();
