/*
 * Forwards the main screens' measurement requests to the installed links, with defaults that begin
 * nothing and take no key. Most defaults are fixed answers; the point check alone works from the
 * shared measurement state.
 */
#include "screens/MainMeasureLinks.h"

#include "features/Feature.h"
#include "features/FeatureList.h"
#include "module/NotConnected.h"
#include "screens/MainState.h"

namespace {

MainMeasureLinks gDefaultMeasure;
MainMeasureLinks* gMeasure = &gDefaultMeasure;

}  // namespace

void MainMeasureLinks::beginMeasurement(int32_t, bool) { logNotConnected("MainMeasureLinks::beginMeasurement"); }

void MainMeasureLinks::beginSkewOrLevelMeasurement(int32_t)
{
    logNotConnected("MainMeasureLinks::beginSkewOrLevelMeasurement");
}

void MainMeasureLinks::getNeededPointCount(int32_t) { logNotConnected("MainMeasureLinks::getNeededPointCount"); }

int32_t MainMeasureLinks::finishMeasurement(bool)
{
    logNotConnected("MainMeasureLinks::finishMeasurement");
    return 0;
}

bool MainMeasureLinks::hasEnoughPoints(int32_t& missing)
{
    logNotConnected("MainMeasureLinks::hasEnoughPoints");
    // With a minimum of 3 and 1 point entered, missing is 2 and the answer false. Without a
    // measured feature one point is enough, and surplus points give 0, never a negative count.
    const int32_t minimum = gMeasuredFeature.isValid() ? gMeasuredFeature->getMinPoints() : 1;
    missing = minimum > gPointsEntered ? minimum - gPointsEntered : 0;
    return missing == 0;
}

bool MainMeasureLinks::keyPress(int32_t)
{
    logNotConnected("MainMeasureLinks::keyPress");
    return false;
}

bool MainMeasureLinks::runNistTest()
{
    logNotConnected("MainMeasureLinks::runNistTest");
    return false;
}

bool MainMeasureLinks::changeMagicType(int32_t)
{
    logNotConnected("MainMeasureLinks::changeMagicType");
    return false;
}

MainMeasureLinks& mainMeasureLinks() { return *gMeasure; }

// Null returns to the default object, so mainMeasureLinks() always has something to refer to.
void setMainMeasureLinks(MainMeasureLinks* links) { gMeasure = links != nullptr ? links : &gDefaultMeasure; }
