/*
 * Stores whether grid correction applies now, for wasNlecActive to report later.
 */
#include "features/core/FeatureState.h"

#include "features/core/FeatureNeighbours.h"

bool FeatureFlags::updateNlecFlag()
{
    mNlecActive = featureNeighbours::canGridCorrect();
    return mNlecActive;
}
