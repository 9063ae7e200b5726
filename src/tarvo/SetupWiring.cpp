// The setup centre's answers to the modules below it (setup/SetupWindow.cpp), its cover lifted as
// the main screen is shown; the debug page's log history, kept while the debug setting is on; the
// Setup key's work for the procedures that leave setup and come back, and the setup pages' frame.
#include "tarvo/Wiring.h"

#include "module/LogHistory.h"
#include "screens/core/MainState.h"
#include "services/Setup.h"
#include "setup/DebugPage.h"
#include "setup/SetupWindow.h"
#include "ui/SetupFrameClient.h"

namespace {

// The Setup key's work is the "Setup" command's.
class SetupKeyClient final : public SetupFrameClient {
public:
    void toggleSetup() override { toggleSetupCentre(); }
    bool isShownPage(const Control* page) override { return setupService().isShownPage(page); }
    void leaveSetup() override { setupService().leaveSetupCentre(); }
};

SetupKeyClient gSetupKeyClient;

}  // namespace

void installSetupLinks()
{
    setSetupCentre(&setupService());
    setMainScreenListener(&setupCoverListener());
    setLogHistoryGate(debugHistoryGate);
    setSetupFrameClient(&gSetupKeyClient);
}

void restoreSetupLinks()
{
    setSetupFrameClient(nullptr);
    setLogHistoryGate(nullptr);
    setMainScreenListener(nullptr);
    setSetupCentre(nullptr);
}
