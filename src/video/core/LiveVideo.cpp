/*
 * Measures what lies at the picture's centre, either the crosshair's own place or an edge near it,
 * and keeps the tool drawn over the picture. An edge point passes through one chain: searchEdge
 * finds a coarse pixel, measureAt refines it in image values, toPart turns it into part
 * coordinates and enterRecord hands it to the measurement. The tick and ENTER share these steps;
 * the tick also feeds the quality bar and enters points at rest. Calibrations borrow the tool mode
 * and give it back through mPreviousMode. Free functions at the end wrap the global probe, some
 * adding a magnification check.
 */
#include "video/core/LiveVideo.h"

#include "devices/DeviceHost.h"
#include "devices/Sound.h"
#include "features/core/FeatureList.h"
#include "features/core/MeasuredFeature.h"
#include "geometry/core/Datum.h"
#include "misc/SystemConfig.h"
#include "module/OtLog.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramRun.h"
#include "services/Measure.h"
#include "string/String.h"
#include "text/TextList.h"
#include "ui/MessageBoxWindow.h"
#include "ui/ModalWindow.h"
#include "ui/PaintScheduler.h"
#include "video/core/AutoFocus.h"
#include "video/core/EdgeFinder.h"
#include "video/core/Magnification.h"
#include "video/core/MultiEdge.h"
#include "video/core/VideoAutoEnter.h"
#include "video/core/VideoDraw.h"
#include "video/core/VideoGeometry.h"
#include "video/core/VideoSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

VideoProbeTix gVideoProbe;

namespace {

using namespace videoTool;

// The focus teach lies inside the range 4 to 8 but does not count here: 7 gives false, 8 gives
// true. setToolMode and cancelCalibration test the whole range instead.
bool isCalibration(int32_t mode) { return mode >= kCircleCal && mode <= kHalvaneCal && mode != kFocusTeach; }
bool isEdgeMode(int32_t mode) { return mode == kSingleEdge || mode == kMultiEdge; }
bool isCrosshair(int32_t mode) { return mode == kCrosshair || mode == kOffsetCrosshair; }

void showText(const char* key)
{
    showMessageBox(currentText(key), MessageBoxWindow::kNoButtons, MessageBoxWindow::kKindYellow, 10, nullptr, true,
                   400, 170);
}

// The finder's scale falls as an edge gets stronger, so a higher threshold lowers the limit: 0
// gives 2000, 30 gives 1700.
int32_t qualityLimit() { return 2000 - 10 * gVedContrastThreshold; }

// The direction comes in separately and record.direction is not read, so a crosshair point can
// carry a fixed one.
DevicePoint devicePoint(const VideoEdgePoint& record, const double (&direction)[3])
{
    DevicePoint point;
    for (int32_t i = 0; i < 3; ++i) {
        point.position[i] = record.position[i];
        point.direction[i] = direction[i];
    }
    point.gradient = record.gradient;
    point.id = record.id;
    return point;
}

// The measurement takes the point, and tells a program waiting in edge view of ENTER's point.
// ENTER's point of the crosshair and the edge tool is undone as the stage's is; the multi-edge
// tool's points are taken back by target group.
bool enterRecord(const VideoEdgePoint& record, const double (&direction)[3], bool fromEnter)
{
    DevicePoint point = devicePoint(record, direction);
    point.undoable = fromEnter && gVideoProbe.getToolMode() != kMultiEdge;
    point.fromEnter = fromEnter;
    return measure().enterDevicePoint(point) != 0;
}

// Converts in place: the position must hold image values on entry and holds part coordinates
// afterwards. A second call on the same record would convert an already converted point, and a
// caller that still needs the image position must copy it first, as trackEdge does.
void toPart(VideoEdgePoint& record, const double (&imageDir)[2])
{
    const double pos[2] = {record.position[0], record.position[1]};
    PosVec part;
    UnitVec dir;
    vedEdgeToPart(gVideoGeometry, pos, imageDir, part, dir);
    record.position[0] = part.x();
    record.position[1] = part.y();
    record.position[2] = part.z();
    record.direction[0] = dir.x();
    record.direction[1] = dir.y();
    record.direction[2] = dir.z();
}

}  // namespace

