// What the main screens ask of the machine services above them: the serial ports' service in the
// main-loop step, and the position the DRO shows.
#include "tarvo/Wiring.h"

#include "screens/MainScreenLinks.h"
#include "serial/DataOutput.h"
#include "serial/SerialPorts.h"

namespace {

class ProductMainMachineLinks final : public MainMachineLinks {
public:
    void serviceSerialPorts() override { ::serviceSerialPorts(); }
    void displayedPosition(double& x, double& y, double& z) override { getDisplayedPosition(x, y, z); }
};

ProductMainMachineLinks gMachineLinks;

}  // namespace

void installMachineLinks() { setMainMachineLinks(&gMachineLinks); }
void restoreMachineLinks() { setMainMachineLinks(nullptr); }
