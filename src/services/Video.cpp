#include "services/Video.h"

#include "module/NotConnected.h"

namespace {

constexpr double kDefaultCircleLength = 100.0;

Video gDefaultVideo;
Video* gVideo = &gDefaultVideo;

}  // namespace

void Video::clearPendingEdgeMarks() { logNotConnected("Video::clearPendingEdgeMarks"); }

void Video::startPlaybackModePos(const PosVec&) { logNotConnected("Video::startPlaybackModePos"); }

double Video::circleLength()
{
    logNotConnected("Video::circleLength");
    return kDefaultCircleLength;
}

bool Video::isEightPointCircle()
{
    logNotConnected("Video::isEightPointCircle");
    return false;
}

Video& video() { return *gVideo; }

void setVideo(Video* video) { gVideo = video != nullptr ? video : &gDefaultVideo; }
