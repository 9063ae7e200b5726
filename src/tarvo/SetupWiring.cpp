// The setup centre's answers to the main screens: the frame made at start-up, the page on show,
// leaving setup for a routine that needs the main screen, and the touch calibration's page save.
#include "tarvo/Wiring.h"

#include "screens/MainScreenLinks.h"
#include "setup/SetupWindow.h"

void installSetupLinks() { setMainSetupLinks(&setupCentreLinks()); }

void restoreSetupLinks() { setMainSetupLinks(nullptr); }