void getVideoScreenBounds(int32_t cameraType, int32_t& left, int32_t& right, int32_t& top, int32_t& bottom)
{
    // Both corners count, so the picture is 660 by 530 pixels above type 1 and 640 by 457
    // otherwise.
    if (cameraType > 1) {
        left = 70, right = 729, top = 35, bottom = 564;
    } else {
        left = 80, right = 719, top = 72, bottom = 528;
    }
}

// The overlay's own rule: the picture is on the screen.
bool isVideoShown() { return overlayPictureShown(); }

bool isVideoLive() { return isVideoShown() && gUnitState.viewMode() == 0; }

VideoProbeTix::VideoProbeTix() = default;

void VideoProbeTix::announce()
{
    std::fputs("VideoProbeTix constructor\n", stdout);
    std::fflush(stdout);
}

bool VideoProbeTix::isModeChangeAllowed(int32_t mode) const
{
    // Without a measurement under way or a point in it, nothing can be mixed and any mode is
    // accepted. With points, a crosshair tool may change to the other crosshair and an edge tool
    // to the other edge tool: from 2, mode 3 passes while 0 and 5 are refused. From a calibration
    // mode neither test below applies.
    if (!isMeasuring() || gPointsEntered < 1)
        return true;
    if (isCrosshair(mToolMode) && !isCrosshair(mode))
        return false;
    return !(isEdgeMode(mToolMode) && !isEdgeMode(mode));
}

// Painting and erasing share this one switch, so a tool is erased with the shapes it was drawn
// with. The circle, line and camera calibrations put up their own marks; here they are just
// erased.
void VideoProbeTix::drawMode(int32_t mode, bool erase, bool found)
{
    const uint16_t colour = erase ? VideoDraw::kEraseColour : gVedCrosshairColor;
    const uint16_t circle =
        erase ? VideoDraw::kEraseColour : gVideoDraw.colour(found ? VideoDraw::kGreen : VideoDraw::kRed);
    // searchEdge takes its radius from the same function, so the drawn tool follows the area
    // searched.
    gVideoDraw.setSearchRadius(activeCrosshairRadius());
    switch (mode) {
    case kCrosshair:
        gVideoDraw.drawStraightCrosshair(colour);
        break;
    case kOffsetCrosshair:
        gVideoDraw.drawOffsetCrosshair(colour);
        break;
    case kSingleEdge:
    case kHalvaneCal:
        // Erasing takes the full shape whichever was drawn last, otherwise the inner cross of an
        // edge not found would stay on the picture.
        if (erase)
            gVideoDraw.drawEdgeToolFull(colour, circle);
        else if (found)
            gVideoDraw.drawEdgeTool(colour, circle);
        else
            gVideoDraw.drawEdgeToolFull(colour, circle);
        break;
    case kMultiEdge:
        if (erase || !found)
            gVideoDraw.drawMultiEdgeToolFull(colour, circle);
        else
            gVideoDraw.drawMultiEdgeTool(colour, circle);
        break;
    case kFocusTeach:
        gVideoDraw.drawTeachSquare(colour);
        break;
    case kCircleCal:
        if (erase)
            mCircleCal.erase();
        break;
    case kLineCal:
        if (erase)
            mLineCal.eraseMarks();
        break;
    case kCameraCal:
        if (erase)
            mSkewCal.eraseTarget();
        break;
    default:
        break;
    }
}

void VideoProbeTix::eraseToolGraphics(int32_t mode)
{
    if (gModalActive)
        return;
    // The found flag has no effect here, since both edge tools erase in their full shape.
    drawMode(mode, true, false);
}

void VideoProbeTix::redrawToolMode()
{
    if (!isVideoShown())
        return;
    // mEdgeValid holds the result of the last search, so an edge tool returns in the shape it had.
    drawMode(mToolMode, false, mEdgeValid);
}

void VideoProbeTix::pictureRepainted()
{
    // The marker is not drawn here. The flag makes the next successful trackEdge draw it even
    // where its position has not changed.
    mMarkerStale = true;
    redrawToolMode();
}

