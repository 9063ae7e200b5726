#include "devices/Clock.h"

#include <gtest/gtest.h>

#include <map>

namespace {

std::map<int32_t, uint8_t> gRegisters;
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
    EXPECT_EQ(packDateTime(at(2009, 11, 5, 13, 45, 30)), 0x0E8ADB5Eu);
    EXPECT_EQ(packDateTime(at(2006, 1, 1, 0, 0, 0)), 1u << 17);
    EXPECT_EQ(packDateTime(at(2005, 12, 31, 23, 59, 59)) >> 26, 0u);  // Before 2006: year 0.
    EXPECT_EQ(packDateTime(at(2069, 1, 1, 0, 0, 0)) >> 26, 63u);
    EXPECT_EQ(packDateTime(at(2070, 1, 1, 0, 0, 0)) >> 26, 0u);  // Cut to six bits.
}

TEST(PackDateTime, theCurrentTimeMatchesTheLocalTime)
{
    std::tm t{};
    t.tm_mday = -1;
    getLocalDateTime(t);
    EXPECT_GE(t.tm_mday, 1);
    EXPECT_GE(t.tm_year + 1900, 2020);
    EXPECT_EQ(packDateTime() >> 12, packDateTime(t) >> 12);  // Up to the seconds and minutes.
}

TEST_F(ClockTest, fieldsAreWrittenAsBcd)
{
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

TEST(ClockWithoutChip, readsGiveTheFixedValues)
{
    EXPECT_EQ(readClockRegister(2), 0);
    EXPECT_EQ(readClockField(0), 1);
    EXPECT_EQ(readClockField(6), 1);
    writeClockField(2, 11);  // Goes nowhere.
    EXPECT_FALSE(isClockBatteryLow());
}

}  // namespace
