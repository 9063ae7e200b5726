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

void Video::refreshBacklight() { logNotConnected("Video::refreshBacklight"); }

bool Video::isVideoAutoEnter()
{
    logNotConnected("Video::isVideoAutoEnter");
    return false;
}

void Video::setVideoAutoEnter(bool) { logNotConnected("Video::setVideoAutoEnter"); }

bool Video::magnificationOffsets(double&, double&)
{
    logNotConnected("Video::magnificationOffsets");
    return false;
}

double Video::opticalEdgeSize()
{
    logNotConnected("Video::opticalEdgeSize");
    return 0.0;
}

void Video::recordOpticalState() { logNotConnected("Video::recordOpticalState"); }

void Video::initializeAutoFocus() { logNotConnected("Video::initializeAutoFocus"); }

int32_t Video::autoFocusScan(PosVec&)
{
    logNotConnected("Video::autoFocusScan");
    return -1;
}

Video& video() { return *gVideo; }

void setVideo(Video* video) { gVideo = video != nullptr ? video : &gDefaultVideo; }
