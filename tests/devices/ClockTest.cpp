/*
 * Tests the clock from packed dates down to chip registers, and the texts shown from them. Most
 * tests put a map of registers in place of the chip through setClockChip(), so a field write can
 * be checked as the byte that arrives. The last group installs the host's clock chip instead,
 * which stores its offset in "clock.ini" under a temporary TARVO_HOME. The chip functions are
 * global, so each fixture removes its chip when it ends; the tests without a chip depend on that.
 */
#include "devices/Clock.h"
#include "devices/HostClockChip.h"
#include "misc/DisplaySettings.h"
#include "string/String.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

namespace {

std::map<int32_t, uint8_t> gRegisters;
// Reading through operator[] creates a missing register as zero, so a cleared map acts as a chip
// full of zeros.
uint8_t readRegister(int32_t reg) { return gRegisters[reg]; }
void writeRegister(int32_t reg, uint8_t value) { gRegisters[reg] = value; }

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gRegisters.clear();
        setClockChip(readRegister, writeRegister);
    }
    void TearDown() override { setClockChip(nullptr, nullptr); }
};

// Takes the calendar year and a month from 1 to 12; std::tm counts years from 1900 and months from
// 0.
std::tm at(int year, int month, int day, int h, int m, int s)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = h;
    t.tm_min = m;
    t.tm_sec = s;
    return t;
}

TEST(PackDateTime, packsEachFieldIntoItsBits)
{
    // From the top: year minus 2006 at bit 26, month from 0 at bit 22, day at 17, hour at 12,
    // minute at 6, second at 0. Here that is 3, 10, 5, 13, 45 and 30.
    EXPECT_EQ(packDateTime(at(2009, 11, 5, 13, 45, 30)), 0x0E8ADB5Eu);
    EXPECT_EQ(packDateTime(at(2006, 1, 1, 0, 0, 0)), 1u << 17);
    EXPECT_EQ(packDateTime(at(2005, 12, 31, 23, 59, 59)) >> 26, 0u);  // Before 2006: year 0.
    EXPECT_EQ(packDateTime(at(2069, 1, 1, 0, 0, 0)) >> 26, 63u);
    // 2070 - 2006 is 64, which needs a seventh bit.
    EXPECT_EQ(packDateTime(at(2070, 1, 1, 0, 0, 0)) >> 26, 0u);  // Cut to six bits.
}

TEST(PackDateTime, theCurrentTimeMatchesTheLocalTime)
{
    std::tm t{};
    // An impossible day, so the check below fails if the call leaves the struct untouched.
    t.tm_mday = -1;
    getLocalDateTime(t);
    EXPECT_GE(t.tm_mday, 1);
    EXPECT_GE(t.tm_year + 1900, 2020);
    EXPECT_EQ(packDateTime() >> 12, packDateTime(t) >> 12);  // Up to the seconds and minutes.
}

TEST_F(ClockTest, fieldsAreWrittenAsBcd)
{
    // Field 2 (hour) and field 7 (PM) share register 2, so writing one must keep the other. Hour
    // 11 over 0x20 gives 0x40 for 12-hour mode, 0x20 for PM and 0x11 for the digits: 0x71.
    struct Case {
        int32_t field;
        int32_t value;
        uint8_t pm;  // register 2 before
        int32_t reg;
        uint8_t written;
    } cases[] = {
        {0, 59, 0, 0, 0x59},    {1, 7, 0, 1, 0x07},     {4, 31, 0, 4, 0x31},   {6, 99, 0, 6, 0x99},
        {2, 11, 0x20, 2, 0x71}, {2, 11, 0x00, 2, 0x51}, {7, 1, 0x51, 2, 0x71}, {7, 0, 0x71, 2, 0x51},
    };
    for (const Case& c : cases) {
        gRegisters.clear();
        gRegisters[2] = c.pm;
        writeClockField(c.field, c.value);
        EXPECT_EQ(gRegisters[c.reg], c.written) << c.field << " " << c.value;
    }
}

TEST_F(ClockTest, batteryLowIsBitSixOfRegisterTwelve)
{
    EXPECT_FALSE(isClockBatteryLow());
    gRegisters[12] = 0x40;
    EXPECT_TRUE(isClockBatteryLow());
}

TEST(ClockWithoutChip, readsGiveZero)
{
    EXPECT_EQ(readClockRegister(2), 0);
    EXPECT_EQ(readClockField(0), 0);
    EXPECT_EQ(readClockField(6), 0);
    writeClockField(2, 11);  // Goes nowhere.
    EXPECT_FALSE(isClockBatteryLow());
}

// The clock chip's registers for a date and a 24-hour time: hours in 12-hour form, bit 5 PM.
void setChip(int year, int month, int day, int hour, int minute, int second)
{
    // Puts the tens in the high four bits and the units in the low four: 59 becomes 0x59.
    const auto bcd = [](int v) { return uint8_t((v / 10) << 4 | (v % 10)); };
    int32_t hour12 = 0;
    bool pm = false;
    hourTo12(hour, hour12, pm);
    gRegisters[0] = bcd(second);
    gRegisters[1] = bcd(minute);
    // 14 o'clock becomes 2 PM, stored as 0x40 | 0x20 | 0x02 = 0x62.
    gRegisters[2] = uint8_t(0x40 | (pm ? 0x20 : 0) | bcd(hour12));
    gRegisters[4] = bcd(day);
    gRegisters[5] = bcd(month);
    gRegisters[6] = bcd(year - 2000);
}

