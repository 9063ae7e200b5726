/*
 * Speaks a framed, checksummed protocol with the host for downloads, uploads, correction tables
 * and baud rate changes, while plain text between frames goes to an embedded command device.
 * receive feeds bytes to takeByte, which collects a frame; completeFrame checks it and filters
 * repetitions, and execute runs it and replies. A transfer spans several frames that share one
 * buffer, a target and a running data checksum, so its begin command must come before its data.
 * The restart after a settings download is left to service, by way of mPendingMessage.
 */
#include "serial/Rs232ProgrammingDevice.h"

#include "devices/AxisMotion.h"
#include "devices/DeviceHost.h"
#include "errorcomp/AcfGrid.h"
#include "errorcomp/Nlec.h"
#include "measure/PointEntry.h"
#include "module/OtLog.h"
#include "serial/ByteList.h"
#include "serial/Rs232PortHandler.h"
#include "services/Toolkit.h"
#include "services/Video.h"
#include "storage/SramApi.h"
#include "storage/SramManager.h"
#include "string/String.h"
#include "text/TextList.h"
#include "video/core/EdgeFrame.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr uint8_t kMark = 0x7E;
constexpr int32_t kUploadChunk = 128;
constexpr int32_t kSettingsCapacity = int32_t(SramManager::kImageSize);
// Limits the pixel count, not each side: 8192 by 2048 gives exactly this product and still passes.
constexpr int32_t kCameraMaxPixels = 4096 * 4096;

enum Pending { kNone = 0, kNewSettings = 1, kNewStartupScreen = 2, kOutOfMemory = 4 };

// A decimal number as strtol reads it, saturated at the 32-bit limits, so a peer's long digit
// run cannot overflow.
long readNumber(const char* text, const char** end = nullptr)
{
    // Reading stops at the first character that is not a digit, so "25,100" gives 25, and text
    // without digits gives 0.
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    long long value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p - '0');
        // Clamped after every digit, so the next multiplication stays far inside 64 bits.
        // "-99999999999" ends as -2147483647.
        if (value > INT32_MAX)
            value = INT32_MAX;
        ++p;
    }
    if (end != nullptr)
        *end = p;
    return long(negative ? -value : value);
}

// The byte limit of a download target, or -1 for a target that cannot be downloaded.
int32_t capacityOf(long target)
{
    switch (target) {
    case 9:
        return 40;
    case 24:
        return 960000;
    case 25:
        return kSettingsCapacity;
    case 27:
        return 20000;
    default:
        return -1;
    }
}

bool sumsData(uint16_t command) { return command == 6 || command == 11 || command == 34 || command == 37; }

}  // namespace

Rs232ProgrammingDevice::Rs232ProgrammingDevice() : Rs232Device(kProgrammer, "Programmer", false) {}

Rs232ProgrammingDevice::~Rs232ProgrammingDevice() { delete[] mTransferBuffer; }

// The embedded command device answers on the same port, so it has to follow each change, including
// the null on detaching.
void Rs232ProgrammingDevice::setPort(Rs232PortHandler* port)
{
    mPort = port;
    mCommandDevice.setPort(port);
}

uint16_t Rs232ProgrammingDevice::checksum(uint16_t length, uint16_t command, uint16_t sequence, const uint8_t* payload,
                                          int32_t count)
{
    // Plain byte sum, cut to 16 bits at the end. Length 1, command 5, sequence 2 and the payload
    // "1" (49) give 57.
    uint32_t sum =
        (length & 0xFF) + (length >> 8) + (command & 0xFF) + (command >> 8) + (sequence & 0xFF) + (sequence >> 8);
    for (int32_t i = 0; i < count; ++i)
        sum += payload[i];
    return uint16_t(sum);
}

