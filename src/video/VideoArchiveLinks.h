#pragma once
// What the live video window asks of the video archive above it: the image viewer that lies over
// its area while a video image feature is shown, the viewer's stroke time-out on each periodic
// update, and the stored frame that a shown image feature keeps frozen. The defaults answer as if
// no archive were there; in the running program their first calls log
// "VideoArchiveLinks::<function> not connected".

#include <cstdint>

#include "containers/CountPtr.h"

class Control;
class ScrRect;

class VideoArchiveLinks {
public:
    virtual ~VideoArchiveLinks() = default;
    // The viewer over the area (the window's own coordinates); empty without an archive.
    virtual CountPtr<Control> makeViewer(const ScrRect& area);
    virtual void checkStrokeTimeout();
    virtual bool isShowingImageFeature();
    virtual void freezeFrame();
    virtual void releaseFrame();
    // Every key of the live video window first; true when the archive used it.
    virtual bool handleKey(int32_t key);
};

// The links in use; never null. Not owned; null puts the defaults back.
VideoArchiveLinks& videoArchiveLinks();
void setVideoArchiveLinks(VideoArchiveLinks* links);
