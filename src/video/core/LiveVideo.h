#pragma once
// The video probe: the one global VideoProbeTix that turns what lies under the crosshair into
// measured points. It keeps the tool mode (0 crosshair, 1 offset crosshair, 2 single edge,
// 3 multi-edge; 4 to 8 the calibrations and the focus teach, which remember the mode they
// interrupt), serves the tool from the video window's idle tick at most once per 100 ms, keeps
// the edge-quality bar's value and enters points on ENTER. Beside it the layout and state
// questions that the video windows and the probe share: where the picture lies on the screen and
// whether the live picture is on it at all.

#include "video/core/CameraCalibration.h"
#include "video/core/HalvaneCalibration.h"
#include "video/core/LineCalibration.h"
#include "video/core/VideoEdgePoint.h"

#include <cstdint>

// The picture's screen bounds (both corners inclusive) for the camera type: 720 x 576 above 1.
void getVideoScreenBounds(int32_t cameraType, int32_t& left, int32_t& right, int32_t& top, int32_t& bottom);
// The setup centre is closed, the display on, the main view 0 or 3 and no modal window open.
bool isVideoShown();
// Shown, in view mode 0.
bool isVideoLive();

namespace videoTool {
constexpr int32_t kCrosshair = 0;
constexpr int32_t kOffsetCrosshair = 1;
constexpr int32_t kSingleEdge = 2;
constexpr int32_t kMultiEdge = 3;
constexpr int32_t kCircleCal = 4;
constexpr int32_t kLineCal = 5;
constexpr int32_t kCameraCal = 6;
constexpr int32_t kFocusTeach = 7;
constexpr int32_t kHalvaneCal = 8;
// Strictly more than this since the last served tick.
constexpr uint32_t kTickPeriodMs = 100;
}  // namespace videoTool

class VideoProbeTix {
public:
    VideoProbeTix();
    // The probe's start-up line on the standard output, once the unit starts: the one probe is a
    // static object, made before the arguments are read, and its line must neither come with a
    // usage message nor wait in the output's buffer until the run ends.
    static void announce();

    // With check, refused ("NoMixedProbes") when the measurement under way holds points of the
    // other probe kind.
    void setToolMode(int32_t mode, bool check);
    int32_t getToolMode() const { return mToolMode; }
    bool isModeChangeAllowed(int32_t mode) const;
    void redrawToolMode();
    // The picture was painted again (the video key over it): the tool and the edge's marker
    // go back.
    void pictureRepainted();
    void eraseToolGraphics(int32_t mode);

    void tick(bool active);
    // ENTER: enters the point itself; the record receives what was entered.
    void enterPoint(VideoEdgePoint& record);
    // The tick while a running program measures a video image feature.
    void autoEnterCrosshair();

    // q on the edge finder's scale, 1000 strongest to 2000 none; the bar takes the median of five.
    void addQualitySample(int32_t q);
    double getEdgeQuality() const { return mEdgeQuality; }
    int32_t qualitySampleIndex() const { return mSampleIndex; }
    void resetEdgeQuality();
    bool getLastEdgePoint(double (&out)[3]) const;
    // The conversion offset of the sub-pixel edge near the crosshair, edge modes only.
    bool getEdgeOffsetAtCrosshair(double& u, double& v);

    // Modes 4 to 8: entered with the mixed-probe check (true when the mode was taken), ended by
    // accept or cancel; leaving the mode otherwise ends the calibration without storing.
    bool startCalibration(int32_t mode);
    bool acceptCalibration();
    void cancelCalibration();
    bool finishHalvaneStep();
    CircleCalibration& circleCalibration() { return mCircleCal; }
    LineCalibration& lineCalibration() { return mLineCal; }
    CameraSkewCalibration& skewCalibration() { return mSkewCal; }
    HalvaneCalibration& halvaneCalibration() { return mHalvaneCal; }

    // Back to the start values, for tests.
    void resetAll();

private:
    bool searchEdge(int32_t& edgeX, int32_t& edgeY, int32_t& quality) const;
    bool measureAt(int32_t edgeX, int32_t edgeY, VideoEdgePoint& record, double (&imageDir)[2]) const;
    // The tick of an edge tool: the edge searched, entered at rest, its marker and the tool drawn.
    void trackEdge();
    void drawTrackingTool(bool found);
    void captureEdge();
    void sampleEdgeQuality();
    void dwellAtCrosshair();
    void tickCrosshairMode();
    void enterAtCrosshair(VideoEdgePoint& record, const double (&direction)[3]);
    bool enterEdgePoint(VideoEdgePoint& record);
    void drawMode(int32_t mode, bool erase, bool found);
    void tickCalibration();
    void abandonCalibration(int32_t mode);
    void enterHalvanePoint();
    bool stageMovedInProgram();

    int32_t mToolMode = 0;
    int32_t mMarkerX = 10;
    int32_t mMarkerY = 10;
    // The edge's marker is on the picture: erased once when the edge is lost, and drawn again in
    // place only after a repaint of the picture (mMarkerStale). Erased or drawn at every tick it
    // would take pixels of the tool's crosshair and ring, drawn again at once, and pass the camera's
    // next frame whole.
    bool mMarkerShown = false;
    bool mMarkerStale = true;
    uint32_t mLastTick = 0;
    int32_t mPreviousMode = 0;
    double mEdgeQuality = 0.0;
    double mQualitySamples[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
    int32_t mSampleIndex = 0;
    bool mEdgeValid = false;
    double mLastEdge[3] = {0.0, 0.0, 0.0};
    bool mStageMoved = false;
    double mLastRaw[2] = {0.0, 0.0};
    bool mHaveRaw = false;
    CircleCalibration mCircleCal;
    LineCalibration mLineCal;
    CameraSkewCalibration mSkewCal;
    HalvaneCalibration mHalvaneCal;
};

extern VideoProbeTix gVideoProbe;

void vedTick(bool active);
// Always false: the video probe has dealt with the key.
bool vedEnterPoint(VideoEdgePoint& edgePoint);
bool vedIsCrosshairMode();
bool isVedMultiEdgeMode();
bool vedIsHalvaneMode();
bool vedIsCalibrationMode();
// After a paint of the picture: the tool and the edge's marker drawn again.
void vedRedrawToolMode();
// The guarded, stored change of the video windows (modes 0 to 3).
void vedSelectToolMode(int32_t mode);
void vedSetToolAndColour(int32_t mode, uint16_t colour);
void vedGetToolAndColour(int32_t& mode, uint16_t& colour);
void vedCheckMagnification();
double vedGetEdgeQuality();
void vedResetEdgeQuality();
bool vedGetLastEdgePoint(double (&out)[3]);
bool getEdgeOffsetAtCrosshair(double& u, double& v);
bool isMagCalibrated();
bool isMagCalibratedForMode(int32_t mode);
void vedStartCircleCal();
void vedStartLineCalX();
void vedStartLineCalY();
void vedStartCameraCal();
void vedStartHalvaneCal(bool circular, double size);
bool vedAcceptCalibration();
void vedCancelCalibration();
bool vedFinishHalvaneStep();
