/*
 * Opens the ISA board's driver, finds out which revision is fitted and loads its firmware. The
 * constructor opens the device, and a successful open reads the registry record that sets the
 * revision numbers, the board section and the DSP flag. Those values then steer the loaders: the
 * major revision decides how FPGA bytes are written, and a known DSP board skips a second registry
 * read. Register access goes through one shared index port, so the locked methods hold
 * mRegisterLock across both halves of an access. The loaders drive the data and control ports
 * directly, without that lock.
 */
#include "axisbd/core/IsaBoard.h"

#include "axisbd/core/BoardWarning.h"
#include "platform/threads/Thread.h"

#include <cstdio>
#include <cstring>

namespace bd = platform::boarddrv;

namespace {

constexpr uint32_t kDataPort = 0;
constexpr uint32_t kControlPort = 4;
constexpr uint32_t kIndexPort = 6;
constexpr uint32_t kValuePort = 8;
constexpr uint32_t kStatusPort = 8;
constexpr uint32_t kDataLow = 10;
constexpr uint32_t kDataHigh = 12;

// A limit on status reads for each half of a word's handshake, not a time, so the real wait
// depends on how long a port read takes.
constexpr int kHandshakeReads = 1000;
constexpr int kMaxDspWords = 65535;
// The XC5210 and XCS20 configurations are under 64 KiB; the DSP takes kMaxDspWords words.
constexpr long kFpgaFileLimit = 64L << 10;
// 131070 bytes, two for each word the send loop allows.
constexpr long kDspFileLimit = 2L * kMaxDspWords;
constexpr std::size_t kRegistryText = 256;

// The leading decimal digits of a text; bounded, so that a long record cannot overflow.
int32_t leadingNumber(const char* text)
{
    // Text without a leading digit gives 0. Once the value reaches six digits, further digits are
    // passed over: "1234567" gives 123456.
    int32_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = value < 100000 ? value * 10 + (*text - '0') : value;
    return value;
}

// Returns null for a pair not listed, such as 1.1 or 3.4, and the registry read then fails. A new
// revision needs an entry here before it is accepted.
const char* sectionFor(int32_t major, int32_t minor)
{
    if (major == 0 && minor == 0)
        return "BOARD0";
    if (major == 1 && minor == 0)
        return "BOARD_M1";
    if (major == 3 && minor >= 0 && minor <= 2)
        return "BOARD";
    if (major == 3 && minor == 3)
        return "BOARD_C1";
    return nullptr;
}

}  // namespace

// A virtual call from a constructor does not reach a derived override, so this runs IsaBoard's own
// openDevice.
IsaBoard::IsaBoard() { openDevice(); }

void IsaBoard::openDevice()
{
    // A second call on an open driver does nothing, and a failed open leaves the revision unread.
    if (isDriverOpen() || !openDriverDevice(bd::kIsaDeviceName))
        return;
    if (mLogCnc)
        mLog.printf("ISA Axis Board found");
    if (readPnpRevisionFromRegistry())
        mHasDsp = mMajorRevision == 3;
}

// Fills in the revision and section from the record, and can be called again at any time. The two
// numbers are stored before the section is looked up, so they keep the new values even when an
// unlisted revision makes this return false.
bool IsaBoard::readPnpRevisionFromRegistry()
{
    char value[kRegistryText];
    switch (bd::readIsaPnpInstance(value, sizeof value)) {
    case bd::RegistryRead::NoKey:
        mLog.printf("readPnpRevisionFromRegistry: Cannot open registry key");
        return false;
    case bd::RegistryRead::NoValue:
        mLog.printf("readPnpRevisionFromRegistry: Cannot read registry key");
        return false;
    case bd::RegistryRead::Done:
        break;
    }
    // strstr needs a terminator, even when the record fills the whole buffer.
    value[sizeof value - 1] = '\0';
    const char* name = std::strstr(value, "Ostra\\");
    if (name == nullptr) {
        mLog.printf("readPnpRevisionFromRegistry: Board name not found");
        return false;
    }
    const char* revision = name + std::strlen("Ostra\\");
    if (revision[0] == '\0') {
        mLog.printf("readPnpRevisionFromRegistry: Insufficient revision length");
        return false;
    }
    // A single character is the major revision alone. In a longer text the first character is the
    // minor revision and the digits after it are the major: "3" gives 3.0, while "23" gives 3.2.
    if (revision[1] == '\0') {
        mMinorRevision = 0;
        mMajorRevision = leadingNumber(revision);
    } else {
        const char first[2] = {revision[0], '\0'};
        mMajorRevision = leadingNumber(revision + 1);
        mMinorRevision = leadingNumber(first);
    }
    const char* section = sectionFor(mMajorRevision, mMinorRevision);
    if (section == nullptr) {
        mLog.printf("readPnpRevisionFromRegistry: Pnp Data Update required");
        showBoardWarning("Board requires Plug and Play data upgrade. Please start the unit from the board's DOS "
                         "boot floppy and run its Plug and Play update tool.",
                         "Initialization Error");
        return false;
    }
    setBoardSection(section);
    return true;
}

