/*
 * Checks the display settings object from loading to storing: defaults, choice of unit, lengths
 * shown and parsed, limits on the resolutions, and what happens when a value cannot be saved.
 * Lengths are passed in millimetres and converted to the display unit, rounded to its resolution
 * and printed in a ten-character field. Setters update the object and the settings image together,
 * so the tests read values back both through the getters and with sramRead. The object loads
 * itself from the image when it is built, so a test that needs stored values writes them before
 * its first call of display().
 */
#include "MiscTestSupport.h"

#include "misc/DisplaySettings.h"
#include "module/CommandBus.h"

#include <cmath>

namespace {

constexpr double kDegree = 0.0174532925199433;
const std::string kDegreeSign = "\xC2\xB0";  // as UTF-8, for readable expectations

// The 8-bit text of a String with character 176 shown as UTF-8.
std::string shownText(const String& s)
{
    std::string out;
    for (uint32_t i = 0; i < s.length(); ++i) {
        if (s[i] == 176)
            out += kDegreeSign;
        else
            out.push_back(char(s[i]));
    }
    return out;
}

class DisplaySettingsTest : public SettingsImageTest {
protected:
    DisplaySettings& display()
    {
        if (!gDisplaySettings.isValid())
            gDisplaySettings = new DisplaySettings;
        return *gDisplaySettings;
    }
    void TearDown() override
    {
        // The object must go before the base class deletes the image manager, and the next test
        // must not find its values.
        gDisplaySettings.release();
        SettingsImageTest::TearDown();
    }
};

TEST_F(DisplaySettingsTest, emptyImageGivesMillimetresDmsAndTheDefaultFormats)
{
    DisplaySettings& d = display();
    EXPECT_FALSE(d.isInch());
    EXPECT_TRUE(d.isDms());
    EXPECT_EQ(d.getStartupUnits(), 2);
    EXPECT_EQ(d.getOeProbe(), 3);
    EXPECT_FALSE(d.isOeProbeVideo());
    EXPECT_DOUBLE_EQ(d.getMmDisplayRes(), 0.0001);
    EXPECT_STREQ(d.getLinearFormat(), "%10.4lf");
    EXPECT_STREQ(d.getAngleFormat(), "%10.3lf\xB0");
    // The last argument is the fallback for a missing key; choosing true here means that only a
    // stored false can pass.
    EXPECT_FALSE(sramRead(12, "IsInch", true));  // written by the load
}

TEST_F(DisplaySettingsTest, lengthsAreRoundedAndFormattedInEveryUnit)
{
    struct Case {
        const char* name;
        bool inch;
        double resolution;
        bool euro;
        double mm;
        const char* expected;
    };
    // Each value is rounded to whole steps: -1.25 at 0.5 is -2.5 steps, which becomes -3 steps or
    // -1.5. The step also sets the number of decimals, so 0.00025 shows five. 12345.6780 just
    // fills the ten places; 123456.7800 needs eleven and gives the overflow text.
    const Case cases[] = {
        {"mm default", false, 0.0001, false, 12.34567, "   12.3457"},
        {"mm decimal comma", false, 0.0001, true, 12.34567, "   12,3457"},
        {"mm negative", false, 0.0001, false, -12.34567, "  -12.3457"},
        {"mm half rounds away from zero", false, 0.5, false, -1.25, "      -1.5"},
        {"mm coarse step", false, 0.0005, false, 1.00026, "    1.0005"},
        {"mm quarter step", false, 0.00025, false, 2.0001, "   2.00000"},
        {"mm whole", false, 1.0, false, 7.6, "         8"},
        {"inch default", true, 0.00001, false, 25.4, "   1.00000"},
        {"inch decimal comma", true, 0.0001, true, -50.8, "   -2,0000"},
        {"mm overflow", false, 0.0001, false, 123456.78, "Overflow"},
        {"mm widest", false, 0.0001, false, 12345.678, "12345.6780"},
        {"inch overflow", true, 0.00001, false, 1e9, "Overflow"},
        {"huge", false, 0.0001, false, 1e300, "Overflow"},
    };
    DisplaySettings& d = display();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The object is shared by the whole table, so unit, resolution and radix are set again for
        // each case.
        d.setInch(c.inch);
        if (c.inch)
            d.setInchDisplayRes(c.resolution);
        else
            d.setMmDisplayRes(c.resolution);
        d.setEuroRadix(c.euro);
        EXPECT_EQ(shownText(d.formatLinear(c.mm)), c.expected);
    }
}

TEST_F(DisplaySettingsTest, negativeLengthRoundingToZeroIsPositiveZero)
{
    const double r = display().roundLinear(-0.00004);
    EXPECT_EQ(r, 0.0);
    // Negative zero compares equal to 0.0, so only the sign bit shows the difference; printf would
    // print it with a minus.
    EXPECT_FALSE(std::signbit(r));
    EXPECT_DOUBLE_EQ(display().roundLinear(-0.00006), -0.0001);
}

