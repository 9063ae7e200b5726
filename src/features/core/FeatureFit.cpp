/*
 * Builds a fit result that takes over the passed feature pointer, optionally with a status.
 */
#include "features/core/FeatureFit.h"

#include "features/core/Feature.h"

#include <utility>

FeatureFit::FeatureFit(CountPtr<Feature> finished) : feature(std::move(finished)) {}

FeatureFit::FeatureFit(CountPtr<Feature> finished, int32_t status) : feature(std::move(finished)), fitStatus(status) {}
