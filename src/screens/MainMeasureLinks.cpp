#include "screens/MainMeasureLinks.h"

#include "module/NotConnected.h"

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

void setMainMeasureLinks(MainMeasureLinks* links) { gMeasure = links != nullptr ? links : &gDefaultMeasure; }
