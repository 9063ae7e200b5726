/*
 * Checks the angle functions against tables of worked cases: bringing an angle into a range,
 * rounding it to a step, showing it as text and reading such text back. The functions work in
 * radians, so values written in degrees pass through kDeg. Formatters and parsers that depend on
 * the display mode go through the global settings object, which the fixture builds on first use
 * and drops after each test.
 */
#include "MiscTestSupport.h"

#include "misc/DisplaySettings.h"

#include <cmath>

namespace {

constexpr double kDeg = 0.0174532925199433;
constexpr double kPi = 3.141592653589793;

// Code 176, the 8-bit degree sign, becomes its two UTF-8 bytes so that results compare equal to
// the literals in the tables.
std::string text(const String& s)
{
    std::string out;
    for (uint32_t i = 0; i < s.length(); ++i) {
        if (s[i] == 176)
            out += "\xC2\xB0";
        else
            out.push_back(char(s[i]));
    }
    return out;
}

TEST(AngleNormalizeTest, eachNormaliserKeepsItsRange)
{
    using Normaliser = bool (*)(double&);
    struct Case {
        const char* name;
        Normaliser normalise;
        double angle;
        bool ok;
        double result;
    };
    auto unsignedFull = [](double& a) { return normalizeAngle(a, false); };
    auto signedFull = [](double& a) { return normalizeAngle(a, true); };
    // Range ends are probed because the variants differ there: pi stays pi as a line angle but
    // becomes 0 as a half angle. Wrapping stops after ten turns. From 25 pi that leaves 5 pi,
    // still too large, so the call fails and the angle keeps its old value; -30 pi is lifted to
    // -10 pi.
    const Case cases[] = {
        {"full: 2 pi is kept", unsignedFull, 2 * kPi, true, 2 * kPi},
        {"full: -90 degrees", unsignedFull, -kPi / 2, true, 1.5 * kPi},
        {"full: 25 pi fails after ten steps", unsignedFull, 25 * kPi, false, 25 * kPi},
        {"full: unset fails at once", unsignedFull, 1e9, false, 1e9},
        {"full: far below comes back below", unsignedFull, -30 * kPi, true, -10 * kPi},
        {"signed: -2 pi is kept", signedFull, -2 * kPi, true, -2 * kPi},
        {"signed: -3 pi", signedFull, -3 * kPi, true, -kPi},
        {"half: pi becomes 0", normalizeHalfAngle, kPi, true, 0.0},
        {"half: 190 degrees", normalizeHalfAngle, 190 * kDeg, true, 190 * kDeg - kPi},
        {"line: -pi becomes 0", normalizeLineAngle, -kPi, true, 0.0},
        {"line: pi is kept", normalizeLineAngle, kPi, true, kPi},
        {"signed open: 2 pi becomes 0", normalizeSignedAngle, 2 * kPi, true, 0.0},
        {"signed open: -2 pi becomes 0", normalizeSignedAngle, -2 * kPi, true, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The normaliser changes its argument in place, so it gets a copy.
        double a = c.angle;
        EXPECT_EQ(c.normalise(a), c.ok);
        EXPECT_NEAR(a, c.result, 1e-12);
    }
}

TEST(AngleRoundTest, roundingBiasesAwayFromZero)
{
    // The step is 0.001 degrees. 10.0005 lies halfway between two steps and must go to 10.001, its
    // negative to -10.001.
    const double res = 0.001 * kDeg;
    EXPECT_NEAR(roundAngle(10.0005 * kDeg, res, false) / kDeg, 10.001, 1e-9);
    EXPECT_NEAR(roundAngle(-10.0005 * kDeg, res, true) / kDeg, -10.001, 1e-9);
    EXPECT_NEAR(roundAngle(-90 * kDeg, res, false) / kDeg, 270.0, 1e-9);
    EXPECT_NEAR(roundSignedAngle(-370 * kDeg, res) / kDeg, -10.0, 1e-9);
    // A failed normalisation rounds the angle as it is; a huge quotient is no integer overflow.
    EXPECT_NEAR(roundAngle(25 * kPi, res, false), 25 * kPi, 1e-6);
    EXPECT_DOUBLE_EQ(roundAngle(1e9, 1e-9, false), 1e9);
}

class AngleTextTest : public SettingsImageTest {
protected:
    DisplaySettings& display()
    {
        if (!gDisplaySettings.isValid())
            gDisplaySettings = new DisplaySettings;
        return *gDisplaySettings;
    }
    void TearDown() override
    {
        // Dropped before the base class deletes the settings image, so that the next test builds
        // its own object from a fresh one.
        gDisplaySettings.release();
        SettingsImageTest::TearDown();
    }
};

TEST_F(AngleTextTest, decimalDegreeTextsOfEveryFormatter)
{
    using Formatter = String (DisplaySettings::*)(double) const;
    struct Case {
        const char* name;
        Formatter format;
        bool euro;
        double degrees;
        const char* expected;
    };
    // The number is padded to ten places before the degree sign; the precise form has eight places
    // and no sign. 200 as a line angle loses half a turn and shows 20. -0.0001 rounds to zero and
    // must not keep its minus.
    const Case cases[] = {
        {"full circle of -90", &DisplaySettings::formatAngle, false, -90, "   270.000°"},
        {"full circle of 45.12345", &DisplaySettings::formatAngle, false, 45.12345, "    45.123°"},
        {"decimal comma", &DisplaySettings::formatAngle, true, 45.5, "    45,500°"},
        {"line angle of 200", &DisplaySettings::formatLineAngle, false, 200, "    20.000°"},
        {"half angle of 190", &DisplaySettings::formatHalfAngle, false, 190, "    10.000°"},
        {"signed -370", &DisplaySettings::formatAngleSigned, false, -370, "   -10.000°"},
        {"signed zero shows no minus", &DisplaySettings::formatAngleSigned, false, -0.0001, "     0.000°"},
        {"signed zero, decimal comma", &DisplaySettings::formatAngleSigned, true, -0.0001, "     0,000°"},
        {"precise", &DisplaySettings::formatAnglePrecise, false, 45, " 45.0000"},
        {"precise wraps", &DisplaySettings::formatAnglePrecise, false, -0.5, "359.5000"},
    };
    // A fresh image starts in DMS mode, so decimal degrees must be switched on first.
    display().setDms(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        display().setEuroRadix(c.euro);
        EXPECT_EQ(text((display().*c.format)(c.degrees * kDeg)), c.expected);
    }
}

TEST_F(AngleTextTest, dmsTextsOfEveryFormatter)
{
    using Formatter = String (DisplaySettings::*)(double) const;
    struct Case {
        const char* name;
        Formatter format;
        double degrees;
        const char* expected;
    };
    const double twelveThirtyThirty = 12 + 30 / 60.0 + 30 / 3600.0;
    // Degrees fill four places including the minus, so -123 has no blank before it. 12.5083333 is
    // slightly under 45030 seconds and must be rounded, not cut, to show 30 seconds.
    const Case cases[] = {
        {"12 30 30", &DisplaySettings::formatAngle, 12.5083333, "  12°30'30\""},
        {"negative, signed", &DisplaySettings::formatAngleSigned, -twelveThirtyThirty, " -12°30'30\""},
        {"three-digit negative", &DisplaySettings::formatAngleSigned, -123.5, "-123°30'00\""},
        {"full circle of -90", &DisplaySettings::formatAngle, -90, " 270°00'00\""},
        {"line angle of 200", &DisplaySettings::formatLineAngle, 200, "  20°00'00\""},
        {"precise keeps seconds", &DisplaySettings::formatAnglePrecise, 10.25, "  10°15'00\""},
    };
    display().setEuroRadix(true);  // DMS texts never take the comma
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text((display().*c.format)(c.degrees * kDeg)), c.expected);
    }
}

