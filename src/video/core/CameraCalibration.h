#pragma once
// What the camera calibrations share: the crosshair and the overlay moved to the picture centre
// while one runs (the crosshair calibration's offset left out) and put back at its end, the
// failure box, and the overlay offset of a picture point.

#include <cstdint>

void centreCalibrationCrosshair();
void restoreCalibrationCrosshair();
// The text key in a 400 x 170 box.
void showCalibrationMessage(const char* key);
// Overlay offset from the crosshair: crosshair picture position minus the point, to nearest.
void calibrationOverlayOffset(double x, double y, int32_t& u, int32_t& v);

// The camera skew (video tool mode 6): a small circle found in a target 200 pixels left of the
// crosshair, the stage moved along X until the same circle lies in the target on the right; the
// angle follows from the circle's drift in Y over the travel. While it runs the skew in use is 0;
// only the finish stores a new one, every other way out puts back the one in use before.
class CameraSkewCalibration {
public:
    void start();
    void tick(int32_t& quality);
    // True when the calibration has finished.
    bool enter();
    bool finish();
    void reset(bool restore);
    // Ended by a change of tool mode: as reset with restore, the setup centre not shown again.
    void abandon() { end(true); }
    void drawTarget(uint16_t colour) const;
    void eraseTarget() const;

    int32_t state() const { return mState; }
    // The skew to put back, while one runs.
    bool savedSkew(double& skew) const;

private:
    bool findCircle(double (&centre)[2], double& radius) const;
    void end(bool restore);

    int32_t mState = 0;
    double mFirst[3] = {0.0, 0.0, 0.0};
    double mSecond[3] = {0.0, 0.0, 0.0};
    double mSavedSkew = 0.0;
    int32_t mShownX = 0, mShownY = 0, mShownRadius = 0;
};

// The pixel sizes by a circular artifact of the magnification's artifact diameter (video tool
// mode 4), centred in the target around the picture centre.
class CircleCalibration {
public:
    void start();
    void tick(int32_t& quality);
    // True when the sizes were stored.
    bool enter();
    void reset();
    void abandon();
    void erase();

private:
    int32_t mShownX = 0, mShownY = 0, mShownRadius = 0;
};

// Both sizes from the circle around the crosshair: a sample whose edge is not found in a pass is
// left out of its group; a group without samples or a size that is 0 or not finite fails.
bool calibratePixelSizeFromCircle(double diameter, double& sizeX, double& sizeY);
