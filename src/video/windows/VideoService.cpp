// The video module's answers: the magnifications from the magnification list and
// the video settings, the edge tool and the target playback from the video probe, the laser
// pointer from the light controller, the video panes and bars and the start-up steps.
#include "video/windows/VideoService.h"

#include "string/String.h"
#include "video/core/AutoFocus.h"
#include "video/core/ImageController.h"
#include "video/core/LightController.h"
#include "video/core/LiveVideo.h"
#include "video/core/Magnification.h"
#include "video/core/MultiEdge.h"
#include "video/core/ProgramOptics.h"
#include "video/core/VideoDraw.h"
#include "video/core/VideoGeometry.h"
#include "video/core/VideoSettings.h"
#include "video/windows/ControlBars.h"
#include "video/windows/VideoWindows.h"

#include <new>

namespace {

class VideoService final : public Video {
public:
    // The end of a target playback, and a DRO step's position shown as a target.
    void clearPendingEdgeMarks() override { vedClearPendingMarks(); }
    void startPlaybackModePos(const PosVec& position) override { StartPlaybackModePos(position); }

    int32_t toolMode() override { return gVideoProbe.getToolMode(); }
    void setToolMode(int32_t mode, bool check) override { gVideoProbe.setToolMode(mode, check); }

    bool currentMagnification(String& label, int32_t& halvaneType) override
    {
        if (!getMagLabel(getCurMagIndex(), label))
            return false;
        halvaneType = getCurMagHalvaneType();
        return true;
    }
    int32_t currentMagnificationIndex() override { return getCurMagIndex(); }
    bool getCurMagOeData(double& margin) override
    {
        MagOeData data;
        if (!::getCurMagOeData(data))
            return false;
        margin = data.mEdgeZone;
        return true;
    }
    // The automatic circle's travel and eight-point flag (100 and four points without one).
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

    // The target playback's next group.
    void continueVideoTargets() override { AdvanceCrosshairTarget(); }

    bool isLaserPointerOn() override { return gLightController.isLaserPointerOn(); }
    void setLaserPointer(bool on) override { gLightController.setLaserPointer(on); }

    void selectVideoArea(bool fullScreen) override { vedSelectLayout(fullScreen); }
    bool makeVideoPane(VideoPane kind, CountPtr<Control>& out) override
    {
        CountPtr<Control> pane;
        switch (kind) {
        case VideoPane::kCentre:
        case VideoPane::kFullScreen:
            pane = ::makeVideoPane(kind == VideoPane::kFullScreen);
            break;
        case VideoPane::kLightBar:
            pane = new (std::nothrow) LightControlBarWindow;
            break;
        case VideoPane::kImageBar:
            pane = new (std::nothrow) ImageControlBarWindow;
            break;
        }
        if (!pane.isValid())
            return false;
        out = pane;
        return true;
    }

    bool getVideoHeldPosition(double out[3]) override
    {
        double held[3];
        if (!vedGetLastEdgePoint(held))
            return false;
        for (int32_t i = 0; i < 3; ++i)
            out[i] = held[i];
        return true;
    }

    void startImageControl() override
    {
        gImageController.initialize();
        gLightController.initialize();
    }
    // After the USB step: the video values and the stored lights.
    void initializeVideo() override
    {
        gImageController.initializeVideo();
        gLightController.startAfterGraphics();
    }
    void loadMagnifications() override { gMagnificationList.load(); }
    // The group load, then the overlay that reads it.
    void loadVedSettings() override
    {
        ::loadVedSettings();
        initVideoOverlay();
    }

    // The backlight keys.
    void refreshBacklight() override { gImageController.refreshDisplayValues(); }
    // The programs' optics.
    void recordOpticalState() override { ::recordOpticalState(); }
    void initializeAutoFocus() override { gAutoFocus.initialize(); }
    int32_t autoFocusScan(PosVec& position) override { return gAutoFocus.scan(position); }
};

VideoService gVideoService;

}  // namespace

Video& videoService() { return gVideoService; }