// A refusal returns before anything is touched, so the caller can tell it from the unchanged mode;
// startCalibration relies on this.
void VideoProbeTix::setToolMode(int32_t mode, bool check)
{
    if (check && !isModeChangeAllowed(mode)) {
        showText("NoMixedProbes");
        return;
    }
    // One level: a calibration started over another returns to that one.
    if (mode >= kCircleCal && mode <= kHalvaneCal)
        mPreviousMode = mToolMode;
    // A calibration being left is dropped while mToolMode still names it. Setting the same mode
    // again drops nothing.
    if (mode != mToolMode)
        abandonCalibration(mToolMode);
    gVideoAutoEnter.reset();
    if (isVideoShown() && !gModalActive) {
        // The old tool goes before the new one is drawn; the other way round the erasing would
        // take pixels of the new tool.
        eraseToolGraphics(mToolMode);
        // The edge tools are left to trackEdge, which knows after its search whether the full
        // shape or the one with the gap is due.
        if (isCrosshair(mode) || mode == kLineCal || mode == kFocusTeach)
            drawMode(mode, false, false);
    }
    mToolMode = mode;
}

// Turns the finder's scale into percent: 1000 and below give 100, 1500 gives 50, 2000 and above
// give 0.
void VideoProbeTix::addQualitySample(int32_t q)
{
    double sample = 0.0;
    if (q <= 1000)
        sample = 100.0;
    else if (q < 2000)
        sample = (2000 - q) / 10.0;
    mQualitySamples[mSampleIndex] = sample;
    // The bar's value changes once per block of five samples and is not a sliding median, so
    // between blocks it keeps the last result.
    if (++mSampleIndex < 5)
        return;
    double sorted[5];
    std::copy(std::begin(mQualitySamples), std::end(mQualitySamples), sorted);
    std::sort(std::begin(sorted), std::end(sorted));
    // The middle of five lets one failed search pass unseen: 0, 80, 82, 79, 81 sort to 0, 79, 80,
    // 81, 82 and give 80.
    mEdgeQuality = sorted[2];
    mSampleIndex = 0;
}

void VideoProbeTix::resetEdgeQuality()
{
    mEdgeQuality = 0.0;
    // The old samples may stay in the array: with the index back at 0, all five are overwritten
    // before the next median is taken.
    mSampleIndex = 0;
}

// The point is in part coordinates. On false the output keeps what it held.
bool VideoProbeTix::getLastEdgePoint(double (&out)[3]) const
{
    if (!isEdgeMode(mToolMode) || !mEdgeValid)
        return false;
    std::copy(std::begin(mLastEdge), std::end(mLastEdge), out);
    return true;
}

bool VideoProbeTix::searchEdge(int32_t& edgeX, int32_t& edgeY, int32_t& quality) const
{
    // The search starts from a whole pixel, as the casts drop any fraction of the centre.
    const int32_t x = static_cast<int32_t>(gVideoGeometry.centreX);
    const int32_t y = static_cast<int32_t>(gVideoGeometry.centreY);
    return findCoarseEdge(x, y, activeCrosshairRadius(), edgeX, edgeY, quality, qualityLimit());
}

// Direction and sub-pixel position (image values) into the record.
bool VideoProbeTix::measureAt(int32_t edgeX, int32_t edgeY, VideoEdgePoint& record, double (&imageDir)[2]) const
{
    // A fresh record keeps the id or gradient of an earlier point from carrying over. What comes
    // back is in image values and needs toPart before it is entered.
    record = VideoEdgePoint();
    imageDir[0] = 0.0;
    imageDir[1] = 0.0;
    edgeDirection(edgeX, edgeY, imageDir);
    record.direction[0] = imageDir[0];
    record.direction[1] = imageDir[1];
    record.direction[2] = 0.0;
    record.position[0] = edgeX;
    record.position[1] = edgeY;
    return refineEdge(edgeX, edgeY, imageDir, record);
}

// Measures afresh and leaves the probe's state alone: no quality sample, no marker, no change to
// the last edge. On false u and v are not written.
bool VideoProbeTix::getEdgeOffsetAtCrosshair(double& u, double& v)
{
    if (!isEdgeMode(mToolMode))
        return false;
    int32_t ex = 0, ey = 0, q = 0;
    if (!searchEdge(ex, ey, q))
        return false;
    double dir[2] = {0.0, 0.0};
    edgeDirection(ex, ey, dir);
    double position[2] = {static_cast<double>(ex), static_cast<double>(ey)};
    double strength = 0.0;
    if (!locateEdge(ex, ey, dir, position, strength))
        return false;
    const Vec3 offset = vedConversionOffset(gVideoGeometry, position[0], position[1]);
    u = offset.x();
    v = offset.y();
    return true;
}

