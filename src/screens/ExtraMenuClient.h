#pragma once
// What the extra menu asks above the main screens, in its own words: the send prompt's window for
// the current feature (the values chosen, sent and recorded as a step) and the CNC switches of its
// icons. The send prompt and the CNC layer answer; the wiring installs it. Until then nothing is
// attached: the icon opens nothing and every switch is off.

class ExtraMenuClient {
public:
    // The run-time switches of a CNC machine (not stored in the settings image).
    enum class CncSwitch { FineSpeed, AxisLock, PartFollow, Motors };

    virtual ~ExtraMenuClient() = default;

    virtual void openSendPrompt() {}
    virtual bool isCncSwitchOn(CncSwitch) { return false; }
    virtual void toggleCncSwitch(CncSwitch) {}
};

// The client in use; never null. The object is not owned; null puts the unattached one back.
ExtraMenuClient& extraMenuClient();
void setExtraMenuClient(ExtraMenuClient* client);
