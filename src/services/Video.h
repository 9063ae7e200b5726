#pragma once
// The video screens, as the modules below them use them: the pending edge marks of the video edge
// tools, and the target a replayed step shows the operator. Video answers them; until it is built
// the defaults do nothing and log once "Video::<function> not connected".

class PosVec;

class Video {
public:
    virtual ~Video() = default;

    // Clears the pending video edge marks of a new point list.
    virtual void clearPendingEdgeMarks();
    // Shows a recorded part position as the target the operator has to reach.
    virtual void startPlaybackModePos(const PosVec& position);

    // The optical edge's automatic circle from the current magnification: the length each leg
    // travels outward from the centre (100 without one), and whether the four diagonals are
    // measured too.
    virtual double circleLength();
    virtual bool isEightPointCircle();
};

// The video in use; never null. The object is not owned; null puts the defaults back.
Video& video();
void setVideo(Video* video);
