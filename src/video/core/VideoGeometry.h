#pragma once
// Where the crosshair centre lies in the camera image for one screen layout, and the conversions
// between image pixels, world and part coordinates that the video tools use. An image point is a
// position in the camera frame as the edge finder reads it. Its conversion offset, the pixel pair
// the coordinate converter takes and returns, is (centreX - x, y - centreY); its overlay offset
// is (centreX - x, centreY - y), for the overlay shows the picture turned by a half turn.

#include "posvec/PosVec.h"
#include "posvec/UnitVec.h"
#include "posvec/Vec3.h"

#include <cstdint>

class ScrRect;

struct VideoGeometry {
    double mHalfWidth = 0.0;
    double mHalfHeight = 0.0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    double centreX = 0.0;
    double centreY = 0.0;
    double mBaseX = 0.0;
    double mBaseY = 0.0;
    int32_t mDoubledX = 0;
    int32_t mDoubledY = 0;
    double mEdgeLeft = 0.0;
    double mEdgeTop = 0.0;
    double mEdgeRight = 0.0;
    double mEdgeBottom = 0.0;
    double mHalfSpanX = 0.0;
    double mHalfSpanY = 0.0;

    // From a video window rectangle, the video layer's picture centre and the crosshair offset.
    void setFromRect(const ScrRect& rect);
    // The centre from the freshly read crosshair offset ("xformOX", "xformOY").
    void applyCrosshairOffset();
    // The centre back on the picture centre, while a calibration runs.
    void clearCrosshairOffset();
};

// The active layout, read by every conversion, and the main-window and full-window layouts.
extern VideoGeometry gVideoGeometry;
extern VideoGeometry gMainVideoGeometry;
extern VideoGeometry gFullVideoGeometry;

void vedSetLayouts(const ScrRect& mainRect, const ScrRect& fullRect);
void vedSelectLayout(bool full);

// The crosshair offset in stage units.
void vedGetCrosshairOffset(double& x, double& y);
// The field in which targets are searched, in stage units.
void vedGetSearchField(double& x, double& y);
// The current magnification's pixel sizes; 1 for a size below 1e-12 and without one.
void vedGetPixelSizes(double& x, double& y);

Vec3 vedConversionOffset(const VideoGeometry& geometry, double x, double y);
void vedGetOverlayOffset(const VideoGeometry& geometry, double x, double y, int32_t& ox, int32_t& oy);
PosVec vedImageToWorld(const VideoGeometry& geometry, double x, double y);
void vedEdgeToPart(const VideoGeometry& geometry, const double (&imagePos)[2], const double (&imageDir)[2],
                   PosVec& part, UnitVec& direction);
// For target playback: image positions relative to the centre and image directions; at most
// 100 points a call, otherwise nothing is converted.
void vedPartEdgesToPixel(int32_t count, const PosVec* parts, const UnitVec* dirs, Vec3* offsets, UnitVec* imageDirs);
void vedPartToOverlayOffset(int32_t count, const PosVec* parts, Vec3* offsets);

void vedGetCrosshairPartPosition(PosVec& out);
void vedGetCrosshairWorldPosition(PosVec& out);
void vedGetProbeWorldPosition(PosVec& out);
void vedGetPartPosition(PosVec& out);
// The part position from the live encoder counts; the converter keeps no position latched by the
// optical-edge sensor, so it is the current part position.
void vedGetLivePartPosition(PosVec& out);

// All three layouts zero, for tests.
void resetVideoGeometry();
