// The part model's answers to the modules below the features, and what the rotate-axis and
// offset windows ask of the feature model and the measurement.
#include "tarvo/Wiring.h"

#include "features/Feature.h"
#include "features/FeatureList.h"
#include "features/PartModelService.h"
#include "geometry/windows/FeatureCreationLinks.h"
#include "measure/CreateSkewWindow.h"

namespace {

class FeatureCreation : public FeatureCreationLinks {
public:
    void createSkewAtAngle(double angle, int32_t code) override { createSkewLine(angle, code); }
    bool setCurrentFeatureOffset(const double values[3], int32_t type) override
    {
        if (!gLastFeature.isValid())
            return false;
        gLastFeature->setOffset(values[0], values[1], values[2], type);
        return true;
    }
};

FeatureCreation gFeatureCreation;

}  // namespace

void installFeatureLinks()
{
    setPartModel(&partModelService());
    setFeatureCreationLinks(&gFeatureCreation);
}

void restoreFeatureLinks()
{
    setFeatureCreationLinks(nullptr);
    setPartModel(nullptr);
}
