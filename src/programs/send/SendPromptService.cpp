/*
 * Connects the SendPrompt service interface to the function that runs the send window, through one
 * static object.
 */
#include "programs/send/SendPromptService.h"

#include "programs/send/SendPromptSelectionWindow.h"
#include "services/SendPrompt.h"

namespace {

class SendPromptWindowService final : public SendPrompt {
public:
    // The leading :: picks the free function; without it the method would call itself.
    void runSendPromptWindow() override { ::runSendPromptWindow(); }
};

SendPromptWindowService gSendPromptWindowService;

}  // namespace

SendPrompt& sendPromptService() { return gSendPromptWindowService; }
