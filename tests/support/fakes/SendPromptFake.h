#pragma once
// The shared fake of the send prompt: its windows counted. Installed while it lives.

#include "services/SendPrompt.h"

class SendPromptFake : public SendPrompt {
public:
    SendPromptFake() { setSendPrompt(this); }
    ~SendPromptFake() override { setSendPrompt(nullptr); }
    SendPromptFake(const SendPromptFake&) = delete;
    SendPromptFake& operator=(const SendPromptFake&) = delete;

    void runSendPromptWindow() override { ++windows; }

    int windows = 0;
};
