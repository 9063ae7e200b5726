/*
 * Keeps the geometry of the live picture for a main and a full layout and turns picture pixels
 * into world, part and overlay coordinates. Each layout is filled from its rectangle and the
 * capture settings, then copied into the active geometry when it is selected, together with the
 * matching overlay. The conversions express a pixel as an offset from the crosshair centre, adjust
 * the axis signs and leave the rest to the coordinate converter, so layouts must be set before
 * positions are converted.
 */
#include "video/core/VideoGeometry.h"

#include "geometry/core/CoordinateConverter.h"
#include "graphicsapi/core/FrameBuffer.h"
#include "graphicsapi/core/ScrRect.h"
#include "misc/SystemConfig.h"
#include "video/core/EdgeFinder.h"
#include "video/core/Magnification.h"
#include "video/core/VideoDraw.h"
#include "video/core/VideoSettings.h"

#include <cmath>

VideoGeometry gVideoGeometry;
VideoGeometry gMainVideoGeometry;
VideoGeometry gFullVideoGeometry;

namespace {

// Twice the centre as an integer keeps half-pixel steps: 320.5 gives 641, and 320.25 gives 640.5,
// which rounds away from zero to 641.
int32_t doubled(double centre) { return static_cast<int32_t>(std::round(2.0 * centre)); }

// Starts from the base centre each time, so applying an offset again replaces the earlier one
// instead of adding to it.
void placeCentre(VideoGeometry& g, double offsetX, double offsetY)
{
    g.centreX = g.mBaseX + offsetX;
    g.centreY = g.mBaseY + offsetY;
    g.mDoubledX = doubled(g.centreX);
    g.mDoubledY = doubled(g.centreY);
}

}  // namespace

void VideoGeometry::setFromRect(const ScrRect& rect)
{
    const int32_t l = rect.getLeft();
    const int32_t t = rect.getTop();
    const int32_t r = rect.getRight();
    const int32_t b = rect.getBottom();
    // Integer midpoint less the edge, so an odd width loses its half pixel: edges 0 and 5 give 2
    // here, while the half span below keeps 2.5.
    mHalfWidth = (l + r) / 2 - l;
    mHalfHeight = (t + b) / 2 - t;
    mWidth = r - l;
    mHeight = b - t;
    // The picture centre as the video layer captures it.
    const auto lineWidth = static_cast<uint32_t>(gFrameBuffer.videoWindow().captureLineWidth());
    const auto height = static_cast<uint32_t>(gFrameBuffer.videoWindow().height());
    mBaseX = lineWidth / 2 - static_cast<uint32_t>(gFrameBuffer.videoWindow().captureOffsetX());
    mBaseY = height / 2 - static_cast<uint32_t>(gFrameBuffer.videoWindow().captureOffsetY());
    mEdgeLeft = mBaseX - mHalfWidth;
    mEdgeTop = mBaseY - mHalfHeight;
    mEdgeRight = mHalfWidth - mBaseX;
    mEdgeBottom = mHalfHeight - mBaseY;
    mHalfSpanX = (r - l) / 2.0;
    mHalfSpanY = (b - t) / 2.0;
    // Comes last because the centre is built from the base values set above.
    applyCrosshairOffset();
}

void VideoGeometry::applyCrosshairOffset()
{
    double x = 0.0, y = 0.0;
    readCrosshairOffset(x, y);
    placeCentre(*this, x, y);
}

void VideoGeometry::clearCrosshairOffset() { placeCentre(*this, 0.0, 0.0); }

void vedSetLayouts(const ScrRect& mainRect, const ScrRect& fullRect)
{
    gMainVideoGeometry.setFromRect(mainRect);
    gFullVideoGeometry.setFromRect(fullRect);
    gMainVideoDraw.setArea(mainRect.getLeft(), mainRect.getTop(), mainRect.getRight(), mainRect.getBottom());
    gFullVideoDraw.setArea(fullRect.getLeft(), fullRect.getTop(), fullRect.getRight(), fullRect.getBottom());
    // Selecting copies the layouts, so both must be complete by now; the main one starts out
    // active.
    vedSelectLayout(false);
}

void vedSelectLayout(bool full)
{
    // The active objects are copies: a later change to a layout's own object shows only after it
    // is selected again.
    gVideoGeometry = full ? gFullVideoGeometry : gMainVideoGeometry;
    gVideoDraw = full ? gFullVideoDraw : gMainVideoDraw;
    // The camera picture keeps its pixel under each layout's crosshair.
    if (full)
        gFrameBuffer.placeVideoWindow(gFullVideoDraw.baseCentreX() - gMainVideoDraw.baseCentreX(),
                                      gFullVideoDraw.baseCentreY() - gMainVideoDraw.baseCentreY());
    else
        gFrameBuffer.placeVideoWindow(0, 0);
}

