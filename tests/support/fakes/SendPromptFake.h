#pragma once
// The shared fake of the send prompt: its windows counted. Installed while it lives.

#include "services/ScopedService.h"
#include "services/SendPrompt.h"

class SendPromptFake : public SendPrompt {
public:
    void runSendPromptWindow() override { ++windows; }

    int windows = 0;

private:
    ScopedService<SendPrompt> mInstalled{this, sendPrompt, setSendPrompt};
};
