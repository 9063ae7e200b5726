#pragma once
// The video module, as the modules below it use it: the video tool, the magnification list, the
// target playback, the laser pointer, the video panes and bars of the main view and the start-up
// steps. The measurement and the part programs, above the video core, call the core itself; the
// position conversion reads the camera through the geometry's ConversionCamera. Video answers
// them; until it is installed the defaults answer as if there were no camera (no magnification,
// no light, nothing kept) and log once "Video::<function> not connected".

#include "containers/CountPtr.h"
#include "posvec/PosVec.h"

#include <cstdint>

class Control;
class String;

// The optical-edge sensor's settings of one magnification, in stored order: seven integers, then
// six doubles. The constructor gives a new record's values.
struct MagOeData {
    int32_t mCalibrated = 0;
    int32_t mTeachMethod = 0;
    int32_t mScreenPot = 133;
    int32_t mReferencePot = 255;
    int32_t mScreenGain = 4095;
    int32_t mReferenceGain = 2047;
    int32_t mScreenOffset = 2047;
    double mEdgeZone = 1.0;  // the margin round a program feature's box within which edges count
    double mArtifactSize = 1.0;
    double mXCcOffset = 0.0;
    double mYCcOffset = 0.0;
    double mXParOffset = 0.0;
    double mYParOffset = 0.0;
};

// The main window's panes that the video module makes: the picture of view mode 0 and of view
// mode 3, and the light and image bars that take the tool bar's place.
enum class VideoPane : int32_t { kCentre, kFullScreen, kLightBar, kImageBar };

class Video {
public:
    virtual ~Video() = default;

    // Clears the pending video edge marks of a new point list.
    virtual void clearPendingEdgeMarks();
    // Shows a recorded part position as the target the operator has to reach.
    virtual void startPlaybackModePos(const PosVec& position);

    // The video tool mode (0 without a camera) and its change, with the mixed-probe check when
    // asked; homing keeps the tool in force before it and sets it again afterwards.
    virtual int32_t toolMode();
    virtual void setToolMode(int32_t mode, bool check);

    // The current magnification's label and Halvane type (false when none) and its index (-1 for
    // none).
    virtual bool currentMagnification(String& label, int32_t& halvaneType);
    virtual int32_t currentMagnificationIndex();
    // The edge box margin of the current magnification; false without a magnification.
    virtual bool getCurMagOeData(double& margin);
    // The optical edge's automatic circle, of the current magnification: the length each leg
    // travels outward from the centre (100 without one) and whether the four diagonals are
    // measured too.
    virtual double circleLength();
    virtual bool isEightPointCircle();

    // The target playback takes its next target group, or ends when none is left.
    virtual void continueVideoTargets();

    // The extra menu's laser pointer output.
    virtual bool isLaserPointerOn();
    virtual void setLaserPointer(bool on);

    // The main view: true maps the camera image onto the whole screen, false onto the centre pane.
    virtual void selectVideoArea(bool fullScreen);
    // A pane of the main window into out; false, out untouched, without one.
    virtual bool makeVideoPane(VideoPane pane, CountPtr<Control>& out);

    // The position the edge tool holds; false without one.
    virtual bool getVideoHeldPosition(double out[3]);

    // The start-up: the image values and the lights at the devices' bring-up, the video values
    // and the stored lights after the USB step, the magnification list, and the edge tools'
    // settings with the overlay that reads them.
    virtual void startImageControl();
    virtual void initializeVideo();
    virtual void loadMagnifications();
    virtual void loadVedSettings();

    // The backlight keys: the display takes the stored backlight setting again.
    virtual void refreshBacklight();

    // The programs' recording: the magnification, image-control and light steps of the optical
    // state.
    virtual void recordOpticalState();
    // The auto-focus step's engine: prepared for a scan, then the scan (1 with Z at the best focus
    // and the focused part position in position, -1 on failure or abort).
    virtual void initializeAutoFocus();
    virtual int32_t autoFocusScan(PosVec& position);
};

// The video in use; never null. The object is not owned; null puts the defaults back.
Video& video();
void setVideo(Video* video);
