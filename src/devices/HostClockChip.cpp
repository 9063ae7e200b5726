/*
 * Answers clock register reads with the host's local time shifted by gOffset, and turns a register
 * write into a new offset. A write takes the shifted time, replaces one field, converts the result
 * back to seconds and keeps the difference from the host's clock, in memory and in the file.
 * Installing loads the offset before handing the two register functions to setClockChip, so the
 * first read already uses it. Removing resets the offset in memory and leaves the file alone.
 */
#include "devices/HostClockChip.h"

#include "devices/Clock.h"
#include "module/ExeRelativePath.h"
#include "module/OtLog.h"
#include "platform/atomicwrite/AtomicWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

constexpr const char* kClockFile = "clock.ini";
constexpr int64_t kLongestOffset = 100LL * 366 * 24 * 3600;

int64_t gOffset = 0;

// Holds for 0 to 99: 59 gives 5 << 4 | 9, which is 0x59.
uint8_t toBcd(int32_t value) { return uint8_t((value / 10) << 4 | (value % 10)); }

// Digits above 9 are not rejected: 0x5F gives 65. writeChip therefore clamps the result.
int32_t fromBcd(uint8_t value) { return (value >> 4 & 0x0F) * 10 + (value & 0x0F); }

int32_t clampTo(int32_t value, int32_t low, int32_t high) { return value < low ? low : (value > high ? high : value); }

std::tm chipTime()
{
    std::tm t{};
    const std::time_t now = std::time(nullptr) + static_cast<std::time_t>(gOffset);
    // The user-interface thread is the only caller, so the shared record of localtime is safe.
    if (const std::tm* local = std::localtime(&now))
        t = *local;
    return t;
}

void keepOffset()
{
    char path[4096];
    if (!makeExeRelativePath(kClockFile, path))
        return;
    char line[32];
    const int length = std::snprintf(line, sizeof line, "%lld\n", static_cast<long long>(gOffset));
    if (length <= 0 || !platform::writeFileAtomically(path, line, static_cast<std::size_t>(length)))
        gOtLog << "Unable to write " << kClockFile << '\n';
}

// One line of a whole number of seconds within 100 years; false for anything else.
bool readOffset(int64_t& offset, const char*& reason)
{
    char path[4096];
    if (!makeExeRelativePath(kClockFile, path)) {
        reason = "no unit folder";
        return false;
    }
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        reason = "missing";
        return false;
    }
    char line[64] = {};
    const std::size_t read = std::fread(line, 1, sizeof line - 1, file);
    // The buffer takes 63 bytes; a further byte means the file holds more than the one short line.
    const bool more = std::fgetc(file) != EOF;
    std::fclose(file);
    line[read] = '\0';
    // A zero byte inside the text makes strlen stop short of the count read.
    if (more || std::strlen(line) != read) {
        reason = "unreadable";
        return false;
    }
    char* end = nullptr;
    // strtoll reports an overflowing number only through errno, so an older error must not linger
    // here.
    errno = 0;
    const long long value = std::strtoll(line, &end, 10);
    while (end != nullptr && (*end == '\n' || *end == '\r' || *end == ' '))
        ++end;
    if (end == line || end == nullptr || *end != '\0' || errno != 0) {
        reason = "unreadable";
        return false;
    }
    if (value > kLongestOffset || value < -kLongestOffset) {
        reason = "beyond 100 years";
        return false;
    }
    offset = value;
    return true;
}

uint8_t readChip(int32_t reg)
{
    const std::tm t = chipTime();
    int32_t hour12 = 12;
    bool afternoon = false;
    switch (reg) {
    case 0:
        // tm_sec can be 60 in a leap second, which then reads as 59.
        return toBcd(clampTo(t.tm_sec, 0, 59));
    case 1:
        return toBcd(t.tm_min);
    case 2:
        hourTo12(t.tm_hour, hour12, afternoon);
        // With hour12 at 3 and afternoon set, the byte is 0x40 | 0x20 | 0x03 = 0x63.
        return uint8_t(0x40 | (afternoon ? 0x20 : 0) | toBcd(hour12));
    case 3:
        return toBcd(t.tm_wday + 1);
    case 4:
        return toBcd(t.tm_mday);
    case 5:
        return toBcd(t.tm_mon + 1);
    case 6:
        return toBcd(clampTo(t.tm_year + 1900 - 2000, 0, 99));
    default:
        return 0;
    }
}

void writeChip(int32_t reg, uint8_t value)
{
    std::tm t = chipTime();
    switch (reg) {
    case 0:
        t.tm_sec = clampTo(fromBcd(value), 0, 59);
        break;
    case 1:
        t.tm_min = clampTo(fromBcd(value), 0, 59);
        break;
    case 2:
        // The mask strips the two flag bits before decoding: 0x63 gives hour 3, and bit 0x20 marks
        // it as afternoon.
        t.tm_hour = hourFrom12(clampTo(fromBcd(uint8_t(value & 0x1F)), 1, 12), (value & 0x20) != 0);
        break;
    case 4:
        t.tm_mday = fromBcd(value);
        break;
    case 5:
        t.tm_mon = clampTo(fromBcd(value), 1, 12) - 1;
        break;
    case 6:
        t.tm_year = 2000 + clampTo(fromBcd(value), 0, 99) - 1900;
        break;
    default:
        // A write to the weekday, register 3, ends here too: the weekday follows from the date.
        return;
    }
    // A day the month does not have is its last day: the chip's fields are written one by one.
    t.tm_mday = clampTo(t.tm_mday, 1, daysInMonth(t.tm_year + 1900, t.tm_mon + 1));
    // The flag copied from the old time may not fit the new date, so mktime works out daylight
    // saving itself.
    t.tm_isdst = -1;
    const std::time_t wanted = std::mktime(&t);
    if (wanted == static_cast<std::time_t>(-1))
        return;
    // Measured against the host's unshifted time, so the result replaces the old offset instead of
    // adding to it.
    gOffset = static_cast<int64_t>(wanted) - static_cast<int64_t>(std::time(nullptr));
    keepOffset();
}

}  // namespace

void installHostClockChip()
{
    int64_t offset = 0;
    const char* reason = "";
    if (!readOffset(offset, reason)) {
        gOtLog << "Clock offset " << reason << " in " << kClockFile << ": 0" << '\n';
        offset = 0;
    }
    gOffset = offset;
    setClockChip(readChip, writeChip);
}

void removeHostClockChip()
{
    setClockChip(nullptr, nullptr);
    gOffset = 0;
}

int64_t hostClockOffset() { return gOffset; }
