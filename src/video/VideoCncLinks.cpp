/*
 * Answers the video module's zoom and Z velocity questions through one replaceable pointer, which
 * starts at a built-in object so that the accessor can dereference it unchecked.
 */
#include "video/VideoCncLinks.h"

#include "module/NotConnected.h"

namespace {
VideoCncLinks gDefaultVideoCncLinks;
VideoCncLinks* gVideoCncLinks = &gDefaultVideoCncLinks;
}  // namespace

bool VideoCncLinks::isZoomMoving()
{
    logNotConnected("VideoCncLinks::isZoomMoving");
    return false;
}

double VideoCncLinks::zVelocity()
{
    logNotConnected("VideoCncLinks::zVelocity");
    return 0.0;
}

VideoCncLinks& videoCncLinks() { return *gVideoCncLinks; }

void setVideoCncLinks(VideoCncLinks* links) { gVideoCncLinks = links != nullptr ? links : &gDefaultVideoCncLinks; }
