/*
 * Turns axis counts, stage positions and camera pixels into corrected world and part coordinates,
 * and back again. Forward conversions take a position from gDatum, put it through
 * correctStagePosition, add probeOffset() where the probe rather than the stage is meant, and
 * reach part coordinates through the current frame's worldToFrame. The way back runs from
 * frameToWorld through uncorrectStagePosition to worldToCounts. Offsets, pixel sizes and skew
 * terms are members cached by refresh(), so it has to run before code that reads them. Conversions
 * that need gDatum or a current frame stop early without one.
 */
#include "geometry/core/CoordinateConverter.h"

#include <cmath>

#include "containers/CountPtr.h"
#include "geometry/core/ConversionSources.h"
#include "geometry/core/Datum.h"
#include "geometry/core/OopEngine.h"
#include "geometry/core/ProbeTip.h"
#include "geometry/core/RefFrame.h"
#include "misc/SettingsValues.h"
#include "misc/SystemConfig.h"
#include "module/OtLog.h"
#include "posvec/PosVec.h"
#include "posvec/Vec3.h"

CoordinateConverter gCoordinateConverter;

namespace {

bool currentFrame(CountPtr<RefFrame>& out)
{
    if (findCurrentRefFrame(out))
        return true;
    logLine("error... no current coordinate system");
    return false;
}

// Only X, Y and Z go through the corrections, so an enabled table for axis 3 (Q) changes nothing
// here and is merely logged.
void warnUncorrectedQ()
{
    if (stageCorrection().isLinearEnabled(3))
        logLine("Q is not corrected!  Change getWorldStagePosition...");
}

// The pair is a projection code: 1 YZ, 2 ZX, 3 XY. False when the difference reaches the limit on
// either side or is not a number; the callers then leave out that pair's correction without
// logging.
bool squarenessDifference(int32_t pair, double& d)
{
    d = setupValues::squarenessStandardAngle(pair) - setupValues::squarenessObservedAngle(pair);
    return d > -CoordinateConverter::kSquarenessLimit && d < CoordinateConverter::kSquarenessLimit;
}

// The Z interpolation between the main grid and the second-level grid, for tables whose
// reference levels lie more than 10 mm apart.
void interpolateSecondLevel(PosVec& p, PosVec a, PosVec b)
{
    double zA = stageCorrection().gridOrigin(0).z();
    double zB = stageCorrection().gridOrigin(1).z();
    // On this return p keeps the main grid's result, which the caller has already stored in it.
    if (!(zB - zA > 10.0))
        return;
    double z0 = p.z();
    a.set(a.x(), a.y(), zA);
    b.set(b.x(), b.y(), zB);
    // The unit direction from a to b is followed for z0 - zA, then Z is put back to z0 so that
    // only X and Y change. With levels 0 and 100 and b lying 0.01 further in X, a point at z0 = 50
    // moves by about 0.005 in X.
    UnitVec u(b - a);
    PosVec v = a + u * (z0 - zA);
    p.set(v.x(), v.y(), z0);
}

}  // namespace

void CoordinateConverter::refresh()
{
    // In this mode just the tip offset is renewed, zero when there is no tip; the camera fields
    // keep their earlier values.
    if (gSystemConfig.isFull3D()) {
        CountPtr<ProbeTip> tip;
        conversionProbe().currentTip(tip);
        mTipOffset = tip.isValid() ? Vec3(tip->getOffset()) : Vec3();
        return;
    }
    CameraMagnification mag;
    if (!conversionCamera().currentMagnification(mag)) {
        logLine("Error in OOP.  No current magnification");
        // The values of the last successful refresh stay in force.
        return;
    }
    // pixelScale turns an uncalibrated size into 1, which keeps the divisions in worldToPixel away
    // from zero.
    mPixelSizeX = pixelScale(mag.mPixelSizeX);
    mPixelSizeY = pixelScale(mag.mPixelSizeY);
    mMagOffset = Vec3(mag.mOffset);
    mHalvaneType = mag.mHalvaneType;
    mHalvaneCircleX = mag.mHalvaneCircleX;
    mHalvaneCircleY = mag.mHalvaneCircleY;
    mHalvaneSquareX = mag.mHalvaneSquareX;
    mHalvaneSquareY = mag.mHalvaneSquareY;
    if (gSystemConfig.isOeEnabled()) {
        mOeCrosshairOffsetX = mag.mOeCcOffsetX;
        mOeCrosshairOffsetY = mag.mOeCcOffsetY;
    }
    if (gSystemConfig.isVedEnabled()) {
        double skew = conversionCamera().skew();
        // Sine and cosine are worked out again only when the angle has changed, since refresh runs
        // on nearly every conversion.
        if (skew != mLastSkewAngle) {
            mLastSkewAngle = skew;
            mSkewCos = std::cos(skew);
            mSkewSin = std::sin(skew);
        }
    }
}

