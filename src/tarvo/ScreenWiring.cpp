// The main screens' share of the main-loop step: their system-status step and idle tick take the
// shell's slots, which keep the shell's own parts while the screens are not wired. And what the
// modules below ask of the main screens, and the title pane that the modules below use.
#include "tarvo/Wiring.h"

#include "clientex/HostShell.h"
#include "screens/MainHandlers.h"
#include "screens/MainScreenService.h"
#include "screens/MainState.h"
#include "screens/MainTopLeftWindow.h"
#include "screens/MainWindow.h"
#include "services/MainScreen.h"
#include "services/TitlePane.h"

namespace {

void runIdleTick() { idleTick(); }

}  // namespace

void installScreenParts()
{
    shellParts().statusStep = systemStatusStep;
    shellParts().idleTick = runIdleTick;
    setTitlePane(&mainTitlePane());
    setMainScreen(&mainScreenService());
}

void restoreScreenParts()
{
    setMainScreen(nullptr);
    setTitlePane(nullptr);
    const ShellParts defaults = defaultShellParts();
    shellParts().statusStep = defaults.statusStep;
    shellParts().idleTick = defaults.idleTick;
}
