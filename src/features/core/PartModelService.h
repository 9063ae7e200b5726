#pragma once
// The feature model's answers to the modules below it: the coordinate system's walk over the
// feature list, the tolerances' and the part view's lookups, the part's record of the features;
// all go to gFeatureList. The start-up wiring installs it.

#include "geometry/core/DatumFeatureList.h"
#include "services/PartModel.h"
#include "ui/ListPaneView.h"

PartModel& partModelService();
// The datum's walk over gFeatureList, installed with the part model.
DatumFeatureList& datumFeatureListService();
// The list pane's rows as the toolkit paints them, installed with the part model.
ListPaneView& listPaneViewService();

// The supervisor's test fill, a debug aid: 1000 points (i, i + 1, i + 2) added to the list.
void addTestPointFeatures();