bool Rs232ProgrammingDevice::receive(ByteList& list)
{
    // False lets the port offer the bytes to the next device; the true returned while the rate
    // settles leaves them in the ring.
    if (!mEnabled)
        return false;
    // A frame after a baud rate change waits for the switch; a bounded part of the input per step,
    // and only while the longest reply fits the transmit ring.
    if (settleBaudRate())
        return true;
    bool result = true;
    uint8_t byte;
    // take comes last in the condition, so no byte leaves the ring unless it will be handled. A
    // frame that starts a baud rate change ends the loop through mPendingBaud.
    for (int32_t n = kStepBytes; n > 0 && mPendingBaud == 0 && hasRoomFor(kReplyRoom) && list.take(byte); --n)
        takeByte(byte, result);
    return result;
}

void Rs232ProgrammingDevice::takeByte(uint8_t byte, bool& result)
{
    switch (mState) {
    case State::Idle:
        if (byte == kMark) {
            // A mark ends plain text, so an unfinished command line is dropped.
            mCommandDevice.clearLine();
            mState = State::FirstMark;
        } else {
            mCommandDevice.pushByte(byte);
        }
        return;
    case State::FirstMark:
        if (byte == kMark) {
            mHeaderCount = 0;
            mState = State::Header;
        } else {
            mState = State::Idle;
            result = false;
        }
        return;
    case State::Header:
        mHeader[mHeaderCount++] = byte;
        if (mHeaderCount == 8) {
            mPayloadCount = 0;
            mPayloadStored = 0;
            mState = State::Payload;
        }
        return;
    case State::Payload:
        // A length beyond the buffer: the rest of the declared bytes are swallowed, not stored.
        if (mPayloadStored < kPayloadSize)
            mPayload[mPayloadStored++] = byte;
        ++mPayloadCount;
        // With a declared length of 0 one more byte is still read: the count of 1 already
        // satisfies the test, and that byte enters the checksum.
        if (mPayloadCount >= field(2)) {
            mState = State::Idle;
            completeFrame();
        }
        return;
    }
}

void Rs232ProgrammingDevice::completeFrame()
{
    const uint16_t length = field(2);
    const uint16_t command = field(4);
    const uint16_t sequence = field(6);
    // Kept so that a damaged or repeated frame can take its payload out of the running sum again;
    // otherwise a resent data frame would count twice.
    const uint16_t savedSum = mDataChecksum;
    const uint16_t sum = checksum(length, command, sequence, mPayload, mPayloadStored);
    if (sumsData(command)) {
        for (int32_t i = 0; i < mPayloadStored; ++i)
            mDataChecksum = uint16_t(mDataChecksum + mPayload[i]);
    }
    if (sum != field(0) || length > kPayloadSize) {
        mDataChecksum = savedSum;
        diagnostic(1);
        return;
    }
    // A repetition only of a frame that ran: the first frame may carry any sequence number.
    if (mFrameRun && sequence == mLastSequence) {
        mDataChecksum = savedSum;
        // After a code 1 diagnostic the stored reply belongs to a damaged frame, so the host gets
        // code 1234 instead. With a negative code nothing is resent.
        if (mLastCode == 1)
            replyText(1234, "1234");
        else if (mLastCode >= 0)
            reply(mLastCode, mLastPayload, mLastLength);
        return;
    }
    mLastSequence = sequence;
    mFrameRun = true;
    // Ends the payload so the commands can read it as text. The smaller count matters for length
    // 0, where one byte was stored but the text must be empty.
    mPayload[length < mPayloadStored ? length : mPayloadStored] = 0;
    execute(command, reinterpret_cast<const char*>(mPayload));
}

void Rs232ProgrammingDevice::diagnostic(int32_t code)
{
    ++mErrorCount;
    char text[160];
    // Nothing has terminated the payload of a damaged frame, so the precision bounds what %.*s may
    // read.
    const int32_t shown = mPayloadStored < 32 ? mPayloadStored : 32;
    std::snprintf(text, sizeof text, "cs=%ld,%ld, len=%ld, cmd=%ld, buf(%ld)=%.*s", long(field(0)),
                  long(checksum(field(2), field(4), field(6), mPayload, mPayloadStored)), long(field(2)),
                  long(field(4)), long(mPayloadStored), int(shown), reinterpret_cast<const char*>(mPayload));
    replyText(code, text);
}

