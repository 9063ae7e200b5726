/*
 * Talks to an axis board's driver by packing arguments into byte blocks, low byte first, and
 * sending them as control requests on one device handle. Register, interrupt, latching and
 * datagram calls all end in request(), which keeps the code of a failed one for lastError(). A
 * subclass opens the device with openDriverDevice() and overrides the loading steps, which the two
 * forms of initializeHardware() then run in order; a board with a DSP needs the plain form first
 * and the one with the encoder flag after it. Datagrams travel as fixed-size blocks and can be
 * written to the board log as readable lines.
 */
#include "axisbd/core/AxisBdHw.h"

#include "axisbd/core/DspCommandNames.h"
#include "axisbd/core/DspDatagram.h"
#include "axisbd/core/DspWords.h"
#include "platform/boarddrv/DspModel.h"
#include "platform/hostfiles/HostFiles.h"
#include "platform/ini/ProfileFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace bd = platform::boarddrv;

namespace {

// Shifting makes the result independent of the host's byte order: 0x12345678 becomes the bytes 78
// 56 34 12.
void putLe32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

void pause10ms() { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }

// Handed over as a bare function with no board attached, so it makes a log of its own for each
// line. The "%s" keeps percent signs in the line from being read as a format.
void logStageProblem(const char* line)
{
    AxBdLog log;
    log.printf("%s", line);
}

}  // namespace

// A board that never got a device still holds kInvalidDevice and closes nothing.
AxisBdHw::~AxisBdHw()
{
    if (mDevice != bd::kInvalidDevice)
        bd::closeDevice(mDevice);
}

int AxisBdHw::request(uint32_t code, const void* in, uint32_t inSize, void* out, uint32_t outSize,
                      bd::Overlapped* overlapped)
{
    uint32_t returned = 0;
    int error = bd::ioControl(mDevice, code, in, inSize, out, outSize, &returned, overlapped);
    // Only failures are stored, so a later success leaves the earlier code in place. The member is
    // atomic because requests can come from the event thread as well as from other callers.
    if (error != 0)
        mLastError.store(error);
    return error;
}

bool AxisBdHw::plainRequest(uint32_t code, const void* in, uint32_t inSize, void* out, uint32_t outSize,
                            const char* failure)
{
    int error = request(code, in, inSize, out, outSize);
    if (error != 0) {
        logSystemError(failure, error);
        return false;
    }
    return true;
}

uint8_t AxisBdHw::readUnsignedChar(uint32_t offset)
{
    uint8_t in[4];
    putLe32(in, offset);
    // The answer alone does not tell a failed read from a register that holds 0xFF.
    uint8_t value = 0xFF;
    int error = request(bd::kReadByteRegister, in, sizeof in, &value, 1);
    if (error == 0)
        return value;
    if (mLogCnc)
        logSystemError("AxisBdHw::readUnsignedChar - read failure", error);
    return 0xFF;
}

uint16_t AxisBdHw::readUnsignedShort(uint32_t offset)
{
    uint8_t in[4];
    putLe32(in, offset);
    // The driver answers low byte first: the bytes 34 12 give 0x1234.
    uint8_t out[2] = {0xFF, 0xFF};
    int error = request(bd::kReadWordRegister, in, sizeof in, out, sizeof out);
    if (error == 0)
        return uint16_t(out[0] | out[1] << 8);
    if (mLogCnc)
        logSystemError("AxisBdHw::readUnsignedShort - read failure", error);
    return 0xFFFF;
}

bool AxisBdHw::writeUnsignedChar(uint32_t offset, uint8_t value)
{
    uint8_t in[5];
    putLe32(in, offset);
    in[4] = value;
    return plainRequest(bd::kWriteByteRegister, in, sizeof in, nullptr, 0,
                        "AxisBdHw::writeUnsignedChar - write failure");
}

// Six bytes go out, the offset in the first four and the value after it: offset 0x10 with value
// 0xABCD is sent as 10 00 00 00 CD AB.
bool AxisBdHw::writeUnsignedShort(uint32_t offset, uint16_t value)
{
    uint8_t in[6];
    putLe32(in, offset);
    in[4] = uint8_t(value);
    in[5] = uint8_t(value >> 8);
    return plainRequest(bd::kWriteWordRegister, in, sizeof in, nullptr, 0,
                        "AxisBdHw::writeUnsignedShort - write failure");
}

