// Optical edge (7), squareness (8), segmented (10) and non-linear (16) correction, measuring (11),
// radius or diameter display (13), camera image (14) and language (17).
#include "misc/SetupSettings.h"

#include "misc/AxisKey.h"
#include "misc/SystemConfig.h"
#include "storage/SettingKey.h"
#include "string/NumberText.h"

#include <cmath>
#include <cstdio>

namespace {
constexpr uint16_t kOpticalEdge = 7;
constexpr uint16_t kSquareness = 8;
constexpr uint16_t kMeasuring = 11;
constexpr double kRightAngle = 1.570796326794897;
constexpr int32_t kMaxCount = 99;

// The three stored keys of one plane, each with the name that a failed write puts in the log. The
// key structs carry the section and default for reading; the setters take only the key text from
// them.
struct PlaneKeys {
    SettingKey<int32_t> enabled;
    SettingKey<double> observed;
    SettingKey<double> standard;
    const char* enabledItem;
    const char* observedItem;
    const char* standardItem;
};

// Indexed by plane: 1 YZ, 2 ZX, 3 XY.
const PlaneKeys kPlanes[4] = {
    {{kSquareness, nullptr, 0},
     {kSquareness, nullptr, kRightAngle},
     {kSquareness, nullptr, kRightAngle},
     nullptr,
     nullptr,
     nullptr},
    {{kSquareness, "YZEnabled", 0},
     {kSquareness, "YZObsAngle", kRightAngle},
     {kSquareness, "YZStdAngle", kRightAngle},
     "YZ Squareness enabled",
     "Observed YZ Squareness Angle",
     "Standard YZ Squareness Angle"},
    {{kSquareness, "ZXEnabled", 0},
     {kSquareness, "ZXObsAngle", kRightAngle},
     {kSquareness, "ZXStdAngle", kRightAngle},
     "ZX Squareness enabled",
     "Observed ZX Squareness Angle",
     "Standard ZX Squareness Angle"},
    {{kSquareness, "Enabled", 0},
     {kSquareness, "ObsAngle", kRightAngle},
     {kSquareness, "StdAngle", kRightAngle},
     "XY Squareness enabled",
     "Observed XY Squareness Angle",
     "Standard XY Squareness Angle"},
};

// The point filtration and the crosshair's dwell, read from the image at each use.
constexpr SettingKey<int32_t> kPointFiltrationKey{kMeasuring, "EnablePointFiltration", 0};
// These defaults lie inside the ranges that the setters at the end of the file accept.
constexpr SettingKey<double> kQuantizationFactorKey{kMeasuring, "QuantizationFactor", 0.003};
constexpr SettingKey<double> kSigmaFactorKey{kMeasuring, "SigmaFactor", 2.0};
constexpr SettingKey<double> kProportionFactorKey{kMeasuring, "ProportionFactor", 0.75};
constexpr SettingKey<double> kCrosshairTimeoutKey{kMeasuring, "CrosshairTimeout", 1.5};
// The default is also the lowest value setCrosshairDistance accepts; the bounds are inclusive, so
// it can be entered again.
constexpr SettingKey<double> kCrosshairDistanceKey{kMeasuring, "CrosshairDistance", 0.001};

// Guards every public access by plane. Entry 0 of kPlanes only makes the index equal the plane
// number and has null key names, so it must not reach a read or a save.
bool validPlane(int32_t plane) { return plane >= 1 && plane <= 3; }

// Range setters of the point filtration and crosshair keys: written only inside the range,
// silently.
void writeInRange(const SettingKey<double>& key, const QuickString& text, double lowest, double highest)
{
    // Empty text means no entry, so the stored value stays.
    if (text.length() == 0)
        return;
    const double value = NumberText::parseDouble(text.c_str());
    // Both bounds are inclusive, and NaN fails the comparisons. With the sigma range 0 to 4, "4"
    // is written while "5" leaves the stored value as it was.
    if (value >= lowest && value <= highest)
        key.write(value);
}
}  // namespace

void SetupSettings::loadMeasureKeys()
{
    static const int32_t kSquarenessOrder[] = {3, 1, 2};
    // Slot 0 of the three member arrays is not filled here; the getters answer for plane 0 without
    // reading it.
    for (int32_t plane : kSquarenessOrder) {
        const PlaneKeys& keys = kPlanes[plane];
        mSquarenessEnabled[plane] = keys.enabled.read();
        mObservedSquareness[plane] = keys.observed.read();
        mStandardSquareness[plane] = keys.standard.read();
    }
    loadMeasureTable();
}

bool SetupSettings::setOeDebounceDistance(double distance)
{
    // Written as a negated comparison so that NaN is refused along with negative values; "distance
    // < 0.0" would let NaN through.
    if (!(distance >= 0.0))
        return false;
    // The member changes before the write, so the new distance is in effect even if storing it
    // fails. True therefore means accepted, not stored.
    mOeDebDistance = distance;
    save(kOpticalEdge, "OeDebDistance", distance, "OE Debounce Distance");
    return true;
}

// Converts the debounce distance to whole encoder counts with the resolution of axis 0. Distance
// 0.5 at resolution 0.125 gives 4 counts. On false, counts is left untouched, so the caller must
// test the result before using it.
bool SetupSettings::getOeDebounceCounts(int32_t& counts) const
{
    const double resolution = mEncRes[0];
    // Keeps the division below from a zero or negative divisor; NaN is refused too.
    if (!(resolution > 0.0))
        return false;
    // Range-checked before the conversion: a huge quotient takes the largest count.
    const double quotient = std::trunc(mOeDebDistance / resolution);
    // Converting a double beyond the int32_t range is undefined in C++, so the limit is tested
    // while the value is still a double.
    counts = quotient >= double(INT32_MAX) ? INT32_MAX : int32_t(quotient);
    // Two counts is the floor: a distance of 0, or one shorter than two resolution steps, still
    // gives 2.
    if (counts < 2)
        counts = 2;
    return true;
}

