// The CNC module answers the machine's questions of the modules below it (part following, the
// motion settings, the zoom, the start-up). The CNC setup pages join the
// setup item list; the optical edge's automatic circle takes its speeds from the CNC settings.
#include "tarvo/Wiring.h"

#include "cnc/CncPages.h"
#include "cnc/MachineService.h"
#include "probes/core/OpticalEdgeSources.h"
#include "services/Machine.h"

void installCncLinks()
{
    setMachine(&machineService());
    registerCncSetupPages(true);
    setOeMachine(&cncOeMachine());
}

void restoreCncLinks()
{
    setOeMachine(nullptr);
    setMachine(nullptr);
    registerCncSetupPages(false);
}