TEST_F(AngleTextTest, dmsTextBuilderEndsKeepPlacesAfterTheDegreeSign)
{
    char buffer[32] = {};
    // Four places for the degrees and seven from the degree sign on make 11; with one, the text
    // ends at the sign.
    EXPECT_EQ(buildDmsText((12 + 30 / 60.0 + 30 / 3600.0) * kDeg, buffer, 7), 11);
    EXPECT_EQ(buildDmsText(5 * kDeg, buffer, 1), 5);
    EXPECT_STREQ(buffer, "   5\xB0");
    // An unnormalised huge angle stays inside the buffer.
    EXPECT_LE(buildDmsText(1e300, buffer, 7), 31);
    EXPECT_LT(std::strlen(buffer), 32u);
}

TEST_F(AngleTextTest, decimalsAreCutNotRounded)
{
    struct Case {
        double degrees;
        int decimals;
        bool euro;
        const char* expected;
    };
    // The angle is first rounded to the 0.001 step, giving 12.346, and then cut, so two decimals
    // show 12.34 where rounding would show 12.35. Nine decimals give no more than those three.
    const Case cases[] = {
        {12.3456, 1, false, "12.3°"},   {12.3456, 2, false, "12.34°"},   {12.3456, 0, false, "12°"},
        {12.3456, 9, false, "12.346°"}, {-12.3456, 2, false, "-12.34°"}, {12.3456, 1, true, "12,3°"},
        {0.0000001, 2, false, "0.00°"}, {-0.0004, 3, false, "0.000°"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.degrees) + " " + std::to_string(c.decimals));
        display().setEuroRadix(c.euro);
        EXPECT_EQ(text(display().formatAngleDecimals(c.degrees * kDeg, c.decimals)), c.expected);
    }
}

