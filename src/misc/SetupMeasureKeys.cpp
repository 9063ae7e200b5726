// Optical edge (7), squareness (8), segmented (10) and non-linear (16) correction, measuring (11),
// radius or diameter display (13), camera image (14) and language (17).
#include "misc/SetupSettings.h"

#include "misc/SettingsLinks.h"
#include "misc/SystemConfig.h"
#include "storage/SramApi.h"
#include "string/NumberText.h"

#include <cmath>
#include <cstdio>

namespace {
constexpr uint16_t kOpticalEdge = 7;
constexpr uint16_t kSquareness = 8;
constexpr uint16_t kSlec = 10;
constexpr uint16_t kMeasuring = 11;
constexpr uint16_t kRadDiam = 13;
constexpr uint16_t kCamera = 14;
constexpr uint16_t kNlec = 16;
constexpr uint16_t kLanguage = 17;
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

struct AxisKey {
    char text[32];
    AxisKey(const char* stem, int32_t axis) { std::snprintf(text, sizeof text, "%s%d", stem, int(axis)); }
};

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
    mSlecAxis = sramRead(kSlec, "SlecAxis", int32_t(0));
    for (int32_t axis = 0; axis < kAxisCount; ++axis)
        mSlecCurStation[axis] = sramRead(kSlec, AxisKey("SlecCurStation", axis).text, int32_t(0));
    mInterpolatedNlec = sramRead(kNlec, "InterpolatedNlec", false);

    mAnnotation = sramRead(kMeasuring, "Annotation", int32_t(1));
    save(kMeasuring, "Annotation", mAnnotation, "Annotation");
    setFwdPoint(sramRead(kMeasuring, "FWDPoint", int32_t(1)));
    // "MinSkewPts" follows and keeps itself at or above the line count.
    storeFwdLine(sramRead(kMeasuring, "FWDLine", int32_t(2)), false);
    setFwdCircle(sramRead(kMeasuring, "FWDCircle", int32_t(3)));
    setFwdArc(sramRead(kMeasuring, "FWDArc", int32_t(3)));
    setFwdPlane(sramRead(kMeasuring, "FWDPlane", int32_t(3)));
    setMinLevelPts(sramRead(kMeasuring, "MinLevelPts", int32_t(3)));
    setMinSkewPts(sramRead(kMeasuring, "MinSkewPts", int32_t(2)));
    setFwdSphere(sramRead(kMeasuring, "FWDSphere", int32_t(4)));
    setFwdCone(sramRead(kMeasuring, "FWDCone", int32_t(6)));
    setFwdCylinder(sramRead(kMeasuring, "FWDCylinder", int32_t(6)));
    mDistancesSinAbs = sramRead(kMeasuring, "DistancesSinAbs", int32_t(0));
    mAutoSaveRF = false;
    mLockFeatures = false;
    if (gSystemConfig.isFull3D())
        mAutoSaveRF = sramRead(kMeasuring, "AutoSaveRF", true);
    else
        mLockFeatures = sramRead(kMeasuring, "LockFeatures", true);
    mAllowMagicOnTp = sramRead(kMeasuring, "AllowMagicOnTp", true);

    mCirRadDiam = sramRead(kRadDiam, "CirRadDiam", false);
    mArcRadDiam = sramRead(kRadDiam, "ArcRadDiam", true);
    mSphereRadDiam = sramRead(kRadDiam, "SphereRadDiam", false);
    mCylRadDiam = sramRead(kRadDiam, "CylRadDiam", false);

    mVideoContrast = sramRead(kCamera, "VideoContrast", int32_t(50));
    mVideoBrightness = sramRead(kCamera, "VideoBrightness", int32_t(50));
    mOeDebDistance = sramRead(kOpticalEdge, "OeDebDistance", 0.01);
    mOeDebTime = sramRead(kOpticalEdge, "OeDebTime", 0.02);
    mLanguage = sramRead(kLanguage, "Language", int32_t(0));
}

void SetupSettings::setOeDebounceDistance(double distance)
{
    if (!(distance >= 0.0))
        return;
    mOeDebDistance = distance;
    save(kOpticalEdge, "OeDebDistance", distance, "OE Debounce Distance");
    const double resolution = mEncRes[0];
    if (resolution > 0.0 && settingsLinks().isCncBoard()) {
        // Range-checked before the conversion: a huge quotient takes the largest count.
        const double quotient = std::trunc(distance / resolution);
        int32_t counts = quotient >= double(INT32_MAX) ? INT32_MAX : int32_t(quotient);
        if (counts < 2)
            counts = 2;
        settingsLinks().setOpticalEdgeDebounceDistance(counts);
    }
}

