// Angles: normalising, rounding, DMS and DD texts, and parsing them back.
#include "misc/DisplaySettings.h"

#include "string/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2.0 * kPi;
// Added to the size of an angle before the division by the resolution, so that a half step that
// came out slightly low in binary still rounds up.
constexpr double kRoundingBias = 5e-10;
// A tenth of a second of arc in radians; the DD step after it is a thousandth of a second.
constexpr double kPreciseDms = 4.84813681109536e-7;
constexpr double kPreciseDd = 4.848136811095361e-9;
constexpr int kMaxSteps = 10;
constexpr char kDegreeSign = char(176);
constexpr uint32_t kTextSize = DisplaySettings::kFormatSize;

// An interval and the step that moves an angle into it. The flags say which ends belong to it:
// with (-pi, pi] and a step of pi, -pi moves to 0 while pi stays.
struct Range {
    double lower;
    bool lowerIncluded;
    double upper;
    bool upperIncluded;
    double step;
};

bool normalizeInto(double& angle, const Range& range)
{
    if (angle == kUnsetAngle)
        return false;
    // The steps work on a copy, so that a failure leaves the caller's angle as it was.
    double x = angle;
    int steps = 0;
    while ((x < range.lower || (!range.lowerIncluded && x == range.lower)) && steps < kMaxSteps) {
        x += range.step;
        ++steps;
    }
    steps = 0;
    while ((x > range.upper || (!range.upperIncluded && x == range.upper)) && steps < kMaxSteps) {
        x -= range.step;
        ++steps;
    }
    // Ten downward steps count as a failure even when the tenth reached the range.
    if (steps == kMaxSteps)
        return false;
    angle = x;
    return true;
}

// Whole steps in doubles: truncation of a quotient that no 32-bit integer could hold is exact.
double roundAway(double x, double resolution)
{
    // The sign is split off so that both directions round alike: -0.26 at a resolution of 0.1 is
    // 2.6 steps, then 3, then -0.3. A small negative value ends as -0.0, whose minus
    // dropMinusOfZero takes out of DD texts.
    const double sign = x < 0.0 ? -1.0 : 1.0;
    const double q = (std::fabs(x) + kRoundingBias) / resolution;
    double n = std::trunc(q);
    if (q - n >= 0.5)
        n += 1.0;
    return n * resolution * sign;
}

// A text that shows a zero ("-0.000", "  -0,00°") loses its minus sign.
void dropMinusOfZero(char* text)
{
    char* minus = std::strchr(text, '-');
    if (minus == nullptr)
        return;
    for (const char* p = text; *p != '\0'; ++p) {
        if (p == minus)
            continue;
        const char c = *p;
        // A digit from 1 to 9 shows that the value is not zero and keeps the minus, as in
        // "-0.001". Otherwise a blank takes its place, so the width of the text holds.
        if (c != ' ' && c != '0' && c != '.' && c != ',' && c != kDegreeSign)
            return;
    }
    *minus = ' ';
}

void trimBlanks(char* text)
{
    std::size_t start = 0;
    while (text[start] == ' ')
        ++start;
    std::size_t end = std::strlen(text);
    while (end > start && text[end - 1] == ' ')
        --end;
    // Source and target overlap, hence memmove. For a text of blanks alone start equals end, and
    // the result is empty.
    std::memmove(text, text + start, end - start);
    text[end - start] = '\0';
}

