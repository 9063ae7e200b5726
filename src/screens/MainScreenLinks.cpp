/*
 * Supplies the position for the DRO through replaceable machine links. Unlike a default that
 * answers zero, this one reads the part position from the coordinate converter, so the display
 * still has coordinates before installation.
 */
#include "screens/MainScreenLinks.h"

#include "geometry/CoordinateConverter.h"
#include "module/NotConnected.h"
#include "string/String.h"

namespace {

MainMachineLinks gDefaultMachine;
MainMachineLinks* gMachine = &gDefaultMachine;

}  // namespace

void MainMachineLinks::displayedPosition(double& x, double& y, double& z)
{
    logNotConnected("MainMachineLinks::displayedPosition");
    PosVec part;
    gCoordinateConverter.getPartPosition(part);
    x = part.x();
    y = part.y();
    z = part.z();
}

MainMachineLinks& mainMachineLinks() { return *gMachine; }
void setMainMachineLinks(MainMachineLinks* links) { gMachine = links != nullptr ? links : &gDefaultMachine; }
