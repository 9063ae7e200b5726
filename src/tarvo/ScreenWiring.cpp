// The main screens' share of the main-loop step: their system-status step and idle tick take the
// shell's slots, which keep the shell's own parts while the screens are not wired. And what the
// modules below ask of the main screens, the error compensation (its setup page stored and reloaded, the clock's date and time texts) and the title pane that the modules below use.
#include "tarvo/Wiring.h"

#include "clientex/HostShell.h"
#include "devices/Clock.h"
#include "errorcomp/ErrorCompLinks.h"
#include "screens/MainHandlers.h"
#include "screens/MainScreenService.h"
#include "screens/MainState.h"
#include "screens/MainTopLeftWindow.h"
#include "screens/MainWindow.h"
#include "services/MainScreen.h"
#include "services/TitlePane.h"
#include "setup/SetupWindow.h"
#include "string/String.h"

namespace {

void runIdleTick() { idleTick(); }

// The error compensation's files store and reload the selected setup page, and put their
// progress in the title (the title pane, installed beside it).
class ProductErrorCompLinks final : public ErrorCompLinks {
public:
    void storeSetupPage() override { SetupWindow::saveCurrentPage(); }
    void reloadSetupPage() override { SetupWindow::loadCurrentPage(); }
    // The clock page's date and time texts, for the data files' headers.
    String currentDateText() override { return getDateText(); }
    String currentTimeText() override { return getTimeText(); }
};

ProductErrorCompLinks gErrorCompLinks;

}  // namespace

void installScreenParts()
{
    shellParts().statusStep = systemStatusStep;
    shellParts().idleTick = runIdleTick;
    setErrorCompLinks(&gErrorCompLinks);
    setTitlePane(&mainTitlePane());
    setMainScreen(&mainScreenService());
}

void restoreScreenParts()
{
    setMainScreen(nullptr);
    setTitlePane(nullptr);
    setErrorCompLinks(nullptr);
    const ShellParts defaults = defaultShellParts();
    shellParts().statusStep = defaults.statusStep;
    shellParts().idleTick = defaults.idleTick;
}
