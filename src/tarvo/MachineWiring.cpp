// What the main screens ask of the machine services above them: the serial ports' service in the
// main-loop step.
#include "tarvo/Wiring.h"

#include "screens/MainScreenLinks.h"
#include "serial/SerialPorts.h"

namespace {

class ProductMainMachineLinks final : public MainMachineLinks {
public:
    void serviceSerialPorts() override { ::serviceSerialPorts(); }
};

ProductMainMachineLinks gMachineLinks;

}  // namespace

void installMachineLinks() { setMainMachineLinks(&gMachineLinks); }
void restoreMachineLinks() { setMainMachineLinks(nullptr); }
