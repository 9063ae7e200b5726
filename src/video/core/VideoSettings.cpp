/*
 * Stands between the stored video settings and the running video code. Cached globals serve the
 * readers, loadVedSettings refreshes them from the keys and replaces or limits values that would
 * do harm, and some setters update key and copy together. Code that writes a cached key directly
 * has to call loadVedSettings afterwards, or the copy stays old. Point counts are not cached: they
 * are read from their keys on use, then scaled by the minimum percentage and raised to fit
 * minimums according to the feature being measured.
 */
#include "video/core/VideoSettings.h"

#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "features/core/MeasuredFeature.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "module/ParamList.h"
#include "video/core/EdgeFinder.h"
#include "video/core/LiveVideo.h"
#include "video/core/VideoDraw.h"
#include "video/core/VideoKeys.h"

#include <cmath>

// These values hold until the first loadVedSettings. resetVedSettings repeats them, so a changed
// start value has to be changed there too.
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

// The settings image is outside input: a stored NaN or infinity would spread into every
// converted position, so it reads as the default.
double readDouble(const SettingKey<double>& key)
{
    const double value = key.read();
    if (std::isfinite(value))
        return value;
    gOtLog << "VED setting " << key.key << " is not a number: default used\n";
    return key.byDefault;
}

bool readFlag(const SettingKey<uint8_t>& key) { return key.read() == 1; }

void writeFlag(const SettingKey<uint8_t>& key, bool on) { key.write(on ? 1 : 0); }

// Applied both when storing and when reading, so a value outside the range in the settings image
// does not get through either: 10 gives 25 and 120 gives 100.
int32_t limitMinCount(int32_t value) { return value < 25 ? 25 : value > 100 ? 100 : value; }

// The stitch radius sizes the target search's work buffer.
int32_t readStitchRadius()
{
    // Limits what is returned and leaves the key as it is: a stored -5 reads as 0 and a stored 250
    // as 100.
    const int32_t value = VedKeys::kStitchRadius.read();
    if (value >= 0 && value <= kMaxStitchRadius)
        return value;
    gOtLog << "VED stitchRadius " << static_cast<int>(value) << " outside 0.." << static_cast<int>(kMaxStitchRadius)
           << ": limited\n";
    return value < 0 ? 0 : kMaxStitchRadius;
}

// The dwell timers take a time unsigned: a stored negative one would never elapse.
int32_t readTime(const SettingKey<int32_t>& key)
{
    const int32_t value = key.read();
    return value < 0 ? 0 : value;
}

int32_t atLeast(int32_t value, int32_t minimum) { return value > minimum ? value : minimum; }

// "minCount" is a percentage. At 75, a count of 16 gives 12, and a count of 10 gives 7.5, which
// rounds to 8.
int32_t percentOf(int32_t count) { return roundHalfAway(static_cast<double>(count) * getMinCount() / 100.0); }

// The fewest points each fit accepts, from the setup settings; the literals here and in the next
// three functions serve while no such settings exist.
int32_t fwdLine() { return gSetupSettings.isValid() ? gSetupSettings->getFwdLine() : 2; }
int32_t fwdCircle() { return gSetupSettings.isValid() ? gSetupSettings->getFwdCircle() : 3; }
int32_t fwdArc() { return gSetupSettings.isValid() ? gSetupSettings->getFwdArc() : 3; }
int32_t minSkewPts() { return gSetupSettings.isValid() ? gSetupSettings->getMinSkewPts() : 2; }

}  // namespace

void readVedSetup(VedSetupRecord& record)
{
    record.mCameraSkew = readDouble(VedKeys::kCameraSkew);
    record.mMinCount = getMinCount();
    record.mContrastThreshold = VedKeys::kContrastThreshold.read();
    record.mFocusThreshold = VedKeys::kFocusThreshold.read();
    record.mActiveCrosshairRadius = VedKeys::kActiveCrosshairRadius.read();
    record.mStitchRadius = readStitchRadius();
    record.mAllowDroZeroing = readFlag(VedKeys::kAllowDroZeroing);
    record.mAllowTeaching = readFlag(VedKeys::kAllowTeaching);
    record.mLockContrast = readFlag(VedKeys::kLockContrast);
}