// Serves the inactive tick, which has cleared mEdgeValid just before; a search or refinement that
// fails returns early and leaves it cleared. Nothing is drawn or entered.
void VideoProbeTix::captureEdge()
{
    int32_t ex = 0, ey = 0, q = 0;
    if (!searchEdge(ex, ey, q))
        return;
    VideoEdgePoint record;
    double dir[2];
    if (!measureAt(ex, ey, record, dir))
        return;
    toPart(record, dir);
    std::copy(record.position, record.position + 3, mLastEdge);
    mEdgeValid = true;
}

void VideoProbeTix::sampleEdgeQuality()
{
    // The crosshair tools need no edge, but the bar still shows how strong the one nearby is. The
    // search's result is ignored, and q starts at 2000 so that a search that sets nothing counts
    // as 0 percent.
    int32_t ex = 0, ey = 0, q = 2000;
    searchEdge(ex, ey, q);
    addQualitySample(q);
}

void VideoProbeTix::trackEdge()
{
    // The full crosshair of an edge not found before: its inner cross goes for the gap.
    const bool fullCrosshair = !mEdgeValid;
    int32_t ex = 0, ey = 0, q = 2000;
    bool found = searchEdge(ex, ey, q);
    // Sampled before the refinement, so the bar shows the coarse search's strength even where
    // measureAt then fails.
    addQualitySample(q);
    VideoEdgePoint record;
    double imageDir[2] = {0.0, 0.0};
    // A refinement that fails is treated like an edge not found.
    if (found)
        found = measureAt(ex, ey, record, imageDir);
    if (!found) {
        OverlayBatch batch;
        // The tool's full crosshair, drawn next, covers the inner cross.
        if (mMarkerShown) {
            gVideoDraw.drawEdgeMarker(mMarkerX, mMarkerY, VideoDraw::kEraseColour);
            mMarkerShown = false;
        }
        redrawPointMarkers();
        mEdgeValid = false;
        gVideoAutoEnter.refreshIndicator();
        drawTrackingTool(false);
        return;
    }
    // Kept before toPart overwrites the record, because the marker further down is placed by image
    // values.
    const double imagePos[2] = {record.position[0], record.position[1]};
    toPart(record, imageDir);
    std::copy(record.position, record.position + 3, mLastEdge);
    mEdgeValid = true;
    if (gVideoAutoEnter.dwellCrosshair(static_cast<uint32_t>(gVedEdgeTimeout))) {
        gOtLog << "edgedir=" << imageDir[0] << ", " << imageDir[1] << '\n';
        record.id = 0;
        const double direction[3] = {record.direction[0], record.direction[1], record.direction[2]};
        if (mToolMode == kMultiEdge) {
            const bool entered = enterRecord(record, direction, false);
            TargeEnterPoint(entered);
            if (isMeasuring())
                playSound(3);
            // The multi-edge entry ends the tick here: TargeEnterPoint has been told the result,
            // and the marker's position and flags wait for the next tick.
            drawTrackingTool(true);
            return;
        }
        std::fputs("Before AddVideoPoint\n", stdout);
        // Taken before AdvanceCrosshairTarget, so the point carries the id that was current when
        // it was entered.
        record.id = FirstTargetEdgeId();
        enterRecord(record, direction, false);
        std::fputs("After AddVideoPoint\n", stdout);
        AdvanceCrosshairTarget();
        if (isMeasuring())
            playSound(3);
    }
    // The points entered above may have drawn elsewhere: only the overlay's drawing is held.
    OverlayBatch batch;
    // Erased under the gap crosshair it would take the gap's ends, drawn again at once, at every
    // tick.
    if (fullCrosshair)
        gVideoDraw.drawInnerCross(VideoDraw::kEraseColour);
    // The edge's marker is erased only where it moves from: drawn again in place it changes no
    // pixel.
    int32_t markerX = 0, markerY = 0;
    vedGetOverlayOffset(gVideoGeometry, imagePos[0], imagePos[1], markerX, markerY);
    const bool moved = markerX != mMarkerX || markerY != mMarkerY;
    // This has to come before mMarkerX and mMarkerY are replaced below, as they still tell where
    // the old marker stands.
    if (moved && mMarkerShown)
        gVideoDraw.drawEdgeMarker(mMarkerX, mMarkerY, VideoDraw::kEraseColour);
    redrawPointMarkers();
    mMarkerX = markerX;
    mMarkerY = markerY;
    // Three cases need drawing: the edge moved, no marker is up, or the picture was painted over
    // it. With the marker at 200, 150 and the edge still there, a tick draws nothing.
    if (moved || !mMarkerShown || mMarkerStale) {
        // The drawing's own result becomes the flag, so a marker that was not drawn is tried again
        // at the next tick.
        mMarkerShown = gVideoDraw.drawEdgeMarker(mMarkerX, mMarkerY, gVideoDraw.colour(VideoDraw::kBlue));
        mMarkerStale = false;
    }
    drawTrackingTool(true);
}