// The base bodies of the board-specific steps only log and, where there is a result, answer false.
// A subclass that leaves out loadFpga(), for example, gets false from initializeHardware(bool)
// instead of a board that looks loaded.
void AxisBdHw::openDevice() { mLog.printf("Error: AxisBdHw virtual function not overwritten"); }

bool AxisBdHw::prepareBoardForLoading()
{
    mLog.printf("Error: AxisBdHw virtual function not overwritten");
    return false;
}

bool AxisBdHw::loadFpga()
{
    mLog.printf("Error: AxisBdHw virtual function not overwritten");
    return false;
}

bool AxisBdHw::loadDsp(bool)
{
    mLog.printf("Error: AxisBdHw virtual function not overwritten");
    return false;
}

bool AxisBdHw::isDriverOpen() { return mDevice != bd::kInvalidDevice; }

bool AxisBdHw::hasDsp()
{
    mLog.printf("Error: AxisBdHw virtual function not overwritten");
    return false;
}

bool AxisBdHw::setDriverIntrMode(uint16_t mode)
{
    uint8_t in[2] = {uint8_t(mode), uint8_t(mode >> 8)};
    return plainRequest(bd::kSetInterruptMode, in, sizeof in, nullptr, 0,
                        "AxisBdHw::setDriverIntrMode - write failure");
}

bool AxisBdHw::setDriverEventNotification(bd::EventHandle event)
{
    uint8_t in[4];
    putLe32(in, event);
    return plainRequest(bd::kSetEventNotification, in, sizeof in, nullptr, 0,
                        "AxisBdHw::setDriverEventNotification - write failure");
}

// Goes to request() directly because plainRequest() has no parameter for the overlapped structure.
// A null structure is turned down before anything is sent.
bool AxisBdHw::setDriverAsyncIntrMode(bd::Overlapped* overlapped)
{
    if (overlapped == nullptr)
        return false;
    int error = request(bd::kSetAsyncInterruptMode, nullptr, 0, nullptr, 0, overlapped);
    if (error != 0) {
        logSystemError("AxisBdHw::setDriverAsyncIntrMode - write failure", error);
        return false;
    }
    return true;
}

bool AxisBdHw::getDatagram(DspDatagram& datagram)
{
    uint8_t block[DspDatagram::kBytes] = {};
    int error = request(bd::kGetDatagram, nullptr, 0, block, sizeof block);
    if (error != 0) {
        // The event thread polls all the time: quiet unless tracing.
        if (mDatagramTrace)
            logSystemError("Unable to retrieve datagram from driver", error);
        return false;
    }
    // Decoded into a local first, so the caller's datagram changes only when one has arrived. A
    // status of 0 marks an empty answer.
    DspDatagram received;
    decodeDatagram(block, received);
    if (received.status == 0)
        return false;
    datagram = received;
    if (mDatagramTrace)
        traceDatagram(received.code(), received.id & 0x3FFF, received.data, received.wordCount(), true);
    return true;
}

bool AxisBdHw::sendDatagram(DspDatagram& datagram)
{
    // Codes from 0xF000 up are the board's own messages.
    if (datagram.command > 0xEFFF) {
        mLog.printf("Error: Command out of range: Cmd = %x\n", unsigned(datagram.command));
        return false;
    }
    // The block is both input and output: the driver's answer replaces what was sent. Only the
    // status is taken from it, before the test for 0, so a refusal shows in the caller's datagram
    // too while its command and data stay as they were sent.
    uint8_t block[DspDatagram::kBytes];
    encodeDatagram(datagram, block);
    int error = request(bd::kSendDatagram, block, sizeof block, block, sizeof block);
    if (error != 0) {
        logSystemError("Unable to send datagram to driver", error);
        return false;
    }
    DspDatagram answered;
    decodeDatagram(block, answered);
    datagram.status = answered.status;
    if (answered.status == 0)
        return false;
    if (mDatagramTrace)
        traceDatagram(datagram.code(), datagram.id & 0x3FFF, datagram.data, datagram.wordCount(), false);
    return true;
}