void CoordinateConverter::getStagePosition(PosVec& out) const
{
    if (gDatum.isValid())
        gDatum->getAxisPosition(out);
    else
        out.set(0.0, 0.0, 0.0);
}

// Decides which corrections apply when the map is off. Both directions, correctStagePosition and
// uncorrectStagePosition, take their switches from here so that they undo exactly the set that was
// applied.
CoordinateConverter::Switches CoordinateConverter::gatherSwitches() const
{
    Switches s;
    for (int32_t i = 0; i < 3; ++i)
        s.slec[i] = stageCorrection().isLinearEnabled(i);
    s.sqXY = setupValues::isSquarenessEnabled(3);
    s.sqYZ = setupValues::isSquarenessEnabled(1);
    s.sqZX = setupValues::isSquarenessEnabled(2);
    s.nlec = gSystemConfig.isNlecAvailable() && stageCorrection().isGridEnabled(0);
    // The grid already covers X and Y together, so their linear tables and the XY squareness would
    // correct the same error twice.
    if (s.nlec) {
        s.slec[0] = false;
        s.slec[1] = false;
        s.sqXY = false;
    }
    s.secondLevel = s.nlec && setupValues::isInterpolatedNlec() && stageCorrection().isGridEnabled(1);
    // Without a Z axis, each correction that reads or changes Z is dropped; X, Y and XY squareness
    // remain as chosen above.
    if (!gSystemConfig.isZAxisEnabled()) {
        s.secondLevel = false;
        s.sqYZ = false;
        s.sqZX = false;
        s.slec[2] = false;
    }
    return s;
}

void CoordinateConverter::correctStagePosition(PosVec& p)
{
    warnUncorrectedQ();
    StageCorrection& links = stageCorrection();
    if (links.isMapEnabled()) {
        // correctMap needs the current tip offset, which refresh puts into mTipOffset.
        refresh();
        PosVec corrected = p;
        if (links.correctMap(p, corrected, mTipOffset))
            p = corrected;
        // Returns even when the map could not correct: p is then unchanged, and the other
        // corrections do not step in.
        return;
    }
    Switches s = gatherSwitches();
    if (s.nlec) {
        // p is overwritten by the main grid's result, but the second table must be asked about the
        // same uncorrected position.
        PosVec given = p;
        PosVec a = links.correctGrid(0, p);
        p = a;
        if (s.secondLevel)
            interpolateSecondLevel(p, a, links.correctGrid(1, given));
    }
    double v[3] = {p.x(), p.y(), p.z()};
    for (int32_t i = 0; i < 3; ++i)
        if (s.slec[i])
            v[i] = links.correctLinear(i, v[i]);
    // The steps run in this order and each sees the results before it: Z is corrected with the X
    // already corrected for XY. With d = 0.001, X = 100 and Y = 50, X becomes 100 - 0.05 = 99.95.
    double d;
    if (s.sqXY && squarenessDifference(3, d))
        v[0] = v[0] - d * v[1];
    if (s.sqYZ && squarenessDifference(1, d))
        v[1] = v[1] - d * v[2];
    if (s.sqZX && squarenessDifference(2, d))
        v[2] = v[2] - d * v[0];
    p.set(v[0], v[1], v[2]);
}

void CoordinateConverter::getWorldStagePosition(PosVec& out)
{
    getStagePosition(out);
    correctStagePosition(out);
}