struct DmsFields {
    int value[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
};

// Degrees, minutes and seconds of a DMS text, whatever separates them.
double dmsDegrees(const char* text)
{
    static const int kLimits[3] = {3, 2, 2};
    DmsFields fields;
    int field = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        const char c = *p;
        if (c == kDegreeSign || c == ',' || c == '\'' || c == '"' || c == '.') {
            // The seconds are the last field, so further separators stay there. Digits beyond a
            // field's limit are dropped, and a field without digits counts as zero.
            if (field < 2)
                ++field;
        } else if (c >= '0' && c <= '9' && fields.digits[field] < kLimits[field]) {
            fields.value[field] = fields.value[field] * 10 + (c - '0');
            ++fields.digits[field];
        }
    }
    // 12 degrees 30 minutes 15 seconds are 432000 + 18000 + 150 = 450150 tenths of a second, about
    // 12.50417 degrees. Whole turns are taken off the degrees field, so 370 counts as 10.
    const double tenths = double(fields.value[0] % 360) * 36000.0 + fields.value[1] * 600.0 + fields.value[2] * 10.0;
    return tenths / 36000.0;
}
}  // namespace

bool normalizeAngle(double& angle, bool isSigned)
{
    // 2 pi belongs to the range, so a full turn is not reduced to 0. Unsigned, -pi/2 becomes 3
    // pi/2.
    return normalizeInto(angle, Range{isSigned ? -kTwoPi : 0.0, true, kTwoPi, true, kTwoPi});
}

// A half turn leaves a line in place, so this and the line angle move by pi instead of a full
// turn. Here pi itself becomes 0.
bool normalizeHalfAngle(double& angle) { return normalizeInto(angle, Range{0.0, true, kPi, false, kPi}); }
bool normalizeLineAngle(double& angle) { return normalizeInto(angle, Range{-kPi, false, kPi, true, kPi}); }
bool normalizeSignedAngle(double& angle) { return normalizeInto(angle, Range{-kTwoPi, false, kTwoPi, false, kTwoPi}); }

double roundAngle(double angle, double resolution, bool isSigned)
{
    double x = angle;
    if (isSigned && x < 0.0) {
        normalizeAngle(x, true);
        // The negative side rounds away from zero as well: -0.26 at a resolution of 0.1 is -2.6
        // steps, truncated to -2 and then lowered to -3.
        const double q = (x - kRoundingBias) / resolution;
        double n = std::trunc(q);
        if (n - q >= 0.5)
            n -= 1.0;
        return n * resolution;
    }
    // The result is not looked at: an angle that could not be normalised, such as the unset mark,
    // is rounded as it stands.
    normalizeAngle(x, false);
    return roundAway(x, resolution);
}

double roundHalfAngle(double angle, double resolution)
{
    // Rounding follows the normalising, so the result can reach the excluded end: 179.98 degrees
    // at a resolution of 0.1 degree gives 180, not 0.
    normalizeHalfAngle(angle);
    return roundAway(angle, resolution);
}

double roundLineAngle(double angle, double resolution)
{
    normalizeLineAngle(angle);
    return roundAway(angle, resolution);
}

double roundSignedAngle(double angle, double resolution)
{
    normalizeSignedAngle(angle);
    return roundAway(angle, resolution);
}

// Expects an angle that is already rounded, since the fields are cut off and not rounded. keep
// counts from the degree sign itself: 7 takes the sign, the minutes with their quote and the
// seconds with theirs.
int buildDmsText(double angle, char* text, int keep)
{
    double d = angle * 180.0 / kPi;
    const bool negative = d < 0.0;
    // The allowance of 0.00005 degree is 0.18 second. It lifts a value that fell just short of a
    // whole second, so that 30 degrees held as 29.9999999 does not show as 29 degrees 59 minutes
    // 59 seconds.
    d = std::fabs(d) + 0.00005;
    const double degrees = std::floor(d);
    // Built in a buffer wide enough for any double, then cut to the caller's 32 bytes.
    char work[NumberText::kDoubleBuffer + 16];
    int length = std::snprintf(work, NumberText::kDoubleBuffer, "%4.0f", degrees);
    if (length < 0 || length >= int(NumberText::kDoubleBuffer))
        length = 0;
    if (negative) {
        // The minus replaces the blank next to the first digit, "  12" becoming " -12". Four or
        // more digits leave no blank, so the text moves one place to the right.
        char* blank = std::strrchr(work, ' ');
        if (blank != nullptr) {
            *blank = '-';
        } else {
            std::memmove(work + 1, work, std::size_t(length) + 1);
            work[0] = '-';
            ++length;
        }
    }
    const int degreeAt = length;
    work[length++] = kDegreeSign;
    const double minutes = std::floor((d - degrees) * 60.0);
    const double seconds = std::floor((d - degrees - minutes / 60.0) * 3600.0);
    length += std::snprintf(work + length, 8, "%02.0f'", minutes);
    length += std::snprintf(work + length, 8, "%02.0f\"", seconds);
    // Whatever keep asks for, the cut is held between 0 and the 31 characters that fit beside the
    // terminator.
    int end = degreeAt + keep;
    if (end > length)
        end = length;
    if (end > int(kTextSize) - 1)
        end = int(kTextSize) - 1;
    if (end < 0)
        end = 0;
    std::memcpy(text, work, std::size_t(end));
    text[end] = '\0';
    return end;
}

