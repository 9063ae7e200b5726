#pragma once
// What the geometry reads of the camera, which the video module keeps: the camera skew, the
// crosshair offset and, of the current magnification, the values
// that turn camera pixels into positions and the optical-edge record of the magnification. The
// pixel sizes come as the video module hands them out (a size too small to divide by reads 1),
// so no inverse conversion divides by zero. Until the video module installs its own the default
// answers that there is no current magnification and logs once that it is not connected.

#include <cstdint>

#include "posvec/PosVec.h"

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

// The fields of the current magnification that the position conversion reads.
struct CameraMagnification {
    double mPixelSizeX = 1.0;
    double mPixelSizeY = 1.0;
    PosVec mOffset;
    double mOeCcOffsetX = 0.0;
    double mOeCcOffsetY = 0.0;
    uint8_t mHalvaneType = 0;
    double mHalvaneCircleX = 0.0;
    double mHalvaneCircleY = 0.0;
    double mHalvaneSquareX = 0.0;
    double mHalvaneSquareY = 0.0;
};

// The artifact calibration's tool mode, in which the Halvane corrections are left off.
constexpr int32_t kHalvaneToolMode = 8;

class CameraLinks {
public:
    virtual ~CameraLinks() = default;

    // False, out untouched, without a current magnification.
    virtual bool currentMagnification(CameraMagnification& out);
    // The camera's rotation against the stage axes, radians; 0 until connected.
    virtual double cameraSkew();
    // The crosshair's offset in the camera image, pixels; (0, 0) until connected.
    virtual void crosshairOffset(double& x, double& y);
    // The video tool mode (0 until connected) and its change, with the mixed-probe check when
    // asked; homing keeps the tool in force before it and sets it again afterwards.
    virtual int32_t toolMode();
    virtual void setToolMode(int32_t mode, bool check);
    // The conversion offset of the edge found near the crosshair in an edge tool mode; false when
    // there is none (zeroing then takes the crosshair).
    virtual bool edgeOffsetAtCrosshair(double& u, double& v);
};

// The links in use; never null. The object is not owned; null puts the default back.
CameraLinks& cameraLinks();
void setCameraLinks(CameraLinks* links);
