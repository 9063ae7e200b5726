// The desktop and the modal windows' areas, and the toolkit's clients.
#include "module/CommandBus.h"
#include "services/Setup.h"
#include "setup/BusNames.h"
#include "support/GlobalCheck.h"
#include "ui/DesktopClient.h"
#include "ui/DesktopWindow.h"
#include "ui/ListPaneView.h"
#include "ui/ModalWindow.h"
#include "ui/SetupFrameClient.h"

#include <cstdint>
#include <string>

TARVO_GLOBAL_CHECK(gDesktop, [] { return std::string(gDesktop.isValid() ? "set" : "null"); });
TARVO_GLOBAL_CHECK(gModalRects, [] { return std::to_string(gModalRects.count()) + " areas"; });
TARVO_GLOBAL_CHECK(desktopClient, [] { return std::to_string(reinterpret_cast<uintptr_t>(&desktopClient())); });
TARVO_GLOBAL_CHECK(listPaneView, [] { return std::to_string(reinterpret_cast<uintptr_t>(&listPaneView())); });

// Every test starts with the Setup key's work run on the bus, as the unit runs it, so that a test
// answers "Setup" itself, and the page shown and setup left asked through the service; a test that wires the unit puts in the unit's own, and each test ends
// with none.
namespace {

class SetupKeyOnTheBus final : public SetupFrameClient {
public:
    void toggleSetup() override { CMD_Execute(cmd::kSetup); }
    bool isShownPage(const Control* page) override { return setupCentre().isShownPage(page); }
    void leaveSetup() override { setupCentre().leaveSetupCentre(); }
};

SetupKeyOnTheBus gSetupKeyOnTheBus;

const bool sSetupKeyAroundEveryTest = [] {
    aroundEveryTest([] { setSetupFrameClient(&gSetupKeyOnTheBus); }, [] { setSetupFrameClient(nullptr); });
    return true;
}();

}  // namespace
