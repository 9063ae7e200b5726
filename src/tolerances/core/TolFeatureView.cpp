/*
 * Keeps one shared finder pointer that starts at gEmpty and returns there on null.
 */
#include "tolerances/core/TolFeatureView.h"

namespace {

TolFeatureFinder gEmpty;
TolFeatureFinder* gFinder = &gEmpty;

}  // namespace

TolFeatureFinder& tolFeatureFinder() { return *gFinder; }

void setTolFeatureFinder(TolFeatureFinder* finder) { gFinder = finder != nullptr ? finder : &gEmpty; }