void storeVedSetup(const VedSetupRecord& record)
{
    VedKeys::kMinCount.write(limitMinCount(record.mMinCount));
    // A refused value leaves the stored threshold alone, and the rest of the record is still
    // stored.
    if (record.mContrastThreshold <= 100)
        VedKeys::kContrastThreshold.write(record.mContrastThreshold);
    VedKeys::kFocusThreshold.write(record.mFocusThreshold);
    if (std::isfinite(record.mCameraSkew))
        setCameraSkew(record.mCameraSkew);
    writeFlag(VedKeys::kAllowDroZeroing, record.mAllowDroZeroing);
    writeFlag(VedKeys::kAllowTeaching, record.mAllowTeaching);
    writeFlag(VedKeys::kLockContrast, record.mLockContrast);
    VedKeys::kActiveCrosshairRadius.write(record.mActiveCrosshairRadius);
    // Stored as given; readStitchRadius limits it when the reload below takes it up.
    VedKeys::kStitchRadius.write(record.mStitchRadius);
    // Comes last, because it rebuilds the copies and the overlays' search radius from the keys
    // written above.
    loadVedSettings();
}

// Writes a key just where its count is too low. No reload follows, as the point counts have no
// cached copies.
void raiseVedPointCounts()
{
    if (getLinePointsForAngle() < fwdLine())
        VedKeys::kLinePoints.write(fwdLine());
    if (getCirclePoints() < fwdCircle())
        VedKeys::kCirclePoints.write(fwdCircle());
    if (getArcPoints() < fwdArc())
        VedKeys::kArcPoints.write(fwdArc());
}

int32_t vedSetupDataCommand(ParamList& input, ParamList&, ParamList&)
{
    // Starts as 0, which means reading, so the record is stored only when the input holds exactly
    // 1.
    int32_t direction = 0;
    VedSetupRecord* record = nullptr;
    input.getLong(0, direction);
    // Without a record there is nothing to fill or store; the command still returns 1, so the
    // result does not tell the caller.
    if (!input.getPointer(1, record) || record == nullptr)
        return 1;
    if (direction == 1)
        storeVedSetup(*record);
    else
        readVedSetup(*record);
    return 1;
}

int32_t vedSetupNumPointsCommand(ParamList&, ParamList&, ParamList&)
{
    raiseVedPointCounts();
    return 1;
}

int32_t vedCanChangeThresholdCommand(ParamList&, ParamList& output, ParamList&)
{
    // The answer is the inverse of the flag: a locked contrast gives 0. It comes from the key,
    // whereas the teaching query below answers from the cached copy.
    output.setLong(0, readFlag(VedKeys::kLockContrast) ? 0 : 1);
    return 1;
}

int32_t vedTeachEnableCommand(ParamList&, ParamList& output, ParamList&)
{
    output.setLong(0, gVedAllowTeaching ? 1 : 0);
    return 1;
}

void setContrastThreshold(int32_t value)
{
    // Returning before both writes keeps the key and its copy equal.
    if (value > 100)
        return;
    VedKeys::kContrastThreshold.write(value);
    gVedContrastThreshold = value;
}

void setCrosshairColor(uint16_t colour)
{
    VedKeys::kCrosshairColor.write(colour);
    gVedCrosshairColor = colour;
}

void setCrosshairMode(int32_t mode, bool check)
{
    VedKeys::kCrosshairMode.write(mode);
    gVideoProbe.setToolMode(mode, check);
}

int32_t getCrosshairMode() { return VedKeys::kCrosshairMode.read(); }

// Expects a finite skew, since it goes unchecked into both the key and the copy; storeVedSetup
// tests for that before calling.
void setCameraSkew(double skew)
{
    VedKeys::kCameraSkew.write(skew);
    gVedCameraSkew = skew;
}

double getCameraSkew() { return gVedCameraSkew; }

// None of the four values has a cached copy. The two readers below go to the keys, so a new
// calibration shows at their next call.
void storeCrosshairCalibration(int32_t drawX, int32_t drawY, double offsetX, double offsetY)
{
    VedKeys::kDrawOffsetX.write(drawX);
    VedKeys::kDrawOffsetY.write(drawY);
    VedKeys::kOffsetX.write(offsetX);
    VedKeys::kOffsetY.write(offsetY);
}

void readCrosshairDrawOffset(int32_t& x, int32_t& y)
{
    x = VedKeys::kDrawOffsetX.read();
    y = VedKeys::kDrawOffsetY.read();
}

