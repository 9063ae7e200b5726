// What the main screens ask of the machine's modules: the DRO's displayed position from the serial
// ports.
#include "tarvo/Wiring.h"

#include "misc/DisplaySettings.h"
#include "screens/MainScreenLinks.h"
#include "serial/DataOutput.h"
#include "string/String.h"

namespace {

class ProductMainMachineLinks final : public MainMachineLinks {
public:
    void displayedPosition(double& x, double& y, double& z) override { getDisplayedPosition(x, y, z); }
};

ProductMainMachineLinks gMainMachine;

}  // namespace

void installMainMachineLinks() { setMainMachineLinks(&gMainMachine); }

void restoreMainMachineLinks() { setMainMachineLinks(nullptr); }
