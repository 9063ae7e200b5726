/*
 * Keeps the current motion client, with a static do-nothing object as the fallback for null.
 */
#include "video/core/VideoMotionClient.h"

namespace {

VideoMotionClient gUnattached;
VideoMotionClient* gClient = &gUnattached;

}  // namespace

VideoMotionClient& videoMotionClient() { return *gClient; }

void setVideoMotionClient(VideoMotionClient* client) { gClient = client != nullptr ? client : &gUnattached; }
