#pragma once
// What the video module asks of the CNC layer above it: whether the motorised zoom is moving to
// the current magnification's position, and the CNC velocity setting of Z (mm a second) that the
// auto focus moves at. Until the CNC layer installs its own, the defaults answer that no zoom
// moves and a velocity of 0, and log once that they are not connected.

class VideoCncLinks {
public:
    virtual ~VideoCncLinks() = default;

    virtual bool isZoomMoving();
    virtual double zVelocity();
};

// The links in use; never null. The object is not owned; null puts the default back.
VideoCncLinks& videoCncLinks();
void setVideoCncLinks(VideoCncLinks* links);