std::string plain(const String& text)
{
    std::string out;
    for (uint32_t i = 0; i < text.length(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

class ClockTexts : public ClockTest {
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        gDisplaySettings = new DisplaySettings;
    }
    void TearDown() override
    {
        gDisplaySettings = mDisplay;
        ClockTest::TearDown();
    }
    // Initialized when the fixture is constructed, before SetUp() replaces the global, so it holds
    // the settings to put back.
    CountPtr<DisplaySettings> mDisplay = gDisplaySettings;
};

TEST_F(ClockTexts, dateAndTimeInTheDisplayFormats)
{
    setChip(2009, 7, 3, 14, 5, 9);
    EXPECT_EQ(readClockField(2), 2);
    EXPECT_EQ(readClockField(7), 1);
    EXPECT_EQ(plain(getDateText()), "07-03-2009");
    // A one-digit hour gets a trailing space, which makes the text as long as "12:30:00 AM".
    EXPECT_EQ(plain(getTimeText()), "2:05:09 PM ");
    gDisplaySettings->setEuroDate(true);
    gDisplaySettings->setEuroTime(true);
    EXPECT_EQ(plain(getDateText()), "03-07-2009");
    EXPECT_EQ(plain(getTimeText()), "14:05:09 ");
    // Only the time goes back to 12-hour form, for the cases around midnight and noon.
    gDisplaySettings->setEuroTime(false);
    struct Case {
        int hour, minute;
        const char* text;
    };
    for (const Case& c : {Case{0, 30, "12:30:00 AM"}, Case{12, 30, "12:30:00 PM"}, Case{9, 15, "9:15:00 AM "},
                          Case{10, 15, "10:15:00 AM"}, Case{23, 0, "11:00:00 PM"}}) {
        setChip(2009, 7, 3, c.hour, c.minute, 0);
        EXPECT_EQ(plain(getTimeText()), c.text);
    }
}

TEST(HourPair, convertsBothWays)
{
    struct Case {
        int hour, hour12;
        bool pm;
    };
    // Midnight and noon are the special cases: both show as 12, and only the PM flag tells them
    // apart.
    for (const Case& c :
         {Case{0, 12, false}, Case{11, 11, false}, Case{12, 12, true}, Case{13, 1, true}, Case{23, 11, true}}) {
        int32_t h = 0;
        bool pm = false;
        hourTo12(c.hour, h, pm);
        EXPECT_EQ(h, c.hour12) << c.hour;
        EXPECT_EQ(pm, c.pm) << c.hour;
        EXPECT_EQ(hourFrom12(c.hour12, c.pm), c.hour);
    }
}

// The model keeps its offset to the host's clock in the unit folder's "clock.ini".
class HostClock : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* home = std::getenv("TARVO_HOME");
        mOldHome = home != nullptr ? home : "";
        // Must be set before the chip is installed, since that is when the offset is read from the
        // folder.
        setenv("TARVO_HOME", mHome.path().c_str(), 1);
    }
    void TearDown() override
    {
        removeHostClockChip();
        setenv("TARVO_HOME", mOldHome.c_str(), 1);
    }
    void writeIni(const std::string& text) { std::ofstream(mHome.file("clock.ini")) << text; }
    // Gives the first line only, or empty text if the file cannot be opened.
    std::string readIni()
    {
        std::ifstream in(mHome.file("clock.ini"));
        std::string line;
        std::getline(in, line);
        return line;
    }

    TempDir mHome;
    std::string mOldHome;
};

TEST_F(HostClock, aWrittenFieldMovesTheOffsetWhichSurvivesARestart)
{
    writeIni("3600\n");
    installHostClockChip();
    EXPECT_EQ(hostClockOffset(), 3600);
    const int year = readClockField(6);
    // Steps back from 99, because the field holds two digits.
    writeClockField(6, year + 1 > 99 ? year - 1 : year + 1);
    int64_t moved = hostClockOffset();
    // A year is at least 365 days, so 300 days is a loose lower bound that holds in either
    // direction.
    EXPECT_GT(moved > 3600 ? moved - 3600 : 3600 - moved, 300LL * 86400);
    EXPECT_EQ(readIni(), std::to_string(moved));
    // The hour pair: 13 is 1 with the PM bit, in 12-hour mode.
    writeClockField(2, 1);
    writeClockField(7, 1);
    // 0x40 for 12-hour mode, 0x20 for PM and 0x01 for the hour.
    EXPECT_EQ(readClockRegister(2), 0x61);
    moved = hostClockOffset();
    // Removing and installing the chip stands for a restart: the offset has to come back from the
    // file.
    removeHostClockChip();
    installHostClockChip();
    EXPECT_EQ(hostClockOffset(), moved);
}

TEST_F(HostClock, aMissingUnreadableOrFarOffsetIsZeroAndLogged)
{
    // Covers an empty file, text that is no number, offsets of about 158 years either way, and no
    // file at all for the null entry.
    for (const char* text :
         std::initializer_list<const char*>{"", "soon\n", "5000000000\n", "-5000000000\n", nullptr}) {
        SCOPED_TRACE(text == nullptr ? "missing" : text);
        // Clears away the previous round's file; without this the null entry would find the old
        // one.
        std::remove(mHome.file("clock.ini").c_str());
        if (text != nullptr)
            writeIni(text);
        LogCapture log;
        installHostClockChip();
        EXPECT_EQ(hostClockOffset(), 0);
        EXPECT_TRUE(log.contains("clock.ini: 0"));
        removeHostClockChip();
    }
}

}  // namespace
