// What the devices ask of the toolkit above them: the paint scheduler's display switch and the
// message box; and what the toolkit's desktop tells the unit: keys for the running program and a
// changed backlight.
#include "tarvo/Wiring.h"

#include "partprograms/ProgramControl.h"
#include "ui/DesktopClient.h"
#include "ui/ToolkitService.h"
#include "video/ImageController.h"

namespace {

class UnitDesktopClient final : public DesktopClient {
public:
    void quitRunningProgram() override { gProgramControl.stop(); }
    bool runningProgramKey(int32_t key) override { return gProgramControl.keyPress(key); }
    void backlightChanged() override { gImageController.refreshDisplayValues(); }
};

UnitDesktopClient gDesktopClient;

}  // namespace

void installUiLinks()
{
    setToolkit(&toolkitService());
    setDesktopClient(&gDesktopClient);
}

void restoreUiLinks()
{
    setToolkit(nullptr);
    setDesktopClient(nullptr);
}