// Reads the registry again on each call with an open driver, so an unlisted revision shows its
// warning every time.
bool IsaBoard::isRevisionZeroBoard()
{
    if (!isDriverOpen())
        return false;
    return readPnpRevisionFromRegistry() && mMajorRevision == 0;
}

uint16_t IsaBoard::readIndexedRegister(uint16_t index)
{
    std::lock_guard<std::recursive_mutex> lock(mRegisterLock);
    return readIndexedRegisterUnlocked(index);
}

// The caller must hold mRegisterLock. The board keeps one current index, so another thread's index
// write between these two accesses would redirect the read to a different register.
uint16_t IsaBoard::readIndexedRegisterUnlocked(uint16_t index)
{
    writeUnsignedShort(kIndexPort, index);
    return readUnsignedShort(kDataLow);
}

uint16_t IsaBoard::readIndexedRegisterHigh(uint16_t index)
{
    std::lock_guard<std::recursive_mutex> lock(mRegisterLock);
    writeUnsignedShort(kIndexPort, index);
    return readUnsignedShort(kDataHigh);
}

void IsaBoard::writeIndexedRegister(uint16_t index, uint16_t value)
{
    std::lock_guard<std::recursive_mutex> lock(mRegisterLock);
    writeIndexedRegisterUnlocked(index, value);
}

void IsaBoard::writeIndexedRegisterUnlocked(uint16_t index, uint16_t value)
{
    writeUnsignedShort(kIndexPort, index);
    writeUnsignedShort(kValuePort, value);
}

void IsaBoard::writeIndexedData(uint16_t index, uint16_t value)
{
    std::lock_guard<std::recursive_mutex> lock(mRegisterLock);
    writeIndexedDataUnlocked(index, value);
}

void IsaBoard::writeIndexedDataUnlocked(uint16_t index, uint16_t value)
{
    writeUnsignedShort(kIndexPort, index);
    writeUnsignedShort(kDataLow, value);
}

void IsaBoard::writeIndexedDataHigh(uint16_t index, uint16_t value)
{
    std::lock_guard<std::recursive_mutex> lock(mRegisterLock);
    writeUnsignedShort(kIndexPort, index);
    writeUnsignedShort(kDataHigh, value);
}

// Drops bit 14 first and bit 12 a millisecond later, which leaves the control port at zero.
void IsaBoard::pulseControlRegister()
{
    writeUnsignedShort(kControlPort, 0x5000);
    platform::sleepMs(1);
    writeUnsignedShort(kControlPort, 0x1000);
    platform::sleepMs(1);
    writeUnsignedShort(kControlPort, 0x0000);
}

// mHasDsp is set in openDevice only after a successful read of major revision 3, so the revision
// is then already known.
bool IsaBoard::prepareBoardForLoading()
{
    if (mHasDsp)
        return true;
    if (!readPnpRevisionFromRegistry()) {
        mLog.printf("IsaBoard::prepareBoardForLoading: Unable to get board revision");
        return false;
    }
    return true;
}

