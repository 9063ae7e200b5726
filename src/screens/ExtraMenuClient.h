#pragma once
// What the extra menu asks above the main screens, in its own words: the send prompt's window for
// the current feature (the values chosen, sent and recorded as a step). The send prompt answers;
// the wiring installs it. Until then nothing is attached and the icon opens nothing.

class ExtraMenuClient {
public:
    virtual ~ExtraMenuClient() = default;

    virtual void openSendPrompt() {}
};

// The client in use; never null. The object is not owned; null puts the unattached one back.
ExtraMenuClient& extraMenuClient();
void setExtraMenuClient(ExtraMenuClient* client);
