// The setup centre's answers to the main screens: the frame made at start-up, the page on show,
// leaving setup for a routine that needs the main screen, and the touch calibration's page save;
// the debug page's log history, kept while the debug setting is on.
#include "tarvo/Wiring.h"

#include "module/LogHistory.h"
#include "screens/MainScreenLinks.h"
#include "setup/DebugPage.h"
#include "setup/SetupWindow.h"

void installSetupLinks()
{
    setMainSetupLinks(&setupCentreLinks());
    setLogHistoryGate(debugHistoryGate);
}

void restoreSetupLinks()
{
    setLogHistoryGate(nullptr);
    setMainSetupLinks(nullptr);
}
