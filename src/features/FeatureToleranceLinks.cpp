/*
 * Copies one feature out of gFeatureList into the flat view that the tolerance evaluations read.
 */
#include "features/FeatureToleranceLinks.h"

#include "features/Feature.h"
#include "features/FeatureList.h"
#include "posvec/Error.h"

bool FeatureToleranceLinks::findFeature(int32_t id, TolFeatureView& out)
{
    CountPtr<Feature> feature;
    if (!gFeatureList.isValid() || !gFeatureList->findById(id, feature))
        return false;
    // The view is built aside and handed over at the end, so a failed lookup leaves out as it was.
    TolFeatureView view;
    view.id = feature->getId();
    view.type = feature->getType();
    view.projectionCode = feature->getProjectionCode();
    view.pointCount = feature->getPointCount();
    // A cylinder whose axis has no length has no plane across it.
    try {
        view.hasAxisProjection = feature->getAxisProjection(view.axisProjection);
    } catch (const Error&) {
        // An Error costs just the axis projection; the lookup still succeeds with the remaining
        // fields filled.
        view.hasAxisProjection = false;
    }
    view.label = feature->getLabel();
    view.result = feature->getMathFeat();
    view.points = feature->getProbedPoints();
    out = view;
    return true;
}

FeatureToleranceLinks& featureToleranceLinks()
{
    static FeatureToleranceLinks links;
    return links;
}
