/*
 * Appends text lines and complete raster jobs to one dump file. Each public write checks its
 * arguments, opens a local File through openDump, sends its bytes through writeBytes and ends in
 * closeDump, whose result it returns. Between open and close, mFile points at that local File and
 * mWriteFailed collects the outcome of the single writes, so a job can send its many pieces
 * without checking each one. The state is shared by the whole object, so one operation must end
 * before the next begins.
 */
#include "reports/TextPrinterWriter.h"

#include "devices/Clock.h"
#include "module/OtLog.h"
#include "storage/File.h"

#include <cstring>

TextPrinterWriter gTextPrinterWriter;

namespace {

constexpr const char* kDumpFile = "Dump.bin";

const uint8_t kExitPacketMode[] = {0x00, 0x00, 0x00, 0x1B, 0x01, 0x40, 0x45, 0x4A, 0x4C, 0x20, 0x31, 0x32, 0x38, 0x34,
                                   0x2E, 0x34, 0x0A, 0x40, 0x45, 0x4A, 0x4C, 0x20, 0x20, 0x20, 0x20, 0x20, 0x0A};
const uint8_t kInitialise[] = {0x1B, 0x40};
const uint8_t kEnterRemote[] = {0x1B, 0x28, 0x52, 0x08, 0x00, 0x00, 'R', 'E', 'M', 'O', 'T', 'E', '1'};
const uint8_t kExitRemote[] = {0x1B, 0x00, 0x00, 0x00};
const uint8_t kJobStart[] = {'J', 'S', 0x04, 0x00, 0x00, 0x00, 0x00, 0x00};
const uint8_t kPm[] = {'P', 'M', 0x02, 0x00, 0x00, 0x00};
const uint8_t kIrStart[] = {'I', 'R', 0x02, 0x00, 0x00, 0x03};
const uint8_t kIrEnd[] = {'I', 'R', 0x02, 0x00, 0x00, 0x02};
const uint8_t kSetup[] = {'S',  'N',  0x4C, 0x00, 0x00, 0x09, 0x0B, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                          0x01, 0x01, 0x00, 0x00, 0xB0, 0x04, 0xBA, 0x04, 0x1C, 0x01, 0xF4, 0x01, 0x00, 0x00,
                          0x00, 0x00, 0x34, 0x08, 0x68, 0x10, 0x18, 0x15, 0xC8, 0x19, 0xE0, 0x3D, 0xCC, 0x10,
                          0x8C, 0x0A, 0x14, 0x05, 0x8C, 0x00, 0x0A, 0x01, 0x2C, 0x01, 0x00, 0x00, 0xFF, 0xFF,
                          0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x03, 0x0A, 0x03, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F,
                          0x06, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x9A, 0x08};
// Stops the build when a byte is lost or added while the table is edited.
static_assert(sizeof kSetup == 80);
const uint8_t kLoadDefaults[] = {'L', 'D', 0x00, 0x00};
const uint8_t kPageSetup[] = {
    0x1B, 0x28, 0x47, 0x01, 0x00, 0x01,                                            // graphics mode
    0x1B, 0x28, 0x55, 0x05, 0x00, 0x04, 0x04, 0x04, 0xA0, 0x05,                    // unit 1/360 inch
    0x1B, 0x55, 0x00,                                                              // print direction
    0x1B, 0x28, 0x69, 0x01, 0x00, 0x00,                                            // microweave
    0x1B, 0x19, 0x31,                                                              // paper path
    0x1B, 0x28, 0x65, 0x02, 0x00, 0x00, 0x16,                                      // dot size
    0x1B, 0x28, 0x43, 0x04, 0x00, 0x78, 0x0F, 0x00, 0x00,                          // page length
    0x1B, 0x28, 0x63, 0x08, 0x00, 0xC2, 0xFE, 0xFF, 0xFF, 0x4E, 0x0F, 0x00, 0x00,  // page format
    0x1B, 0x28, 0x53, 0x08, 0x00, 0xF4, 0x0B, 0x00, 0x00, 0x78, 0x0F, 0x00, 0x00,  // paper dimension
    0x1B, 0x28, 0x4B, 0x02, 0x00, 0x00, 0x02,                                      // printing method
    0x1B, 0x28, 0x44, 0x04, 0x00, 0x40, 0x38, 0x50, 0x28};                         // raster resolution
const uint8_t kRelativeVertical[] = {0x1B, 0x28, 0x76, 0x04, 0x00, 0xF0, 0x00, 0x00, 0x00};
const uint8_t kEndOfPage[] = {0x0D, 0x0C};

}  // namespace

// Builds the twelve bytes of the time command; out must have room for all of them. A null reader
// falls back to readClockField.
void TextPrinterWriter::timeCommand(ClockFieldReader fields, uint8_t out[12])
{
    if (fields == nullptr)
        fields = readClockField;
    // The clock gives the year within the century: 24 becomes 2024, which is 0x07E8 and goes out
    // as 07 E8, high byte first, unlike the positions in printRaster.
    const int32_t year = 2000 + fields(6);
    const int32_t hour = hourFrom12(fields(2), fields(7) != 0);
    // The fields for month and day are sent one higher than they are read, so a field value of 0
    // goes out as 1.
    const uint8_t ti[] = {'T',
                          'I',
                          0x08,
                          0x00,
                          0x00,
                          static_cast<uint8_t>(year >> 8),
                          static_cast<uint8_t>(year),
                          static_cast<uint8_t>(fields(5) + 1),
                          static_cast<uint8_t>(fields(4) + 1),
                          static_cast<uint8_t>(hour),
                          static_cast<uint8_t>(fields(1)),
                          static_cast<uint8_t>(fields(0))};
    std::memcpy(out, ti, sizeof ti);
}

