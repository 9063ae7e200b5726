#include "misc/DisplaySettings.h"

#include "misc/SaveLog.h"
#include "misc/SettingsLinks.h"
#include "module/CommandBus.h"
#include "storage/SramApi.h"
#include "string/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstring>

CountPtr<DisplaySettings> gDisplaySettings;

namespace {
constexpr const char* kModule = "misc/display";
constexpr uint16_t kSection = DisplaySettings::kSection;
constexpr double kOneSecond = 4.848136811095361e-6;
constexpr double kMinDdResolution = 1.7453292519943298e-8;
constexpr char kDegreeSign = char(176);

double clampResolution(double value, double lowest)
{
    // Not-a-number takes the finest step, like any value below the range.
    if (!(value >= lowest))
        return lowest;
    return value > 1.0 ? 1.0 : value;
}

// The decimals of a resolution printed with format: the position of the last digit after the first
// '.' that is not '0'; 6 when there is no '.'.
int countDecimals(const char* format, double value)
{
    char text[NumberText::kDoubleBuffer];
    std::snprintf(text, sizeof text, format, value);
    const char* point = std::strchr(text, '.');
    if (point == nullptr)
        return 6;
    int decimals = 0;
    for (int i = 1; point[i] >= '0' && point[i] <= '9'; ++i)
        if (point[i] != '0')
            decimals = i;
    return decimals;
}

void toEuroRadixLast(char* text)
{
    if (char* point = std::strrchr(text, '.'))
        *point = ',';
}
}  // namespace

DisplaySettings::DisplaySettings()
    : mOeProbe(3), mIsInch(false), mIsDms(true), mIsEuroRadix(false), mIsEuroTime(false), mIsEuroDate(false),
      mStartupUnits(2), mInchDisplayRes(0.00001), mMmDisplayRes(0.0001), mDmsDisplayRes(kOneSecond),
      mDdDisplayRes(1.74532925199433e-5), mLinearWidth(10), mAngleWidth(10), mLinearFormat(), mAngleFormat(),
      mDisplayMode(0)
{
    load();
}

DisplaySettings& DisplaySettings::operator=(const DisplaySettings& other)
{
    if (this == &other)
        return *this;
    setOeProbe(other.mOeProbe);
    setInch(other.mIsInch);
    setDms(other.mIsDms);
    setDisplayMode(other.mDisplayMode);
    setEuroRadix(other.mIsEuroRadix);
    setEuroTime(other.mIsEuroTime);
    setEuroDate(other.mIsEuroDate);
    setStartupUnits(other.mStartupUnits);
    setInchDisplayRes(other.mInchDisplayRes);
    setMmDisplayRes(other.mMmDisplayRes);
    setDmsDisplayRes(other.mDmsDisplayRes);
    setDdDisplayRes(other.mDdDisplayRes);
    mLinearWidth = other.mLinearWidth;
    mAngleWidth = other.mAngleWidth;
    std::memcpy(mLinearFormat, other.mLinearFormat, kFormatSize);
    std::memcpy(mAngleFormat, other.mAngleFormat, kFormatSize);
    return *this;
}

void DisplaySettings::load()
{
    mIsDms = sramRead(kSection, "IsDMS", true);
    mDisplayMode = sramRead(kSection, "DisplayMode", int32_t(0));
    mIsEuroRadix = sramRead(kSection, "IsEuroRadix", false);
    mIsEuroTime = sramRead(kSection, "IsEuroTime", false);
    mIsEuroDate = sramRead(kSection, "IsEuroDate", false);
    mInchDisplayRes = sramRead(kSection, "InchDisplayRes", 0.00001);
    mMmDisplayRes = sramRead(kSection, "MMDisplayRes", 0.0001);
    mDmsDisplayRes = sramRead(kSection, "DMSDisplayRes", kOneSecond);
    mDdDisplayRes = sramRead(kSection, "DDDisplayRes", 1.74532925199433e-5);
    mStartupUnits = sramRead(kSection, "StartupUnits", int32_t(2));
    mIsInch = sramRead(kSection, "IsInch", false);
    mOeProbe = sramRead(kSection, "OeProbe", int32_t(3));
    mLinearWidth = 10;
    mAngleWidth = 10;
    if (mStartupUnits != 2)
        mIsInch = mStartupUnits != 0;
    setInch(mIsInch);
    buildLinearFormat();
    buildAngleFormat();
}

void DisplaySettings::buildLinearFormat()
{
    const double resolution = mIsInch ? mInchDisplayRes : mMmDisplayRes;
    std::snprintf(mLinearFormat, kFormatSize, "%%%d.%dlf", int(mLinearWidth), countDecimals("%16.12f", resolution));
}

void DisplaySettings::buildAngleFormat()
{
    std::snprintf(mAngleFormat, kFormatSize, "%%%d.%dlf%c", int(mAngleWidth),
                  countDecimals("%16.6f", mDdDisplayRes / kRadiansPerDegree), kDegreeSign);
}

void DisplaySettings::setInch(bool inch)
{
    mIsInch = inch;
    if (!sramWrite(kSection, "IsInch", inch))
        logSaveFailure(kModule, __LINE__, "IsInch");
    buildLinearFormat();
}