TEST_F(DisplaySettingsTest, plainNumbersUseSixDecimalsAndTheWidth)
{
    DisplaySettings& d = display();
    EXPECT_EQ(shownText(d.formatNumber(1.5)), "1.500000");
    // This text is exactly ten characters long, the longest that still fits.
    EXPECT_EQ(shownText(d.formatNumber(-12.25)), "-12.250000");
    d.setEuroRadix(true);
    EXPECT_EQ(shownText(d.formatNumber(12.5)), "12,500000");
    EXPECT_EQ(shownText(d.formatNumber(1e200)), "Overflow");
    EXPECT_EQ(shownText(d.formatNumber(-123.25)), "Overflow");  // 11 characters
}

TEST_F(DisplaySettingsTest, resolutionSettersClampAndRebuildTheFormats)
{
    struct Case {
        const char* name;
        void (DisplaySettings::*set)(double);
        double (DisplaySettings::*get)() const;
        const char* key;
        double given;
        double stored;
    };
    // Lengths are limited to 1e-6 up to 1. The angle resolutions are in radians: the lower limit
    // is a millionth of a degree for decimal degrees and one arc second for DMS. Each case checks
    // the value in the object and the one in the image.
    const Case cases[] = {
        {"mm zero", &DisplaySettings::setMmDisplayRes, &DisplaySettings::getMmDisplayRes, "MMDisplayRes", 0.0, 1e-6},
        {"mm above one", &DisplaySettings::setMmDisplayRes, &DisplaySettings::getMmDisplayRes, "MMDisplayRes", 3.0,
         1.0},
        {"inch tiny", &DisplaySettings::setInchDisplayRes, &DisplaySettings::getInchDisplayRes, "InchDisplayRes", 1e-9,
         1e-6},
        {"dd above one", &DisplaySettings::setDdDisplayRes, &DisplaySettings::getDdDisplayRes, "DDDisplayRes", 2.0,
         1.0},
        {"dd zero", &DisplaySettings::setDdDisplayRes, &DisplaySettings::getDdDisplayRes, "DDDisplayRes", 0.0,
         1.7453292519943298e-8},
        {"dms zero", &DisplaySettings::setDmsDisplayRes, &DisplaySettings::getDmsDisplayRes, "DMSDisplayRes", 0.0,
         4.848136811095361e-6},
        {"dms inside", &DisplaySettings::setDmsDisplayRes, &DisplaySettings::getDmsDisplayRes, "DMSDisplayRes", 1e-4,
         1e-4},
    };
    DisplaySettings& d = display();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (d.*c.set)(c.given);
        EXPECT_DOUBLE_EQ((d.*c.get)(), c.stored);
        EXPECT_DOUBLE_EQ(sramRead(12, c.key, -1.0), c.stored);
    }
    d.setMmDisplayRes(1e-6);
    EXPECT_STREQ(d.getLinearFormat(), "%10.6lf");
    d.setDdDisplayRes(0.01 * kDegree);
    EXPECT_STREQ(d.getAngleFormat(), "%10.2lf\xB0");
    // One radian is the upper limit; the trailing zero of 57.295780 does not count, which leaves
    // five decimals.
    d.setDdDisplayRes(1.0);
    EXPECT_STREQ(d.getAngleFormat(), "%10.5lf\xB0");  // 57.295780 degrees
    // Set while millimetres are shown, so the switch to inches must rebuild the format from this
    // value.
    d.setInchDisplayRes(0.001);
    d.setInch(true);
    EXPECT_STREQ(d.getLinearFormat(), "%10.3lf");
}

TEST_F(DisplaySettingsTest, startupUnitsDecideTheUnitAtLoad)
{
    struct Case {
        int32_t startupUnits;
        bool storedInch;
        bool inch;
    };
    // Startup unit 1 forces inches and 0 millimetres, whatever is stored; 2 keeps the stored unit.
    for (const Case c : {Case{1, false, true}, Case{0, true, false}, Case{2, true, true}, Case{2, false, false}}) {
        SCOPED_TRACE(c.startupUnits);
        ASSERT_TRUE(sramWrite(12, "StartupUnits", c.startupUnits));
        ASSERT_TRUE(sramWrite(12, "IsInch", c.storedInch));
        // Without the release, display() would return the object already loaded and the new image
        // values would not be read.
        gDisplaySettings.release();
        EXPECT_EQ(display().isInch(), c.inch);
        EXPECT_EQ(sramRead(12, "IsInch", !c.inch), c.inch);
    }
}

TEST_F(DisplaySettingsTest, storedResolutionsLoadWithoutClamp)
{
    ASSERT_TRUE(sramWrite(12, "MMDisplayRes", 5.0));
    EXPECT_DOUBLE_EQ(display().getMmDisplayRes(), 5.0);
    // A step of 5 needs no decimals, and 12 is 2.4 steps, which rounds to 2 steps or 10.
    EXPECT_STREQ(display().getLinearFormat(), "%10.0lf");
    EXPECT_EQ(shownText(display().formatLinear(12.0)), "        10");
}

