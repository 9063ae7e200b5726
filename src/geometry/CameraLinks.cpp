#include "geometry/CameraLinks.h"

#include "module/NotConnected.h"

namespace {
CameraLinks gDefaultCameraLinks;
CameraLinks* gCameraLinks = &gDefaultCameraLinks;
}  // namespace

bool CameraLinks::currentMagnification(CameraMagnification&)
{
    logNotConnected("CameraLinks::currentMagnification");
    return false;
}

CameraLinks& cameraLinks() { return *gCameraLinks; }

void setCameraLinks(CameraLinks* links) { gCameraLinks = links != nullptr ? links : &gDefaultCameraLinks; }
