// Optical edge (7), squareness (8), segmented (10) and non-linear (16) correction, measuring (11),
// radius or diameter display (13), camera image (14) and language (17).
#include "misc/SetupSettings.h"

#include "misc/AxisKey.h"
#include "misc/SystemConfig.h"
#include "storage/SramApi.h"
#include "string/NumberText.h"

#include <cmath>
#include <cstdio>

namespace {
constexpr uint16_t kOpticalEdge = 7;
constexpr uint16_t kSquareness = 8;
constexpr uint16_t kMeasuring = 11;
constexpr double kRightAngle = 1.570796326794897;
constexpr int32_t kMaxCount = 99;

struct PlaneKeys {
    const char* enabled;
    const char* observed;
    const char* standard;
    const char* enabledItem;
    const char* observedItem;
    const char* standardItem;
};

// Indexed by plane: 1 YZ, 2 ZX, 3 XY.
const PlaneKeys kPlanes[4] = {
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"YZEnabled", "YZObsAngle", "YZStdAngle", "YZ Squareness enabled", "Observed YZ Squareness Angle",
     "Standard YZ Squareness Angle"},
    {"ZXEnabled", "ZXObsAngle", "ZXStdAngle", "ZX Squareness enabled", "Observed ZX Squareness Angle",
     "Standard ZX Squareness Angle"},
    {"Enabled", "ObsAngle", "StdAngle", "XY Squareness enabled", "Observed XY Squareness Angle",
     "Standard XY Squareness Angle"},
};

bool validPlane(int32_t plane) { return plane >= 1 && plane <= 3; }

// Range setters of the point filtration and crosshair keys: written only inside the range,
// silently.
void writeInRange(const char* key, const QuickString& text, double lowest, double highest)
{
    if (text.length() == 0)
        return;
    const double value = NumberText::parseDouble(text.c_str());
    if (value >= lowest && value <= highest)
        sramWrite(kMeasuring, key, value);
}
}  // namespace

void SetupSettings::loadMeasureKeys()
{
    static const int32_t kSquarenessOrder[] = {3, 1, 2};
    for (int32_t plane : kSquarenessOrder) {
        const PlaneKeys& keys = kPlanes[plane];
        mSquarenessEnabled[plane] = sramRead(kSquareness, keys.enabled, int32_t(0));
        mObservedSquareness[plane] = sramRead(kSquareness, keys.observed, kRightAngle);
        mStandardSquareness[plane] = sramRead(kSquareness, keys.standard, kRightAngle);
    }
    loadMeasureTable();
}

bool SetupSettings::setOeDebounceDistance(double distance)
{
    if (!(distance >= 0.0))
        return false;
    mOeDebDistance = distance;
    save(kOpticalEdge, "OeDebDistance", distance, "OE Debounce Distance");
    return true;
}

bool SetupSettings::getOeDebounceCounts(int32_t& counts) const
{
    const double resolution = mEncRes[0];
    if (!(resolution > 0.0))
        return false;
    // Range-checked before the conversion: a huge quotient takes the largest count.
    const double quotient = std::trunc(mOeDebDistance / resolution);
    counts = quotient >= double(INT32_MAX) ? INT32_MAX : int32_t(quotient);
    if (counts < 2)
        counts = 2;
    return true;
}

bool SetupSettings::setOeDebounceTime(double seconds)
{
    if (!(seconds >= 0.0))
        return false;
    mOeDebTime = seconds;
    save(kOpticalEdge, "OeDebTime", seconds, "OE Debounce Time");
    return true;
}

int32_t SetupSettings::getSquarenessEnabled(int32_t plane) const
{
    return validPlane(plane) ? mSquarenessEnabled[plane] : 0;
}

void SetupSettings::setSquarenessEnabled(int32_t plane, int32_t enabled)
{
    if (!validPlane(plane))
        return;
    mSquarenessEnabled[plane] = enabled;
    save(kSquareness, kPlanes[plane].enabled, enabled, kPlanes[plane].enabledItem);
}

double SetupSettings::getObservedSquareness(int32_t plane) const
{
    return validPlane(plane) ? mObservedSquareness[plane] : kRightAngle;
}

void SetupSettings::setObservedSquareness(int32_t plane, double angle)
{
    if (!validPlane(plane))
        return;
    mObservedSquareness[plane] = angle;
    save(kSquareness, kPlanes[plane].observed, angle, kPlanes[plane].observedItem);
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
    save(kSquareness, kPlanes[plane].standard, angle, kPlanes[plane].standardItem);
}

int32_t SetupSettings::clampCount(int32_t count, int32_t lowest) const
{
    return count < lowest ? lowest : count > kMaxCount ? kMaxCount : count;
}

void SetupSettings::setFwdLine(int32_t count) { storeFwdLine(count, true); }

void SetupSettings::storeFwdLine(int32_t count, bool adjustSkew)
{
    mFwdLine = clampCount(count, 2);
    save(kMeasuring, "FWDLine", mFwdLine, "FWDLine");
    if (adjustSkew && mMinSkewPts < mFwdLine)
        setMinSkewPts(mFwdLine);
}

void SetupSettings::setMinSkewPts(int32_t count)
{
    int32_t value = clampCount(count, 2);
    if (value < mFwdLine)
        value = mFwdLine;
    mMinSkewPts = value;
    save(kMeasuring, "MinSkewPts", mMinSkewPts, "MinSkewPts");
}

int32_t SetupSettings::isPointFiltrationEnabled() const
{
    return sramRead(kMeasuring, "EnablePointFiltration", int32_t(0));
}

bool SetupSettings::setPointFiltrationEnabled(int32_t value)
{
    return sramWrite(kMeasuring, "EnablePointFiltration", value);
}

double SetupSettings::getQuantizationFactor() const { return sramRead(kMeasuring, "QuantizationFactor", 0.003); }
double SetupSettings::getSigmaFactor() const { return sramRead(kMeasuring, "SigmaFactor", 2.0); }
double SetupSettings::getProportionFactor() const { return sramRead(kMeasuring, "ProportionFactor", 0.75); }
double SetupSettings::getCrosshairTimeout() const { return sramRead(kMeasuring, "CrosshairTimeout", 1.5); }
double SetupSettings::getCrosshairDistance() const { return sramRead(kMeasuring, "CrosshairDistance", 0.001); }

void SetupSettings::setQuantizationFactor(const QuickString& text)
{
    writeInRange("QuantizationFactor", text, 0.0, 1.0);
}
void SetupSettings::setSigmaFactor(const QuickString& text) { writeInRange("SigmaFactor", text, 0.0, 4.0); }
void SetupSettings::setProportionFactor(const QuickString& text) { writeInRange("ProportionFactor", text, 0.25, 1.0); }
void SetupSettings::setCrosshairTimeout(const QuickString& text) { writeInRange("CrosshairTimeout", text, 0.25, 10.0); }
void SetupSettings::setCrosshairDistance(const QuickString& text)
{
    writeInRange("CrosshairDistance", text, 0.001, 10.0);
}
