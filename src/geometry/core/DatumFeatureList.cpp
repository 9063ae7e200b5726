/*
 * Keeps the installed feature list in use, falling back to an empty one that finds no features.
 */
#include "geometry/core/DatumFeatureList.h"

namespace {

DatumFeatureList gEmptyList;
DatumFeatureList* gList = &gEmptyList;

}  // namespace

DatumFeatureList& datumFeatureList() { return *gList; }

void setDatumFeatureList(DatumFeatureList* list) { gList = list != nullptr ? list : &gEmptyList; }