TEST_F(AngleTextTest, compactDmsCarriesAndKeepsWholeNegativeDegrees)
{
    struct Case {
        double degrees;
        const char* expected;
    };
    // Rounding to a full second must carry through the minutes into the degrees, and 360 then
    // shows as 0. Negative angles are split at the next lower whole degree: -11 plus 30 minutes is
    // -10.5.
    const Case cases[] = {
        {10.9999999999, "11°00'00\""}, {370, "10°00'00\""},        {-10.5, "-11°30'00\""},
        {359.99999999, "0°00'00\""},   {12.5041667, "12°30'15\""}, {7200.25, "0°15'00\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_EQ(text(display().formatDms(c.degrees * kDeg)), c.expected);
    }
    EXPECT_EQ(text(display().formatDms(std::nan(""))), "Overflow");
    EXPECT_EQ(text(display().formatDms(1e300)), "Overflow");
}

TEST_F(AngleTextTest, anglesAreParsedInEitherMode)
{
    struct Case {
        const char* text;
        double dms;
        double dmsSigned;
        double degrees;
    };
    // DMS parsing takes at most three digits as degrees: 1234.5 gives 123, the 4 passes as
    // separator and 5 counts as minutes. 400 wraps to 40 there, while parseDegrees does not wrap.
    // The first literal is split because the hex escape would otherwise take in the digits 30.
    const Case cases[] = {
        {"12\xB0"
         "30'15\"",
         12.5041667, 12.5041667, 12.0},
        {"-10.30", 349.5, -10.5, -10.3},
        {"1234.5", 123 + 5 / 60.0, 123 + 5 / 60.0, 1234.5},
        {"12,5", 12 + 5 / 60.0, 12 + 5 / 60.0, 12.5},
        {"400.30.20", 40.5055556, 40.5055556, 400.3},
        {"  5 deg", 5.0, 5.0, 5.0},
        {"", 0.0, 0.0, 0.0},
        {"xyz", 0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_NEAR(DisplaySettings::parseDms(c.text) / kDeg, c.dms, 1e-6);
        EXPECT_NEAR(DisplaySettings::parseDmsSigned(c.text) / kDeg, c.dmsSigned, 1e-6);
        EXPECT_NEAR(DisplaySettings::parseDegrees(c.text) / kDeg, c.degrees, 1e-9);
    }
    // The mode decides the reading: .30 is thirty minutes in DMS, but three tenths in decimal
    // degrees.
    EXPECT_NEAR(display().parseAngle("-10.30") / kDeg, 349.5, 1e-9);
    display().setDms(false);
    EXPECT_NEAR(display().parseAngleSigned("-10.30") / kDeg, -10.3, 1e-9);
}

TEST_F(AngleTextTest, formattedTextsParseBackToTheRoundedAngle)
{
    const double angles[] = {0.0, 1.0, 33.3333, 89.9999, 179.5, 270.25, 359.9};
    for (double degrees : angles) {
        SCOPED_TRACE(degrees);
        display().setDms(true);
        QuickString dms(display().formatAngle(degrees * kDeg));
        // The allowed error is one displayed second here and half the 0.001 degree step for the
        // decimal text below.
        EXPECT_NEAR(display().parseAngle(dms.c_str()) / kDeg, degrees, 1.0 / 3600 + 1e-9);
        display().setDms(false);
        QuickString dd(display().formatAngle(degrees * kDeg));
        EXPECT_NEAR(display().parseAngle(dd.c_str()) / kDeg, degrees, 0.0005 + 1e-9);
    }
}

}  // namespace
