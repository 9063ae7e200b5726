/*
 * Passes the coordinate system's questions about features on to gFeatureList, the one piece of
 * shared state used here. Each method tests the list pointer before using it, so a call made while
 * there is no list answers 0 or false, or does nothing.
 */
#include "features/FeatureDatumLinks.h"

#include "features/Feature.h"
#include "features/FeatureList.h"

int32_t FeatureDatumLinks::featureCount() { return gFeatureList.isValid() ? gFeatureList->getCount() : 0; }

bool FeatureDatumLinks::featureAt(int32_t index, int32_t& id, CountPtr<MathFeat>& result)
{
    CountPtr<Feature> feature;
    // The validity test has to stay on the left, because || then stops before an absent list is
    // dereferenced. On false, id and result keep the caller's values.
    if (!gFeatureList.isValid() || !gFeatureList->getAt(index, feature))
        return false;
    id = feature->getId();
    result = feature->getMathFeat();
    return true;
}

bool FeatureDatumLinks::hasFeature(int32_t id)
{
    CountPtr<Feature> feature;
    return gFeatureList.isValid() && gFeatureList->findById(id, feature);
}

bool FeatureDatumLinks::isInDatumSeries(int32_t id)
{
    return gFeatureList.isValid() && gFeatureList->isInDatumSeries(id);
}

void FeatureDatumLinks::markDatumRelated(int32_t id)
{
    if (gFeatureList.isValid())
        gFeatureList->markDatumRelated(id);
}

bool FeatureDatumLinks::setReferenceFrame(int32_t index, const CountPtr<RefFrame>& frame, bool force)
{
    CountPtr<Feature> feature;
    // False can mean no list, no feature at the index, or a frame that the feature itself refused.
    return gFeatureList.isValid() && gFeatureList->getAt(index, feature) && feature->setReferenceFrame(frame, force);
}

bool FeatureDatumLinks::writeFeatures(TokenFile& file) { return gFeatureList.isValid() && gFeatureList->write(file); }

bool FeatureDatumLinks::readFeatures(TokenFile& file) { return gFeatureList.isValid() && gFeatureList->read(file); }

FeatureDatumLinks& featureDatumLinks()
{
    static FeatureDatumLinks links;
    return links;
}
