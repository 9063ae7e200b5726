#include "devices/Clock.h"
#include "string/String.h"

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

// No chip to read the fields from: every field answers 1, as the unit without a clock did.
int32_t readClockField(int32_t) { return 1; }

void writeClockField(int32_t field, int32_t value)
{
    if (field == 7) {
        uint8_t hours = readClockRegister(2);
        hours = value != 0 ? uint8_t(hours | 0x20) : uint8_t(hours & ~0x20);
        writeClockRegister(2, hours);
        return;
    }
    uint8_t bcd = uint8_t(((value / 10) & 0x0F) << 4 | ((value % 10) & 0x0F));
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
    uint32_t year = t.tm_year + 1900 >= 2006 ? uint32_t(t.tm_year + 1900 - 2006) : 0u;
    return (uint32_t(t.tm_sec) & 0x3F) | (uint32_t(t.tm_min) & 0x3F) << 6 | (uint32_t(t.tm_hour) & 0x1F) << 12 |
           (uint32_t(t.tm_mday) & 0x1F) << 17 | (uint32_t(t.tm_mon) & 0x0F) << 22 | (year & 0x3F) << 26;
}

uint32_t packDateTime()
{
    std::tm t{};
    getLocalDateTime(t);
    return packDateTime(t);
}

String getDateText() { return String(); }

String getTimeText() { return String(); }
