/*
 * Turns a point's position into a text record and appends it to the print file. The format number
 * is read from the settings, the formatter fills a buffer of the caller without touching the file,
 * and a small helper then opens, writes and closes. The Brannholt point number is shared state:
 * the formatter only reads it, and the writer advances it after a record was handed to the file,
 * so formatting a record for another purpose uses up no number.
 */
#include "measure/PointPrintFile.h"

#include "geometry/core/ProbedPt.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "module/OtLog.h"
#include "posvec/PosVec.h"
#include "storage/File.h"

#include <cmath>
#include <cstdio>
#include <cstring>

int32_t gPrintPointCounter = 0;

namespace {

constexpr const char* kFileName = "otprint.txt";
constexpr int32_t kStandard = 1;
constexpr int32_t kBrannholt2 = 2;
constexpr int32_t kBrannholt3 = 3;
constexpr int32_t kLastVesk = 7;
constexpr int32_t kLastPt = 9;
constexpr int32_t kLastTolvar = 11;
constexpr uint32_t kBrannholtLength = 36;
// A field of a sign, 8 digits and the point.
constexpr int32_t kFieldDigits = 8;

bool appendToFile(const char* text)
{
    File file;
    if (!file.open(kFileName, "ab", File::kUsb)) {
        gOtLog << "Unable to open " << kFileName << " for a printed point" << '\n';
        return false;
    }
    const uint32_t length = static_cast<uint32_t>(std::strlen(text));
    const bool written = file.write(text, length, 1) == 1;
    file.close();
    return written;
}

// One Brannholt field at out (10 characters): the sign, then the digits of the rounded magnitude
// right-aligned over the integer and decimal places around the point. Of a magnitude with more
// than 8 digits the first 8 count, so the record keeps its width.
void brannholtField(double value, int32_t decimals, char* out)
{
    const double scale = decimals == 2 ? 100.0 : 1000.0;
    // Rounds halves up on the magnitude. The extra 0.000001 catches products that fall just below
    // a half: 1.005 at 2 decimals gives 100.49999999999999 and still becomes 101.
    const double n = std::floor(std::fabs(value) * scale + 0.500001);
    // A double has at most 309 digits before the point, so the buffer holds it.
    char text[400];
    std::snprintf(text, sizeof text, "%.0f", n);
    text[kFieldDigits] = '\0';
    uint32_t digits = 0;
    for (const char* c = text; *c >= '0' && *c <= '9'; ++c)
        digits = digits * 10 + static_cast<uint32_t>(*c - '0');
    // A negative value that rounds to nothing gets a plus: -0.0004 at 3 decimals leaves digits 0.
    out[0] = value < 0.0 && digits != 0 ? '-' : '+';
    const int32_t pointAt = 1 + kFieldDigits - decimals;
    // Fills from the right and leaves a gap for the point. -12.5 at 3 decimals is 12500 with the
    // point at index 6, giving "-00012.500".
    for (int32_t place = kFieldDigits; place >= 1; --place) {
        const int32_t at = place >= pointAt ? place + 1 : place;
        out[at] = static_cast<char>('0' + digits % 10);
        digits /= 10;
    }
    out[pointAt] = '.';
}

bool brannholtRecord(int32_t decimals, const PosVec& p, bool hasZ, char* out, uint32_t size)
{
    // The 36 characters are followed by CR, LF and the closing zero.
    if (size < kBrannholtLength + 3)
        return false;
    const double scale = gDisplaySettings.isValid() && gDisplaySettings->isInch() ? 0.03937007874015748 : 1.0;
    char line[64];
    std::memset(line, '0', sizeof line);
    line[0] = 'N';
    line[1] = ' ';
    // The second modulo brings a negative counter into 0-9999 too: -1 becomes 9999.
    int32_t number = ((gPrintPointCounter % 10000) + 10000) % 10000;
    for (int32_t at = 5; at >= 2; --at, number /= 10)
        line[at] = static_cast<char>('0' + number % 10);
    brannholtField(p.x() * scale, decimals, line + 6);
    brannholtField(p.y() * scale, decimals, line + 16);
    if (hasZ) {
        brannholtField(p.z() * scale, decimals, line + 26);
    } else {
        std::memset(line + 26, '0', 10);
        // Puts the point where brannholtField would, but the sign place stays a zero: "000000.000"
        // for 3 decimals.
        line[26 + 10 - decimals - 1] = '.';
    }
    std::memcpy(out, line, kBrannholtLength);
    std::memcpy(out + kBrannholtLength, "\r\n", 3);
    return true;
}

// "%+09.3lf" without its decimal point.
void appendVeskField(double value, char* out, uint32_t size)
{
    char field[400];
    // Nine characters with sign and leading zeros: 12.5 gives "+0012.500", and "+0012500" once the
    // point is out.
    std::snprintf(field, sizeof field, "%+09.3lf", value);
    char* point = std::strchr(field, '.');
    if (point != nullptr)
        std::memmove(point, point + 1, std::strlen(point));
    std::strncat(out, field, size - std::strlen(out) - 1);
}

// The value times 2000 toward zero, held to 32 bits, as its two's complement.
uint32_t tolvarValue(double millimetres)
{
    // One count is 0.0005 mm: 12.3456 gives 24691, printed as 6073 in hex, and -1 gives fffff830.
    const double counts = std::trunc(millimetres * 2000.0);
    // The limits are tested on the double, because converting one outside the 32-bit range is
    // undefined in C++.
    if (counts >= 2147483647.0)
        return 0x7FFFFFFFu;
    if (counts <= -2147483648.0)
        return 0x80000000u;
    return static_cast<uint32_t>(static_cast<int32_t>(counts));
}

}  // namespace

