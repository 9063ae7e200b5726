// The video's links: the camera, the magnifications, the lights, the overlay and the targets. The
// checks run inside the one run of the program (WiringRun.h).
#include "WiringRun.h"

#include "cnc/CncSettings.h"
#include "cnc/Zoom.h"
#include "features/core/FeatureList.h"
#include "geometry/core/ConversionSources.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/ProbedPointList.h"
#include "geometry/core/ProbedPt.h"
#include "graphicsapi/core/ScrContext.h"
#include "measure/MainKeys.h"
#include "measure/MeasureState.h"
#include "measure/PointEntry.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "probes/core/OpticalEdgeSources.h"
#include "programs/core/ProgramStep.h"
#include "screens/core/MainTopRightWindow.h"
#include "services/Machine.h"
#include "services/MainWindowIds.h"
#include "services/Measure.h"
#include "services/UnitState.h"
#include "services/Video.h"
#include "storage/SramApi.h"
#include "string/String.h"
#include "support/ScopedUnitState.h"
#include "support/TestSupport.h"
#include "ui/ButtonFace.h"
#include "ui/Control.h"
#include "ui/DesktopClient.h"
#include "ui/Window.h"
#include "video/core/AutoFocus.h"
#include "video/core/ConversionCameraAnswer.h"
#include "video/core/EdgeFinder.h"
#include "video/core/ImageController.h"
#include "video/core/LightController.h"
#include "video/core/LiveVideo.h"
#include "video/core/Magnification.h"
#include "video/core/MultiEdge.h"
#include "video/core/VideoDraw.h"
#include "video/core/VideoGeometry.h"
#include "video/core/VideoMotionClient.h"
#include "video/core/VideoSettings.h"
#include "video/windows/VideoWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace wiring {
namespace {

void videoIsPresentAfterStartUp() { EXPECT_TRUE(gSystemConfig.isVideoAvailable()); }

// The video edge-detection settings: loaded at start-up into the copies the video code reads
// (the edge finder took the crosshair radius), the setup page's commands in the video library,
// and the part programs' automatic-entry switch is the video module's.
void videoSettingsAnswer()
{
    EXPECT_EQ(gVedActiveCrosshairRadius, sramRead(vedKeys::kSection, "activeCrosshairRadius", int32_t{20}));
    EXPECT_EQ(activeCrosshairRadius(), gVedActiveCrosshairRadius);
    VedSetupRecord record;
    record.mMinCount = -1;
    ParamList input, output;
    input.setLong(0, 0);
    input.setPointer(1, &record);
    EXPECT_EQ(CMD_Execute("VedSetupData", input, output), 1);
    EXPECT_GE(record.mMinCount, 25) << "read through the video library";
    ParamList none, answer;
    EXPECT_EQ(CMD_Execute("VedTeachEnable", none, answer), 1);
    const double skew = getCameraSkew();
    setCameraSkew(0.01);
    EXPECT_EQ(&conversionCamera(), &videoConversionCamera());
    EXPECT_EQ(conversionCamera().skew(), 0.01) << "the conversion turns by the stored skew";
    setCameraSkew(skew);
    double x = -1.0, y = -1.0;
    conversionCamera().crosshairOffset(x, y);
    EXPECT_EQ(x, sramRead(vedKeys::kSection, "xformOX", 0.0));
    // The video probe answers the position conversion, homing and the data output.
    EXPECT_EQ(video().toolMode(), gVideoProbe.getToolMode());
    EXPECT_EQ(conversionCamera().isHalvaneCalibrating(), gVideoProbe.getToolMode() == videoTool::kHalvaneCal);
    double u = 0.0, v = 0.0;
    EXPECT_FALSE(conversionCamera().edgeOffsetAtCrosshair(u, v)) << "the crosshair tool holds no edge";
    double held[3] = {};
    EXPECT_FALSE(video().getVideoHeldPosition(held));
    video().selectVideoArea(true);
    EXPECT_EQ(gVideoGeometry.centreX, gFullVideoGeometry.centreX);
    video().selectVideoArea(false);
    EXPECT_EQ(gVideoGeometry.centreX, gMainVideoGeometry.centreX);
    CountPtr<Control> pane;
    ASSERT_TRUE(video().makeVideoPane(VideoPane::kFullScreen, pane));
    EXPECT_EQ(pane->getId(), kVideoWindowId);
    // The light and image bars take the tool bar's place.
    for (const VideoPane bar : {VideoPane::kLightBar, VideoPane::kImageBar}) {
        CountPtr<Control> made;
        ASSERT_TRUE(video().makeVideoPane(bar, made));
        EXPECT_EQ(made->getId(), WID_MAIN_BOTTOM);
        EXPECT_NE(&*made, &*pane);
    }
}

// The video targets: a DRO step's position is shown as a crosshair target, the height point's
// entry goes on to the next target, and the measurement's start and finish end the playback.
void videoTargetsAnswer()
{
    CountPtr<Magnification> mag;
    ASSERT_TRUE(gMagnificationList.getCurrentMag(mag));
    const double size = mag->mPixelSizeX;
    mag->mPixelSizeX = mag->mPixelSizeY = 0.005;
    video().startPlaybackModePos(PosVec(1.0, 2.0, 3.0));
    EXPECT_TRUE(gPlayback.active && gPlayback.guidanceOnly);
    ASSERT_EQ(gPlayback.targets.count(), 1);
    video().continueVideoTargets();
    EXPECT_EQ(gPlayback.targets.count(), 0) << "the point entered at the target";
    EXPECT_FALSE(gPlayback.active) << "the last target ends the playback";
    video().startPlaybackModePos(PosVec(1.0, 2.0, 3.0));
    video().clearPendingEdgeMarks();
    EXPECT_FALSE(gPlayback.active);
    mag->mPixelSizeX = mag->mPixelSizeY = size;
}

// The overlay: a finished measurement's points stay marked until the next one begins, and the
// laser spot follows the magnification from start-up on.
void videoOverlayAnswers()
{
    CountPtr<ProbedPointList> points(new ProbedPointList);
    points->addPoint(ProbedPt());
    points->addPoint(ProbedPt());
    keepPointMarkers(points);
    EXPECT_EQ(keptPointCount(), 2);
    clearKeptPointMarkers();
    EXPECT_EQ(keptPointCount(), 0);
    const int32_t radius = gLaserSpotRadius;
    gLaserSpotRadius = -1;
    EVT_SetEventName("MagChangeEvent");
    EVT_ProcessEvents();
    EXPECT_GE(gLaserSpotRadius, 0) << "set again on the magnification change";
    gLaserSpotRadius = radius;
}

// The magnifications and the image controller of the video module: the list loaded at start-up
// answers the main screens, the feature view, the measurement, the part programs and the position
// conversion; the image controller answers the devices and the toolkit; the
// commands and step kinds are registered.
void magnificationsAndImageControlAnswer()
{
    ASSERT_EQ(gMagnificationList.getCount(), 1U) << "a new unit's list holds M1";
    String label;
    int32_t halvane = -1;
    ASSERT_TRUE(video().currentMagnification(label, halvane));
    EXPECT_EQ(utf8(label), "M1");
    EXPECT_EQ(halvane, getCurMagHalvaneType());
    EXPECT_EQ(video().currentMagnificationIndex(), 0);
    // The pad's magnification button is the video's: its face command names M1.
    {
        String shown;
        ParamList ask, answer;
        ask.setShort(0, 0);
        ask.setPointer(1, &shown);
        EXPECT_EQ(CMD_Execute("Get Current Mag", ask, answer), 1);
        EXPECT_EQ(utf8(shown), "M1");
    }
    // The pad's square takes the video's commands from the wiring: its press is the chooser's, its
    // label names M1 (a video machine's pad).
    {
        const SystemConfig kept = gSystemConfig;
        gSystemConfig.setVideoPresent(true);
        gSystemConfig.setVedEnabled(true);
        gSystemConfig.setFull3D(false);
        MainTopRightWindow pad;
        gSystemConfig = kept;
        TextButtonIcon* square = nullptr;
        ControlIterator it(*pad.getChildren());
        CountPtr<Control> child;
        for (it.first(); it.get(child); it.next()) {
            auto* button = dynamic_cast<TextButtonIcon*>(&*child);
            if (button != nullptr && std::string(button->getPressCommand().c_str()) == "Mag Change Button")
                square = button;
        }
        ASSERT_NE(square, nullptr) << "the square runs the video's chooser";
        ScrContext context;
        square->paint(context, pad.getRect()->getLeft(), 0, 0);
        EXPECT_EQ(utf8(square->getText()), "M1");
    }
    double margin = 0.0;
    ASSERT_TRUE(video().getCurMagOeData(margin));
    EXPECT_EQ(margin, 1.0);
    gCoordinateConverter.refresh();
    EXPECT_DOUBLE_EQ(gCoordinateConverter.getPixelSizeX(), 0.005)
        << "the camera's factory calibration: 10 stage units a picture pixel of 0.0005 mm";
    ParamList input, output;
    EXPECT_EQ(CMD_Execute("Get Pixel Res", input, output), 1);
    EXPECT_TRUE(makeStep(String("ProgramStepMagnification")).isValid());
    EXPECT_TRUE(makeStep(String("ProgramStepImageControl")).isValid());

    const int32_t backlight = gSetupSettings->getBacklight();
    video().startImageControl();
    EXPECT_EQ(gImageController.getBacklight(), std::clamp(backlight, 0, 100));
    const int32_t dimmer = std::clamp(backlight - 1, 0, 100);
    gSetupSettings->setBacklight(dimmer);
    desktopClient().backlightChanged();
    EXPECT_EQ(gImageController.getBacklight(), dimmer) << "the backlight keys reach the image controller";
    gSetupSettings->setBacklight(backlight);
    gImageController.initialize();
}

// The laser pointer reaches the light controller, the part programs its step and the auto focus,
// and the auto focus takes the CNC velocity of Z.
void lightsAndAutoFocusAnswer()
{
    EXPECT_TRUE(makeStep(String("ProgramStepLights")).isValid());
    const bool laser = gSystemConfig.isLaserPointerEnabled();
    gSystemConfig.setLaserPointerEnabled(true);
    video().setLaserPointer(true);
    EXPECT_TRUE(gLightController.isLaserPointerOn());
    EXPECT_TRUE(video().isLaserPointerOn());
    video().setLaserPointer(false);
    EXPECT_FALSE(video().isLaserPointerOn());
    // The hardware devices' step sets the lights up, the step after the USB one gives the laser
    // pointer mask bit 0.
    video().startImageControl();
    EXPECT_TRUE(gLightController.channel(0).mUsesMaskBit);
    video().initializeVideo();
    EXPECT_FALSE(gLightController.channel(0).mUsesMaskBit);
    gSystemConfig.setLaserPointerEnabled(laser);
    video().startImageControl();
    video().initializeVideo();

    EXPECT_EQ(machine().getVelocity(2), gCncSettings.getVelocity(2));
    EXPECT_EQ(focusMachine().zVelocity(), gCncSettings.getVelocity(2));
    // A magnification step waits while the zoom controller is busy.
    EXPECT_EQ(machine().isZoomMoving(), gZoom.isMoving());
    EXPECT_EQ(videoMotionClient().isZoomMoving(), gZoom.isMoving());
    gAbortRequest = true;
    EXPECT_TRUE(measure().isAbortRequested());
    measure().clearAbortRequest();
    EXPECT_FALSE(gAbortRequest);
    // The video core's questions about the measurement in progress: the parents' choice, a tool's
    // point (refused while nothing is measured), and the points a playback's undo puts back, into
    // a new list where there is none.
    gMeasurement.setConstructionSelect(true);
    EXPECT_TRUE(measure().isSelectingParents());
    gMeasurement.setConstructionSelect(false);
    EXPECT_FALSE(measure().isSelectingParents());
    const bool measuring = gUnitState.measuring();
    testUnit().setMeasuring(false);
    EXPECT_EQ(measure().enterDevicePoint(DevicePoint()), 0);
    testUnit().setMeasuring(measuring);
    const CountPtr<ProbedPointList> held = gMeasurement.points();
    const int32_t entered = gPointsEntered;
    ProbedPointList two;
    two.addPoint(ProbedPt());
    two.addPoint(ProbedPt());
    gMeasurement.takePoints(CountPtr<ProbedPointList>());
    measure().restorePoints(two);
    CountPtr<ProbedPointList> restored;
    ASSERT_TRUE(measure().currentPoints(restored));
    EXPECT_EQ(restored->count(), 2);
    EXPECT_EQ(gPointsEntered, 2);
    CountPtr<ProbedPointList> circlePoints;
    ASSERT_TRUE(oeMeasurement().currentPoints(circlePoints)) << "the optical edge's circle reads the same points";
    EXPECT_EQ(&*circlePoints, &*restored);
    gMeasurement.takePoints(held);
    gPointsEntered = entered;
    // The unit has no video edge detection: no focus, and the scan answers at once.
    video().initializeAutoFocus();
    EXPECT_FALSE(gAutoFocus.isAvailable());
    PosVec position;
    EXPECT_EQ(video().autoFocusScan(position), -1);
}

// The crosshair pad's moves and the magnifications page's number button are bound: a move logs
// itself and a move back leaves the crosshair where it was.
void calibrationCommandsAreBound()
{
    LogCapture log;
    const int32_t x = gVideoDraw.centreX(), y = gVideoDraw.centreY();
    ParamList input, output;
    for (int16_t move : {1, 2}) {
        input.setShort(0, static_cast<uint16_t>(move));
        EXPECT_EQ(CMD_Execute("VedXhairCalMove", input, output), 1);
    }
    EXPECT_TRUE(log.contains("Up"));
    EXPECT_TRUE(log.contains("Down"));
    EXPECT_EQ(gVideoDraw.centreX(), x);
    EXPECT_EQ(gVideoDraw.centreY(), y);
    CMD_Execute("Setup Select Next Mag");
    EXPECT_FALSE(log.contains("Not built yet"));
}

const Links kVideoLinks{
    {"video present", videoIsPresentAfterStartUp},
    {"video settings", videoSettingsAnswer},
    {"video targets", videoTargetsAnswer},
    {"video overlay", videoOverlayAnswers},
    {"magnifications and image control", magnificationsAndImageControlAnswer},
    {"lights and auto focus", lightsAndAutoFocusAnswer},
    {"calibration commands", calibrationCommandsAreBound},
};

}  // namespace
}  // namespace wiring
