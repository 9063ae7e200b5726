// What the modules below ask of the main screens (their share of the shell's main-loop step
// among it), and the title pane that the modules below use.
#include "tarvo/Wiring.h"

#include "screens/MainScreenService.h"
#include "screens/MainTopLeftWindow.h"
#include "services/MainScreen.h"
#include "services/TitlePane.h"

void installScreenParts()
{
    setTitlePane(&mainTitlePane());
    setMainScreen(&mainScreenService());
}

void restoreScreenParts()
{
    setMainScreen(nullptr);
    setTitlePane(nullptr);
}
