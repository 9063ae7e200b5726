#pragma once
// The shared fake of the part model for the tests below the feature results (settings, devices,
// toolkit), which cannot hold PartModelFake's results: the feature list pane's view (what it
// shows, which row is the current feature) and the settings' test points, recorded. Installed
// while it lives.

#include "services/PartModel.h"
#include "services/ScopedService.h"

#include <cstdint>
#include <vector>

class FeaturePaneFake : public PartModel {
public:
    bool isFeatureListShown() override { return featureListShown; }
    bool isProgramShown() override { return programShown; }
    bool isCurrentFeatureRow(int32_t row) override { return row == currentRow; }
    bool addTestPointFeature(double x, double y, double z) override
    {
        points.push_back({x, y, z});
        return true;
    }

    bool featureListShown = false;
    bool programShown = false;
    int32_t currentRow = -1;
    std::vector<std::vector<double>> points;

private:
    ScopedService<PartModel> mInstalled{this, partModel, setPartModel};
};
