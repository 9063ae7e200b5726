// What the lower modules ask of the video module: the current magnification for the position
// conversion, the measurement's Halvane mode, the image bar's video values, the light bar's lights,
// and the start-up steps of the image controller, the lights and the magnification list.
#include "tarvo/Wiring.h"

#include "clientex/HostShell.h"
#include "geometry/CameraLinks.h"
#include "measure/MeasureLinks.h"
#include "screens/ControlBarLinks.h"
#include "services/Video.h"
#include "video/AutoFocus.h"
#include "video/ImageController.h"
#include "video/LightController.h"
#include "video/LiveVideo.h"
#include "video/Magnification.h"
#include "video/MultiEdge.h"
#include "video/ProgramOptics.h"
#include "video/RingLightDriver.h"
#include "video/VideoAutoEnter.h"
#include "video/VideoDraw.h"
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

// The measurement takes the edge-point counts from the video settings, the tool from the video
// probe, and hands the overlay the points to keep marked. ENTER's edge point: the probe enters it
// itself and answers none, so nothing enters twice.
class ProductMeasureVideoLinks final : public MeasureVideoLinks {
public:
    int32_t magHalvaneMode() override { return getCurMagHalvaneType(); }
    int32_t linePoints() override { return getLinePoints(); }
    int32_t circlePoints() override { return getCirclePoints(); }
    int32_t arcPoints() override { return getArcPoints(); }
    int32_t minCountPercent() override { return getMinCount(); }
    // The probed-point markers: a new measurement starts without the last one's points, a
    // finished one keeps its points on the picture.
    void clearFeaturePoints() override { clearKeptPointMarkers(); }
    void setFeaturePoints(const CountPtr<ProbedPointList>& points) override { keepPointMarkers(points); }
    bool isMultiEdgeMode() override { return isVedMultiEdgeMode(); }
    bool isBasicToolMode() override { return vedIsCrosshairMode(); }
    bool currentEdgePoint(VideoEdgePoint& out) override { return vedEnterPoint(out); }
    void crosshairState(int32_t& mode, uint16_t& color) override { vedGetToolAndColour(mode, color); }
    // The target snapshots: one kept copy for the finished measurement's undo, and CANCEL's take-back.
    int32_t saveTargetGroupHistory() override { return keepTargetSnapshots(); }
    void restoreTargetGroupHistory(int32_t token) override { restoreKeptTargetSnapshots(token); }
    bool undoLastTargetGroup() override { return undoTargetStep(); }
    // A replayed measurement's conditions (from a program file: only the modes there are) and
    // its targets.
    void setMagHalvaneMode(int32_t mode) override
    {
        if (mode >= 0 && mode <= 2)
            setCurMagHalvaneType(static_cast<uint8_t>(mode));
    }
    void setCrosshairState(int32_t mode, uint16_t color) override
    {
        if (mode >= videoTool::kCrosshair && mode <= videoTool::kMultiEdge)
            vedSetToolAndColour(mode, color);
    }
    bool startPlaybackMode(const CountPtr<ProbedPointList>& points, int32_t legCount) override
    {
        return StartPlaybackMode(points, legCount, false);
    }
    void playRemainingTargets() override { PlayRemainingTargets(); }
};

// The end of a target playback, and a DRO step's position shown as a target.
class ProductVideo final : public Video {
public:
    void clearPendingEdgeMarks() override { vedClearPendingMarks(); }
    void startPlaybackModePos(const PosVec& position) override { StartPlaybackModePos(position); }
    // The optical edge's automatic circle: the current magnification's travel and eight-point
    // flag (100 and four points without one).
    double circleLength() override
    {
        CountPtr<Magnification> mag;
        return gMagnificationList.getCurrentMag(mag) ? mag->mAcMaxDiameter : 100.0;
    }
    bool isEightPointCircle() override
    {
        CountPtr<Magnification> mag;
        return gMagnificationList.getCurrentMag(mag) && mag->mAcUse8Pts;
    }
    // The backlight keys.
    void refreshBacklight() override { gImageController.refreshDisplayValues(); }
    // The part programs' optics.
    bool isVideoAutoEnter() override { return gVideoAutoEnter.isOn(); }
    void setVideoAutoEnter(bool on) override { gVideoAutoEnter.setOn(on); }
    bool magnificationOffsets(double& x, double& y) override { return currentMagnificationOffsets(x, y); }
    double opticalEdgeSize() override { return currentOpticalEdgeSize(); }
    void recordOpticalState() override { ::recordOpticalState(); }
    void initializeAutoFocus() override { gAutoFocus.initialize(); }
    int32_t autoFocusScan(PosVec& position) override { return gAutoFocus.scan(position); }
};

class ProductImageBarLinks final : public ImageBarLinks {
public:
    int32_t getContrast() override { return gImageController.getVideoContrast(); }
    void setContrast(int32_t value) override { gImageController.setVideoContrast(value); }
    int32_t getBrightness() override { return gImageController.getVideoBrightness(); }
    void setBrightness(int32_t value) override { gImageController.setVideoBrightness(value); }
};

class ProductLightBarLinks final : public LightBarLinks {
public:
    int32_t getLevel(int32_t lamp) override { return gLightController.getLevel(lamp); }
    void setLevel(int32_t lamp, int32_t level, bool save) override { gLightController.setLevel(lamp, level, save); }
    bool isLampOn(int32_t lamp) override { return gLightController.isLightOn(lamp); }
    void setLampOn(int32_t lamp, bool on) override { gLightController.switchLight(lamp, on); }
    void setSegment(int32_t segment, bool on, bool save) override { gLightController.setSector(segment, on, save); }
    bool isSegmentOn(int32_t segment) override { return gLightController.isSectorOn(segment); }
    int32_t getSegmentMask() override { return gLightController.getSectorMask(); }
};

ProductCameraLinks gCamera;
ProductLightBarLinks gLightBar;
ProductMeasureVideoLinks gMeasureVideo;
ProductImageBarLinks gImageBar;
ProductVideo gVideoScreens;

// After the USB step: the video values and the stored lights.
void initializeVideo()
{
    gImageController.initializeVideo();
    gLightController.restoreSettings();
}

void loadMagnifications() { gMagnificationList.load(); }

// The group load, then the overlay that reads it.
void loadVedSettingsAndOverlay()
{
    loadVedSettings();
    initVideoOverlay();
}

}  // namespace

void installVideoLinks()
{
    setCameraLinks(&gCamera);
    setMeasureVideoLinks(&gMeasureVideo);
    setImageBarLinks(&gImageBar);
    setLightBarLinks(&gLightBar);
    setVideo(&gVideoScreens);
    shellParts().initializeVideo = initializeVideo;
    shellParts().loadMagnifications = loadMagnifications;
    shellParts().loadVedSettings = loadVedSettingsAndOverlay;
}

// The list and the controller end with the program, so that a later start in the same process
// begins as a fresh unit does.
void restoreVideoLinks()
{
    gMagnificationList.reset();
    gImageController.reset();
    gLightController.reset();
    gRingLightDriver.reset();
    resetVedSettings();
    gVideoAutoEnter.resetAll();
    resetVideoDraw();
    gVideoProbe.resetAll();
    resetTargetPlayback();
    setVideo(nullptr);
    shellParts().loadVedSettings = nullptr;
    shellParts().loadMagnifications = nullptr;
    shellParts().initializeVideo = nullptr;
    setLightBarLinks(nullptr);
    setImageBarLinks(nullptr);
    setMeasureVideoLinks(nullptr);
    setCameraLinks(nullptr);
}
