#include "video/core/VideoSettings.h"

#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "features/core/MeasuredFeature.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "module/ParamList.h"
#include "storage/SramApi.h"
#include "video/core/EdgeFinder.h"
#include "video/core/LiveVideo.h"
#include "video/core/VideoDraw.h"

#include <cmath>

int32_t gVedContrastThreshold = 60;
uint16_t gVedCrosshairColor = 0;
int32_t gVedCrosshairThickness = 1;
double gVedCrosshairAngle = 0.0;
int32_t gVedCrosshairTimeout = 2000;
int32_t gVedEdgeTimeout = 350;
double gVedResetDistance = 0.002;
double gVedCameraSkew = 0.0;
int32_t gVedActiveCrosshairRadius = kDefaultCrosshairRadius;
int32_t gVedStitchRadius = 10;
bool gVedAllowDroZeroing = true;
bool gVedAllowTeaching = false;
bool gVedLockContrast = false;

namespace {

constexpr int32_t kMaxStitchRadius = 100;

int32_t readInt(const char* key, int32_t fallback) { return sramRead(vedKeys::kSection, key, fallback); }

// The settings image is outside input: a stored NaN or infinity would spread into every
// converted position, so it reads as the default.
double readDouble(uint16_t section, const char* key, double fallback)
{
    const double value = sramRead(section, key, fallback);
    if (std::isfinite(value))
        return value;
    gOtLog << "VED setting " << key << " is not a number: default used\n";
    return fallback;
}

bool readFlag(const char* key, bool fallback)
{
    return sramRead(vedKeys::kSection, key, static_cast<uint8_t>(fallback)) == 1;
}

void writeFlag(const char* key, bool on) { sramWrite(vedKeys::kSection, key, static_cast<uint8_t>(on ? 1 : 0)); }

int32_t limitMinCount(int32_t value) { return value < 25 ? 25 : value > 100 ? 100 : value; }

// The stitch radius sizes the target search's work buffer.
int32_t readStitchRadius()
{
    const int32_t value = sramRead(vedKeys::kStitchSection, "stitchRadius", static_cast<int32_t>(10));
    if (value >= 0 && value <= kMaxStitchRadius)
        return value;
    gOtLog << "VED stitchRadius " << static_cast<int>(value) << " outside 0.." << static_cast<int>(kMaxStitchRadius)
           << ": limited\n";
    return value < 0 ? 0 : kMaxStitchRadius;
}

// The dwell timers take a time unsigned: a stored negative one would never elapse.
int32_t readTime(const char* key, int32_t fallback)
{
    const int32_t value = readInt(key, fallback);
    return value < 0 ? 0 : value;
}

int32_t atLeast(int32_t value, int32_t minimum) { return value > minimum ? value : minimum; }

int32_t percentOf(int32_t count) { return roundHalfAway(static_cast<double>(count) * getMinCount() / 100.0); }

int32_t fwdLine() { return gSetupSettings.isValid() ? gSetupSettings->getFwdLine() : 2; }
int32_t fwdCircle() { return gSetupSettings.isValid() ? gSetupSettings->getFwdCircle() : 3; }
int32_t fwdArc() { return gSetupSettings.isValid() ? gSetupSettings->getFwdArc() : 3; }
int32_t minSkewPts() { return gSetupSettings.isValid() ? gSetupSettings->getMinSkewPts() : 2; }

}  // namespace

