// What the coordinate system asks of the feature list, and what the rotate-axis and offset
// windows ask of the feature model: the feature model's own answers.
#include "tarvo/Wiring.h"

#include "features/Feature.h"
#include "features/FeatureDatumLinks.h"
#include "features/FeatureList.h"
#include "geometry/DatumFeatureLinks.h"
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
    setDatumFeatureLinks(&featureDatumLinks());
    setFeatureCreationLinks(&gFeatureCreation);
}

void restoreFeatureLinks()
{
    setFeatureCreationLinks(nullptr);
    setDatumFeatureLinks(nullptr);
}