bool SetupSettings::setOeDebounceTime(double seconds)
{
    // Refuses NaN as well as negative times, as for the distance.
    if (!(seconds >= 0.0))
        return false;
    mOeDebTime = seconds;
    save(kOpticalEdge, "OeDebTime", seconds, "OE Debounce Time");
    return true;
}

int32_t SetupSettings::getSquarenessEnabled(int32_t plane) const
{
    // An unknown plane reads as switched off instead of indexing outside the array.
    return validPlane(plane) ? mSquarenessEnabled[plane] : 0;
}

void SetupSettings::setSquarenessEnabled(int32_t plane, int32_t enabled)
{
    if (!validPlane(plane))
        return;
    // The value is kept as given, not reduced to 0 or 1; readers compare it with 0.
    mSquarenessEnabled[plane] = enabled;
    save(kSquareness, kPlanes[plane].enabled.key, enabled, kPlanes[plane].enabledItem);
}

double SetupSettings::getObservedSquareness(int32_t plane) const
{
    // The same right angle that serves as the stored default, so an unknown plane looks like one
    // that was not calibrated.
    return validPlane(plane) ? mObservedSquareness[plane] : kRightAngle;
}

void SetupSettings::setObservedSquareness(int32_t plane, double angle)
{
    if (!validPlane(plane))
        return;
    mObservedSquareness[plane] = angle;
    save(kSquareness, kPlanes[plane].observed.key, angle, kPlanes[plane].observedItem);
}

double SetupSettings::getStandardSquareness(int32_t plane) const
{
    return validPlane(plane) ? mStandardSquareness[plane] : kRightAngle;
}

void SetupSettings::setStandardSquareness(int32_t plane, double angle)
{
    if (!validPlane(plane))
        return;
    mStandardSquareness[plane] = angle;
    save(kSquareness, kPlanes[plane].standard.key, angle, kPlanes[plane].standardItem);
}

int32_t SetupSettings::clampCount(int32_t count, int32_t lowest) const
{
    // Limits a count to lowest through 99. With lowest 2, 1 becomes 2 and 120 becomes 99.
    return count < lowest ? lowest : count > kMaxCount ? kMaxCount : count;
}

void SetupSettings::setFwdLine(int32_t count) { storeFwdLine(count, true); }

// Stores the line count and, if adjustSkew is set, raises the skew minimum to match. With a
// minimum of 5, a count of 8 raises it to 8; a count of 4 leaves it at 5. Without adjustSkew the
// minimum may stay below the line count.
void SetupSettings::storeFwdLine(int32_t count, bool adjustSkew)
{
    mFwdLine = clampCount(count, 2);
    save(kMeasuring, "FWDLine", mFwdLine, "FWDLine");
    // Runs after mFwdLine is assigned, because setMinSkewPts uses that member as its lower bound.
    if (adjustSkew && mMinSkewPts < mFwdLine)
        setMinSkewPts(mFwdLine);
}

void SetupSettings::setMinSkewPts(int32_t count)
{
    int32_t value = clampCount(count, 2);
    // The skew minimum may not fall below the line count: with mFwdLine at 8, a request for 3 is
    // stored as 8.
    if (value < mFwdLine)
        value = mFwdLine;
    mMinSkewPts = value;
    save(kMeasuring, "MinSkewPts", mMinSkewPts, "MinSkewPts");
}

int32_t SetupSettings::isPointFiltrationEnabled() const { return kPointFiltrationKey.read(); }

// Hands the write's result to the caller and logs nothing here, unlike the setters that go through
// save. No member holds the value, so after a failed write there is no new value in memory.
bool SetupSettings::setPointFiltrationEnabled(int32_t value) { return kPointFiltrationKey.write(value); }

double SetupSettings::getQuantizationFactor() const { return kQuantizationFactorKey.read(); }
double SetupSettings::getSigmaFactor() const { return kSigmaFactorKey.read(); }
double SetupSettings::getProportionFactor() const { return kProportionFactorKey.read(); }
double SetupSettings::getCrosshairTimeout() const { return kCrosshairTimeoutKey.read(); }
double SetupSettings::getCrosshairDistance() const { return kCrosshairDistanceKey.read(); }

void SetupSettings::setQuantizationFactor(const QuickString& text)
{
    writeInRange(kQuantizationFactorKey, text, 0.0, 1.0);
}
void SetupSettings::setSigmaFactor(const QuickString& text) { writeInRange(kSigmaFactorKey, text, 0.0, 4.0); }
void SetupSettings::setProportionFactor(const QuickString& text)
{
    writeInRange(kProportionFactorKey, text, 0.25, 1.0);
}
void SetupSettings::setCrosshairTimeout(const QuickString& text)
{
    // The lower bound is above zero, so a timeout of 0 cannot be entered to switch the dwell off.
    writeInRange(kCrosshairTimeoutKey, text, 0.25, 10.0);
}
void SetupSettings::setCrosshairDistance(const QuickString& text)
{
    writeInRange(kCrosshairDistanceKey, text, 0.001, 10.0);
}