int32_t vedSetupDataCommand(ParamList& input, ParamList&, ParamList&)
{
    int32_t direction = 0;
    VedSetupRecord* record = nullptr;
    input.getLong(0, direction);
    if (!input.getPointer(1, record) || record == nullptr)
        return 1;
    if (direction == 1) {
        sramWrite(vedKeys::kSection, "minCount", limitMinCount(record->mMinCount));
        if (record->mContrastThreshold <= 100)
            sramWrite(vedKeys::kSection, "contrastThreshold", record->mContrastThreshold);
        sramWrite(vedKeys::kSection, "focusThreshold", record->mFocusThreshold);
        if (std::isfinite(record->mCameraSkew))
            setCameraSkew(record->mCameraSkew);
        writeFlag("allowDroZeroing", record->mAllowDroZeroing);
        writeFlag("allowTeaching", record->mAllowTeaching);
        writeFlag("lockContrast", record->mLockContrast);
        sramWrite(vedKeys::kSection, "activeCrosshairRadius", record->mActiveCrosshairRadius);
        sramWrite(vedKeys::kStitchSection, "stitchRadius", record->mStitchRadius);
        loadVedSettings();
        return 1;
    }
    const VedSetupRecord defaults;
    record->mCameraSkew = readDouble(vedKeys::kSection, "cameraSkew", defaults.mCameraSkew);
    record->mMinCount = getMinCount();
    record->mContrastThreshold = readInt("contrastThreshold", defaults.mContrastThreshold);
    record->mFocusThreshold = readInt("focusThreshold", defaults.mFocusThreshold);
    record->mActiveCrosshairRadius = readInt("activeCrosshairRadius", defaults.mActiveCrosshairRadius);
    record->mStitchRadius = readStitchRadius();
    record->mAllowDroZeroing = readFlag("allowDroZeroing", defaults.mAllowDroZeroing);
    record->mAllowTeaching = readFlag("allowTeaching", defaults.mAllowTeaching);
    record->mLockContrast = readFlag("lockContrast", defaults.mLockContrast);
    return 1;
}

int32_t vedSetupNumPointsCommand(ParamList&, ParamList&, ParamList&)
{
    if (getLinePointsForAngle() < fwdLine())
        sramWrite(vedKeys::kSection, "linePoints", fwdLine());
    if (getCirclePoints() < fwdCircle())
        sramWrite(vedKeys::kSection, "circlePoints", fwdCircle());
    if (getArcPoints() < fwdArc())
        sramWrite(vedKeys::kSection, "arcPoints", fwdArc());
    return 1;
}

int32_t vedCanChangeThresholdCommand(ParamList&, ParamList& output, ParamList&)
{
    output.setLong(0, readFlag("lockContrast", false) ? 0 : 1);
    return 1;
}

int32_t vedTeachEnableCommand(ParamList&, ParamList& output, ParamList&)
{
    output.setLong(0, gVedAllowTeaching ? 1 : 0);
    return 1;
}

void setContrastThreshold(int32_t value)
{
    if (value > 100)
        return;
    sramWrite(vedKeys::kSection, "contrastThreshold", value);
    gVedContrastThreshold = value;
}

void setCrosshairColor(uint16_t colour)
{
    sramWrite(vedKeys::kSection, "crosshairColor", colour);
    gVedCrosshairColor = colour;
}

void setCrosshairMode(int32_t mode, bool check)
{
    sramWrite(vedKeys::kSection, "crosshairMode", mode);
    gVideoProbe.setToolMode(mode, check);
}

int32_t getCrosshairMode() { return readInt("crosshairMode", 0); }

void setCameraSkew(double skew)
{
    sramWrite(vedKeys::kSection, "cameraSkew", skew);
    gVedCameraSkew = skew;
}

double getCameraSkew() { return gVedCameraSkew; }

void storeCrosshairCalibration(int32_t drawX, int32_t drawY, double offsetX, double offsetY)
{
    sramWrite(vedKeys::kSection, "drawOX", drawX);
    sramWrite(vedKeys::kSection, "drawOY", drawY);
    sramWrite(vedKeys::kSection, "xformOX", offsetX);
    sramWrite(vedKeys::kSection, "xformOY", offsetY);
}

void readCrosshairDrawOffset(int32_t& x, int32_t& y)
{
    x = readInt("drawOX", 0);
    y = readInt("drawOY", 0);
}

void readCrosshairOffset(double& x, double& y)
{
    x = readDouble(vedKeys::kSection, "xformOX", 0.0);
    y = readDouble(vedKeys::kSection, "xformOY", 0.0);
}

int32_t getMinCount() { return limitMinCount(readInt("minCount", 75)); }

int32_t getCirclePoints() { return readInt("circlePoints", 16); }

int32_t getArcPoints() { return readInt("arcPoints", 16); }