void VideoProbeTix::drawTrackingTool(bool found)
{
    // A playback of the multi-edge tool draws its targets in the tool's place.
    if (isVideoShown() && !(mToolMode == kMultiEdge && gPlayback.active))
        drawMode(mToolMode, false, found);
}

// A running program enters no crosshair point before the stage has moved; without a coordinate
// system the stage counts as not moved.
bool VideoProbeTix::stageMovedInProgram()
{
    if (!gDatum.isValid()) {
        mStageMoved = false;
        return false;
    }
    const double raw[2] = {gDatum->getAxisCounts(0), gDatum->getAxisCounts(1)};
    // While the program waits the flag stays down but the position is still followed, so a move
    // made during the wait does not count afterwards. The first call just records a position.
    // Later ones compare with the call before: a step of one count on one axis gives 1.0 and is no
    // move, one count on both gives 1.41 and is. Once up, the flag holds until the next wait or
    // the loss of the coordinate system.
    if (gProgramRun.isWaiting())
        mStageMoved = false;
    else if (mHaveRaw && std::hypot(raw[0] - mLastRaw[0], raw[1] - mLastRaw[1]) > 1.0)
        mStageMoved = true;
    mLastRaw[0] = raw[0];
    mLastRaw[1] = raw[1];
    mHaveRaw = true;
    return mStageMoved;
}

// Despite the name this just fills the record; the callers pass it to enterRecord and then advance
// the target, in that order, so the id belongs to this point.
void VideoProbeTix::enterAtCrosshair(VideoEdgePoint& record, const double (&direction)[3])
{
    PosVec centre;
    vedGetCrosshairPartPosition(centre);
    record = VideoEdgePoint();
    record.position[0] = centre.x();
    record.position[1] = centre.y();
    record.position[2] = centre.z();
    record.id = FirstTargetEdgeId();
    std::copy(direction, direction + 3, record.direction);
}

// The crosshair's entry at rest.
void VideoProbeTix::dwellAtCrosshair()
{
    if (gVideoAutoEnter.dwellCrosshair(static_cast<uint32_t>(gVedCrosshairTimeout))) {
        // A crosshair point has no edge to take a direction from, so a fixed one is passed. ENTER
        // uses 1, 0, 0 instead.
        static constexpr double kDwellDirection[3] = {0.0, 1.0, 0.0};
        VideoEdgePoint record;
        enterAtCrosshair(record, kDwellDirection);
        enterRecord(record, kDwellDirection, false);
        AdvanceCrosshairTarget();
        if (isMeasuring())
            playSound(3);
    }
}

void VideoProbeTix::tickCrosshairMode()
{
    if (gPlayback.active)
        TargetPlaybackTick();
    // A running program enters no crosshair point before the stage has moved.
    if (!gProgramManager.isRunning() || stageMovedInProgram())
        dwellAtCrosshair();
    sampleEdgeQuality();
    OverlayBatch batch;
    redrawPointMarkers();
    redrawToolMode();
}

// Unlike tickCrosshairMode this does not ask whether the stage has moved, and unlike tick it
// applies no minimum period of its own.
void VideoProbeTix::autoEnterCrosshair()
{
    if (gPlayback.active)
        TargetPlaybackTick();
    dwellAtCrosshair();
    sampleEdgeQuality();
    OverlayBatch batch;
    redrawPointMarkers();
    // The calibrations, above mode 3, are left out. The multi-edge tool is drawn with its gap, or
    // in full during a playback.
    if (mToolMode <= kMultiEdge && isVideoShown())
        drawMode(mToolMode, false, mToolMode == kMultiEdge && !gPlayback.active);
}

