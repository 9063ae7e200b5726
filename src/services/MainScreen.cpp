/*
 * Supplies the fallback MainScreen and the pointer that decides which object answers. Callers go
 * through mainScreen(); an installed subclass answers with its overrides, and a method it leaves
 * alone lands in the bodies here, which log and then do nothing or return false.
 */
#include "services/MainScreen.h"

#include "module/NotConnected.h"

namespace {

MainScreen gDefaultMainScreen;
MainScreen* gMainScreen = &gDefaultMainScreen;

}  // namespace

void MainScreen::markWindowDirty(int16_t) { logNotConnected("MainScreen::markWindowDirty"); }

void MainScreen::repaintPointCount() { logNotConnected("MainScreen::repaintPointCount"); }

void MainScreen::repaintPartial() { logNotConnected("MainScreen::repaintPartial"); }

void MainScreen::showMainScreen() { logNotConnected("MainScreen::showMainScreen"); }

void MainScreen::beginMeasurementEvent(ParamList&) { logNotConnected("MainScreen::beginMeasurementEvent"); }

bool MainScreen::handleKeyPress(int32_t)
{
    logNotConnected("MainScreen::handleKeyPress");
    return false;
}

void MainScreen::setViewMode(int32_t, bool) { logNotConnected("MainScreen::setViewMode"); }

void MainScreen::selectMeasureTab() { logNotConnected("MainScreen::selectMeasureTab"); }

void MainScreen::printFeatureView(const CountPtr<Feature>&) { logNotConnected("MainScreen::printFeatureView"); }

// The path argument stays as the caller passed it, so it holds a chosen file only after true.
bool MainScreen::askOpenFileName(String&)
{
    logNotConnected("MainScreen::askOpenFileName");
    return false;
}

void MainScreen::systemStatusStep() { logNotConnected("MainScreen::systemStatusStep"); }

void MainScreen::idleTick() { logNotConnected("MainScreen::idleTick"); }

// Neither corner is written, so low and high carry no box after false.
bool MainScreen::isInsideStepFeatureBox(double, PosVec&, PosVec&)
{
    logNotConnected("MainScreen::isInsideStepFeatureBox");
    return false;
}

void MainScreen::paintFeatureViewFrame(DeviceContext&, const ScrRect&)
{
    logNotConnected("MainScreen::paintFeatureViewFrame");
}

MainScreen& mainScreen() { return *gMainScreen; }

// mainScreen() dereferences the pointer unchecked, so null is swapped for the default here. Pass
// null before destroying an installed object.
void setMainScreen(MainScreen* mainScreen) { gMainScreen = mainScreen != nullptr ? mainScreen : &gDefaultMainScreen; }
