/*
 * Loads, saves and copies the display settings and turns lengths and plain numbers into texts and
 * back. load reads the stored values, settles the unit and then builds the two printf formats,
 * which fix the width and decimals of later texts. The formats are cached, so a change of unit,
 * width or resolution shows only after buildLinearFormat or buildAngleFormat has run again. A
 * length passes through roundLinear into the display unit before it is printed; parseLinear goes
 * the opposite way.
 */
#include "misc/DisplaySettings.h"

#include "misc/SaveLog.h"
#include "module/CommandBus.h"
#include "storage/SramApi.h"
#include "string/NumberText.h"
#include "text/TextList.h"

#include <cmath>
#include <cstdio>
#include <cstring>

CountPtr<DisplaySettings> gDisplaySettings;

namespace {
constexpr const char* kDisplayModule = "misc/display";
constexpr double kOneSecond = 4.848136811095361e-6;
// One millionth of a degree in radians, which is the last of the six decimals buildAngleFormat
// looks at.
constexpr double kMinDdResolution = 1.7453292519943298e-8;
constexpr char kDisplayDegreeSign = char(176);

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
    // Zeros are passed over but still counted in i: 0.005 has its 5 at place 3 and gives 3, while
    // 1.000 gives 0.
    for (int i = 1; point[i] >= '0' && point[i] <= '9'; ++i)
        if (point[i] != '0')
            decimals = i;
    return decimals;
}

// The setters' clamps of the display resolutions.
double clampLinearResolution(double value) { return clampResolution(value, 1e-6); }
// A DMS text ends at whole seconds, so a finer step could not be shown.
double clampDmsResolution(double value) { return clampResolution(value, kOneSecond); }
double clampDdResolution(double value) { return clampResolution(value, kMinDdResolution); }

void toEuroRadixLast(char* text)
{
    if (char* point = std::strrchr(text, '.'))
        *point = ',';
}
}  // namespace

DisplaySettings::DisplaySettings() : mLinearWidth(10), mAngleWidth(10), mLinearFormat(), mAngleFormat() { load(); }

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
    // Copied after the setters, so that widths and formats end up as the source's, whatever the
    // setters left in them.
    mLinearWidth = other.mLinearWidth;
    mAngleWidth = other.mAngleWidth;
    std::memcpy(mLinearFormat, other.mLinearFormat, kFormatSize);
    std::memcpy(mAngleFormat, other.mAngleFormat, kFormatSize);
    return *this;
}

void DisplaySettings::load()
{
    loadKeys();
    mLinearWidth = 10;
    mAngleWidth = 10;
    // 2 keeps the unit that was stored; 0 starts in millimetres and other values start in inches.
    if (mStartupUnits != 2)
        mIsInch = mStartupUnits != 0;
    setInch(mIsInch);
    // The linear format depends on the widths and the unit, so both are settled first.
    buildLinearFormat();
    buildAngleFormat();
}

#include "DisplaySettingsTable.inc"

// The default argument for where is evaluated at the call, so the log names the caller's line and
// not one in here. The overloads differ only in the type stored.
void DisplaySettings::save(uint16_t section, const char* key, bool value, const char* item, Where where)
{
    if (!sramWrite(section, key, value))
        logSaveFailure(kDisplayModule, int(where.line()), item);
}

void DisplaySettings::save(uint16_t section, const char* key, int32_t value, const char* item, Where where)
{
    if (!sramWrite(section, key, value))
        logSaveFailure(kDisplayModule, int(where.line()), item);
}

void DisplaySettings::save(uint16_t section, const char* key, double value, const char* item, Where where)
{
    if (!sramWrite(section, key, value))
        logSaveFailure(kDisplayModule, int(where.line()), item);
}

void DisplaySettings::buildLinearFormat()
{
    const double resolution = mIsInch ? mInchDisplayRes : mMmDisplayRes;
    // At width 10 a resolution of 0.005 gives "%10.3lf".
    std::snprintf(mLinearFormat, kFormatSize, "%%%d.%dlf", int(mLinearWidth), countDecimals("%16.12f", resolution));
}

void DisplaySettings::buildAngleFormat()
{
    // The resolution is held in radians. Printing it in degrees with six decimals hides the error
    // of the conversion, so 0.01 degree gives two decimals.
    std::snprintf(mAngleFormat, kFormatSize, "%%%d.%dlf%c", int(mAngleWidth),
                  countDecimals("%16.6f", mDdDisplayRes / kRadiansPerDegree), kDisplayDegreeSign);
}

String DisplaySettings::overflowText() const { return lookupText("Overflow"); }

double DisplaySettings::roundLinear(double mm) const
{
    double x = mm;
    double resolution = mMmDisplayRes;
    // The inch resolution is in inches, so the length is converted before steps are counted: 12.7
    // mm are 0.5 inch, or 500 steps of 0.001.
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
    // A length that rounds to zero gets no minus, so it does not print as "-0.000".
    if (x < 0.0 && r > 1e-12)
        r = -r;
    return r;
}

String DisplaySettings::formatLinear(double mm) const
{
    char text[kFormatSize];
    const int length = std::snprintf(text, sizeof text, mLinearFormat, roundLinear(mm));
    // The format pads to the width, so a longer text means that the number does not fit: at width
    // 10 with three decimals 123456.789 just fits, and its negative does not.
    if (length < 0 || length >= int(sizeof text) || length > mLinearWidth)
        return overflowText();
    if (mIsEuroRadix)
        toEuroRadixLast(text);
    return String(text);
}

String DisplaySettings::formatNumber(double value) const
{
    char text[256];
    // Neither unit nor resolution plays a part here. The six decimals are fixed, so at width 10
    // 999.5 fits and 9999.5 gives the overflow text.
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
        // The position is worked out before the edits, which may move the characters; c_str() is
        // asked again afterwards for the same reason. The caller's own text is changed.
        const uint32_t at = uint32_t(comma - chars);
        text.strDelete(at, 1);
        text.strInsert(at, ".");
    }
    return NumberText::parseDouble(text.c_str());
}

double DisplaySettings::parseLinear(QuickString& text) const
{
    const double value = parseNumber(text);
    // With inches set, "0,5" gives 12.7.
    return mIsInch ? value * kMmPerInch : value;
}
