/*
 * Provides the default video service and the pointer that leads callers to the one in use. A call
 * goes through video() to the installed object's override, or to the methods here, which log their
 * name and give a neutral answer: false for the bool queries, and mostly zero for numbers. The
 * exceptions are values a caller computes with or must tell apart from a real result. The default
 * keeps no settings, so its setters have no effect on its getters.
 */
#include "services/Video.h"

#include "module/NotConnected.h"

namespace {

// The edge tools' settings as a unit leaves the factory.
constexpr int32_t kDefaultEdgePoints = 16;

Video gDefaultVideo;
// Points at the default from static initialisation on, so video() has a target before setVideo is
// first called.
Video* gVideo = &gDefaultVideo;

}  // namespace

void Video::clearPendingEdgeMarks() { logNotConnected("Video::clearPendingEdgeMarks"); }

void Video::startPlaybackModePos(const PosVec&) { logNotConnected("Video::startPlaybackModePos"); }

// The output is left unwritten. The overload taking a label and an integer logs the same name, so
// the log text does not tell the two apart.
bool Video::currentMagnification(CameraMagnification&)
{
    logNotConnected("Video::currentMagnification");
    return false;
}

double Video::cameraSkew()
{
    logNotConnected("Video::cameraSkew");
    return 0.0;
}

// There is no result to signal failure, so both offsets are set to zero; otherwise the caller
// would go on with whatever its variables held.
void Video::crosshairOffset(double& x, double& y)
{
    logNotConnected("Video::crosshairOffset");
    x = 0.0;
    y = 0.0;
}

int32_t Video::toolMode()
{
    logNotConnected("Video::toolMode");
    return 0;
}

void Video::setToolMode(int32_t, bool) { logNotConnected("Video::setToolMode"); }

bool Video::edgeOffsetAtCrosshair(double&, double&)
{
    logNotConnected("Video::edgeOffsetAtCrosshair");
    return false;
}

int32_t Video::magnificationCount()
{
    logNotConnected("Video::magnificationCount");
    return 0;
}

bool Video::currentMagnification(String&, int32_t&)
{
    logNotConnected("Video::currentMagnification");
    return false;
}

void Video::reselectMagnification() { logNotConnected("Video::reselectMagnification"); }

// Minus one, because 0 would read as the first entry of a list that magnificationCount reports as
// empty.
int32_t Video::currentMagnificationIndex()
{
    logNotConnected("Video::currentMagnificationIndex");
    return -1;
}

bool Video::magnificationLabel(int32_t, String&)
{
    logNotConnected("Video::magnificationLabel");
    return false;
}

void Video::selectMagnification(int32_t) { logNotConnected("Video::selectMagnification"); }

bool Video::getCurMagOeData(double&)
{
    logNotConnected("Video::getCurMagOeData");
    return false;
}

// Together with the false from isEightPointCircle this describes a circle with legs of length 100
// and no diagonals.
double Video::circleLength()
{
    logNotConnected("Video::circleLength");
    return 100.0;
}

bool Video::isEightPointCircle()
{
    logNotConnected("Video::isEightPointCircle");
    return false;
}

bool Video::isMultiEdgeMode()
{
    logNotConnected("Video::isMultiEdgeMode");
    return false;
}

// Line, circle and arc tools share the same default of 16 points, so a caller sizing a measurement
// gets a usable count, not zero.
int32_t Video::linePoints()
{
    logNotConnected("Video::linePoints");
    return kDefaultEdgePoints;
}

int32_t Video::circlePoints()
{
    logNotConnected("Video::circlePoints");
    return kDefaultEdgePoints;
}

int32_t Video::arcPoints()
{
    logNotConnected("Video::arcPoints");
    return kDefaultEdgePoints;
}

// Hands the requested count back and ignores the second argument: a request for 5 points gives 5.
int32_t Video::requiredEdgePoints(int32_t requested, int32_t)
{
    logNotConnected("Video::requiredEdgePoints");
    return requested;
}

// The minimum comes back unraised, so a caller asking with 3 gets 3.
int32_t Video::requiredMultiEdgePoints(int32_t minimum)
{
    logNotConnected("Video::requiredMultiEdgePoints");
    return minimum;
}

bool Video::isTargetPlaybackActive()
{
    logNotConnected("Video::isTargetPlaybackActive");
    return false;
}

bool Video::isBasicToolMode()
{
    logNotConnected("Video::isBasicToolMode");
    return false;
}

void Video::clearFeaturePoints() { logNotConnected("Video::clearFeaturePoints"); }

void Video::setFeaturePoints(const CountPtr<ProbedPointList>&) { logNotConnected("Video::setFeaturePoints"); }

bool Video::currentEdgePoint(VideoEdgePoint&)
{
    logNotConnected("Video::currentEdgePoint");
    return false;
}

void Video::enterHeightPoint() { logNotConnected("Video::enterHeightPoint"); }

// The 0 is accepted and ignored by the default restoreTargetGroupHistory, so a save and restore
// pair runs through without changing anything.
int32_t Video::saveTargetGroupHistory()
{
    logNotConnected("Video::saveTargetGroupHistory");
    return 0;
}

void Video::restoreTargetGroupHistory(int32_t) { logNotConnected("Video::restoreTargetGroupHistory"); }

bool Video::undoLastTargetGroup()
{
    logNotConnected("Video::undoLastTargetGroup");
    return false;
}

