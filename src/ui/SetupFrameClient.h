#pragma once
// What the modules that fill or leave the setup frame ask of the setup centre that owns it, in the
// toolkit's words: the Setup key's work, setup entered or, while it is active, left; whether a
// page is the one the frame shows; setup left. A procedure that left setup for the main screen
// comes back through it. The setup centre answers; the wiring installs it. Until then nothing
// happens and no page is shown.

class Control;

class SetupFrameClient {
public:
    virtual ~SetupFrameClient() = default;

    virtual void toggleSetup() {}
    virtual bool isShownPage(const Control*) { return false; }
    virtual void leaveSetup() {}
};

// The client in use; never null. The object is not owned; null puts the silent one back.
SetupFrameClient& setupFrameClient();
void setSetupFrameClient(SetupFrameClient* client);
