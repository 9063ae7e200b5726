#pragma once
// The video edge-detection settings: the keys of section 14 (and "stitchRadius" of section 24),
// the cached copies that the video code reads without touching the settings image, the setters
// that write a key at once and update its copy, the group load, and the point-count rules built
// on "minCount". The commands of the VED setup page come with the video library.

#include <cstdint>

namespace vedKeys {
constexpr uint16_t kSection = 14;
constexpr uint16_t kStitchSection = 24;
}  // namespace vedKeys

// Cached copies, loaded by loadVedSettings.
extern int32_t gVedContrastThreshold;
extern uint16_t gVedCrosshairColor;
extern int32_t gVedCrosshairThickness;
extern double gVedCrosshairAngle;
extern int32_t gVedCrosshairTimeout;
extern int32_t gVedEdgeTimeout;
extern double gVedResetDistance;
extern double gVedCameraSkew;
extern int32_t gVedActiveCrosshairRadius;
extern int32_t gVedStitchRadius;
extern bool gVedAllowDroZeroing;
extern bool gVedAllowTeaching;
extern bool gVedLockContrast;

// The record exchanged with the VED setup page (readVedSetup, storeVedSetup; "VedSetupData" by
// name): after a leading 8-byte field this code leaves alone, in this order.
struct VedSetupRecord {
    double mUnused = 0.0;
    double mCameraSkew = 0.0;
    int32_t mMinCount = 75;
    int32_t mContrastThreshold = 60;
    // The auto focus's own threshold where the image holds none, as its scans are tuned to it.
    int32_t mFocusThreshold = 5;
    int32_t mActiveCrosshairRadius = 20;
    int32_t mStitchRadius = 10;
    bool mAllowDroZeroing = true;
    bool mAllowTeaching = false;
    bool mLockContrast = false;
};

// Above 100 (signed) the call is ignored; no lower limit.
void setContrastThreshold(int32_t value);
void setCrosshairColor(uint16_t colour);
// Writes "crosshairMode" and sets the video probe's tool mode (with check, the mixed-probe test).
void setCrosshairMode(int32_t mode, bool check);
int32_t getCrosshairMode();
void setCameraSkew(double skew);
double getCameraSkew();
void storeCrosshairCalibration(int32_t drawX, int32_t drawY, double offsetX, double offsetY);
void readCrosshairDrawOffset(int32_t& x, int32_t& y);
void readCrosshairOffset(double& x, double& y);

// "minCount" limited to 25..100.
int32_t getMinCount();
int32_t getCirclePoints();
int32_t getArcPoints();
// At least MinSkewPts while a skew line is measured.
int32_t getLinePoints();
int32_t getSkewLinePoints();
// No more than the measured angle's maximum point count while an angle is measured.
int32_t getLinePointsForAngle();
int32_t getRequiredEdgePoints(int32_t requested, int32_t minimum);
int32_t getRequiredMultiEdgePoints(int32_t minimum);
int32_t getAcceptedPointCount(int32_t count);
// Rounds half away from zero.
int32_t roundHalfAway(double value);

// The group load: at start-up, after every setup-page store and after the options window.
void loadVedSettings();

// The copies back to their start values, for tests.
void resetVedSettings();

// The setup page's values as stored (a skew that is not a number reads as its default, the stitch
// radius limited). The store limits the minimum count, leaves the threshold above 100 and a skew
// that is not a number as they were, and has the video take the values up.
void readVedSetup(VedSetupRecord& record);
void storeVedSetup(const VedSetupRecord& record);
// The stored line, circle and arc counts raised to their fit minimums.
void raiseVedPointCounts();

class ParamList;
// "VedSetupData": in long 0 the direction (1 stores, else reads), in pointer 1 a VedSetupRecord.
int32_t vedSetupDataCommand(ParamList& input, ParamList& output, ParamList& registered);
// "VedSetupNumPoints": the stored counts raised to their fit minimums.
int32_t vedSetupNumPointsCommand(ParamList& input, ParamList& output, ParamList& registered);
// "VedCanChangeThreshold", "VedTeachEnable": out long 0.
int32_t vedCanChangeThresholdCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t vedTeachEnableCommand(ParamList& input, ParamList& output, ParamList& registered);
