/*
 * Supplies neutral camera answers and the pointer through which callers reach the object in use.
 * cameraLinks() follows that pointer at each call, so an installed object must live until it is
 * replaced.
 */
#include "geometry/CameraLinks.h"

#include "module/NotConnected.h"

namespace {
CameraLinks gDefaultCameraLinks;
CameraLinks* gCameraLinks = &gDefaultCameraLinks;
}  // namespace

// The record is not filled in, so its fields mean something only after a true return.
bool CameraLinks::currentMagnification(CameraMagnification&)
{
    logNotConnected("CameraLinks::currentMagnification");
    return false;
}

double CameraLinks::cameraSkew()
{
    logNotConnected("CameraLinks::cameraSkew");
    return 0.0;
}

void CameraLinks::crosshairOffset(double& x, double& y)
{
    logNotConnected("CameraLinks::crosshairOffset");
    x = 0.0;
    y = 0.0;
}

int32_t CameraLinks::toolMode()
{
    logNotConnected("CameraLinks::toolMode");
    return 0;
}

void CameraLinks::setToolMode(int32_t, bool) { logNotConnected("CameraLinks::setToolMode"); }

bool CameraLinks::edgeOffsetAtCrosshair(double&, double&)
{
    logNotConnected("CameraLinks::edgeOffsetAtCrosshair");
    return false;
}

CameraLinks& cameraLinks() { return *gCameraLinks; }

void setCameraLinks(CameraLinks* links) { gCameraLinks = links != nullptr ? links : &gDefaultCameraLinks; }