// Takes the crosshair offset off X and Y, for probe settings 0 and 1 only; Z is untouched. The
// offsets come from refresh, so callers run that first.
void CoordinateConverter::applyOpticalEdge(PosVec& w) const
{
    int32_t probe = setupValues::oeProbe();
    if (gSystemConfig.isOeEnabled() && (probe == 0 || probe == 1))
        w.set(w.x() - mOeCrosshairOffsetX, w.y() - mOeCrosshairOffsetY, w.z());
}

void CoordinateConverter::getProbeWorldPosition(PosVec& out)
{
    PosVec w;
    getWorldStagePosition(w);
    refresh();
    w = w + probeOffset();
    applyOpticalEdge(w);
    out = w;
}

// Scales the pixel offset to stage lengths, turns it by the negative skew angle and adds it to the
// corrected stage position. With sizes of 0.01, no skew and pixel (100, 0), X grows by 1. A zero
// pixel gives the same result as getProbeWorldPosition.
void CoordinateConverter::pixelToWorld(const Vec3& pixel, PosVec& out)
{
    PosVec w;
    getWorldStagePosition(w);
    refresh();
    double u = pixel.x(), v = pixel.y();
    if (gSystemConfig.isVedEnabled() && (u != 0.0 || v != 0.0)) {
        double a = u * mPixelSizeX, b = v * mPixelSizeY;
        w.set(w.x() + (a * mSkewCos + b * mSkewSin), w.y() + (-a * mSkewSin + b * mSkewCos), w.z());
    }
    w = w + probeOffset();
    applyOpticalEdge(w);
    out = w;
}

// Converts the given counts instead of reading the current axis position. Without gDatum, out is
// left as it was.
void CoordinateConverter::countsToProbeWorldPosition(PosVec& out, double x, double y, double z)
{
    if (!gDatum.isValid())
        return;
    PosVec p;
    gDatum->countsToPosition(p, x, y, z);
    correctStagePosition(p);
    refresh();
    out = p + probeOffset();
}

// Gives the position of the stage itself, with no probe offset; getProbePartPosition includes it.
// If no frame is current, out stays in world coordinates.
void CoordinateConverter::getPartPosition(PosVec& out)
{
    if (!gDatum.isValid())
        return;
    getWorldStagePosition(out);
    CountPtr<RefFrame> frame;
    if (currentFrame(frame))
        frame->worldToFrame(out);
}

void CoordinateConverter::countsToPartPosition(PosVec& out, double x, double y, double z)
{
    if (!gDatum.isValid())
        return;
    countsToProbeWorldPosition(out, x, y, z);
    CountPtr<RefFrame> frame;
    if (currentFrame(frame))
        frame->worldToFrame(out);
}

void CoordinateConverter::countsToOePartPosition(PosVec& out, double x, double y, double z)
{
    if (!gDatum.isValid())
        return;
    PosVec w;
    countsToProbeWorldPosition(w, x, y, z);
    refresh();
    w = w + probeOffset();
    applyOpticalEdge(w);
    out = w;
    CountPtr<RefFrame> frame;
    if (currentFrame(frame))
        frame->worldToFrame(out);
}

void CoordinateConverter::getProbePartPosition(PosVec& out)
{
    if (!gDatum.isValid())
        return;
    getProbeWorldPosition(out);
    CountPtr<RefFrame> frame;
    if (currentFrame(frame))
        frame->worldToFrame(out);
}

void CoordinateConverter::pixelToPartPosition(const Vec3& pixel, PosVec& out)
{
    // Runs before the gDatum check, so out is filled in either case; without gDatum it holds the
    // world position built on a stage position of zero.
    pixelToWorld(pixel, out);
    if (!gDatum.isValid())
        return;
    CountPtr<RefFrame> frame;
    if (currentFrame(frame))
        frame->worldToFrame(out);
}

// Prefers the edge found near the crosshair, treated as a pixel offset; otherwise the crosshair
// position itself is used.
void CoordinateConverter::getCursorPartPosition(PosVec& out)
{
    double u = 0.0, v = 0.0;
    if (conversionCamera().edgeOffsetAtCrosshair(u, v))
        pixelToPartPosition(Vec3(u, v, 0.0), out);
    else
        getProbePartPosition(out);
}

