// The setup centre's answers to the modules below it (setup/SetupWindow.cpp); the debug page's log
// history, kept while the debug setting is on.
#include "tarvo/Wiring.h"

#include "module/LogHistory.h"
#include "services/Setup.h"
#include "setup/DebugPage.h"
#include "setup/SetupWindow.h"

void installSetupLinks()
{
    setSetupCentre(&setupService());
    setLogHistoryGate(debugHistoryGate);
}

void restoreSetupLinks()
{
    setLogHistoryGate(nullptr);
    setSetupCentre(nullptr);
}
