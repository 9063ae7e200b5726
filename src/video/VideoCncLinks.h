#pragma once
// What the video module asks of the CNC layer above it: whether the motorised zoom is moving to
// the current magnification's position. Until the CNC layer installs its own, the default
// answers that no zoom moves and logs once that it is not connected.

class VideoCncLinks {
public:
    virtual ~VideoCncLinks() = default;

    virtual bool isZoomMoving();
};

// The links in use; never null. The object is not owned; null puts the default back.
VideoCncLinks& videoCncLinks();
void setVideoCncLinks(VideoCncLinks* links);