// The driver's answer lands in the block that held the input, so a caller that still needs the
// input must keep a copy.
bool AxisBdHw::beginPositionLatching(uint8_t block[4])
{
    return plainRequest(bd::kBeginPositionLatching, block, 4, block, 4,
                        "AxisBdHw::beginPositionLatching - write failure");
}

bool AxisBdHw::endPositionLatching()
{
    return plainRequest(bd::kEndPositionLatching, nullptr, 0, nullptr, 0,
                        "AxisBdHw::endPositionLatching - write failure");
}

bool AxisBdHw::getLatchedPositions(uint8_t* block, bool firstKind)
{
    return plainRequest(firstKind ? bd::kGetLatchedPositions1 : bd::kGetLatchedPositions2, nullptr, 0, block,
                        bd::kLatchedPositionBytes, "AxisBdHw::getLatchedPositions - read failure");
}

bool AxisBdHw::readFastZPosition(uint8_t block[4])
{
    return plainRequest(bd::kReadFastZPosition, nullptr, 0, block, 4, "AxisBdHw::readFastZPosition - read failure");
}

bool AxisBdHw::readPciRevision(uint32_t& revision, const char* failure)
{
    uint8_t out[4] = {};
    int error = request(bd::kReadPciRevision, nullptr, 0, out, sizeof out);
    if (error != 0) {
        logSystemError(failure, error);
        return false;
    }
    // Lowest byte first, the counterpart of putLe32(). A rejected request returns earlier and
    // leaves the caller's revision unchanged.
    revision = uint32_t(out[0]) | uint32_t(out[1]) << 8 | uint32_t(out[2]) << 16 | uint32_t(out[3]) << 24;
    return true;
}

bool AxisBdHw::openDriverDevice(const char* name)
{
    // The simulated stage behind the device names what it refused of the unit's description.
    bd::setStageLogHook(logStageProblem);
    // A second call keeps the open device and ignores the new name; opening again would lose the
    // first handle, which the destructor could then no longer close.
    if (mDevice == bd::kInvalidDevice)
        mDevice = bd::openDevice(name);
    return mDevice != bd::kInvalidDevice;
}

// Each failure leaves mInitialised false, so a later call starts again from the connection test,
// while after a success further calls return at once. With a DSP it stops after the preparation
// and answers true, although no FPGA has been loaded yet.
bool AxisBdHw::initializeHardware()
{
    if (mInitialised)
        return true;
    if (!isDriverOpen()) {
        mLog.printf("AxisBdHw::initializeHardware: Unable to connect to driver");
        return false;
    }
    if (!prepareBoardForLoading()) {
        mLog.printf("AxisBdHw::initializeHardware: Unable to prepare board for loading");
        return false;
    }
    // A DSP board's FPGA is loaded together with its DSP by the other form.
    if (hasDsp()) {
        mInitialised = true;
        return true;
    }
    if (!loadFpga()) {
        mLog.printf("AxisBdHw::initializeHardware: Unable to load FPGA");
        return false;
    }
    pause10ms();
    mInitialised = true;
    return true;
}

// Tests neither the connection nor the preparation, so the plain form must have succeeded before.
// It also ignores mInitialised, so each call loads the firmware again, FPGA first and DSP second.
// A board without a DSP gets its FPGA loaded and the answer false.
bool AxisBdHw::initializeHardware(bool encoderSetup)
{
    if (!loadFpga()) {
        mLog.printf("AxisBdHw::initializeHardware: Unable to load FPGA");
        return false;
    }
    pause10ms();
    mInitialised = true;
    if (!hasDsp())
        return false;
    if (!loadDsp(encoderSetup)) {
        mLog.printf("AxisBdHw::initializeHardware: Unable to load DSP");
        return false;
    }
    pause10ms();
    mInitialised = true;
    return true;
}

void AxisBdHw::logSystemError(const char* text, int error)
{
    char system[256];
    bd::errorText(error, system, sizeof system);
    mLog.printf("%s:\n%s", text != nullptr ? text : "", system);
}

