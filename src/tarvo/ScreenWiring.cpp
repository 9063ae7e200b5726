// What the modules below ask of the main screens (their share of the shell's main-loop step
// among it), the title pane that the modules below use, and the screens hearing a finish.
#include "tarvo/Wiring.h"

#include "measure/MeasurementListener.h"
#include "screens/core/MainScreenService.h"
#include "screens/core/MainTopLeftWindow.h"
#include "services/MainScreen.h"
#include "services/TitlePane.h"

void installScreenParts()
{
    setTitlePane(&mainTitlePane());
    setMainScreen(&mainScreenService());
    setMeasurementListener(&featureListShowing());
}

void restoreScreenParts()
{
    setMeasurementListener(nullptr);
    setMainScreen(nullptr);
    setTitlePane(nullptr);
}