void Rs232ProgrammingDevice::reply(int32_t code, const uint8_t* bytes, int32_t length)
{
    if (length > kPayloadSize)
        length = kPayloadSize;
    if (bytes == nullptr)
        length = 0;
    // The payload may be the last reply's own copy.
    uint8_t copy[kPayloadSize];
    if (length > 0)
        std::memcpy(copy, bytes, size_t(length));
    ++mReplyCounter;
    const uint16_t sum = checksum(uint16_t(length), uint16_t(code), mReplyCounter, copy, length);
    const uint8_t header[kHeaderSize] = {kMark,
                                         kMark,
                                         uint8_t(sum),
                                         uint8_t(sum >> 8),
                                         uint8_t(length),
                                         uint8_t(length >> 8),
                                         uint8_t(code),
                                         uint8_t(code >> 8),
                                         uint8_t(mReplyCounter),
                                         uint8_t(mReplyCounter >> 8)};
    writeWhole(header, kHeaderSize, copy, length);
    // Remembered whether or not the write succeeded, so the host can fetch a lost reply by
    // repeating the frame's sequence number.
    mLastCode = code;
    mLastLength = length;
    if (length > 0)
        std::memcpy(mLastPayload, copy, size_t(length));
}

void Rs232ProgrammingDevice::replyText(int32_t code, const char* text)
{
    reply(code, reinterpret_cast<const uint8_t*>(text), int32_t(std::strlen(text)));
}

void Rs232ProgrammingDevice::replyNumber(int32_t code, long value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%ld", value);
    replyText(code, text);
}

// Runs a frame that has passed the checks, with its payload as text. A reply normally carries the
// command's own number, while 8, 13 and 23 carry errors.
void Rs232ProgrammingDevice::execute(uint16_t command, const char* text)
{
    char line[1024];
    switch (command) {
    case 5:
        gNlec.reset();
        ++mNlecDownloads;
        // Starts the running sum for the data frames that follow; command 7 compares it with this
        // expected value.
        mExpectedChecksum = uint16_t(readNumber(text));
        mDataChecksum = 0;
        replyText(5, "1");
        return;
    case 6: {
        String answer;
        const int32_t accepted = gNlec.readFile(text, answer);
        answer.getChars(line, sizeof line);
        replyText(accepted != 0 ? 6 : 8, line);
        return;
    }
    case 7:
        // The sum goes out whether it matches or not, so the host can see a mismatch; only a match
        // marks the table loaded and stores it.
        replyNumber(7, mDataChecksum);
        if (mDataChecksum == mExpectedChecksum) {
            gNlec.setLoaded();
            gNlec.saveToSram();
            toolkit().showMessageBox(lookupText("CheckPC"), 400, 170, 0);
        }
        return;
    case 10:
        beginDownload(text);
        return;
    case 11:
        appendDownload();
        return;
    case 12:
        endDownload();
        return;
    case 14:
        logLine("Erasing Flash");
        toolkit().showMessageBox(lookupText("SoftwareUpdate"), 400, 170, 0);
        return;
    case 16: {
        const int32_t lines = gNlec.beginFileSend();
        if (lines == 0)
            replyText(8, "No Nlec Data Available");
        else
            replyNumber(16, lines);
        return;
    }
    case 17: {
        const char* error = nullptr;
        line[0] = 0;
        const int32_t result = gNlec.writeFile(line, sizeof line, error);
        if (result == 1 || result == 2) {
            replyText(result == 1 ? 17 : 18, line);
            return;
        }
        // The send ended without a line to pass on: the table is taken back from SRAM or, failing
        // that, cleared and stored in that state.
        if (!gNlec.loadFromSram()) {
            gNlec.clearGrid();
            gNlec.saveToSram();
        }
        replyText(8, error != nullptr ? error : "");
        return;
    }
    case 19:
        return;
    case 20:
        beginUpload(text);
        return;
    case 21:
        nextUpload();
        return;
    case 28:
        changeBaudRate(text);
        return;
    case 33:
    case 36:
        if (command == 36)
            gAcfGrid.clear();
        mExpectedChecksum = uint16_t(readNumber(text));
        mDataChecksum = 0;
        replyText(command, "1");
        return;
    case 34:
        testPoint(text);
        replyText(34, "Ok");
        return;
    case 35:
        replyNumber(35, mDataChecksum);
        return;
    case 37:
        if (gAcfGrid.parse(text))
            replyText(37, "Ok");
        else
            replyText(8, "Invalid Line");
        return;
    case 38:
        replyNumber(38, mDataChecksum);
        toolkit().showMessageBox(lookupText("CheckPC"), 400, 170, 0);
        return;
    default:
        diagnostic(0);
        return;
    }
}