// A binary search that builds the row number bit by bit, so the table must be sorted by ascending
// code and may hold at most 512 rows (256 + 128 + ... + 1 = 511). For a code in row 5, the steps
// from 256 to 8 overshoot, step 4 is kept because row 4 is lower, step 2 tries row 6 and is
// dropped, and step 1 hits row 5. A code that matches no row ends at row 0.
int32_t AxisBdHw::findCommandName(uint32_t command)
{
    // Drops the five count bits: 0xE123 is looked up as 0xE120.
    const uint32_t code = command & 0xFFE0;
    int32_t result = 0;
    for (int32_t step = 256; step > 0; step /= 2) {
        const int32_t i = result | step;
        if (i >= kDspCommandNameCount)
            continue;
        if (gDspCommandNames[i].code == code)
            return i;
        if (gDspCommandNames[i].code < code)
            result = i;
    }
    return gDspCommandNames[result].code == code ? result : 0;
}

void AxisBdHw::traceDatagram(uint16_t code, uint32_t id, const uint16_t* words, int32_t count, bool received)
{
    // Polled all the time: it would drown every other line.
    if ((code & 0xFFE0) == 0xEEA0)
        return;
    const DspCommandName& row = gDspCommandNames[findCommandName(code)];
    const char* direction = received ? "Received" : "Sent";
    char line[AxBdLog::kMaxMessage];
    std::size_t used = 0;
    auto append = [&](const char* format, auto... values) {
        if (used >= sizeof line)
            return;
        // snprintf returns the length the whole text would have had, so the sum is capped at the
        // buffer size. Once a piece has been cut, used equals that size and further pieces are
        // skipped.
        const int n = std::snprintf(line + used, sizeof line - used, format, values...);
        if (n > 0)
            used = std::min(sizeof line, used + std::size_t(n));
    };
    // Only codes from 0xE001 to 0xEEE0 show their id; 0xE000 itself takes the second form.
    if (code > 0xE000 && code <= 0xEEE0)
        append("1 %s Id: %d Cmd: %s", direction, int(id), row.name);
    else
        append("0 %s Cmd: %s", direction, row.name);
    if (count > 0 && words != nullptr) {
        append("%s", " Data: ");
        int32_t word = 0;
        // Here word counts 16-bit words and item counts decoded values, and they drift apart once
        // a value takes two words. With the types kInt32, kWord and a count of 3, item 0 uses
        // words 0 and 1, item 1 uses word 2, and the loop ends.
        for (int32_t item = 0; word < count && word < DspDatagram::kDataWords; ++item) {
            // Items from index 32 on have no type looked up and print as plain words.
            const uint8_t type = item < 32 ? row.items[item] : uint8_t(DspCommandName::kWord);
            const char* separator = item == 0 ? "" : ", ";
            if (type == DspCommandName::kWord) {
                append("%s%d", separator, int(words[word]));
                word += 1;
                continue;
            }
            // The second word may lie beyond the count, never beyond the datagram.
            if (word + 1 >= DspDatagram::kDataWords)
                break;
            if (type == DspCommandName::kInt32)
                append("%s%d", separator, int(dspInt32(words + word)));
            else
                append("%s%g", separator, dspFloat(words + word));
            word += 2;
        }
    }
    mLog.printf("%.*s", int(used), line);
}

// The caller owns the returned file, which stands at its first byte, and must close it. An empty
// path or a file that cannot be opened gives null.
std::FILE* AxisBdHw::openFirmwareFile(const char* path, long limit, const char* caller)
{
    bool notRegular = false;
    std::FILE* file = path[0] != '\0' ? platform::openRegularFile(path, "rb", &notRegular) : nullptr;
    if (notRegular)
        mLog.printf("%s: %s is not a regular file, refused", caller, path);
    if (file == nullptr)
        return nullptr;
    // Stays -1 when the end cannot be reached, which the test below refuses together with an
    // oversized file. A file of exactly limit bytes is accepted.
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        size = std::ftell(file);
    if (size < 0 || size > limit || std::fseek(file, 0, SEEK_SET) != 0) {
        mLog.printf("%s: %s refused: %ld bytes, more than the %ld the board takes", caller, path, size, limit);
        std::fclose(file);
        return nullptr;
    }
    return file;
}
