// The send prompt's window, which the extra menu of the main screens opens.
#include "tarvo/Wiring.h"

#include "programs/send/SendPromptService.h"
#include "services/SendPrompt.h"

void installSendLinks() { setSendPrompt(&sendPromptService()); }

void restoreSendLinks() { setSendPrompt(nullptr); }