bool Rs232ProgrammingDevice::allocateTransfer(int32_t size)
{
    // The old buffer goes first and the counters return to zero, so a failed allocation leaves an
    // empty transfer and not a stale one.
    delete[] mTransferBuffer;
    mTransferBuffer = nullptr;
    mTransferSize = 0;
    mUploadPosition = 0;
    mTransferCapacity = 0;
    // Success without a buffer, so callers have to test mTransferBuffer as well.
    if (size <= 0)
        return true;
    mTransferBuffer = new (std::nothrow) uint8_t[size_t(size)];
    if (mTransferBuffer == nullptr) {
        mPendingMessage = kOutOfMemory;
        return false;
    }
    mTransferCapacity = size;
    return true;
}

void Rs232ProgrammingDevice::beginDownload(const char* text)
{
    // The text is target, checksum and size, each followed by a comma: "27,1234,500," announces
    // 500 bytes for target 27.
    const char* commas[3] = {};
    int32_t found = 0;
    for (const char* p = text; *p != 0 && found < 3; ++p) {
        if (*p == ',')
            commas[found++] = p;
    }
    char message[600];
    if (found < 3) {
        std::snprintf(message, sizeof message, "Comma Count error: %s", text);
        replyText(13, message);
        return;
    }
    mTarget = int32_t(readNumber(text));
    mExpectedChecksum = uint16_t(readNumber(commas[0] + 1));
    const long size = readNumber(commas[1] + 1);
    mDataChecksum = 0;
    const int32_t capacity = capacityOf(mTarget);
    if (capacity < 0) {
        std::snprintf(message, sizeof message, "Unknown Command %ld", long(mTarget));
        replyText(13, message);
        return;
    }
    // A negative size is refused as an oversized one.
    if (size > capacity || size < 0) {
        std::snprintf(message, sizeof message, "Error: filesize %ld larger than %ld", size, long(capacity));
        replyText(13, message);
        return;
    }
    // The full capacity is reserved, not the announced size, which is held in mAnnouncedSize for
    // the settings check in endDownload.
    if (!allocateTransfer(capacity)) {
        replyText(13, "Error: out of memory");
        return;
    }
    mAnnouncedSize = int32_t(size);
    std::snprintf(message, sizeof message, "Command = %ld, Checksum = %ld, filesize = %ld", long(mTarget),
                  long(mExpectedChecksum), size);
    replyText(10, message);
}

void Rs232ProgrammingDevice::appendDownload()
{
    char message[160];
    if (capacityOf(mTarget) < 0) {
        std::snprintf(message, sizeof message, "Unknown Command %ld", long(mTarget));
        replyText(13, message);
        return;
    }
    const int32_t length = field(2);
    // A frame that would run past the end is refused whole: 19900 bytes held plus 128 exceeds a
    // capacity of 20000.
    if (mTransferBuffer == nullptr || mTransferSize + length > mTransferCapacity) {
        std::snprintf(message, sizeof message, "Error: index %ld plus size %ld is larger than %ld", long(mTransferSize),
                      long(length), long(mTransferCapacity));
        replyText(13, message);
        return;
    }
    // length is at most kPayloadSize here, because completeFrame rejects longer frames.
    std::memcpy(mTransferBuffer + mTransferSize, mPayload, size_t(length));
    mTransferSize += length;
    replyText(11, "1");
}