void SetupSettings::setOeDebounceTime(double seconds)
{
    if (!(seconds >= 0.0))
        return;
    mOeDebTime = seconds;
    settingsLinks().setOpticalEdgeDebounceTime(seconds);
    save(kOpticalEdge, "OeDebTime", seconds, "OE Debounce Time");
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

void SetupSettings::setSlecAxis(int32_t axis)
{
    mSlecAxis = axis;
    save(kSlec, "SlecAxis", axis, "SlecAxis");
}

int32_t SetupSettings::getSlecCurStation(int32_t axis) const
{
    return axis >= 0 && axis < kAxisCount ? mSlecCurStation[axis] : 0;
}

void SetupSettings::setSlecCurStation(int32_t axis, int32_t station)
{
    if (axis < 0 || axis >= kAxisCount)
        return;
    mSlecCurStation[axis] = station;
    const AxisKey key("SlecCurStation", axis);
    save(kSlec, key.text, station, key.text);
}

void SetupSettings::setInterpolatedNlec(bool on)
{
    mInterpolatedNlec = on;
    save(kNlec, "InterpolatedNlec", on, "InterpolatedNlec");
}

void SetupSettings::setAnnotation(const QuickString& text)
{
    setFromText(mAnnotation, text, kMeasuring, "Annotation", "Annotation");
}

int32_t SetupSettings::clampCount(int32_t count, int32_t lowest) const
{
    return count < lowest ? lowest : count > kMaxCount ? kMaxCount : count;
}

void SetupSettings::setFwdPoint(int32_t count)
{
    mFwdPoint = clampCount(count, 1);
    save(kMeasuring, "FWDPoint", mFwdPoint, "FWDPoint");
}

void SetupSettings::setFwdLine(int32_t count) { storeFwdLine(count, true); }

void SetupSettings::storeFwdLine(int32_t count, bool adjustSkew)
{
    mFwdLine = clampCount(count, 2);
    save(kMeasuring, "FWDLine", mFwdLine, "FWDLine");
    if (adjustSkew && mMinSkewPts < mFwdLine)
        setMinSkewPts(mFwdLine);
}

void SetupSettings::setFwdCircle(int32_t count)
{
    mFwdCircle = clampCount(count, 3);
    save(kMeasuring, "FWDCircle", mFwdCircle, "FWDCircle");
}

void SetupSettings::setFwdArc(int32_t count)
{
    mFwdArc = clampCount(count, 3);
    save(kMeasuring, "FWDArc", mFwdArc, "FWDArc");
}

void SetupSettings::setFwdPlane(int32_t count)
{
    mFwdPlane = clampCount(count, 3);
    save(kMeasuring, "FWDPlane", mFwdPlane, "FWDPlane");
}

void SetupSettings::setMinLevelPts(int32_t count)
{
    mMinLevelPts = clampCount(count, 3);
    save(kMeasuring, "MinLevelPts", mMinLevelPts, "MinLevelPts");
}

void SetupSettings::setMinSkewPts(int32_t count)
{
    int32_t value = clampCount(count, 2);
    if (value < mFwdLine)
        value = mFwdLine;
    mMinSkewPts = value;
    save(kMeasuring, "MinSkewPts", mMinSkewPts, "MinSkewPts");
}

void SetupSettings::setFwdSphere(int32_t count)
{
    mFwdSphere = clampCount(count, 4);
    save(kMeasuring, "FWDSphere", mFwdSphere, "FWDSphere");
}

void SetupSettings::setFwdCone(int32_t count)
{
    mFwdCone = clampCount(count, 6);
    save(kMeasuring, "FWDCone", mFwdCone, "FWDCone");
}

void SetupSettings::setFwdCylinder(int32_t count)
{
    mFwdCylinder = clampCount(count, 6);
    save(kMeasuring, "FWDCylinder", mFwdCylinder, "FWDCylinder");
}

void SetupSettings::setDistancesSinAbs(const QuickString& text)
{
    setFromText(mDistancesSinAbs, text, kMeasuring, "DistancesSinAbs", "DistancesSinAbs");
}

void SetupSettings::setAutoSaveRF(bool on)
{
    mAutoSaveRF = on;
    save(kMeasuring, "AutoSaveRF", on, "AutoSaveCS");
}

void SetupSettings::setLockFeatures(bool on)
{
    mLockFeatures = on;
    save(kMeasuring, "LockFeatures", on, "LockFeatures");
}

void SetupSettings::setAllowMagicOnTp(bool on)
{
    mAllowMagicOnTp = on;
    save(kMeasuring, "AllowMagicOnTp", on, "AllowMagicOnTp");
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

void SetupSettings::setCircleRadDiam(bool radius)
{
    mCirRadDiam = radius;
    save(kRadDiam, "CirRadDiam", radius, "Circle Rad/Diam flag");
}

void SetupSettings::setArcRadDiam(bool radius)
{
    mArcRadDiam = radius;
    save(kRadDiam, "ArcRadDiam", radius, "Arc Rad/Diam flag");
}

void SetupSettings::setSphereRadDiam(bool radius)
{
    mSphereRadDiam = radius;
    save(kRadDiam, "SphereRadDiam", radius, "Sphere Rad/Diam flag");
}

void SetupSettings::setCylRadDiam(bool radius)
{
    mCylRadDiam = radius;
    save(kRadDiam, "CylRadDiam", radius, "Cylinder Rad/Diam flag");
}

void SetupSettings::setVideoContrast(int32_t level)
{
    mVideoContrast = level;
    save(kCamera, "VideoContrast", level, "Video Contrast");
}

void SetupSettings::setVideoBrightness(int32_t level)
{
    mVideoBrightness = level;
    save(kCamera, "VideoBrightness", level, "Video Brightness");
}

void SetupSettings::setLanguage(int32_t language)
{
    mLanguage = language;
    save(kLanguage, "Language", language, "Language");
}
