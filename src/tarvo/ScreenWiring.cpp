// The main screens' share of the main-loop step: their system-status step and idle tick take the
// shell's slots, which keep the shell's own parts while the screens are not wired. And what a
// change of the coordinate system asks of them: a new point list and the side pane repainted.
#include "tarvo/Wiring.h"

#include "clientex/HostShell.h"
#include "geometry/MeasurementLinks.h"
#include "screens/MainHandlers.h"
#include "screens/MainState.h"
#include "screens/MainWindow.h"

namespace {

void runIdleTick() { idleTick(); }

class ProductMeasurementLinks final : public MeasurementLinks {
public:
    void startNewPointList() override { ::startNewPointList(); }
    void markSidePaneDirty() override { markWindowDirty(WID_LEFT_SIDE); }
};

ProductMeasurementLinks gMeasurementLinks;

}  // namespace

void installScreenParts()
{
    shellParts().statusStep = systemStatusStep;
    shellParts().idleTick = runIdleTick;
    setMeasurementLinks(&gMeasurementLinks);
}

void restoreScreenParts()
{
    setMeasurementLinks(nullptr);
    const ShellParts defaults = defaultShellParts();
    shellParts().statusStep = defaults.statusStep;
    shellParts().idleTick = defaults.idleTick;
}