// Needs an open dump, as mFile is used unchecked. A failure sticks: later writes are still tried,
// but the result stays false until openDump clears the flag.
bool TextPrinterWriter::writeBytes(const void* bytes, uint32_t count)
{
    // The bytes go out as one item of count bytes, so anything but 1 means they were not written
    // whole. Zero bytes skip the call and are no failure, which lets an empty line succeed.
    if (count > 0 && mFile->write(bytes, count, 1) != 1)
        mWriteFailed = true;
    return !mWriteFailed;
}

bool TextPrinterWriter::openDump(File& file)
{
    if (!file.open(kDumpFile, "ab", 1)) {
        gOtLog << "Unable to open " << kDumpFile << " for the USB text printer" << '\n';
        return false;
    }
    // Only borrowed: the File lives on the caller's stack, so closeDump must clear the pointer
    // before the caller returns.
    mFile = &file;
    mWriteFailed = false;
    return true;
}

bool TextPrinterWriter::closeDump(File& file)
{
    file.close();
    mFile = nullptr;
    if (mWriteFailed)
        gOtLog << "Unable to write " << kDumpFile << " for the USB text printer" << '\n';
    return !mWriteFailed;
}

bool TextPrinterWriter::writeLine(const char* text)
{
    if (text == nullptr)
        return false;
    File file;
    if (!openDump(file))
        return false;
    writeBytes(text, static_cast<uint32_t>(std::strlen(text)));
    return closeDump(file);
}

// Checks the arguments before the file is opened, so a refused call adds nothing to the dump. Zero
// rows pass the check and give a job with set-up and end but no bands.
bool TextPrinterWriter::printRaster(int32_t width, int32_t rows, const uint8_t* lineFlags, const uint8_t*,
                                    const uint8_t* bitPage)
{
    if (bitPage == nullptr || lineFlags == nullptr || width < 0 || rows < 0)
        return false;
    File file;
    if (!openDump(file))
        return false;
    uint8_t ti[12];
    // Read once and sent in both job parts below, so both carry the same time even if the clock
    // moves on between them.
    timeCommand(mClock, ti);
    // Takes the table by reference to its array type, so sizeof gives the full length; a plain
    // pointer would give only the pointer's size.
    auto put = [this](const auto& bytes) { writeBytes(bytes, sizeof bytes); };
    // Sends the position as four bytes, low byte first: 50 becomes 32 00 00 00.
    auto horizontal = [&](uint32_t x) {
        const uint8_t h[] = {0x1B,
                             0x28,
                             0x24,
                             0x04,
                             0x00,
                             static_cast<uint8_t>(x),
                             static_cast<uint8_t>(x >> 8),
                             static_cast<uint8_t>(x >> 16),
                             static_cast<uint8_t>(x >> 24)};
        put(h);
    };
    // Only two bytes, low byte first: 300 becomes 2C 01.
    auto vertical = [&](uint32_t y) {
        const uint8_t v[] = {0x1B, 0x28, 0x56, 0x02, 0x00, static_cast<uint8_t>(y), static_cast<uint8_t>(y >> 8)};
        put(v);
    };
    // Job start, job set-up, page set-up.
    put(kExitPacketMode), put(kInitialise), put(kInitialise), put(kEnterRemote), put(ti), put(kJobStart);
    put(kExitRemote);
    put(kExitPacketMode), put(kInitialise), put(kInitialise), put(kEnterRemote), put(kPm), put(ti), put(kIrStart);
    put(kSetup), put(kExitRemote);
    put(kPageSetup);
    put(kRelativeVertical), horizontal(50), vertical(50);
    // Whole bytes only: a width of 1284 gives 160 bytes a row. The rows in bitPage must be packed
    // at exactly this length, since it is also the step from one row to the next.
    const uint32_t rowBytes = static_cast<uint32_t>(width) / 8;
    // With 25 rows the bands hold 10, 10 and 5 rows and start at vertical positions 50, 60 and 70.
    // The position is set anew for every band, counted from the page's first row plus the margin
    // of 50.
    for (int32_t b = 0; b < rows; b += 10) {
        const uint32_t band = static_cast<uint32_t>(rows - b < 10 ? rows - b : 10);
        vertical(static_cast<uint32_t>(b + 50) & 0xFFFF);
        horizontal(50);
        // The header announces rowBytes and band, and exactly rowBytes * band bytes must follow
        // it. A change to one without the other would make the data run into the next command.
        const uint8_t raster[] = {0x1B,
                                  0x69,
                                  0x00,
                                  0x00,
                                  0x01,
                                  static_cast<uint8_t>(rowBytes),
                                  static_cast<uint8_t>(rowBytes >> 8),
                                  static_cast<uint8_t>(band),
                                  static_cast<uint8_t>(band >> 8)};
        put(raster);
        writeBytes(bitPage + static_cast<std::size_t>(b) * rowBytes, rowBytes * band);
    }
    put(kEndOfPage), put(kInitialise), put(kEnterRemote), put(kIrEnd), put(kLoadDefaults), put(kExitRemote);
    put(kEnterRemote), put(kLoadDefaults), put(kExitRemote);
    // Reports a failure of any write since openDump, not just of the last one.
    return closeDump(file);
}
