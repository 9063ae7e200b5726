#pragma once
// The feature view's client of the test programs with the screens' part recorded and answered:
// the frames painted, and the step's box with whether the position lies in it, held as members.
// Installed while it lives.

#include "features/view/FeatureViewClient.h"
#include "posvec/PosVec.h"
#include "services/ScopedService.h"
#include "support/fakes/FeatureViewClientThroughServices.h"

class RecordingFeatureViewClient : public FeatureViewClientThroughServices {
public:
    void paintFrame(DeviceContext&, const ScrRect&) override { ++frames; }

    // The answers.
    bool insideStepBox = false;
    PosVec stepBoxLow{0, 0, 0}, stepBoxHigh{10, 5, 2};
    // The calls.
    int frames = 0;

protected:
    bool stepBoxAround(double, PosVec& low, PosVec& high) override
    {
        low = stepBoxLow;
        high = stepBoxHigh;
        return insideStepBox;
    }

private:
    ScopedService<FeatureViewClient> mInstalled{this, featureViewClient, setFeatureViewClient};
};