void DisplaySettings::formatDegrees(double rounded, const char* format, char* text) const
{
    const int length = std::snprintf(text, kTextSize, format, rounded / kRadiansPerDegree);
    if (length < 0)
        text[0] = '\0';
    if (mIsEuroRadix)
        for (char* p = text; *p != '\0'; ++p)
            if (*p == '.')
                *p = ',';
    dropMinusOfZero(text);
}

// The common path of the format methods: the rounder brings the range the caller wants, and the
// DMS flag picks the resolution and the form of the text.
String DisplaySettings::formatAngleWith(double angle, Rounder rounder, double dmsResolution, double ddResolution,
                                        const char* ddFormat) const
{
    char text[kTextSize] = {};
    if (mIsDms) {
        // Rounding comes before the split into fields, so that a carry reaches all of them: 29
        // degrees 59 minutes 59.7 seconds at a resolution of one second shows as 30 degrees 00
        // minutes 00 seconds.
        buildDmsText(rounder(angle, dmsResolution), text, 7);
        return String(text);
    }
    formatDegrees(rounder(angle, ddResolution), ddFormat, text);
    return String(text);
}

namespace {
// Fits roundAngle, which has a third parameter, to the Rounder type.
double roundUnsigned(double angle, double resolution) { return roundAngle(angle, resolution, false); }
}  // namespace

String DisplaySettings::formatAngle(double angle) const
{
    return formatAngleWith(angle, roundUnsigned, mDmsDisplayRes, mDdDisplayRes, mAngleFormat);
}

String DisplaySettings::formatLineAngle(double angle) const
{
    return formatAngleWith(angle, roundLineAngle, mDmsDisplayRes, mDdDisplayRes, mAngleFormat);
}

String DisplaySettings::formatAngleSigned(double angle) const
{
    return formatAngleWith(angle, roundSignedAngle, mDmsDisplayRes, mDdDisplayRes, mAngleFormat);
}

String DisplaySettings::formatHalfAngle(double angle) const
{
    return formatAngleWith(angle, roundHalfAngle, mDmsDisplayRes, mDdDisplayRes, mAngleFormat);
}

String DisplaySettings::formatAnglePrecise(double angle) const
{
    // Both forms use the full circle, so DMS and DD show the same angle.
    return formatAngleWith(angle, roundUnsigned, kPreciseDms, kPreciseDd, "%8.4lf");
}

