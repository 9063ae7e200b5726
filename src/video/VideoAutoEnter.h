#pragma once
// Automatic point entry at rest: the switch that the part programs save, turn off for a run and
// restore. The dwell timing and its indicator on the overlay join it with the video probe.

class VideoAutoEnter {
public:
    bool isOn() const { return mOn; }
    void setOn(bool on) { mOn = on; }

    // Back to the start values, for tests.
    void reset() { *this = VideoAutoEnter(); }

private:
    bool mOn = false;
};

extern VideoAutoEnter gVideoAutoEnter;
