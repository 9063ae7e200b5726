#include "screens/MainScreenLinks.h"

#include "geometry/CoordinateConverter.h"
#include "module/NotConnected.h"
#include "string/String.h"

namespace {

MainProbeLinks gDefaultProbe;
MainMachineLinks gDefaultMachine;
MainSetupLinks gDefaultSetup;
MainProbeLinks* gProbe = &gDefaultProbe;
MainMachineLinks* gMachine = &gDefaultMachine;
MainSetupLinks* gSetup = &gDefaultSetup;
MainArchiveLinks gDefaultArchive;
MainArchiveLinks* gArchive = &gDefaultArchive;

}  // namespace

double MainProbeLinks::qualificationSphereDiameter()
{
    logNotConnected("MainProbeLinks::qualificationSphereDiameter");
    return 0.0;
}

bool MainProbeLinks::findQualSphereAtStartup()
{
    logNotConnected("MainProbeLinks::findQualSphereAtStartup");
    return false;
}

bool MainProbeLinks::qualifyAtStartup()
{
    logNotConnected("MainProbeLinks::qualifyAtStartup");
    return false;
}

void MainProbeLinks::setCalibrating(bool) { logNotConnected("MainProbeLinks::setCalibrating"); }

void MainProbeLinks::setLocatingSphere(bool) { logNotConnected("MainProbeLinks::setLocatingSphere"); }

void MainProbeLinks::setTeachAfterLocate(bool) { logNotConnected("MainProbeLinks::setTeachAfterLocate"); }

bool MainProbeLinks::isTeachAfterLocate()
{
    logNotConnected("MainProbeLinks::isTeachAfterLocate");
    return false;
}

bool MainProbeLinks::isProbeWindowOpen()
{
    logNotConnected("MainProbeLinks::isProbeWindowOpen");
    return false;
}

void MainProbeLinks::runProbeWindow() { logNotConnected("MainProbeLinks::runProbeWindow"); }

void MainProbeLinks::closeProbeWindow(int32_t) { logNotConnected("MainProbeLinks::closeProbeWindow"); }

void MainMachineLinks::initializeCnc() { logNotConnected("MainMachineLinks::initializeCnc"); }

void MainMachineLinks::displayedPosition(double& x, double& y, double& z)
{
    logNotConnected("MainMachineLinks::displayedPosition");
    PosVec part;
    gCoordinateConverter.getPartPosition(part);
    x = part.x();
    y = part.y();
    z = part.z();
}

bool MainMachineLinks::serviceOpticalEdge()
{
    logNotConnected("MainMachineLinks::serviceOpticalEdge");
    return false;
}

bool MainMachineLinks::opticalEdgeKeyPress(int32_t)
{
    logNotConnected("MainMachineLinks::opticalEdgeKeyPress");
    return false;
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

MainProbeLinks& mainProbeLinks() { return *gProbe; }
MainMachineLinks& mainMachineLinks() { return *gMachine; }
MainSetupLinks& mainSetupLinks() { return *gSetup; }
void setMainProbeLinks(MainProbeLinks* links) { gProbe = links != nullptr ? links : &gDefaultProbe; }
void setMainMachineLinks(MainMachineLinks* links) { gMachine = links != nullptr ? links : &gDefaultMachine; }
void setMainSetupLinks(MainSetupLinks* links) { gSetup = links != nullptr ? links : &gDefaultSetup; }

bool MainProbeLinks::hasCurrentHolder()
{
    logNotConnected("MainProbeLinks::hasCurrentHolder");
    return false;
}

bool MainProbeLinks::isCurrentTipQualified()
{
    logNotConnected("MainProbeLinks::isCurrentTipQualified");
    return false;
}

void MainProbeLinks::drawHolderLabel(DeviceContext&, int32_t, int32_t)
{
    logNotConnected("MainProbeLinks::drawHolderLabel");
}

bool MainProbeLinks::isCalibrating()
{
    logNotConnected("MainProbeLinks::isCalibrating");
    return false;
}

bool MainProbeLinks::isLocatingSphere()
{
    logNotConnected("MainProbeLinks::isLocatingSphere");
    return false;
}

bool MainProbeLinks::hasProbeManager()
{
    logNotConnected("MainProbeLinks::hasProbeManager");
    return false;
}

void MainProbeLinks::resetProbeData() { logNotConnected("MainProbeLinks::resetProbeData"); }

void MainProbeLinks::clearQualSpherePosition() { logNotConnected("MainProbeLinks::clearQualSpherePosition"); }

void MainProbeLinks::probeWindowButton(int32_t) { logNotConnected("MainProbeLinks::probeWindowButton"); }

void MainProbeLinks::startProbes() { logNotConnected("MainProbeLinks::startProbes"); }

bool MainMachineLinks::isOpticalEdgeActive()
{
    logNotConnected("MainMachineLinks::isOpticalEdgeActive");
    return false;
}

void MainMachineLinks::drawEdgeIcon(DeviceContext&, int32_t, int32_t)
{
    logNotConnected("MainMachineLinks::drawEdgeIcon");
}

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
