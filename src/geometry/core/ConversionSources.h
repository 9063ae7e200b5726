#pragma once
// What the position converter takes from the modules above it, in its own terms: the machine
// error corrections it applies, the camera whose pixels it turns into positions, and the probe tip
// whose offset a touch carries. Each is answered by the module that holds it (the error
// compensation, the video core, the probes' core) and installed by the program's wiring; until
// then each answers as if nothing were attached: nothing corrects, no camera, no tip.

#include <cmath>
#include <cstdint>

#include "containers/CountPtr.h"
#include "posvec/PosVec.h"
#include "posvec/Vec3.h"

class ProbeTip;

// The three-dimensional map, the two XY grid tables (0 the main one, 1 the one of a second Z
// level) and the segmented linear table of each axis (0 X, 1 Y, 2 Z, 3 Q).
class StageCorrection {
public:
    virtual ~StageCorrection() = default;

    // The map switched on by the user: it then replaces every other correction.
    virtual bool isMapEnabled() { return false; }
    // False, with out untouched, while the map cannot correct (off, or an axis not referenced).
    virtual bool correctMap(const PosVec&, PosVec&, const Vec3&) { return false; }
    // Subtracts from target the correction that correctMap applies at position; false, target
    // untouched, while the map cannot correct.
    virtual bool correctMapVec(const PosVec&, PosVec&, const Vec3&) { return false; }

    virtual bool isGridEnabled(int32_t) { return false; }
    // The main table corrects positions now (loaded, enabled, filled, X and Y referenced).
    virtual bool canGridCorrect() { return false; }
    virtual PosVec gridOrigin(int32_t) { return PosVec(); }
    virtual PosVec correctGrid(int32_t, const PosVec& raw) { return raw; }
    // The position plus the correction at it: a corrected position back to raw, to first order.
    virtual PosVec uncorrectGrid(int32_t, const PosVec& position) { return position; }

    virtual bool isLinearEnabled(int32_t) { return false; }
    virtual double correctLinear(int32_t, double value) { return value; }
    virtual double uncorrectLinear(int32_t, double value) { return value; }
    // The first-order inverse of the forward correction of all four axes at once.
    virtual void uncorrectLinearAxes(double&, double&, double&, double&) {}
};

// A pixel size is the stage length of one camera pixel. A magnification never calibrated has
// none: its settings record and an image's header store kNoPixelSize (0), and a stored size too
// small to divide by, negative or not a number is none as well.
constexpr double kNoPixelSize = 0.0;
constexpr double kSmallestPixelSize = 1e-12;
inline bool isPixelSize(double size) { return std::isfinite(size) && size >= kSmallestPixelSize; }
// The size a conversion scales by: without one a pixel counts as 1, so no inverse divides by 0.
inline double pixelScale(double size) { return isPixelSize(size) ? size : 1.0; }

// The fields of the current magnification that the conversion reads; its pixel sizes, or
// kNoPixelSize for a magnification never calibrated.
struct CameraMagnification {
    double mPixelSizeX = kNoPixelSize;
    double mPixelSizeY = kNoPixelSize;
    PosVec mOffset;
    double mOeCcOffsetX = 0.0;
    double mOeCcOffsetY = 0.0;
    uint8_t mHalvaneType = 0;
    double mHalvaneCircleX = 0.0;
    double mHalvaneCircleY = 0.0;
    double mHalvaneSquareX = 0.0;
    double mHalvaneSquareY = 0.0;
};

class ConversionCamera {
public:
    virtual ~ConversionCamera() = default;

    // False, out untouched, without a current magnification.
    virtual bool currentMagnification(CameraMagnification&) { return false; }
    // The camera's rotation against the stage axes, radians.
    virtual double skew() { return 0.0; }
    // The crosshair's offset in the camera image, pixels.
    virtual void crosshairOffset(double& x, double& y)
    {
        x = 0.0;
        y = 0.0;
    }
    // The conversion offset of the edge found near the crosshair in an edge tool mode; false when
    // there is none (the crosshair then stands for the position).
    virtual bool edgeOffsetAtCrosshair(double&, double&) { return false; }
    // The Halvane calibration's own tool is in use: its edges are taken without the Halvane
    // corrections they are measuring.
    virtual bool isHalvaneCalibrating() { return false; }
};

class ConversionProbe {
public:
    virtual ~ConversionProbe() = default;

    // The tip in use into tip; false, tip untouched, without one (the offset is then zero).
    virtual bool currentTip(CountPtr<ProbeTip>&) { return false; }
};

// The sources in use; never null. The objects are not owned; null puts the default back.
StageCorrection& stageCorrection();
void setStageCorrection(StageCorrection* corrections);
ConversionCamera& conversionCamera();
void setConversionCamera(ConversionCamera* camera);
ConversionProbe& conversionProbe();
void setConversionProbe(ConversionProbe* probe);