String DisplaySettings::formatAngleDecimals(double angle, int decimals) const
{
    double x = angle;
    // An angle smaller than one display step shows as zero, even when it is more than half a step.
    if (std::fabs(x) < mDdDisplayRes)
        x = 0.0;
    char text[kTextSize] = {};
    formatDegrees(roundAngle(x, mDdDisplayRes, true), mAngleFormat, text);
    std::size_t i = 0;
    while ((text[i] >= '0' && text[i] <= '9') || text[i] == ' ' || text[i] == '-')
        ++i;
    if (text[i] != '\0') {
        const char* degree = std::strchr(text + i, kDegreeSign);
        std::size_t at = i;
        // Decimals are cut, not rounded: in "12.346" with decimals 2 the radix is at index 2, so
        // the degree sign overwrites the 6 at index 5 and leaves 12.34. Zero decimals cut at the
        // radix itself, and a request beyond the printed digits stops at the degree sign already
        // there.
        if (decimals > 0) {
            at = i + std::size_t(decimals) + 1;
            if (degree != nullptr && at > std::size_t(degree - text))
                at = std::size_t(degree - text);
            if (at > kTextSize - 2)
                at = kTextSize - 2;
        }
        text[at] = kDegreeSign;
        text[at + 1] = '\0';
    }
    trimBlanks(text);
    return String(text);
}

String DisplaySettings::formatDms(double angle) const
{
    double d = angle / kRadiansPerDegree;
    // Beyond this the whole-turn loops would be long and the integers below could not hold it.
    if (!std::isfinite(d) || std::fabs(d) > 1e9)
        return overflowText();
    // 3600 degrees are ten full turns, so the remainder is the same direction and the loops below
    // run at most nine times.
    if (std::fabs(d) > 3600.0)
        d = std::fmod(d, 3600.0);
    while (d > 360.0)
        d -= 360.0;
    while (d < -360.0)
        d += 360.0;
    const double fraction = d - std::floor(d);
    double degrees = std::floor(std::fmod(d, 360.0));
    double minutes = std::floor(fraction * 60.0);
    double seconds = std::floor((fraction - minutes / 60.0) * 3600.0 + 0.0001388888888888889);
    // The small allowance above can lift the seconds to 60. The carry then runs through minutes
    // and degrees, so 359 degrees 59 minutes 60 seconds becomes 0.
    if (seconds >= 60.0) {
        seconds = 0.0;
        minutes += 1.0;
        if (minutes == 60.0) {
            minutes = 0.0;
            degrees = std::fmod(degrees + 1.0, 360.0);
        }
    }
    char text[kTextSize];
    std::snprintf(text, sizeof text, "%d%c%02d%c%02d%c", int(degrees), kDegreeSign, int(minutes), '\'', int(seconds),
                  '"');
    trimBlanks(text);
    return String(text);
}

double DisplaySettings::parseDms(const char* text)
{
    if (text == nullptr)
        return 0.0;
    double degrees = dmsDegrees(text);
    // dmsDegrees skips a minus, so the sign is taken here, from the first character only. It gives
    // the full-circle equivalent: minus 10 degrees 30 minutes becomes 349.5 degrees.
    if (text[0] == '-')
        degrees = 360.0 - degrees;
    return degrees * kRadiansPerDegree;
}

double DisplaySettings::parseDmsSigned(const char* text)
{
    if (text == nullptr)
        return 0.0;
    const double degrees = dmsDegrees(text);
    // The sign is kept here, so minus 10 degrees 30 minutes stays -10.5 degrees.
    return (text[0] == '-' ? -degrees : degrees) * kRadiansPerDegree;
}

double DisplaySettings::parseDegrees(const char* text)
{
    if (text == nullptr || text[0] == '\0')
        return 0.0;
    // A copy, because the caller's text is constant. A comma is taken as the radix whatever the
    // settings say.
    char copy[NumberText::kDoubleBuffer];
    std::snprintf(copy, sizeof copy, "%s", text);
    for (char* p = copy; *p != '\0'; ++p)
        if (*p == ',')
            *p = '.';
    return NumberText::parseDouble(copy) * kRadiansPerDegree;
}

// The text has to be in the form now set: "12.5" is twelve and a half degrees in DD, but 12
// degrees 5 minutes in DMS.
double DisplaySettings::parseAngle(const char* text) const { return mIsDms ? parseDms(text) : parseDegrees(text); }

double DisplaySettings::parseAngleSigned(const char* text) const
{
    return mIsDms ? parseDmsSigned(text) : parseDegrees(text);
}