void CoordinateConverter::getMotionDirection(UnitVec& out) const
{
    if (gDatum.isValid())
        gDatum->getMotionDirection(out);
}

void CoordinateConverter::getPartMotionDirection(UnitVec& out) const
{
    if (!gDatum.isValid())
        return;
    // Directions go through dirWorldToFrame rather than worldToFrame, so the frame is applied to
    // them as directions, not as points. Without a frame the axis direction is what the caller
    // gets.
    gDatum->getMotionDirection(out);
    CountPtr<RefFrame> frame;
    if (currentFrame(frame))
        frame->dirWorldToFrame(out);
}

void CoordinateConverter::countsToPartDirection(UnitVec& out, double dx, double dy, double dz) const
{
    if (!gDatum.isValid())
        return;
    gDatum->toAxisDirection(out, dx, dy, dz);
    CountPtr<RefFrame> frame;
    if (currentFrame(frame))
        frame->dirWorldToFrame(out);
}

double CoordinateConverter::getCurrentQ() const { return gDatum.isValid() ? gDatum->getRawQ() : 0.0; }

// A result of 0.0 can also mean that there is no gDatum.
double CoordinateConverter::qAngleToCounts(double angle) const
{
    return gDatum.isValid() ? gDatum->qToCounts(angle) : 0.0;
}

// Undoes no corrections: the position must already be an uncorrected one, as
// uncorrectStagePosition passes it.
bool CoordinateConverter::worldToCounts(const PosVec& position, double& x, double& y, double& z) const
{
    return gDatum.isValid() && gDatum->positionToCounts(position, x, y, z);
}

bool CoordinateConverter::uncorrectStagePosition(const PosVec& world, double& x, double& y, double& z)
{
    warnUncorrectedQ();
    PosVec p = world;
    StageCorrection& links = stageCorrection();
    if (links.isMapEnabled()) {
        refresh();
        // The result is not checked because p starts as world; if the map cannot correct, the
        // counts are those of the position as given.
        links.correctMapVec(world, p, mTipOffset);
        return worldToCounts(p, x, y, z);
    }
    Switches s = gatherSwitches();
    if (s.nlec) {
        PosVec a = links.uncorrectGrid(0, p);
        p = a;
        // The second table is asked about world, not p, for the same reason as in
        // correctStagePosition.
        if (s.secondLevel)
            interpolateSecondLevel(p, a, links.uncorrectGrid(1, world));
    }
    double v[3] = {p.x(), p.y(), p.z()};
    double d;
    // Squareness is added back before the linear tables are undone, because correctStagePosition
    // applied the tables first. Here d = 0.001, X = 99.95 and Y = 50 give X = 100 again.
    if (s.sqXY && squarenessDifference(3, d))
        v[0] = v[0] + d * v[1];
    if (s.sqYZ && squarenessDifference(1, d))
        v[1] = v[1] + d * v[2];
    if (s.sqZX && squarenessDifference(2, d))
        v[2] = v[2] + d * v[0];
    for (int32_t i = 0; i < 3; ++i)
        if (s.slec[i])
            v[i] = links.uncorrectLinear(i, v[i]);
    return worldToCounts(PosVec(v[0], v[1], v[2]), x, y, z);
}

// The counterpart of getPartPosition: the counts are those that bring the stage, not the probe, to
// the part point, as no probe offset is taken off. False without a current frame, or when gDatum
// cannot convert.
bool CoordinateConverter::partToCounts(const PosVec& part, double& x, double& y, double& z)
{
    CountPtr<RefFrame> frame;
    if (!currentFrame(frame))
        return false;
    PosVec w = part;
    frame->frameToWorld(w);
    return uncorrectStagePosition(w, x, y, z);
}