// Compares the revision the FPGA reports with the number in the file name, and writes the file
// only when they differ. Success after a write is judged by reading the revision again, not by the
// writes themselves.
bool IsaBoard::loadFpga()
{
    if (mLogCnc)
        mLog.printf("IsaBoard::loadFpga: Using Board Section %s for Version %d", mBoardSection, int(mMajorRevision));
    char path[kMaxPath];
    chooseFpgaFile("sptn09.bin", path);
    // The 5th and 6th characters of the name as configured ("sptn09.bin": 9).
    const std::size_t length = std::strlen(path);
    // Zero-filled and one longer than the two digits, so the text stays terminated even when the
    // name is short. The digits are taken before completePath, while positions still count from
    // the start of the configured name.
    char digits[3] = {};
    for (std::size_t i = 4; i < 6 && i < length; ++i)
        digits[i - 4] = path[i];
    mFpgaFileNumber = uint16_t(leadingNumber(digits));
    completePath(path);
    const uint16_t revision = readFpgaRevision();
    if (mLogCnc) {
        mLog.printf("IsaBoard::loadFpga: Opening FPGA file %s", path);
        mLog.printf("IsaBoard::loadFpga: Comparing fpgaRev %d to file number %d", int(revision), int(mFpgaFileNumber));
    }
    bool loaded = false;
    if (revision == mFpgaFileNumber) {
        loaded = true;
        if (mLogCnc)
            mLog.printf("IsaBoard::loadFpga: Fpga revs equal.");
    } else {
        if (mLogCnc)
            mLog.printf("IsaBoard::loadFpga: fpga revs NOT equal, configuring card major version: %d, file %s",
                        int(mMajorRevision), path);
        std::FILE* file = openFirmwareFile(path, kFpgaFileLimit, "IsaBoard::loadFpga");
        if (file == nullptr) {
            mLog.printf("IsaBoard::loadFpga: Unable to open fpga file %s", path);
        } else {
            if (mMajorRevision == 0) {
                if (mLogCnc)
                    mLog.printf("IsaBoard::loadFpga: writing parallel chip 5210");
                // Bit 7 of the data port is polled at most four times before each byte, and the
                // byte is then written whether or not the bit was seen.
                for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
                    for (int i = 0; i < 4 && (readUnsignedChar(kDataPort) & 0x80) == 0; ++i) {
                    }
                    writeUnsignedChar(kDataPort, uint8_t(c));
                }
            } else {
                if (mLogCnc)
                    mLog.printf("IsaBoard::loadFpga: writing serial chip xcs20");
                // One port write per bit, lowest bit first: 0x05 goes out as 1, 0, 1 and then five
                // zeros.
                for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
                    for (int bit = 0; bit < 8; ++bit)
                        writeUnsignedChar(kDataPort, uint8_t(c >> bit & 1));
            }
            std::fclose(file);
            platform::sleepMs(20);
            if (readFpgaRevision() == mFpgaFileNumber) {
                loaded = true;
                if (mLogCnc)
                    mLog.printf("IsaBoard::loadFpga: programming complete");
            } else {
                mLog.printf("IsaBoard::loadFpga: Failed to Configure Varda Axis/Motor Board FPGA using file %s", path);
                showBoardWarning("Failed to Configure Varda Axis/Motor Board FPGA", "Initialization Error");
            }
        }
    }
    // Runs on every path, including matching revisions and a failed load.
    pulseControlRegister();
    return loaded;
}

// Sends the file as 16-bit words, each confirmed by a two-step handshake, and gives up at the
// first word that is not confirmed.
bool IsaBoard::loadDsp(bool encoderSetup)
{
    char path[kMaxPath] = {};
    // A failed lookup clears the path, so the messages below do not print leftover text.
    if (!readBoardFileName(encoderSetup ? "EncSetDSPFile" : "DSPFile", encoderSetup ? "enc10.bin" : "dsp10.bin", path))
        path[0] = '\0';
    if (mLogCnc)
        mLog.printf("IsaBoard::loadDsp: Opening DSP file %s", path);
    char text[kMaxPath + 96];
    std::FILE* file = openFirmwareFile(path, kDspFileLimit, "IsaBoard::loadDsp");
    if (file == nullptr) {
        std::snprintf(text, sizeof text, "Unable to read from DSP file %s", path);
        mLog.printf("IsaBoard::loadDsp: %s", text);
        showBoardWarning(text, "File Error");
        return false;
    }
    // Pulses bit 14 with bit 12 held high before the first word.
    writeUnsignedShort(kControlPort, 0x1000);
    writeUnsignedShort(kControlPort, 0x5000);
    writeUnsignedShort(kControlPort, 0x1000);
    bool loaded = true;
    uint8_t pair[2];
    // The count is tested before the read, so no bytes are taken past the limit. A single odd byte
    // at the end is not sent.
    for (int sent = 0; sent < kMaxDspWords && std::fread(pair, 1, 2, file) == 2; ++sent) {
        // The low byte comes first in the file: 0x34, 0x12 is sent as 0x1234.
        writeUnsignedShort(kDataPort, uint16_t(pair[0] | pair[1] << 8));
        // Bit 13 goes up once the word is on the data port. Status bit 1 must then read 0, bit 13
        // is dropped, and the bit must return to 1 before the next word.
        writeUnsignedShort(kControlPort, 0x3000);
        bool ready = false;
        for (int i = 0; i < kHandshakeReads && !ready; ++i)
            ready = (readUnsignedShort(kStatusPort) & 0x0002) == 0;
        bool acknowledged = false;
        if (ready) {
            writeUnsignedShort(kControlPort, 0x1000);
            for (int i = 0; i < kHandshakeReads && !acknowledged; ++i)
                acknowledged = (readUnsignedShort(kStatusPort) & 0x0002) != 0;
        }
        // The number in either message is the zero-based index of the word that failed.
        if (!ready || !acknowledged) {
            if (ready)
                std::snprintf(text, sizeof text, "Unable to load DSP - DSP will not acknowledge data sent -> %d", sent);
            else
                std::snprintf(text, sizeof text, "Unable to load DSP - DSP is not ready to receive data -> %d", sent);
            mLog.printf("IsaBoard::loadDsp: %s", text);
            showBoardWarning(text, "Initialization Error");
            loaded = false;
            break;
        }
    }
    std::fclose(file);
    readUnsignedShort(kDataPort);
    // Puts bit 13 back down, which matters after a "not ready" failure, where the control port was
    // left at 0x3000.
    writeUnsignedShort(kControlPort, 0x1000);
    return loaded;
}
