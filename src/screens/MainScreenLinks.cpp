#include "screens/MainScreenLinks.h"

#include "geometry/CoordinateConverter.h"
#include "module/NotConnected.h"
#include "string/String.h"

namespace {

MainMachineLinks gDefaultMachine;
MainMachineLinks* gMachine = &gDefaultMachine;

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

MainMachineLinks& mainMachineLinks() { return *gMachine; }
void setMainMachineLinks(MainMachineLinks* links) { gMachine = links != nullptr ? links : &gDefaultMachine; }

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
