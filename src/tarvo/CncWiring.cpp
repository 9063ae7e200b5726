// The CNC module answers the machine's questions of the modules below it (part following, the
// motion settings, the zoom, the start-up). The CNC setup pages join the
// setup item list; the optical edge's automatic circle takes its speeds from the CNC settings; the
// keypad's programmable inputs go to the CNC while it is enabled.
#include "tarvo/Wiring.h"

#include "cnc/BusNames.h"
#include "cnc/CncPages.h"
#include "cnc/MachineService.h"
#include "devices/Keypad.h"
#include "module/CommandBus.h"
#include "probes/core/OpticalEdgeSources.h"
#include "services/Machine.h"

namespace {

// The keypad's programmable inputs go to the CNC's command, posted as a key's work is.
class CncKeypadClient final : public KeypadClient {
public:
    void cncProgrammableInput(int32_t input) override
    {
        ParamList arguments;
        ParamList output;
        arguments.setInt(0, input);
        CMD_Post(cmd::kCncProgrammableKey, arguments, output);
    }
};

CncKeypadClient gKeypadClient;

}  // namespace

void installCncLinks()
{
    setMachine(&machineService());
    registerCncSetupPages(true);
    setOeMachine(&cncOeMachine());
    setKeypadClient(&gKeypadClient);
}

void restoreCncLinks()
{
    setKeypadClient(nullptr);
    setOeMachine(nullptr);
    setMachine(nullptr);
    registerCncSetupPages(false);
}