void VideoProbeTix::tick(bool active)
{
    if (!active) {
        // Without an active tick the old edge must not be reported as current, so it is forgotten
        // first and then measured anew for the edge tools. This path comes before the modal and
        // period tests.
        mEdgeValid = false;
        if (!gPlayback.active && isEdgeMode(mToolMode))
            captureEdge();
        return;
    }
    if (gModalActive)
        return;
    const uint32_t now = deviceTickCount();
    // The unsigned difference stays right when the tick counter wraps: from 4294967290 to 50 it is
    // 56.
    if (now - mLastTick <= kTickPeriodMs)
        return;
    mLastTick = now;
    switch (mToolMode) {
    case kCrosshair:
    case kOffsetCrosshair:
        tickCrosshairMode();
        break;
    case kSingleEdge:
    case kHalvaneCal:
        // The Halvane calibration shares the edge tracking but takes no part in a playback.
        if (mToolMode == kSingleEdge && gPlayback.active)
            TargetPlaybackTick();
        trackEdge();
        break;
    case kMultiEdge:
        // A playback searches its targets' edges itself.
        if (gPlayback.active) {
            TargetPlaybackTick();
            redrawPointMarkers();
            // The probe tracks no edge of its own here, so getLastEdgePoint must report none.
            mEdgeValid = false;
            break;
        }
        trackEdge();
        break;
    case kCircleCal:
    case kLineCal:
    case kCameraCal:
        tickCalibration();
        break;
    case kFocusTeach: {
        OverlayBatch batch;
        redrawPointMarkers();
        redrawToolMode();
        break;
    }
    default:
        break;
    }
}

bool VideoProbeTix::enterEdgePoint(VideoEdgePoint& record)
{
    // ENTER searches again instead of taking the last tick's edge, so the point fits the picture
    // at the key press. If the search or the refinement fails, the target is not advanced.
    int32_t ex = 0, ey = 0, q = 0;
    if (!searchEdge(ex, ey, q))
        return false;
    double imageDir[2];
    if (!measureAt(ex, ey, record, imageDir))
        return false;
    gOtLog << "EnterEdgeDir1: " << imageDir[0] << ", " << imageDir[1] << '\n';
    toPart(record, imageDir);
    gOtLog << "EnterEdgeDir2: " << record.direction[0] << ", " << record.direction[1] << ", " << record.direction[2]
           << '\n';
    gOtLog << "EnterEdgeGrad: " << record.gradient[0] << ", " << record.gradient[1] << ", " << record.gradient[2]
           << ", " << record.gradient[3] << ", " << record.gradient[4] << '\n';
    record.id = FirstTargetEdgeId();
    const double direction[3] = {record.direction[0], record.direction[1], record.direction[2]};
    const bool entered = enterRecord(record, direction, true);
    AdvanceCrosshairTarget();
    return entered;
}

// Picks the entry by tool mode. In a calibration mode nothing is entered here, and during a
// multi-edge playback the record is left as the caller gave it.
void VideoProbeTix::enterPoint(VideoEdgePoint& record)
{
    gVideoAutoEnter.reset();
    if (isCrosshair(mToolMode)) {
        static constexpr double kEnterDirection[3] = {1.0, 0.0, 0.0};
        enterAtCrosshair(record, kEnterDirection);
        enterRecord(record, kEnterDirection, true);
        AdvanceCrosshairTarget();
        redrawPointMarkers();
    } else if (mToolMode == kSingleEdge) {
        enterEdgePoint(record);
        redrawPointMarkers();
    } else if (mToolMode == kMultiEdge && gPlayback.active) {
        TargetEntryOnEnter();
    } else if (mToolMode == kMultiEdge) {
        const bool entered = enterEdgePoint(record);
        // Told of a failed entry too, as in trackEdge.
        TargeEnterPoint(entered);
    }
}

bool VideoProbeTix::startCalibration(int32_t mode)
{
    setToolMode(mode, true);
    // setToolMode returns nothing, so a refusal shows in the mode. With points of the single edge
    // tool entered it is still 2, and the vedStart functions then start nothing.
    return mToolMode == mode;
}

