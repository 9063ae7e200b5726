/*
 * Answers the ConversionCamera questions by forwarding each one to the magnification, video
 * settings and live video code.
 */
#include "video/ConversionCameraAnswer.h"

#include "geometry/ConversionSources.h"
#include "video/LiveVideo.h"
#include "video/Magnification.h"
#include "video/VideoSettings.h"

namespace {

class VideoConversionCamera final : public ConversionCamera {
public:
    bool currentMagnification(CameraMagnification& out) override { return getCurMagCameraValues(out); }
    double skew() override { return getCameraSkew(); }
    void crosshairOffset(double& x, double& y) override { readCrosshairOffset(x, y); }
    bool edgeOffsetAtCrosshair(double& u, double& v) override { return getEdgeOffsetAtCrosshair(u, v); }
    // Compares the probe's tool mode at each call, so the answer follows a mode change at once.
    bool isHalvaneCalibrating() override { return gVideoProbe.getToolMode() == videoTool::kHalvaneCal; }
};

VideoConversionCamera gVideoConversionCamera;

}  // namespace

// Callers share one file-level object and do not own it.
ConversionCamera& videoConversionCamera() { return gVideoConversionCamera; }
