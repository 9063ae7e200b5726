// The main screens' share of the main-loop step: their system-status step and idle tick take the
// shell's slots, which keep the shell's own parts while the screens are not wired. And what a
// change of the coordinate system asks of them (a new point list, the side pane repainted), the
// error compensation (whether setup is shown) and the title pane that the modules below use.
#include "tarvo/Wiring.h"

#include "clientex/HostShell.h"
#include "errorcomp/ErrorCompLinks.h"
#include "geometry/MeasurementLinks.h"
#include "screens/MainHandlers.h"
#include "screens/MainState.h"
#include "screens/MainTopLeftWindow.h"
#include "screens/MainWindow.h"
#include "services/TitlePane.h"

namespace {

void runIdleTick() { idleTick(); }

class ProductMeasurementLinks final : public MeasurementLinks {
public:
    void startNewPointList() override { ::startNewPointList(); }
    void markSidePaneDirty() override { markWindowDirty(WID_LEFT_SIDE); }
};

// The error compensation's files ask whether the setup centre covers the main screen, and put
// their progress in the title (the title pane, installed beside it).
class ProductErrorCompLinks final : public ErrorCompLinks {
public:
    bool isSetupActive() override { return gSetupActive; }
};

ProductMeasurementLinks gMeasurementLinks;
ProductErrorCompLinks gErrorCompLinks;

}  // namespace

void installScreenParts()
{
    shellParts().statusStep = systemStatusStep;
    shellParts().idleTick = runIdleTick;
    setMeasurementLinks(&gMeasurementLinks);
    setErrorCompLinks(&gErrorCompLinks);
    setTitlePane(&mainTitlePane());
}

void restoreScreenParts()
{
    setTitlePane(nullptr);
    setErrorCompLinks(nullptr);
    setMeasurementLinks(nullptr);
    const ShellParts defaults = defaultShellParts();
    shellParts().statusStep = defaults.statusStep;
    shellParts().idleTick = defaults.idleTick;
}