void VideoProbeTix::tickCalibration()
{
    int32_t quality = 0;
    if (mToolMode == kCircleCal)
        mCircleCal.tick(quality);
    else if (mToolMode == kLineCal)
        mLineCal.tick(quality);
    else
        mSkewCal.tick(quality);
    addQualitySample(quality);
}

// Takes the mode being left. The line, camera and Halvane calibrations are dropped only if they
// have begun; the focus teach and modes 0 to 3 match no branch.
void VideoProbeTix::abandonCalibration(int32_t mode)
{
    if (mode == kCircleCal)
        mCircleCal.abandon();
    else if (mode == kLineCal && mLineCal.state() != LineCalibration::kIdle)
        mLineCal.abandon();
    else if (mode == kCameraCal && mSkewCal.state() != 0)
        mSkewCal.abandon();
    else if (mode == kHalvaneCal && mHalvaneCal.currentStep() != HalvaneCalibration::kIdle)
        mHalvaneCal.abandon();
}

// True means the calibration is done and the earlier tool is back. When a step returns false the
// mode stays, and the calibration goes on.
bool VideoProbeTix::acceptCalibration()
{
    switch (mToolMode) {
    case kFocusTeach:
        gAutoFocus.setTeachKey(16);
        break;
    case kCircleCal:
        if (!mCircleCal.enter())
            return false;
        break;
    case kLineCal:
        if (!mLineCal.enter())
            return false;
        break;
    case kCameraCal:
        if (!mSkewCal.enter())
            return false;
        break;
    case kHalvaneCal:
        // ENTER adds one edge point and stays in the mode; finishHalvaneStep is what ends it.
        enterHalvanePoint();
        return false;
    default:
        return false;
    }
    // Set directly, because setToolMode would call abandonCalibration on the calibration just
    // accepted.
    mToolMode = mPreviousMode;
    return true;
}

// One edge point at the crosshair into the point list, whatever is measured.
void VideoProbeTix::enterHalvanePoint()
{
    int32_t ex = 0, ey = 0, q = 0;
    VideoEdgePoint record;
    double imageDir[2];
    if (!searchEdge(ex, ey, q) || !measureAt(ex, ey, record, imageDir))
        return;
    toPart(record, imageDir);
    DevicePoint point = devicePoint(record, record.direction);
    // The point belongs to no target, hence id 0. With repaint off, the markers are drawn again by
    // the call at the end.
    point.id = 0;
    point.repaint = false;
    point.gated = false;
    measure().enterDevicePoint(point);
    redrawPointMarkers();
}

void VideoProbeTix::cancelCalibration()
{
    // Outside the calibrations mPreviousMode may be left from an earlier one, and restoring it
    // would change the tool unasked.
    if (mToolMode < kCircleCal || mToolMode > kHalvaneCal)
        return;
    if (mToolMode == kCircleCal)
        mCircleCal.reset();
    else if (mToolMode == kLineCal)
        mLineCal.reset();
    else if (mToolMode == kCameraCal)
        mSkewCal.reset(true);
    else if (mToolMode == kHalvaneCal)
        mHalvaneCal.cancel();
    mToolMode = mPreviousMode;
}

bool VideoProbeTix::finishHalvaneStep()
{
    // The mode test comes first, so step() is not run outside this calibration. As long as it
    // returns false the mode is kept for further points.
    if (mToolMode != kHalvaneCal || !mHalvaneCal.step())
        return false;
    mToolMode = mPreviousMode;
    return true;
}

// Repeats the start values of the class, so a new field with state needs a line here as well.
// mLastRaw can stay, as it is not read while mHaveRaw is false.
void VideoProbeTix::resetAll()
{
    mToolMode = 0;
    mMarkerX = 10;
    mMarkerY = 10;
    mMarkerShown = false;
    mMarkerStale = true;
    mLastTick = 0;
    mPreviousMode = 0;
    resetEdgeQuality();
    std::fill(std::begin(mQualitySamples), std::end(mQualitySamples), 0.0);
    mEdgeValid = false;
    std::fill(std::begin(mLastEdge), std::end(mLastEdge), 0.0);
    mStageMoved = false;
    mHaveRaw = false;
    mCircleCal = CircleCalibration();
    mLineCal = LineCalibration();
    mSkewCal = CameraSkewCalibration();
    mHalvaneCal = HalvaneCalibration();
}

