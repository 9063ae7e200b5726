// The part model's answers to the modules below the features.
#include "tarvo/Wiring.h"

#include "features/PartModelService.h"

void installFeatureLinks()
{
    setPartModel(&partModelService());
    setDatumFeatureList(&datumFeatureListService());
    setListPaneView(&listPaneViewService());
}

void restoreFeatureLinks()
{
    setPartModel(nullptr);
    setDatumFeatureList(nullptr);
    setListPaneView(nullptr);
}
