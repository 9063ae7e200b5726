#pragma once
// What the main screens ask of a CNC machine's motion, in their own words: the extra menu's icons
// (go to the selected feature, the auto focus, the go-to-position dialog, a jog up or down) and the
// recording tool bar's moves (go here, the go-to-position dialog). The CNC layer answers; the
// wiring installs it. Until then nothing is attached and nothing moves.

class MotionClient {
public:
    virtual ~MotionClient() = default;

    virtual void gotoSelectedFeature() {}
    virtual void gotoHere() {}
    virtual void openGotoPosition() {}
    virtual void autoFocus() {}
    virtual void jogUp() {}
    virtual void jogDown() {}
};

// The client in use; never null. The object is not owned; null puts the unattached one back.
MotionClient& motionClient();
void setMotionClient(MotionClient* client);
