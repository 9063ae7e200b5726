// The send prompt's window, which the extra menu of the main screens opens, the CNC switches it
// toggles and the optical edge's teach it starts.
#include "tarvo/Wiring.h"

#include "cnc/CncSwitches.h"
#include "probes/windows/OeSetup.h"
#include "programs/send/SendPromptService.h"
#include "screens/ExtraMenuClient.h"
#include "services/SendPrompt.h"

namespace {

class UnitExtraMenuClient final : public ExtraMenuClient {
public:
    void openSendPrompt() override { sendPromptService().runSendPromptWindow(); }
    bool isCncSwitchOn(CncSwitch which) override { return ::isCncSwitchOn(which); }
    void toggleCncSwitch(CncSwitch which) override { ::toggleCncSwitch(which); }
    void teachOpticalEdge() override { OeTeachStart(false); }
};

UnitExtraMenuClient gExtraMenuClient;

}  // namespace

void installSendLinks()
{
    setSendPrompt(&sendPromptService());
    setExtraMenuClient(&gExtraMenuClient);
}

void restoreSendLinks()
{
    setExtraMenuClient(nullptr);
    setSendPrompt(nullptr);
}