bool formatPrintRecord(int32_t format, const PosVec& p, char* out, uint32_t size)
{
    if (out == nullptr || size == 0)
        return false;
    // A refused record leaves an empty text, and the Vesk fields below are appended to this empty
    // start.
    out[0] = '\0';
    if (format < kStandard || format > kLastTolvar)
        return false;
    // Z is tested even without a Z axis, so a Z that is not finite refuses the record there too.
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(p.z()))
        return false;
    const bool hasZ = gSystemConfig.isZAxisEnabled();
    if (format == kStandard) {
        int used = std::snprintf(out, size, "X%8.4lf\r\nY%8.4lf\r\n", p.x(), p.y());
        // snprintf returns the length it needed, so a cut X and Y part skips Z, and the size left
        // cannot wrap below zero.
        if (hasZ && used > 0 && static_cast<uint32_t>(used) < size)
            std::snprintf(out + used, size - static_cast<uint32_t>(used), "Z%8.4lf\r\n", p.z());
        return true;
    }
    if (format == kBrannholt2 || format == kBrannholt3)
        return brannholtRecord(format == kBrannholt2 ? 2 : 3, p, hasZ, out, size);
    // Formats 1 to 3 have returned by now, so this branch takes 4 to 9.
    if (format <= kLastPt) {
        appendVeskField(p.x(), out, size);
        appendVeskField(p.y(), out, size);
        if (hasZ)
            appendVeskField(p.z(), out, size);
        if (format <= kLastVesk && gSystemConfig.isQAxisEnabled())
            appendVeskField(0.0, out, size);
        std::strncat(out, "+0000013\r\n", size - std::strlen(out) - 1);
        return true;
    }
    if (hasZ)
        std::snprintf(out, size, "N9X%xY%xZ%xI\r\n", tolvarValue(p.x()), tolvarValue(p.y()), tolvarValue(p.z()));
    else
        std::snprintf(out, size, "N9X%xY%x\r\n", tolvarValue(p.x()), tolvarValue(p.y()));
    return true;
}

void writePointToPrintFile(const ProbedPt& point)
{
    const int32_t format = gSetupSettings.isValid() ? gSetupSettings->getSendOnEdge() : 0;
    // Holds three coordinates at their longest, about 315 characters each.
    char record[1400];
    if (!formatPrintRecord(format, point.getPosition(), record, sizeof record))
        return;
    if (format == kStandard) {
        // One open and close per line.
        for (char* line = record; *line != '\0';) {
            // The line is cut off by a zero placed after its CR LF; the character there is put
            // back before the next round.
            char* end = std::strstr(line, "\r\n");
            char* next = end != nullptr ? end + 2 : line + std::strlen(line);
            const char kept = *next;
            *next = '\0';
            const bool written = appendToFile(line);
            *next = kept;
            if (!written)
                return;  // the rest of the record goes with it
            line = next;
        }
        return;
    }
    appendToFile(record);
    if (format == kBrannholt2 || format == kBrannholt3)
        gPrintPointCounter = gPrintPointCounter >= 9999 ? 0 : gPrintPointCounter + 1;
}
