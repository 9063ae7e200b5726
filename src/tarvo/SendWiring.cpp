// The send prompt's window, which the extra menu of the main screens opens.
#include "tarvo/Wiring.h"

#include "programs/send/SendPromptService.h"
#include "screens/ExtraMenuClient.h"
#include "services/SendPrompt.h"

namespace {

class UnitExtraMenuClient final : public ExtraMenuClient {
public:
    void openSendPrompt() override { sendPromptService().runSendPromptWindow(); }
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