void readCrosshairOffset(double& x, double& y)
{
    // An offset that is not finite reads as 0, the key's default.
    x = readDouble(VedKeys::kOffsetX);
    y = readDouble(VedKeys::kOffsetY);
}

int32_t getMinCount() { return limitMinCount(VedKeys::kMinCount.read()); }

int32_t getCirclePoints() { return VedKeys::kCirclePoints.read(); }

int32_t getArcPoints() { return VedKeys::kArcPoints.read(); }

int32_t getLinePoints()
{
    const int32_t count = VedKeys::kLinePoints.read();
    return isMeasuringSkewLine() ? atLeast(count, minSkewPts()) : count;
}

// Applies the skew minimum whatever is being measured, unlike getLinePoints.
int32_t getSkewLinePoints() { return atLeast(VedKeys::kLinePoints.read(), minSkewPts()); }

int32_t getLinePointsForAngle()
{
    const int32_t count = VedKeys::kLinePoints.read();
    if (isMeasuringAngle() && gMeasuredFeature.isValid()) {
        // The feature's maximum wins over the setting: a stored 16 with a maximum of 10 gives 10.
        // Without a measured feature the stored count stands.
        const int32_t most = gMeasuredFeature->getMaxPoints();
        return count < most ? count : most;
    }
    return count;
}

// The rounded value must fit an int32_t. 7.5 gives 8 and -2.5 gives -3.
int32_t roundHalfAway(double value) { return static_cast<int32_t>(std::round(value)); }

// Outside multi-edge measuring the request comes back unscaled and the minimum is not applied.
// Otherwise, at 75 percent, 16 requested points need 12, while 3 give 2.25, rounded to 2 and
// raised to a minimum of 3.
int32_t getRequiredEdgePoints(int32_t requested, int32_t minimum)
{
    if (!isMeasuringMultiEdgeType())
        return requested;
    return atLeast(percentOf(requested), minimum);
}

// Starts from the stored count for the kind of feature being measured instead of a caller's
// request. For a skew line getLinePoints has already raised the count before the percentage is
// taken. A kind without a stored count needs just the minimum.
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
    // Asked before the general line test because a skew line has its own minimum; the first match
    // decides.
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
    // Without VED the mode is set to 0 in the key itself, not just for this run, so enabling VED
    // later does not bring the old mode back.
    if (!gSystemConfig.isVedEnabled())
        VedKeys::kCrosshairMode.write(0);
    gVedResetDistance = readDouble(VedKeys::kResetDistance);
    gVedContrastThreshold = VedKeys::kContrastThreshold.read();
    gVedCrosshairTimeout = readTime(VedKeys::kCrosshairTimeout);
    gVedEdgeTimeout = readTime(VedKeys::kEdgeTimeout);
    gVedCrosshairAngle = readDouble(VedKeys::kCrosshairAngle);
    gVedCrosshairThickness = VedKeys::kCrosshairThickness.read();
    gVedCrosshairColor = VedKeys::kCrosshairColor.read();
    gVedCameraSkew = readDouble(VedKeys::kCameraSkew);
    gVedAllowDroZeroing = readFlag(VedKeys::kAllowDroZeroing);
    gVedAllowTeaching = readFlag(VedKeys::kAllowTeaching);
    gVedLockContrast = readFlag(VedKeys::kLockContrast);
    gVedStitchRadius = readStitchRadius();
    gVedActiveCrosshairRadius = VedKeys::kActiveCrosshairRadius.read();
    // The edge finder limits the radius it sizes its profiles by; the copy keeps what it took.
    setActiveCrosshairRadius(gVedActiveCrosshairRadius);
    gVedActiveCrosshairRadius = activeCrosshairRadius();
    // Runs after the radius has been read back, so the three overlays get the radius the edge
    // finder really uses and not the stored one.
    for (VideoDraw* overlay : {&gVideoDraw, &gMainVideoDraw, &gFullVideoDraw})
        overlay->setSearchRadius(gVedActiveCrosshairRadius);
}

// Leaves the stored keys alone, so the next loadVedSettings brings their values back.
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
    // The edge finder holds a radius of its own, which would otherwise stay at the last one
    // loaded.
    setActiveCrosshairRadius(kDefaultCrosshairRadius);
}
