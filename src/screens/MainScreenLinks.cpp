#include "screens/MainScreenLinks.h"

#include "geometry/CoordinateConverter.h"
#include "module/NotConnected.h"
#include "string/String.h"

namespace {

MainMachineLinks gDefaultMachine;
MainSetupLinks gDefaultSetup;
MainMachineLinks* gMachine = &gDefaultMachine;
MainSetupLinks* gSetup = &gDefaultSetup;
MainArchiveLinks gDefaultArchive;
MainArchiveLinks* gArchive = &gDefaultArchive;

}  // namespace


void MainMachineLinks::serviceSerialPorts() { logNotConnected("MainMachineLinks::serviceSerialPorts"); }

void MainMachineLinks::displayedPosition(double& x, double& y, double& z)
{
    logNotConnected("MainMachineLinks::displayedPosition");
    PosVec part;
    gCoordinateConverter.getPartPosition(part);
    x = part.x();
    y = part.y();
    z = part.z();
}

bool MainSetupLinks::isMiscSetupPageOpen()
{
    logNotConnected("MainSetupLinks::isMiscSetupPageOpen");
    return false;
}

void MainSetupLinks::saveSetupPage() { logNotConnected("MainSetupLinks::saveSetupPage"); }

bool MainSetupLinks::isSetupFinishing()
{
    logNotConnected("MainSetupLinks::isSetupFinishing");
    return false;
}

void MainSetupLinks::takeTsCalibration(const uint8_t*, int32_t, int32_t, int32_t)
{
    logNotConnected("MainSetupLinks::takeTsCalibration");
}

void MainSetupLinks::resumeSetupFinish() { logNotConnected("MainSetupLinks::resumeSetupFinish"); }

void MainSetupLinks::makeSetupFrame() { logNotConnected("MainSetupLinks::makeSetupFrame"); }

bool MainSetupLinks::isShownPage(const Control*)
{
    logNotConnected("MainSetupLinks::isShownPage");
    return false;
}

void MainSetupLinks::leaveSetupCentre() { logNotConnected("MainSetupLinks::leaveSetupCentre"); }

MainMachineLinks& mainMachineLinks() { return *gMachine; }
MainSetupLinks& mainSetupLinks() { return *gSetup; }
void setMainMachineLinks(MainMachineLinks* links) { gMachine = links != nullptr ? links : &gDefaultMachine; }
void setMainSetupLinks(MainSetupLinks* links) { gSetup = links != nullptr ? links : &gDefaultSetup; }

int32_t MainMachineLinks::magnificationCount()
{
    logNotConnected("MainMachineLinks::magnificationCount");
    return 0;
}

bool MainMachineLinks::currentMagnification(String&, int32_t&)
{
    logNotConnected("MainMachineLinks::currentMagnification");
    return false;
}

void MainMachineLinks::reselectMagnification() { logNotConnected("MainMachineLinks::reselectMagnification"); }

int32_t MainMachineLinks::currentMagnificationIndex()
{
    logNotConnected("MainMachineLinks::currentMagnificationIndex");
    return -1;
}

bool MainMachineLinks::magnificationLabel(int32_t, String&)
{
    logNotConnected("MainMachineLinks::magnificationLabel");
    return false;
}

void MainMachineLinks::selectMagnification(int32_t) { logNotConnected("MainMachineLinks::selectMagnification"); }

bool MainArchiveLinks::isImageFeatureShown()
{
    logNotConnected("MainArchiveLinks::isImageFeatureShown");
    return false;
}

bool MainArchiveLinks::isFeatureDataMode()
{
    logNotConnected("MainArchiveLinks::isFeatureDataMode");
    return false;
}

void MainArchiveLinks::leaveFeatureData() { logNotConnected("MainArchiveLinks::leaveFeatureData"); }

void MainArchiveLinks::showFeatureData(const CountPtr<Feature>&)
{
    logNotConnected("MainArchiveLinks::showFeatureData");
}

void MainArchiveLinks::scrollImageList(int32_t) { logNotConnected("MainArchiveLinks::scrollImageList"); }

bool MainArchiveLinks::drawArchivedImage(int32_t, int32_t, int32_t, int32_t, int32_t, bool)
{
    logNotConnected("MainArchiveLinks::drawArchivedImage");
    return false;
}

MainArchiveLinks& mainArchiveLinks() { return *gArchive; }

void setMainArchiveLinks(MainArchiveLinks* links) { gArchive = links != nullptr ? links : &gDefaultArchive; }
