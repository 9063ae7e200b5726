// What the main screens ask of the machine's modules: the main loop's serial service and the DRO's displayed position from the serial ports; the optical edge its keys,
// rule, idle service (the crosshair entry at rest) and the probe button's dial; the CNC layer keeps the defaults until it exists.
#include "tarvo/Wiring.h"

#include "cnc/CncStartup.h"
#include "misc/DisplaySettings.h"
#include "probes/OeCrosshairEntry.h"
#include "probes/OeSetup.h"
#include "probes/OpticalEdge.h"
#include "probes/OpticalEdgeState.h"
#include "screens/MainScreenLinks.h"
#include "screens/PadIcons.h"
#include "serial/DataOutput.h"
#include "serial/SerialPorts.h"
#include "string/String.h"

namespace {

class ProductMainMachineLinks final : public MainMachineLinks {
public:
    void serviceSerialPorts() override { ::serviceSerialPorts(); }
    void initializeCnc() override { ::initializeCnc(); }
    void displayedPosition(double& x, double& y, double& z) override { getDisplayedPosition(x, y, z); }
    bool opticalEdgeKeyPress(int32_t key) override { return OeKeyPress(key); }
    bool isOpticalEdgeActive() override { return ::isOpticalEdgeActive(); }
    bool serviceOpticalEdge() override
    {
        OeIdleTick();
        return false;
    }
    void drawEdgeIcon(DeviceContext& context, int32_t x, int32_t y) override
    {
        paintCrosshairAutoEnterIcon(context, padIcon(PadIcon::OeProbeTwo), x, y);
    }
};

ProductMainMachineLinks gMainMachine;

}  // namespace

void installMainMachineLinks() { setMainMachineLinks(&gMainMachine); }

void restoreMainMachineLinks() { setMainMachineLinks(nullptr); }
