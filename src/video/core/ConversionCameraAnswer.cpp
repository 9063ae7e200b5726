/*
 * Answers the position conversion's questions about the camera by passing each one on to the video
 * code; it keeps no values of its own.
 */
#include "video/core/ConversionCameraAnswer.h"

#include "geometry/core/ConversionSources.h"
#include "video/core/LiveVideo.h"
#include "video/core/Magnification.h"
#include "video/core/VideoSettings.h"

namespace {

class VideoConversionCamera final : public ConversionCamera {
public:
    bool currentMagnification(CameraMagnification& out) override { return getCurMagCameraValues(out); }
    double skew() override { return getCameraSkew(); }
    void crosshairOffset(double& x, double& y) override { readCrosshairOffset(x, y); }
    bool edgeOffsetAtCrosshair(double& u, double& v) override { return getEdgeOffsetAtCrosshair(u, v); }
    // Taken from the tool mode, so leaving that mode ends the calibration here too.
    bool isHalvaneCalibrating() override { return gVideoProbe.getToolMode() == videoTool::kHalvaneCal; }
};

// Static, so the reference handed out outlives its callers' use.
VideoConversionCamera gVideoConversionCamera;

}  // namespace

ConversionCamera& videoConversionCamera() { return gVideoConversionCamera; }
