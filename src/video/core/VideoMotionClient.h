#pragma once
// What the video core asks of a CNC machine's motion, in its own words: the Z speed the focus
// search drives at and whether the motorised zoom still travels to the current magnification.
// The CNC layer answers; the wiring installs it. Until then nothing is attached: Z has no speed
// and no zoom moves.

class VideoMotionClient {
public:
    virtual ~VideoMotionClient() = default;

    // The CNC velocity setting of Z, mm a second.
    virtual double zVelocity() { return 0.0; }
    virtual bool isZoomMoving() { return false; }
};

// The client in use; never null. The object is not owned; null puts the unattached one back.
VideoMotionClient& videoMotionClient();
void setVideoMotionClient(VideoMotionClient* client);