// Undoes the linear tables alone, after taking off the probe offset. It refuses when the map is
// on, or when the grid has replaced the tables of the axis asked for. The axis decides only this
// refusal; all three coordinates are converted.
bool CoordinateConverter::partToSlecStagePosition(const PosVec& part, PosVec& out, int32_t axis)
{
    StageCorrection& links = stageCorrection();
    if (links.isMapEnabled())
        return false;
    bool nlec = gSystemConfig.isNlecAvailable() && links.isGridEnabled(0);
    if (nlec && (axis == 0 || axis == 1))
        return false;
    CountPtr<RefFrame> frame;
    if (!currentFrame(frame))
        return false;
    PosVec w = part;
    frame->frameToWorld(w);
    refresh();
    w = w - probeOffset();
    // uncorrectLinearAxes wants all four axes, so q is a placeholder whose result is dropped.
    double x = w.x(), y = w.y(), z = w.z(), q = 0.0;
    links.uncorrectLinearAxes(x, y, z, q);
    out.set(x, y, z);
    return true;
}

// The stage position is read once, so all points of a call share it even if the axes are moving.
// Both output arrays need room for count entries.
void CoordinateConverter::pixelsAndDirsToWorld(int32_t count, const Vec3* pixels, PosVec* positions,
                                               const Vec3* edgeDirections, UnitVec* directions)
{
    PosVec s;
    getWorldStagePosition(s);
    refresh();
    double biasX = 0.0, biasY = 0.0;
    if (mHalvaneType == 1) {
        biasX = mHalvaneCircleX;
        biasY = mHalvaneCircleY;
    } else if (mHalvaneType == 2) {
        biasX = mHalvaneSquareX;
        biasY = mHalvaneSquareY;
    }
    // While the Halvane calibration's tool is in use the bias is left out, since it is the
    // quantity being measured.
    bool applyBias = (mHalvaneType == 1 || mHalvaneType == 2) && !conversionCamera().isHalvaneCalibrating();
    for (int32_t i = 0; i < count; ++i) {
        double u = pixels[i].x(), v = pixels[i].y();
        PosVec position = s;
        if (u != 0.0 || v != 0.0) {
            double a = u * mPixelSizeX, b = v * mPixelSizeY;
            position = position + Vec3(a * mSkewCos + b * mSkewSin, -a * mSkewSin + b * mSkewCos, 0.0);
        }
        position = position + probeOffset();
        double dx = edgeDirections[i].x(), dy = edgeDirections[i].y();
        // Edge directions get the same rotation as pixel offsets, but no pixel scaling; their Z is
        // ignored.
        double rx = dx * mSkewCos + dy * mSkewSin, ry = -dx * mSkewSin + dy * mSkewCos;
        // An edge direction without a plane component has no image direction; keep +Z.
        try {
            directions[i].set(rx, ry, 0.0);
        } catch (const Error&) {
            directions[i].set(0.0, 0.0, 1.0);
        }
        // The shift goes against the edge direction, axis by axis. For a direction of (1, 0), no
        // skew and biasX = 0.002, X drops by 0.002 and Y stays. It scales with the length of the
        // direction passed in.
        if (applyBias)
            position.set(position.x() - rx * biasX, position.y() - ry * biasY, position.z());
        positions[i] = position;
    }
}

void CoordinateConverter::pixelsAndDirsToPart(int32_t count, const Vec3* pixels, PosVec* positions,
                                              const Vec3* edgeDirections, UnitVec* directions)
{
    // The arrays are filled with world values first and then converted in place, so without gDatum
    // or a frame they remain world values.
    pixelsAndDirsToWorld(count, pixels, positions, edgeDirections, directions);
    if (!gDatum.isValid())
        return;
    CountPtr<RefFrame> frame;
    if (!currentFrame(frame))
        return;
    for (int32_t i = 0; i < count; ++i) {
        frame->worldToFrame(positions[i]);
        frame->dirWorldToFrame(directions[i]);
    }
}

// When gDatum or the frame is not there, world is not written at all.
void CoordinateConverter::partPointsToWorld(int32_t count, const PosVec* part, PosVec* world) const
{
    if (!gDatum.isValid())
        return;
    CountPtr<RefFrame> frame;
    if (!currentFrame(frame))
        return;
    for (int32_t i = 0; i < count; ++i) {
        world[i] = part[i];
        frame->frameToWorld(world[i]);
    }
}

