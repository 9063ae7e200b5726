// The setup centre's answers to the modules below it (setup/SetupWindow.cpp), its cover lifted as
// the main screen is shown; the debug page's log history, kept while the debug setting is on.
#include "tarvo/Wiring.h"

#include "module/LogHistory.h"
#include "screens/MainState.h"
#include "services/Setup.h"
#include "setup/DebugPage.h"
#include "setup/SetupWindow.h"

void installSetupLinks()
{
    setSetupCentre(&setupService());
    setMainScreenListener(&setupCoverListener());
    setLogHistoryGate(debugHistoryGate);
}

void restoreSetupLinks()
{
    setLogHistoryGate(nullptr);
    setMainScreenListener(nullptr);
    setSetupCentre(nullptr);
}