void vedGetPixelSizes(double& x, double& y) { getCurMagPixelSize(x, y); }

// The stored offset is in pixels, as it is added to the pixel centre; each axis is scaled by its
// own pixel size.
void vedGetCrosshairOffset(double& x, double& y)
{
    double sx = 1.0, sy = 1.0;
    vedGetPixelSizes(sx, sy);
    readCrosshairOffset(x, y);
    x *= sx;
    y *= sy;
}

void vedGetSearchField(double& x, double& y)
{
    double sx = 1.0, sy = 1.0;
    vedGetPixelSizes(sx, sy);
    const int32_t radius = activeCrosshairRadius();
    if (gSystemConfig.isSmallOpticFov(true)) {
        x = 2.0 * radius * sx;
        y = 2.0 * radius * sy;
        return;
    }
    // The picture less the crosshair's diameter and 80 pixels: width 640 and radius 20 leave 520
    // pixels, times the pixel size.
    x = (gVideoGeometry.mWidth - 2 * radius - 80) * sx;
    y = (gVideoGeometry.mHeight - 2 * radius - 80) * sy;
}

// Only x is mirrored: with the centre at (320, 240), pixel (330, 250) becomes (-10, 10).
Vec3 vedConversionOffset(const VideoGeometry& geometry, double x, double y)
{
    return Vec3(geometry.centreX - x, y - geometry.centreY, 0.0);
}

// Here both axes are mirrored, unlike the converter's offset: the same pixel gives (-10, -10),
// rounded to whole pixels.
void vedGetOverlayOffset(const VideoGeometry& geometry, double x, double y, int32_t& ox, int32_t& oy)
{
    ox = static_cast<int32_t>(std::round(geometry.centreX - x));
    oy = static_cast<int32_t>(std::round(geometry.centreY - y));
}

PosVec vedImageToWorld(const VideoGeometry& geometry, double x, double y)
{
    PosVec world;
    gCoordinateConverter.pixelToWorld(vedConversionOffset(geometry, x, y), world);
    return world;
}

void vedEdgeToPart(const VideoGeometry& geometry, const double (&imagePos)[2], const double (&imageDir)[2],
                   PosVec& part, UnitVec& direction)
{
    const Vec3 offset = vedConversionOffset(geometry, imagePos[0], imagePos[1]);
    // A direction takes the same sign change as the offset but no centre, since it has no
    // position.
    const Vec3 dir(-imageDir[0], imageDir[1], 0.0);
    gCoordinateConverter.pixelsAndDirsToPart(1, &offset, &part, &dir, &direction);
}

void vedPartEdgesToPixel(int32_t count, const PosVec* parts, const UnitVec* dirs, Vec3* offsets, UnitVec* imageDirs)
{
    // The converter logs and refuses a count it cannot take; nothing is then flipped.
    gCoordinateConverter.partPointsAndDirsToPixels(count, parts, offsets, dirs, imageDirs);
    if (count > CoordinateConverter::kMaxPixelPoints)
        return;
    for (int32_t i = 0; i < count; ++i) {
        // Undoes the mirrored x, leaving picture pixel minus centre: (-10, 10) becomes (10, 10).
        offsets[i] = Vec3(-offsets[i].x(), offsets[i].y(), 0.0);
        imageDirs[i] = UnitVec(-imageDirs[i].x(), imageDirs[i].y(), 0.0);
    }
}

void vedPartToOverlayOffset(int32_t count, const PosVec* parts, Vec3* offsets)
{
    gCoordinateConverter.partPointsToPixels(count, parts, offsets);
    if (count > CoordinateConverter::kMaxPixelPoints)
        return;
    for (int32_t i = 0; i < count; ++i)
        offsets[i] = Vec3(offsets[i].x(), -offsets[i].y(), 0.0);
}

// The crosshair is the origin of the offsets, so its own offset is zero in either layout.
void vedGetCrosshairPartPosition(PosVec& out) { gCoordinateConverter.pixelToPartPosition(Vec3(0.0, 0.0, 0.0), out); }

void vedGetCrosshairWorldPosition(PosVec& out) { gCoordinateConverter.pixelToWorld(Vec3(0.0, 0.0, 0.0), out); }

void vedGetProbeWorldPosition(PosVec& out) { gCoordinateConverter.getProbeWorldPosition(out); }

void vedGetPartPosition(PosVec& out) { gCoordinateConverter.getPartPosition(out); }

void vedGetLivePartPosition(PosVec& out) { gCoordinateConverter.getPartPosition(out); }

void resetVideoGeometry()
{
    gVideoGeometry = VideoGeometry();
    gMainVideoGeometry = VideoGeometry();
    gFullVideoGeometry = VideoGeometry();
}