TEST_F(DisplaySettingsTest, parsingTakesTheLastCommaAsTheRadix)
{
    struct Case {
        const char* text;
        bool inch;
        double mm;
        const char* after;
    };
    // Only the last comma is replaced, and in the caller's text itself. In "1,000,5" the first
    // comma therefore remains and ends the number at 1. In inch mode 1.5 is returned as 38.1 mm.
    const Case cases[] = {
        {"1,5", true, 38.1, "1.5"},         {"1,5", false, 1.5, "1.5"}, {"  -2.25mm", false, -2.25, "  -2.25mm"},
        {"1,000,5", false, 1.0, "1,000.5"}, {"abc", false, 0.0, "abc"}, {"", true, 0.0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        display().setInch(c.inch);
        QuickString t(c.text);
        EXPECT_NEAR(display().parseLinear(t), c.mm, 1e-12);
        EXPECT_STREQ(t.c_str(), c.after);
    }
    QuickString n("3,25");
    display().setInch(true);
    // A plain number is not a length, so inch mode must not scale it.
    EXPECT_DOUBLE_EQ(display().parseNumber(n), 3.25);
}

TEST_F(DisplaySettingsTest, copyAssignmentWritesEveryValue)
{
    DisplaySettings& d = display();
    d.setEuroDate(true);
    d.setMmDisplayRes(0.01);
    d.setDms(false);
    DisplaySettings other;
    // The image is changed behind both objects, so the values read back below can come only from
    // the assignment. The new object already loaded 0.01 as its resolution, so equal values must
    // be written too.
    ASSERT_TRUE(sramWrite(12, "IsEuroDate", false));
    ASSERT_TRUE(sramWrite(12, "MMDisplayRes", 0.5));
    other.setEuroDate(false);
    other = d;
    EXPECT_TRUE(other.isEuroDate());
    EXPECT_TRUE(sramRead(12, "IsEuroDate", false));
    EXPECT_DOUBLE_EQ(sramRead(12, "MMDisplayRes", 0.0), 0.01);
    EXPECT_STREQ(other.getLinearFormat(), "%10.2lf");
    EXPECT_FALSE(other.isDms());
}

int gProbeChanges = 0;
int32_t onProbeChange(ParamList&, ParamList&)
{
    ++gProbeChanges;
    return 0;
}

TEST_F(DisplaySettingsTest, probeChangeIsAnnouncedAtOnce)
{
    const bool wasRunning = G_moduleState.exchange(true);
    const uint32_t id = EVT_Register("OeProbeChange", 5, false, onProbeChange);
    // The handler is a plain function and counts in a global, which must start at zero if the test
    // is repeated.
    gProbeChanges = 0;
    display().setOeProbe(1);
    // Nothing runs between the setter and this check, so the handler must have been called before
    // the setter returned.
    EXPECT_EQ(gProbeChanges, 1);
    EXPECT_TRUE(display().isOeProbeVideo());
    EXPECT_EQ(sramRead(12, "OeProbe", int32_t(0)), 1);
    EVT_Unregister(id);
    G_moduleState = wasRunning;
}

TEST_F(DisplaySettingsTest, failedWriteLogsTheDisplayLineAndKeepsTheValue)
{
    // The object is loaded while the image still has room; otherwise the writes made by the load
    // could fail and be logged as well.
    display();
    exhaustImage();
    LogCapture log;
    display().setEuroDate(true);
    display().setDisplayMode(2);
    std::vector<std::string> ours;
    // Other code may log the same failed write, so only lines with this prefix are counted.
    for (const std::string& line : log.lines())
        if (line.rfind("misc/display line ", 0) == 0)
            ours.push_back(line);
    ASSERT_EQ(ours.size(), 2u);
    EXPECT_NE(ours[0].find(": Unable to save IsEuroDate to Sram"), std::string::npos);
    EXPECT_NE(ours[1].find(": Unable to save PositionDisplayMode to Sram"), std::string::npos);
    EXPECT_TRUE(display().isEuroDate());
    EXPECT_EQ(display().getDisplayMode(), 2);
}

}  // namespace

TEST_F(DisplaySettingsTest, linearResolutionFollowsTheDisplayUnit)
{
    DisplaySettings& d = display();
    d.setMmDisplayRes(0.01);
    d.setInchDisplayRes(0.0005);
    // The resolution is returned in the unit shown, without conversion to millimetres.
    EXPECT_DOUBLE_EQ(d.getLinearDisplayRes(), 0.01);
    d.setInch(true);
    EXPECT_DOUBLE_EQ(d.getLinearDisplayRes(), 0.0005);
}
