/*
 * Copies the grid correction's current answer into mNlecActive and returns it.
 */
#include "features/FeatureState.h"

#include "features/FeatureNeighbours.h"

bool FeatureFlags::updateNlecFlag()
{
    mNlecActive = featureNeighbours::canGridCorrect();
    return mNlecActive;
}
