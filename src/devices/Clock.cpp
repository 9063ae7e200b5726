/*
 * Turns clock-chip registers into decimal fields and display text, and separately packs the host's
 * time into one word. Field access goes through readClockRegister and writeClockRegister, which
 * hold the only null checks for the installed chip functions. getDateText and getTimeText show the
 * chip's time, whereas packDateTime() without an argument takes the host's, so the two can differ.
 */
#include "devices/Clock.h"
#include "misc/DisplaySettings.h"
#include "string/String.h"

#include <cstdio>

namespace {
ClockRegisterReader gReader = nullptr;
ClockRegisterWriter gWriter = nullptr;
}  // namespace

void setClockChip(ClockRegisterReader reader, ClockRegisterWriter writer)
{
    gReader = reader;
    gWriter = writer;
}

uint8_t readClockRegister(int32_t reg) { return gReader != nullptr ? gReader(reg) : 0; }

void writeClockRegister(int32_t reg, uint8_t value)
{
    if (gWriter != nullptr)
        gWriter(reg, value);
}

bool isClockBatteryLow() { return (readClockRegister(12) & 0x40) != 0; }

int32_t readClockField(int32_t field)
{
    // Field 7 has no register of its own; it is bit 5 of the hours register, answered as 0 or 1.
    if (field == 7)
        return (readClockRegister(2) & 0x20) != 0 ? 1 : 0;
    if (field < 0 || field > 6)
        return 0;
    uint8_t bcd = readClockRegister(field);
    // Drops the mode and PM bits that share the hours register: 0x71 (12-hour mode, PM, 11)
    // becomes 0x11 and decodes to 11.
    if (field == 2)
        bcd = uint8_t(bcd & 0x1F);
    // The high nibble holds the tens: 0x59 gives 5 * 10 + 9 = 59.
    return (bcd >> 4) * 10 + (bcd & 0x0F);
}

void writeClockField(int32_t field, int32_t value)
{
    if (field == 7) {
        // Read, change one bit and write back, so the hour digits and the mode bit survive a
        // change of AM or PM.
        uint8_t hours = readClockRegister(2);
        hours = value != 0 ? uint8_t(hours | 0x20) : uint8_t(hours & ~0x20);
        writeClockRegister(2, hours);
        return;
    }
    // Decimal to BCD, one digit per nibble: 45 gives 4 << 4 | 5 = 0x45.
    uint8_t bcd = uint8_t(((value / 10) & 0x0F) << 4 | ((value % 10) & 0x0F));
    // An hour write sets 12-hour mode and carries the present PM bit over, so the value must be 1
    // to 12. Since each of fields 2 and 7 preserves the other, they can be written in either
    // order.
    if (field == 2)
        bcd = uint8_t(bcd | 0x40 | (readClockRegister(2) & 0x20));
    writeClockRegister(field, bcd);
}

void getLocalDateTime(std::tm& out)
{
    std::time_t now = std::time(nullptr);
    // The user-interface thread is the only caller, so the shared record of localtime is safe.
    const std::tm* t = std::localtime(&now);
    if (t != nullptr)
        out = *t;
}

uint32_t packDateTime(const std::tm& t)
{
    // Six bits cover 2006 to 2069; 2024 is stored as 18. With the year on top and the seconds
    // lowest, words within that span compare in time order as plain unsigned numbers.
    uint32_t year = t.tm_year + 1900 >= 2006 ? uint32_t(t.tm_year + 1900 - 2006) : 0u;
    return (uint32_t(t.tm_sec) & 0x3F) | (uint32_t(t.tm_min) & 0x3F) << 6 | (uint32_t(t.tm_hour) & 0x1F) << 12 |
           (uint32_t(t.tm_mday) & 0x1F) << 17 | (uint32_t(t.tm_mon) & 0x0F) << 22 | (year & 0x3F) << 26;
}

uint32_t packDateTime()
{
    // Zeroed first because getLocalDateTime may leave it untouched; the packed word is then 0.
    std::tm t{};
    getLocalDateTime(t);
    return packDateTime(t);
}

// Only two cases need a change: 3 PM becomes 15 and 12 AM becomes 0, while 12 PM stays 12.
int32_t hourFrom12(int32_t hour12, bool afternoon)
{
    if (afternoon && hour12 < 12)
        return hour12 + 12;
    if (!afternoon && hour12 == 12)
        return 0;
    return hour12;
}

void hourTo12(int32_t hour, int32_t& hour12, bool& afternoon)
{
    afternoon = hour > 11;
    // Midnight and noon both show as 12 and differ only in the flag; 13 becomes 1.
    hour12 = hour == 0 ? 12 : (hour > 12 ? hour - 12 : hour);
}

int32_t daysInMonth(int32_t year, int32_t month)
{
    static const int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Clamping keeps the table index within 0 to 11.
    const int32_t m = month < 1 ? 1 : (month > 12 ? 12 : month);
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
}

String getDateText()
{
    const int32_t year = readClockField(6) + 2000;
    const int32_t month = readClockField(5);
    const int32_t day = readClockField(4);
    const bool dayFirst = gDisplaySettings.isValid() && gDisplaySettings->isEuroDate();
    char text[40];
    std::snprintf(text, sizeof text, "%.02d-%.02d-%.04d", dayFirst ? day : month, dayFirst ? month : day, year);
    return String(text);
}

String getTimeText()
{
    // The chip's hour is in 12-hour form, so it is joined with the PM bit before either format is
    // chosen.
    const int32_t hour = hourFrom12(readClockField(2), readClockField(7) != 0);
    const int32_t minutes = readClockField(1);
    const int32_t seconds = readClockField(0);
    char text[40];
    if (gDisplaySettings.isValid() && gDisplaySettings->isEuroTime())
        std::snprintf(text, sizeof text, "%.02d:%.02d:%.02d", hour, minutes, seconds);
    else if (hour >= 13)
        std::snprintf(text, sizeof text, "%d:%02d:%02d PM", hour - 12, minutes, seconds);
    else if (hour == 12)
        std::snprintf(text, sizeof text, "12:%02d:%02d PM", minutes, seconds);
    else if (hour >= 1)
        std::snprintf(text, sizeof text, "%d:%02d:%02d AM", hour, minutes, seconds);
    else
        std::snprintf(text, sizeof text, "12:%02d:%02d AM", minutes, seconds);
    String out(text);
    // "9:05:07 AM" has 10 characters and gains a blank, which makes it as long as "12:05:07 AM".
    if (out.length() <= 10)
        out += " ";
    return out;
}