void DisplaySettings::setOeProbe(int32_t probe)
{
    mOeProbe = probe;
    if (!sramWrite(kSection, "OeProbe", probe))
        logSaveFailure(kModule, __LINE__, "OeProbe");
    EVT_SendEventName("OeProbeChange");
}

void DisplaySettings::setStartupUnits(int32_t units)
{
    mStartupUnits = units;
    if (!sramWrite(kSection, "StartupUnits", units))
        logSaveFailure(kModule, __LINE__, "StartupUnits");
}

void DisplaySettings::setDms(bool dms)
{
    mIsDms = dms;
    if (!sramWrite(kSection, "IsDMS", dms))
        logSaveFailure(kModule, __LINE__, "IsDMS");
    buildAngleFormat();
}

void DisplaySettings::setDisplayMode(int32_t mode)
{
    mDisplayMode = mode;
    if (!sramWrite(kSection, "DisplayMode", mode))
        logSaveFailure(kModule, __LINE__, "PositionDisplayMode");
}

void DisplaySettings::setEuroRadix(bool euro)
{
    mIsEuroRadix = euro;
    if (!sramWrite(kSection, "IsEuroRadix", euro))
        logSaveFailure(kModule, __LINE__, "IsEuroRadix");
}

void DisplaySettings::setEuroTime(bool euro)
{
    mIsEuroTime = euro;
    if (!sramWrite(kSection, "IsEuroTime", euro))
        logSaveFailure(kModule, __LINE__, "IsEuroTime");
}

void DisplaySettings::setEuroDate(bool euro)
{
    mIsEuroDate = euro;
    if (!sramWrite(kSection, "IsEuroDate", euro))
        logSaveFailure(kModule, __LINE__, "IsEuroDate");
}

void DisplaySettings::setInchDisplayRes(double resolution)
{
    mInchDisplayRes = clampResolution(resolution, 1e-6);
    if (!sramWrite(kSection, "InchDisplayRes", mInchDisplayRes))
        logSaveFailure(kModule, __LINE__, "Inch Display Resolution");
    buildLinearFormat();
}

void DisplaySettings::setMmDisplayRes(double resolution)
{
    mMmDisplayRes = clampResolution(resolution, 1e-6);
    if (!sramWrite(kSection, "MMDisplayRes", mMmDisplayRes))
        logSaveFailure(kModule, __LINE__, "MM Display Resolution");
    buildLinearFormat();
}

void DisplaySettings::setDmsDisplayRes(double resolution)
{
    mDmsDisplayRes = clampResolution(resolution, kOneSecond);
    if (!sramWrite(kSection, "DMSDisplayRes", mDmsDisplayRes))
        logSaveFailure(kModule, __LINE__, "DMS Display Resolution");
}

void DisplaySettings::setDdDisplayRes(double resolution)
{
    mDdDisplayRes = clampResolution(resolution, kMinDdResolution);
    if (!sramWrite(kSection, "DDDisplayRes", mDdDisplayRes))
        logSaveFailure(kModule, __LINE__, "DD Display Resolution");
    buildAngleFormat();
}

String DisplaySettings::overflowText() const { return settingsLinks().getText("Overflow"); }

double DisplaySettings::roundLinear(double mm) const
{
    double x = mm;
    double resolution = mMmDisplayRes;
    if (mIsInch) {
        resolution = mInchDisplayRes;
        x = x / kMmPerInch;
    }
    // Whole steps are counted in doubles, so no quotient can overflow an integer.
    const double q = std::fabs(x) / resolution;
    double n = std::trunc(q);
    if (q - n >= 0.5)
        n = n + 1.0;
    double r = n * resolution;
    if (x < 0.0 && r > 1e-12)
        r = -r;
    return r;
}

String DisplaySettings::formatLinear(double mm) const
{
    char text[kFormatSize];
    const int length = std::snprintf(text, sizeof text, mLinearFormat, roundLinear(mm));
    if (length < 0 || length >= int(sizeof text) || length > mLinearWidth)
        return overflowText();
    if (mIsEuroRadix)
        toEuroRadixLast(text);
    return String(text);
}

String DisplaySettings::formatNumber(double value) const
{
    char text[256];
    const int length = std::snprintf(text, sizeof text, "%f", value);
    if (length < 0 || length >= int(sizeof text) || length > mLinearWidth)
        return overflowText();
    if (mIsEuroRadix)
        toEuroRadixLast(text);
    return String(text);
}

double DisplaySettings::parseNumber(QuickString& text) const
{
    const char* chars = text.c_str();
    if (chars == nullptr)
        return 0.0;
    if (const char* comma = std::strrchr(chars, ',')) {
        const uint32_t at = uint32_t(comma - chars);
        text.strDelete(at, 1);
        text.strInsert(at, ".");
    }
    return NumberText::parseDouble(text.c_str());
}

double DisplaySettings::parseLinear(QuickString& text) const
{
    const double value = parseNumber(text);
    return mIsInch ? value * kMmPerInch : value;
}
