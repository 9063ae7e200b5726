// The title pane's messages and the main tab shown, and the client the extra menu asks.
#include "screens/ExtraMenuClient.h"
#include "screens/MainTabsWindow.h"
#include "screens/MainTopLeftWindow.h"
#include "services/SendPrompt.h"
#include "support/GlobalCheck.h"

#include <string>

TARVO_GLOBAL_CHECK(gTitleMessages, [] { return std::to_string(titleMessageCount()) + " messages"; });
TARVO_GLOBAL_CHECK(gCurrentMainTab, [] { return "tab " + std::to_string(gCurrentMainTab); });

// Every test starts with the extra menu opening the send prompt through its service, whose shared
// fake the tests install; a test that wires the unit puts in the unit's own, and each test ends
// with none.
namespace {

class ExtraMenuThroughServices final : public ExtraMenuClient {
public:
    void openSendPrompt() override { sendPrompt().runSendPromptWindow(); }
};

ExtraMenuThroughServices gThroughServices;

const bool sAroundEveryTest = [] {
    aroundEveryTest([] { setExtraMenuClient(&gThroughServices); }, [] { setExtraMenuClient(nullptr); });
    return true;
}();

}  // namespace