void vedTick(bool active) { gVideoProbe.tick(active); }

bool vedEnterPoint(VideoEdgePoint& edgePoint)
{
    gVideoProbe.enterPoint(edgePoint);
    return false;
}

bool vedIsCrosshairMode() { return isCrosshair(gVideoProbe.getToolMode()); }
bool isVedMultiEdgeMode() { return gSystemConfig.isVedEnabled() && gVideoProbe.getToolMode() == kMultiEdge; }
bool vedIsHalvaneMode() { return gVideoProbe.getToolMode() == kHalvaneCal; }
bool vedIsCalibrationMode() { return isCalibration(gVideoProbe.getToolMode()); }
void vedRedrawToolMode() { gVideoProbe.pictureRepainted(); }

bool isMagCalibrated() { return gMagnificationList.hasPixelSize(); }

// Modes other than the two edge tools pass without a pixel size, among them the calibrations.
bool isMagCalibratedForMode(int32_t mode) { return !isEdgeMode(mode) || isMagCalibrated(); }

void vedSelectToolMode(int32_t mode)
{
    if (mode == gVideoProbe.getToolMode())
        return;
    if (!isMagCalibratedForMode(mode)) {
        showText("MagNotCalibrated");
        return;
    }
    // Tested before ToggleTargetKind, so a refused change leaves the targets alone.
    if (!gVideoProbe.isModeChangeAllowed(mode)) {
        showText("NoMixedProbes");
        return;
    }
    if (ToggleTargetKind())
        return;
    setCrosshairMode(mode, true);
    if (mode == kMultiEdge)
        TargetAttemptFinish();
}

void vedSetToolAndColour(int32_t mode, uint16_t colour)
{
    // Tested before either value is set: a refused tool leaves the colour unchanged too.
    if (!isMagCalibratedForMode(mode)) {
        showText("MagNotCalibrated");
        return;
    }
    setCrosshairColor(colour);
    setCrosshairMode(mode, true);
}

void vedGetToolAndColour(int32_t& mode, uint16_t& colour)
{
    mode = gVideoProbe.getToolMode();
    colour = gVedCrosshairColor;
}

void vedCheckMagnification()
{
    // Set without the mixed-probe check, so points already entered cannot hold an edge tool on an
    // uncalibrated magnification.
    if (!isMagCalibrated())
        gVideoProbe.setToolMode(kCrosshair, false);
}

double vedGetEdgeQuality() { return gVideoProbe.getEdgeQuality(); }
void vedResetEdgeQuality() { gVideoProbe.resetEdgeQuality(); }
bool vedGetLastEdgePoint(double (&out)[3]) { return gVideoProbe.getLastEdgePoint(out); }
bool getEdgeOffsetAtCrosshair(double& u, double& v) { return gVideoProbe.getEdgeOffsetAtCrosshair(u, v); }

void vedStartCircleCal()
{
    // start() runs only once the mode is taken; a refusal leaves the calibration object as it was.
    // The other start functions follow the same order.
    if (gVideoProbe.startCalibration(kCircleCal))
        gVideoProbe.circleCalibration().start();
}

void vedStartLineCalX()
{
    if (gVideoProbe.startCalibration(kLineCal))
        gVideoProbe.lineCalibration().startX();
}

void vedStartLineCalY()
{
    if (gVideoProbe.startCalibration(kLineCal))
        gVideoProbe.lineCalibration().startY();
}

void vedStartCameraCal()
{
    if (gVideoProbe.startCalibration(kCameraCal))
        gVideoProbe.skewCalibration().start();
}

void vedStartHalvaneCal(bool circular, double size)
{
    if (gVideoProbe.startCalibration(kHalvaneCal))
        gVideoProbe.halvaneCalibration().start(circular, size);
}
bool vedAcceptCalibration() { return gVideoProbe.acceptCalibration(); }

void vedCancelCalibration()
{
    // The marks and the dwell are cleared even when no calibration is running, since the mode test
    // sits inside cancelCalibration.
    vedClearPendingMarks();
    gVideoAutoEnter.reset();
    gVideoProbe.cancelCalibration();
}

bool vedFinishHalvaneStep() { return gVideoProbe.finishHalvaneStep(); }
