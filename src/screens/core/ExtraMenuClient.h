#pragma once
// What the extra menu asks above the main screens, in its own words: the send prompt's window for
// the current feature (the values chosen, sent and recorded as a step), the CNC switches of its
// icons, the optical edge's teach without its setup, the laser pointer, a value sent by its
// letter and the report header's window. The send prompt, the CNC layer, the probes, the video,
// the serial output and the setup centre answer; the wiring installs it. Until then nothing is
// attached: the icons open, teach and send nothing and every switch and the laser are off. Its
// motion icons go to the MotionClient.

class ExtraMenuClient {
public:
    // The run-time switches of a CNC machine (not stored in the settings image).
    enum class CncSwitch { FineSpeed, AxisLock, PartFollow, Motors };

    virtual ~ExtraMenuClient() = default;

    virtual void openSendPrompt() {}
    virtual bool isCncSwitchOn(CncSwitch) { return false; }
    virtual void toggleCncSwitch(CncSwitch) {}
    virtual void teachOpticalEdge() {}
    virtual bool isLaserPointerOn() { return false; }
    virtual void toggleLaserPointer() {}
    virtual void sendValue(char) {}
    virtual void openReportHeader() {}
};

// The client in use; never null. The object is not owned; null puts the unattached one back.
ExtraMenuClient& extraMenuClient();
void setExtraMenuClient(ExtraMenuClient* client);
