// The part model's answers to the modules below the features.
#include "tarvo/Wiring.h"

#include "features/PartModelService.h"

void installFeatureLinks()
{
    setPartModel(&partModelService());
    setDatumFeatureList(&datumFeatureListService());
}

void restoreFeatureLinks()
{
    setPartModel(nullptr);
    setDatumFeatureList(nullptr);
}
