#include "services/Video.h"

#include "module/NotConnected.h"

namespace {

Video gDefaultVideo;
Video* gVideo = &gDefaultVideo;

}  // namespace

void Video::clearPendingEdgeMarks() { logNotConnected("Video::clearPendingEdgeMarks"); }

void Video::startPlaybackModePos(const PosVec&) { logNotConnected("Video::startPlaybackModePos"); }

Video& video() { return *gVideo; }

void setVideo(Video* video) { gVideo = video != nullptr ? video : &gDefaultVideo; }