void CoordinateConverter::partPointsAndDirsToWorld(int32_t count, const PosVec* part, PosVec* world,
                                                   const UnitVec* partDirections, UnitVec* worldDirections) const
{
    if (!gDatum.isValid())
        return;
    CountPtr<RefFrame> frame;
    if (!currentFrame(frame))
        return;
    for (int32_t i = 0; i < count; ++i) {
        world[i] = part[i];
        frame->frameToWorld(world[i]);
        worldDirections[i] = partDirections[i];
        frame->dirFrameToWorld(worldDirections[i]);
    }
}

// The inverse of the rotation and scaling in pixelToWorld: s is the corrected stage position, and
// the probe offset is taken off before turning by the positive skew angle. With sizes of 0.01 and
// no skew, a remaining X of 1 gives pixel 100. Callers run refresh first.
void CoordinateConverter::worldToPixel(const PosVec& w, const PosVec& s, Vec3& pixel) const
{
    Vec3 d = w - s;
    Vec3 offset = probeOffset();
    double u = d.x() - offset.x(), v = d.y() - offset.y();
    pixel.set((u * mSkewCos - v * mSkewSin) / mPixelSizeX, (u * mSkewSin + v * mSkewCos) / mPixelSizeY, 0.0);
}

void CoordinateConverter::partPointsToPixels(int32_t count, const PosVec* part, Vec3* pixels)
{
    // The limit protects the fixed-size local array below; a longer list is refused as a whole and
    // pixels is left untouched.
    if (count > kMaxPixelPoints) {
        logLine("illegal number of points > 100");
        return;
    }
    if (!gDatum.isValid() || count <= 0)
        return;
    PosVec world[kMaxPixelPoints];
    partPointsToWorld(count, part, world);
    PosVec s;
    getWorldStagePosition(s);
    refresh();
    for (int32_t i = 0; i < count; ++i)
        worldToPixel(world[i], s, pixels[i]);
}

void CoordinateConverter::partPointsAndDirsToPixels(int32_t count, const PosVec* part, Vec3* pixels,
                                                    const UnitVec* partDirections, UnitVec* imageDirections)
{
    if (count > kMaxPixelPoints) {
        logLine("illegal number of points > 100");
        return;
    }
    if (!gDatum.isValid() || count <= 0)
        return;
    PosVec world[kMaxPixelPoints];
    UnitVec worldDirections[kMaxPixelPoints];
    partPointsAndDirsToWorld(count, part, world, partDirections, worldDirections);
    PosVec s;
    getWorldStagePosition(s);
    refresh();
    for (int32_t i = 0; i < count; ++i) {
        worldToPixel(world[i], s, pixels[i]);
        const UnitVec& w = worldDirections[i];
        double rx = w.x() * mSkewCos - w.y() * mSkewSin, ry = w.x() * mSkewSin + w.y() * mSkewCos;
        // A direction with a component in the image is flattened, so (0.6, 0, 0.8) is set from
        // (0.6, 0, 0). One along the viewing axis keeps its Z, so (0, 0, -1) stays as it is
        // instead of becoming +Z.
        double z = (std::fabs(rx) > 1e-12 || std::fabs(ry) > 1e-12) ? 0.0 : w.z();
        try {
            imageDirections[i].set(rx, ry, z);
        } catch (const Error&) {
            imageDirections[i].set(0.0, 0.0, 1.0);
        }
    }
}

// Pulls points one at a time from source and hands each pixel straight back to plot, so no array
// or point limit is involved. Frame, stage position and cached values are fetched once before the
// loop and hold for the whole run. If gDatum or the frame is not there, source is not even
// started.
void CoordinateConverter::mapPartPointsToPixels(OopEngine& source)
{
    if (!gDatum.isValid())
        return;
    CountPtr<RefFrame> frame;
    if (!currentFrame(frame))
        return;
    refresh();
    PosVec s;
    getWorldStagePosition(s);
    source.begin();
    PosVec point;
    while (source.next(point)) {
        // Converts point in place; next fills it anew on the following pass.
        frame->frameToWorld(point);
        Vec3 pixel;
        worldToPixel(point, s, pixel);
        source.plot(pixel.x(), pixel.y());
    }
}