void Rs232ProgrammingDevice::endDownload()
{
    const bool good = mDataChecksum == mExpectedChecksum;
    switch (mTarget) {
    case 9:
        mCommandDevice.sendLine("Binary Transfer Test was successful!");
        break;
    case 24:
        mPendingMessage = kNewStartupScreen;
        break;
    case 25:
        // On a mismatch the live settings stay as they are, and the reply below still carries the
        // computed sum.
        if (!good)
            break;
        // Only the whole announced image, and only one that holds together, replaces the live one.
        if (mTransferBuffer == nullptr || mTransferSize != mAnnouncedSize ||
            !sramLoadImage(mTransferBuffer, uint32_t(mTransferSize))) {
            replyText(13, "Error: invalid settings image");
            return;
        }
        mCommandDevice.sendLine("Successfully loaded new settings");
        // Left for service to act on, so the code 12 reply is queued before the restart begins.
        mPendingMessage = kNewSettings;
        break;
    case 27:
        mCommandDevice.sendLine("Successfully loaded new part");
        break;
    default: {
        char message[64];
        std::snprintf(message, sizeof message, "Unknown Command %ld", long(mTarget));
        replyText(13, message);
        return;
    }
    }
    replyNumber(12, mDataChecksum);
}

void Rs232ProgrammingDevice::beginUpload(const char* text)
{
    // Only the first two characters name the target, and the second is not read when the text is
    // empty.
    char two[3] = {text[0], text[0] != 0 ? text[1] : char(0), 0};
    mTarget = int32_t(readNumber(two));
    mDataChecksum = 0;
    int32_t size = 0;
    int32_t width = 0;
    int32_t height = 0;
    switch (mTarget) {
    case 9:
        size = 40;
        break;
    case 25:
        size = int32_t(sramGetImage() != nullptr ? sramGetUsedSize() : 0);
        if (size > kSettingsCapacity)
            size = kSettingsCapacity;
        break;
    case 39: {
        // The camera picture as the edge finder reads it.
        const EdgeFrame frame = currentEdgeFrame();
        // The product is formed in 64 bits, so large dimensions cannot overflow before the limit
        // is tested.
        if (frame.valid() && int64_t(frame.width) * frame.height <= kCameraMaxPixels) {
            width = frame.width;
            height = frame.height;
            size = width * height;
        }
        break;
    }
    default:
        break;
    }
    if (!allocateTransfer(size))
        size = 0;
    // The data is copied once at the start, so the chunks come from the same copy however many
    // frames the upload takes.
    if (mTransferBuffer != nullptr) {
        if (mTarget == 25)
            std::memcpy(mTransferBuffer, sramGetImage(), size_t(size));
        else if (mTarget == 39)
            for (int32_t y = 0; y < height; ++y)
                for (int32_t x = 0; x < width; ++x)
                    mTransferBuffer[y * width + x] = uint8_t(pixelIntensity(x, y));
        else
            std::memset(mTransferBuffer, 0, size_t(size));
    }
    // Zero covers an unknown target, a missing source and a failed allocation alike.
    mTransferSize = mTransferBuffer != nullptr ? size : 0;
    if (mTransferSize == 0)
        replyText(23, "No Data Available");
    else
        replyNumber(20, mTransferSize);
}