// Both outputs are written because the method cannot report failure. A caller that saves this
// state and passes it to setCrosshairState later hands back two zeros, which the default drops.
void Video::crosshairState(int32_t& mode, uint16_t& color)
{
    logNotConnected("Video::crosshairState");
    mode = 0;
    color = 0;
}

int32_t Video::magHalvaneMode()
{
    logNotConnected("Video::magHalvaneMode");
    return 0;
}

void Video::setMagHalvaneMode(int32_t) { logNotConnected("Video::setMagHalvaneMode"); }

void Video::setCrosshairState(int32_t, uint16_t) { logNotConnected("Video::setCrosshairState"); }

bool Video::startPlaybackMode(const CountPtr<ProbedPointList>&, int32_t)
{
    logNotConnected("Video::startPlaybackMode");
    return false;
}

void Video::playRemainingTargets() { logNotConnected("Video::playRemainingTargets"); }

void Video::continueVideoTargets() { logNotConnected("Video::continueVideoTargets"); }

// Zero whichever light is asked for, also after setLevel: setting a level of 50 and reading it
// back still gives 0. The lamp and segment pairs below behave alike and read as off.
int32_t Video::getLevel(int32_t)
{
    logNotConnected("Video::getLevel");
    return 0;
}

void Video::setLevel(int32_t, int32_t, bool) { logNotConnected("Video::setLevel"); }

bool Video::isLampOn(int32_t)
{
    logNotConnected("Video::isLampOn");
    return false;
}

void Video::setLampOn(int32_t, bool) { logNotConnected("Video::setLampOn"); }

void Video::setSegment(int32_t, bool, bool) { logNotConnected("Video::setSegment"); }

bool Video::isSegmentOn(int32_t)
{
    logNotConnected("Video::isSegmentOn");
    return false;
}

int32_t Video::getSegmentMask()
{
    logNotConnected("Video::getSegmentMask");
    return 0;
}

bool Video::isLaserPointerOn()
{
    logNotConnected("Video::isLaserPointerOn");
    return false;
}

void Video::setLaserPointer(bool) { logNotConnected("Video::setLaserPointer"); }

// Contrast, like brightness below, reads 0 whatever was set before, so a caller cannot use the
// default to remember a value.
int32_t Video::getContrast()
{
    logNotConnected("Video::getContrast");
    return 0;
}

void Video::setContrast(int32_t) { logNotConnected("Video::setContrast"); }

int32_t Video::getBrightness()
{
    logNotConnected("Video::getBrightness");
    return 0;
}

void Video::setBrightness(int32_t) { logNotConnected("Video::setBrightness"); }

void Video::selectVideoArea(bool) { logNotConnected("Video::selectVideoArea"); }

bool Video::makeVideoPane(bool, CountPtr<Control>&)
{
    logNotConnected("Video::makeVideoPane");
    return false;
}

// The array is not touched, so its elements are meaningful only after a true result.
bool Video::getVideoHeldPosition(double*)
{
    logNotConnected("Video::getVideoHeldPosition");
    return false;
}

// Width and height stay unwritten; a caller that ignores the false would use its own starting
// values as the frame size.
bool Video::cameraFrameSize(int32_t&, int32_t&)
{
    logNotConnected("Video::cameraFrameSize");
    return false;
}

// The coordinates are not checked against a frame, since no image is read; the answer is 0 for
// every pair.
uint8_t Video::cameraGreyPixel(int32_t, int32_t)
{
    logNotConnected("Video::cameraGreyPixel");
    return 0;
}

void Video::startImageControl() { logNotConnected("Video::startImageControl"); }

void Video::initializeVideo() { logNotConnected("Video::initializeVideo"); }

void Video::loadMagnifications() { logNotConnected("Video::loadMagnifications"); }

void Video::loadVedSettings() { logNotConnected("Video::loadVedSettings"); }

void Video::refreshBacklight() { logNotConnected("Video::refreshBacklight"); }

bool Video::isVideoAutoEnter()
{
    logNotConnected("Video::isVideoAutoEnter");
    return false;
}

void Video::setVideoAutoEnter(bool) { logNotConnected("Video::setVideoAutoEnter"); }

// On false the two offsets keep the caller's values and are not zeroed, unlike those of
// crosshairOffset.
bool Video::magnificationOffsets(double&, double&)
{
    logNotConnected("Video::magnificationOffsets");
    return false;
}

// Zero here means no size is known, so a caller must not divide by it unchecked.
double Video::opticalEdgeSize()
{
    logNotConnected("Video::opticalEdgeSize");
    return 0.0;
}

void Video::recordOpticalState() { logNotConnected("Video::recordOpticalState"); }

void Video::initializeAutoFocus() { logNotConnected("Video::initializeAutoFocus"); }

// Reports a failed scan and leaves the position alone, so a caller may take the focused position
// only when the result is 1.
int32_t Video::autoFocusScan(PosVec&)
{
    logNotConnected("Video::autoFocusScan");
    return -1;
}

Video& video() { return *gVideo; }

// Takes effect for later calls of video(); a reference obtained earlier still leads to the former
// object. Whoever installs an object must pass null or another object before destroying it,
// because the pointer kept here does not extend its life.
void setVideo(Video* video) { gVideo = video != nullptr ? video : &gDefaultVideo; }
