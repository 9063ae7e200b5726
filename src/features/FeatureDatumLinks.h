#pragma once
// The feature list's answers to the coordinate system (DatumFeatureLinks): the walk, the lookup,
// the datum series, the frames and the part's record of the features go to gFeatureList. The start-up wiring installs it.

#include "geometry/DatumFeatureLinks.h"

class FeatureDatumLinks final : public DatumFeatureLinks {
public:
    int32_t featureCount() override;
    bool featureAt(int32_t index, int32_t& id, CountPtr<MathFeat>& result) override;
    bool hasFeature(int32_t id) override;
    bool isInDatumSeries(int32_t id) override;
    void markDatumRelated(int32_t id) override;
    bool setReferenceFrame(int32_t index, const CountPtr<RefFrame>& frame, bool force) override;
    bool writeFeatures(TokenFile& file) override;
    bool readFeatures(TokenFile& file) override;
};

FeatureDatumLinks& featureDatumLinks();