int32_t getLinePoints()
{
    const int32_t count = readInt("linePoints", 16);
    return isMeasuringSkewLine() ? atLeast(count, minSkewPts()) : count;
}

int32_t getSkewLinePoints() { return atLeast(readInt("linePoints", 16), minSkewPts()); }

int32_t getLinePointsForAngle()
{
    const int32_t count = readInt("linePoints", 16);
    if (isMeasuringAngle() && gMeasuredFeature.isValid()) {
        const int32_t most = gMeasuredFeature->getMaxPoints();
        return count < most ? count : most;
    }
    return count;
}

int32_t roundHalfAway(double value) { return static_cast<int32_t>(std::round(value)); }

int32_t getRequiredEdgePoints(int32_t requested, int32_t minimum)
{
    if (!isMeasuringMultiEdgeType())
        return requested;
    return atLeast(percentOf(requested), minimum);
}

int32_t getRequiredMultiEdgePoints(int32_t minimum)
{
    if (isMeasuringLineLike())
        return atLeast(percentOf(getLinePoints()), minimum);
    if (isMeasuringCircle())
        return atLeast(percentOf(getCirclePoints()), minimum);
    if (isMeasuringArc())
        return atLeast(percentOf(getArcPoints()), minimum);
    return minimum;
}

int32_t getAcceptedPointCount(int32_t count)
{
    if (isMeasuringSkewLine())
        return atLeast(percentOf(count), minSkewPts());
    if (isMeasuringLineOrAngle())
        return atLeast(percentOf(count), fwdLine());
    if (isMeasuringCircle())
        return atLeast(percentOf(count), fwdCircle());
    if (isMeasuringArc())
        return atLeast(percentOf(count), fwdArc());
    return count;
}

void loadVedSettings()
{
    if (!gSystemConfig.isVedEnabled())
        sramWrite(vedKeys::kSection, "crosshairMode", static_cast<int32_t>(0));
    gVedResetDistance = readDouble(vedKeys::kSection, "resetDistance", 0.002);
    gVedContrastThreshold = readInt("contrastThreshold", 60);
    gVedCrosshairTimeout = readTime("crosshairTimeout", 2000);
    gVedEdgeTimeout = readTime("edgeTimeout", 350);
    gVedCrosshairAngle = readDouble(vedKeys::kSection, "crosshairAngle", 0.0);
    gVedCrosshairThickness = readInt("crosshairThickness", 1);
    gVedCrosshairColor = sramRead(vedKeys::kSection, "crosshairColor", static_cast<uint16_t>(0));
    gVedCameraSkew = readDouble(vedKeys::kSection, "cameraSkew", 0.0);
    gVedAllowDroZeroing = readFlag("allowDroZeroing", true);
    gVedAllowTeaching = readFlag("allowTeaching", false);
    gVedLockContrast = readFlag("lockContrast", false);
    gVedStitchRadius = readStitchRadius();
    gVedActiveCrosshairRadius = readInt("activeCrosshairRadius", gVedActiveCrosshairRadius);
    // The edge finder limits the radius it sizes its profiles by; the copy keeps what it took.
    setActiveCrosshairRadius(gVedActiveCrosshairRadius);
    gVedActiveCrosshairRadius = activeCrosshairRadius();
    for (VideoDraw* overlay : {&gVideoDraw, &gMainVideoDraw, &gFullVideoDraw})
        overlay->setSearchRadius(gVedActiveCrosshairRadius);
}

void resetVedSettings()
{
    gVedContrastThreshold = 60;
    gVedCrosshairColor = 0;
    gVedCrosshairThickness = 1;
    gVedCrosshairAngle = 0.0;
    gVedCrosshairTimeout = 2000;
    gVedEdgeTimeout = 350;
    gVedResetDistance = 0.002;
    gVedCameraSkew = 0.0;
    gVedActiveCrosshairRadius = kDefaultCrosshairRadius;
    gVedStitchRadius = 10;
    gVedAllowDroZeroing = true;
    gVedAllowTeaching = false;
    gVedLockContrast = false;
    setActiveCrosshairRadius(kDefaultCrosshairRadius);
}
