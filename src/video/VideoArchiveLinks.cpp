/*
 * Gives access to the archive through one replaceable object, with a default that logs each call
 * and answers that nothing is there.
 */
#include "video/VideoArchiveLinks.h"

#include "module/NotConnected.h"
#include "ui/Control.h"

namespace {

VideoArchiveLinks gDefaultVideoArchiveLinks;
VideoArchiveLinks* gVideoArchiveLinks = nullptr;

}  // namespace

CountPtr<Control> VideoArchiveLinks::makeViewer(const ScrRect&)
{
    logNotConnected("VideoArchiveLinks::makeViewer");
    return CountPtr<Control>();
}

void VideoArchiveLinks::checkStrokeTimeout() { logNotConnected("VideoArchiveLinks::checkStrokeTimeout"); }

bool VideoArchiveLinks::isShowingImageFeature()
{
    logNotConnected("VideoArchiveLinks::isShowingImageFeature");
    return false;
}

void VideoArchiveLinks::freezeFrame() { logNotConnected("VideoArchiveLinks::freezeFrame"); }

void VideoArchiveLinks::releaseFrame() { logNotConnected("VideoArchiveLinks::releaseFrame"); }

// False leaves the key to the caller.
bool VideoArchiveLinks::handleKey(int32_t)
{
    logNotConnected("VideoArchiveLinks::handleKey");
    return false;
}

VideoArchiveLinks& videoArchiveLinks()
{
    // Chosen at each call, so a replacement takes effect at the next one.
    return gVideoArchiveLinks != nullptr ? *gVideoArchiveLinks : gDefaultVideoArchiveLinks;
}

// Only the pointer is stored: the object must outlive its use, or be replaced with null before it
// is destroyed.
void setVideoArchiveLinks(VideoArchiveLinks* links) { gVideoArchiveLinks = links; }
