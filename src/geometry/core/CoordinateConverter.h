#pragma once
// The position converter: raw axis values and camera pixels into machine and part coordinates
// and back. Its terms:
//   stage position      the Datum's axis values;
//   world position      the stage position after the machine error corrections;
//   probe world position the world position + tip offset - magnification offset (and, with the
//                       optical edge, - its crosshair offset);
//   part position       a world position in the current frame.
// The offsets are refreshed from the current magnification or probe tip at the start of every
// conversion that uses them.

#include <cstdint>

#include "geometry/core/ConversionSources.h"
#include "posvec/PosVec.h"
#include "posvec/UnitVec.h"
#include "posvec/Vec3.h"

class OopEngine;
class RefFrame;

class CoordinateConverter {
public:
    static constexpr int32_t kMaxPixelPoints = 100;
    // 2 degrees: larger squareness differences are taken as a setup error and not applied.
    static constexpr double kSquarenessLimit = 0.0349065850398866;

    void refresh();
    void getStagePosition(PosVec& out) const;
    void correctStagePosition(PosVec& p);
    void getWorldStagePosition(PosVec& out);
    void getProbeWorldPosition(PosVec& out);
    void pixelToWorld(const Vec3& pixel, PosVec& out);
    void countsToProbeWorldPosition(PosVec& out, double x, double y, double z);
    void getPartPosition(PosVec& out);
    void countsToPartPosition(PosVec& out, double x, double y, double z);
    void countsToOePartPosition(PosVec& out, double x, double y, double z);
    void getProbePartPosition(PosVec& out);
    void pixelToPartPosition(const Vec3& pixel, PosVec& out);
    void getCursorPartPosition(PosVec& out);
    void getMotionDirection(UnitVec& out) const;
    void getPartMotionDirection(UnitVec& out) const;
    void countsToPartDirection(UnitVec& out, double dx, double dy, double dz) const;
    double getCurrentQ() const;
    double qAngleToCounts(double angle) const;
    bool worldToCounts(const PosVec& position, double& x, double& y, double& z) const;
    double convertQLimit(double value) const
    {
        (void)value;
        return 0.0;
    }

    // False when the counts could not be made (no datum or current coordinate system, a
    // resolution of 0): the outputs then hold no counts.
    bool uncorrectStagePosition(const PosVec& world, double& x, double& y, double& z);
    bool partToCounts(const PosVec& part, double& x, double& y, double& z);
    bool partToSlecStagePosition(const PosVec& part, PosVec& out, int32_t axis);
    void pixelsAndDirsToWorld(int32_t count, const Vec3* pixels, PosVec* positions, const Vec3* edgeDirections,
                              UnitVec* directions);
    void pixelsAndDirsToPart(int32_t count, const Vec3* pixels, PosVec* positions, const Vec3* edgeDirections,
                             UnitVec* directions);
    void partPointsToWorld(int32_t count, const PosVec* part, PosVec* world) const;
    void partPointsAndDirsToWorld(int32_t count, const PosVec* part, PosVec* world, const UnitVec* partDirections,
                                  UnitVec* worldDirections) const;
    void partPointsToPixels(int32_t count, const PosVec* part, Vec3* pixels);
    void partPointsAndDirsToPixels(int32_t count, const PosVec* part, Vec3* pixels, const UnitVec* partDirections,
                                   UnitVec* imageDirections);
    void mapPartPointsToPixels(OopEngine& source);

    // The pixel sizes the conversion scales by (`pixelScale`: 1 without a calibrated one).
    double getPixelSizeX() const { return mPixelSizeX; }
    double getPixelSizeY() const { return mPixelSizeY; }
    Vec3 getTipOffset() const { return mTipOffset; }
    Vec3 getMagOffset() const { return mMagOffset; }

private:
    struct Switches {
        bool slec[3];
        bool sqXY, sqYZ, sqZX;
        bool nlec;
        bool secondLevel;
    };
    Switches gatherSwitches() const;
    void applyOpticalEdge(PosVec& w) const;
    // tipOffset - magOffset
    Vec3 probeOffset() const { return mTipOffset - mMagOffset; }
    // Pixel offset of a world position relative to the stage position s.
    void worldToPixel(const PosVec& w, const PosVec& s, Vec3& pixel) const;

    double mPixelSizeX = pixelScale(kNoPixelSize);
    double mPixelSizeY = pixelScale(kNoPixelSize);
    Vec3 mMagOffset;
    Vec3 mTipOffset;
    double mOeCrosshairOffsetX = 0.0;
    double mOeCrosshairOffsetY = 0.0;
    double mSkewCos = 1.0;
    double mSkewSin = 0.0;
    uint8_t mHalvaneType = 0;
    double mHalvaneCircleX = 0.0;
    double mHalvaneCircleY = 0.0;
    double mHalvaneSquareX = 0.0;
    double mHalvaneSquareY = 0.0;
    double mLastSkewAngle = 0.0;
};

extern CoordinateConverter gCoordinateConverter;
