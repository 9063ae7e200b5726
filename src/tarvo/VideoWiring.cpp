// What the lower modules ask of the video module: the current magnification for the position
// conversion, the measurement's Halvane mode, the image bar's video values, and the start-up
// steps of the image controller and the magnification list.
#include "tarvo/Wiring.h"

#include "clientex/HostShell.h"
#include "geometry/CameraLinks.h"
#include "measure/MeasureLinks.h"
#include "screens/ControlBarLinks.h"
#include "video/ImageController.h"
#include "video/LiveVideo.h"
#include "video/Magnification.h"
#include "video/VideoAutoEnter.h"
#include "video/VideoSettings.h"

namespace {

class ProductCameraLinks final : public CameraLinks {
public:
    bool currentMagnification(CameraMagnification& out) override { return getCurMagCameraValues(out); }
    double cameraSkew() override { return getCameraSkew(); }
    void crosshairOffset(double& x, double& y) override { readCrosshairOffset(x, y); }
    int32_t toolMode() override { return gVideoProbe.getToolMode(); }
    void setToolMode(int32_t mode, bool check) override { gVideoProbe.setToolMode(mode, check); }
    bool edgeOffsetAtCrosshair(double& u, double& v) override { return getEdgeOffsetAtCrosshair(u, v); }
};

// The measurement takes the edge-point counts from the video settings and the tool from the video
// probe. ENTER's edge point: the probe enters it itself and answers none, so nothing enters twice.
class ProductMeasureVideoLinks final : public MeasureVideoLinks {
public:
    int32_t magHalvaneMode() override { return getCurMagHalvaneType(); }
    int32_t linePoints() override { return getLinePoints(); }
    int32_t circlePoints() override { return getCirclePoints(); }
    int32_t arcPoints() override { return getArcPoints(); }
    int32_t minCountPercent() override { return getMinCount(); }
    bool isMultiEdgeMode() override { return isVedMultiEdgeMode(); }
    bool isBasicToolMode() override { return vedIsCrosshairMode(); }
    bool currentEdgePoint(VideoEdgePoint& out) override { return vedEnterPoint(out); }
    void crosshairState(int32_t& mode, uint16_t& color) override { vedGetToolAndColour(mode, color); }
};

class ProductImageBarLinks final : public ImageBarLinks {
public:
    int32_t getContrast() override { return gImageController.getVideoContrast(); }
    void setContrast(int32_t value) override { gImageController.setVideoContrast(value); }
    int32_t getBrightness() override { return gImageController.getVideoBrightness(); }
    void setBrightness(int32_t value) override { gImageController.setVideoBrightness(value); }
};

ProductCameraLinks gCamera;
ProductMeasureVideoLinks gMeasureVideo;
ProductImageBarLinks gImageBar;

void initializeVideo() { gImageController.initializeVideo(); }

void loadMagnifications() { gMagnificationList.load(); }

}  // namespace

void installVideoLinks()
{
    setCameraLinks(&gCamera);
    setMeasureVideoLinks(&gMeasureVideo);
    setImageBarLinks(&gImageBar);
    shellParts().initializeVideo = initializeVideo;
    shellParts().loadMagnifications = loadMagnifications;
    shellParts().loadVedSettings = loadVedSettings;
}

// The list and the controller end with the program, so that a later start in the same process
// begins as a fresh unit does.
void restoreVideoLinks()
{
    gMagnificationList.reset();
    gImageController.reset();
    resetVedSettings();
    gVideoAutoEnter.resetAll();
    gVideoProbe.resetAll();
    shellParts().loadVedSettings = nullptr;
    shellParts().loadMagnifications = nullptr;
    shellParts().initializeVideo = nullptr;
    setImageBarLinks(nullptr);
    setMeasureVideoLinks(nullptr);
    setCameraLinks(nullptr);
}