void Rs232ProgrammingDevice::nextUpload()
{
    if (mTarget != 9 && mTarget != 25 && mTarget != 27 && mTarget != 39) {
        char message[64];
        std::snprintf(message, sizeof message, "Unknown Command %ld", long(mTarget));
        replyText(23, message);
        return;
    }
    if (mUploadPosition >= mTransferSize || mTransferBuffer == nullptr) {
        replyNumber(22, mDataChecksum);
        return;
    }
    // 300 bytes go out as 128, 128 and 44. In the signed sum a byte of 0xFF lowers the total by 1.
    int32_t count = mTransferSize - mUploadPosition;
    if (count > kUploadChunk)
        count = kUploadChunk;
    const uint8_t* bytes = mTransferBuffer + mUploadPosition;
    // The host sums what it receives as signed bytes.
    for (int32_t i = 0; i < count; ++i)
        mDataChecksum = uint16_t(mDataChecksum + int8_t(bytes[i]));
    // Advances at once: a chunk lost on the way is resent from the stored reply, not read again
    // from here.
    mUploadPosition += count;
    reply(21, bytes, count);
}

void Rs232ProgrammingDevice::testPoint(const char* text)
{
    double numbers[9] = {};
    int32_t count = 0;
    for (const char* p = text;; ++count) {
        if (count < 9)
            numbers[count] = std::strtod(p, nullptr);
        // Every single blank or tab separates, so two in a row count as an additional field.
        const char* separator = std::strpbrk(p, " \t");
        if (separator == nullptr) {
            ++count;
            break;
        }
        p = separator + 1;
    }
    // Three fields or at least nine are accepted; anything else is ignored.
    if (count != 3 && count < 9)
        return;
    for (int32_t i = 0; i < (count == 3 ? 3 : 9); ++i) {
        // strtod also accepts "inf" and "nan", which must not reach the point entry.
        if (!std::isfinite(numbers[i]))
            return;
    }
    // Three numbers get fixed values for the last four arguments; of nine, those at index 3 and 7
    // are left out.
    if (count == 3)
        AddNistPoint(numbers[0], numbers[1], numbers[2], 1.0, 0.0, 0.0, 0.0);
    else
        AddNistPoint(numbers[0], numbers[1], numbers[2], numbers[4], numbers[5], numbers[6], numbers[8]);
}

void Rs232ProgrammingDevice::changeBaudRate(const char* text)
{
    const long rate = readNumber(text);
    if (rate != 38400 && rate != 57600 && rate != 115200)
        return;
    replyNumber(28, rate);
    // The reply goes out at the old rate; the port switches later, and only to a new rate.
    if (mPort == nullptr || rate == mPort->getBaudRate())
        return;
    // From here receive takes no more bytes until settleBaudRate has switched the port.
    mPendingBaud = int32_t(rate);
    mBaudSince = deviceTickCount();
}

bool Rs232ProgrammingDevice::settleBaudRate()
{
    if (mPendingBaud == 0)
        return false;
    // By difference, so the wait holds across the tick counter's wrap.
    if (uint32_t(deviceTickCount() - mBaudSince) < kBaudSettleMs)
        return true;
    if (mPort != nullptr)
        mPort->setBaudRate(mPendingBaud);
    mPendingBaud = 0;
    return false;
}

void Rs232ProgrammingDevice::service()
{
    if (!mEnabled)
        return;
    // Switches the rate even when receive is not reached, as when a device in a lower slot claims
    // the input.
    settleBaudRate();
    if (mPendingMessage == kNone)
        return;
    const int32_t pending = mPendingMessage;
    // Cleared before the box opens: the box runs main-loop steps that still receive, and a message
    // they set must survive.
    mPendingMessage = kNone;
    switch (pending) {
    case kNewSettings:
        toolkit().showMessageBox(lookupText("NewSettings"), 400, 170, 0);
        // The program ends by its normal shut-down and starts again with the new settings.
        requestRestart();
        closeMainWindow();
        return;
    case kNewStartupScreen:
        toolkit().showMessageBox(lookupText("NewStartupScreen"), 400, 170, 0);
        return;
    case kOutOfMemory:
        toolkit().showMessageBox(lookupText("OutOfMemory"), 400, 170, 0);
        return;
    default:
        return;
    }
}
