/*
 * Brings up the PCI axis board's FPGA and DSP through 16-bit register accesses. Opening the device
 * reads the revision, and its bits decide whether a DSP is expected. The FPGA is fed one bit per
 * write and judged by the revision it then reports. The DSP load resets the processor until its
 * host port answers, writes the program, reads it back from the same file and touches the final
 * control registers only when each half word matched. Host port transfers carry a 32-bit word as
 * two halves, with the address set before the data.
 */
#include "axisbd/core/PciBoard.h"

#include "platform/threads/Thread.h"

#include <chrono>
#include <cstdio>

namespace bd = platform::boarddrv;

namespace {

// Registers, byte offsets of the board's window.
constexpr uint32_t kFpgaData = 0x00;
constexpr uint32_t kFpgaRevision = 0x02;
constexpr uint32_t kBoardControl = 0x04;
constexpr uint32_t kDspReset = 0x0C;
constexpr uint32_t kResetLine = 0x12;
constexpr uint32_t kDspControl1C = 0x1C;
constexpr uint32_t kDspControl1E = 0x1E;
constexpr uint32_t kHpiControl = 0x30;
constexpr uint32_t kHpiAddress = 0x34;
constexpr uint32_t kHpiData = 0x3C;
constexpr uint32_t kFpgaStart = 0x40;

constexpr uint32_t kEmifGlobalControl = 0x01800000;
constexpr int kResetAttempts = 20;
// The Spartan FPGA's configuration: the family's largest bitstream is under 4 MiB.
constexpr long kPciFpgaFileLimit = 4L << 20;
// The DSP program goes to the C6713's internal memory from address 0: 256 KiB.
constexpr long kPciDspFileLimit = 256L << 10;

// Milliseconds cut to 32 bits, which wrap after about 49.7 days. Only unsigned differences between
// two ticks are meaningful, and they stay right across one wrap.
uint32_t pciTickMs()
{
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The two characters before the last four ("sptn10.bin": 10); 0 for a name of five or fewer.
uint16_t fileNumberBeforeExtension(const char* name)
{
    std::size_t length = 0;
    while (name[length] != '\0')
        ++length;
    // This also guards the unsigned length - 6 below, which would wrap for a shorter name.
    if (length <= 5)
        return 0;
    uint16_t value = 0;
    // For "sptn10.bin" the length is 10, so characters 4 and 5 are read and give 10. The loop ends
    // at the first non-digit: "sptn9.bin" starts at the 'n' and gives 0, so a file number needs
    // two digits.
    for (std::size_t i = length - 6; i < length - 4 && name[i] >= '0' && name[i] <= '9'; ++i)
        value = uint16_t(value * 10 + (name[i] - '0'));
    return value;
}

}  // namespace

// A virtual call inside a constructor runs this class's openDevice, even when a derived board is
// being built.
PciBoard::PciBoard() { openDevice(); }

void PciBoard::openDevice()
{
    // A second call with the driver already open does nothing, so the revision is not read again.
    if (isDriverOpen() || !openDriverDevice(bd::kPciDeviceName))
        return;
    if (mLogCnc)
        mLog.printf("PCI Axis Board found");
    // When the read fails the device stays open and mPciRevision and mHasDsp keep their earlier
    // values.
    uint32_t revision = 0;
    if (getPciRevision(revision)) {
        mPciRevision = revision;
        mHasDsp = (revision >> 23 & 1) != 0;
    } else {
        mLog.printf("ERROR: Unable to read revision from PCI chip");
    }
}

bool PciBoard::getPciRevision(uint32_t& revision)
{
    uint32_t answer = 0;
    if (!readPciRevision(answer, "PciBoard::getPciRevision - read failure"))
        return false;
    // An answer of 0x08000050 shifts to 0x800005: board number 5, with bit 23 set for a DSP.
    revision = (answer >> 4) & 0xFFFFFF;
    return true;
}

bool PciBoard::prepareBoardForLoading()
{
    if (!setDriverIntrMode(0)) {
        mLog.printf("PciBoard::prepareBoardForLoading: Unable to set driver interrupt mode");
        return false;
    }
    if (mLogCnc)
        mLog.printf("PciBoard::prepareBoardForLoading: Using Section %s for revision 0x%08X", mBoardSection,
                    unsigned(mPciRevision));
    return true;
}

bool PciBoard::loadFpga()
{
    char path[kMaxPath];
    chooseFpgaFile("sptn10.bin", path);
    // The number in the file name is the revision the configured FPGA has to report, so a renamed
    // file fails the check at the end.
    mFpgaFileNumber = fileNumberBeforeExtension(path);
    completePath(path);
    if (mLogCnc)
        mLog.printf("PciBoard::loadFpga: Opening FPGA file %s", path);
    std::FILE* file = openFirmwareFile(path, kPciFpgaFileLimit, "PciBoard::loadFpga");
    if (file == nullptr) {
        mLog.printf("PciBoard::loadFpga: Unable to open %s", path);
        return false;
    }
    writeUnsignedShort(kFpgaStart, 0);
    platform::sleepMs(1);
    // Each byte goes out lowest bit first, one register write per bit: 0x05 is sent as 1, 0, 1, 0,
    // 0, 0, 0, 0.
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
        for (int bit = 0; bit < 8; ++bit)
            writeUnsignedShort(kFpgaData, uint16_t(c >> bit & 1));
    std::fclose(file);
    if (readUnsignedShort(kFpgaRevision) == mFpgaFileNumber) {
        if (mLogCnc)
            mLog.printf("PciBoard::loadFpga: Successfully programmed FPGA");
        return true;
    }
    mLog.printf("PciBoard::loadFpga: Failed to Configure Varda PCI Axis Board FPGA");
    return false;
}

void PciBoard::writeHpi(uint32_t address, uint32_t value)
{
    // Control is cleared first because readHpi leaves 0x0010 there. Address and value then go high
    // half first: address 0x01800004 is written as 0x0180 and 0x0004.
    writeUnsignedShort(kHpiControl, 0x0000);
    writeUnsignedShort(kHpiControl + 2, 0x0000);
    writeUnsignedShort(kHpiAddress, uint16_t(address >> 16));
    writeUnsignedShort(kHpiAddress + 2, uint16_t(address));
    writeUnsignedShort(kHpiData, uint16_t(value >> 16));
    writeUnsignedShort(kHpiData + 2, uint16_t(value));
}

uint32_t PciBoard::readHpi(uint32_t address)
{
    // The address has to be in place before 0x0010 goes to control, and the data is read after
    // that.
    writeUnsignedShort(kHpiAddress, uint16_t(address >> 16));
    writeUnsignedShort(kHpiAddress + 2, uint16_t(address));
    writeUnsignedShort(kHpiControl, 0x0010);
    writeUnsignedShort(kHpiControl + 2, 0x0010);
    // The high half is read in its own statement because C++ fixes no order for the two operands
    // of |, and the halves must be read in sequence.
    const uint32_t high = readUnsignedShort(kHpiData);
    return high << 16 | readUnsignedShort(kHpiData + 2);
}

bool PciBoard::writeHpiAndVerify(uint32_t address, uint32_t value)
{
    writeHpi(address, value);
    const uint32_t back = readHpi(address);
    if (back == value)
        return true;
    if (mLogCnc)
        mLog.printf("PciBoard::writeHpiAndVerify: wrote 0x%08X to address 0x%08X, read back 0x%08X", unsigned(value),
                    unsigned(address), unsigned(back));
    return false;
}

// One attempt, which loadDsp repeats until it succeeds or the attempts run out. It can start from
// whatever state a failed attempt left, since it sets the control and reset registers again.
bool PciBoard::resetDsp()
{
    // The reset's pauses were busy loops; the DSP needs them no shorter than this.
    writeUnsignedShort(kDspControl1C, 0);
    writeUnsignedShort(kDspControl1E, 3);
    writeUnsignedShort(kDspReset, 0);
    platform::sleepMs(2);
    writeUnsignedShort(kDspReset, 8);
    platform::sleepMs(1);
    writeUnsignedShort(kDspControl1C, 0);
    writeUnsignedShort(kResetLine, 1);
    platform::sleepMs(1);
    writeUnsignedShort(kHpiControl, 0x0000);
    writeUnsignedShort(kHpiControl + 2, 0x0000);
    writeHpi(kEmifGlobalControl, 0x00003778);
    // This register is checked by hand because it does not read back as written: 0x3778 goes out,
    // and 0x3C78 or 0x3F78 is accepted. writeHpiAndVerify would reject both.
    const uint32_t global = readHpi(kEmifGlobalControl);
    if (global != 0x3C78 && global != 0x3F78) {
        mLog.printf("DSP_6713_EMIF_GBLCTL was %ld", long(global));
        return false;
    }
    // The chain stops at the first word that reads back differently. The last write tests address
    // 0 with a pattern, which the program's first word later replaces.
    return writeHpiAndVerify(0x01800004, 0x02608822) && writeHpiAndVerify(0x01800008, 0xFFFFBF33) &&
           writeHpiAndVerify(0x01800010, 0x04A09222) && writeHpiAndVerify(0x01800014, 0x22A28A22) &&
           writeHpiAndVerify(0x00000000, 0x55AA55AA);
}

bool PciBoard::loadDsp(bool encoderSetup)
{
    char path[kMaxPath] = {};
    if (!readBoardFileName(encoderSetup ? "EncSetDSPFile" : "DSPFile", encoderSetup ? "enc15.bin" : "dsp15.bin", path))
        path[0] = '\0';
    if (mLogCnc)
        mLog.printf("PciBoard::loadDsp: Opening DSP file %s", path);
    // The file is opened before the first register write, so a file that can't be opened leaves
    // the DSP as it was.
    std::FILE* file = openFirmwareFile(path, kPciDspFileLimit, "PciBoard::loadDsp");
    if (file == nullptr) {
        mLog.printf("PciBoard::loadDsp: Unable to open %s", path);
        return false;
    }
    writeUnsignedShort(kBoardControl, 0x10);
    writeUnsignedShort(kBoardControl, 0x18);
    writeUnsignedShort(kBoardControl, 0x10);
    bool ready = false;
    for (int attempt = 0; attempt < kResetAttempts && !ready; ++attempt)
        ready = resetDsp();
    if (!ready) {
        mLog.printf("PciBoard::loadDsp: Unable to write to address 0");
        std::fclose(file);
        return false;
    }

    const uint32_t programStart = pciTickMs();
    uint8_t group[4];
    uint32_t address = 0;
    long groups = 0;
    // The program goes out in groups of four bytes to rising addresses from 0; a short read ends
    // the loop.
    while (std::fread(group, 1, sizeof group, file) == sizeof group) {
        writeUnsignedShort(kHpiAddress, uint16_t(address >> 16));
        writeUnsignedShort(kHpiAddress + 2, uint16_t(address));
        // Each half word is low byte first: bytes 01 02 03 04 are written as 0x0201, then 0x0403.
        // The check below builds its halves the same way, and both must change together.
        writeUnsignedShort(kHpiData, uint16_t(group[0] | group[1] << 8));
        writeUnsignedShort(kHpiData + 2, uint16_t(group[2] | group[3] << 8));
        address += 4;
        ++groups;
    }

    const uint32_t confirmStart = pciTickMs();
    std::rewind(file);
    address = 0;
    // These count half words, two per group, so a matching image of 1024 bytes ends with correct =
    // 512.
    int correct = 0;
    int wrong = 0;
    while (std::fread(group, 1, sizeof group, file) == sizeof group) {
        const uint16_t first = uint16_t(group[0] | group[1] << 8);
        const uint16_t second = uint16_t(group[2] | group[3] << 8);
        writeUnsignedShort(kHpiAddress, uint16_t(address >> 16));
        writeUnsignedShort(kHpiAddress + 2, uint16_t(address));
        writeUnsignedShort(kHpiControl, 0x0010);
        writeUnsignedShort(kHpiControl + 2, 0x0010);
        const uint16_t readFirst = readUnsignedShort(kHpiData);
        const uint16_t readSecond = readUnsignedShort(kHpiData + 2);
        const int wrongBefore = wrong;
        (readFirst == first ? correct : wrong) += 1;
        (readSecond == second ? correct : wrong) += 1;
        if (wrong > wrongBefore && wrong < 2)
            mLog.printf("Error A:%04X%04X Wrote D:0x%04X%04X Read D:0x%04X%04X", unsigned(address >> 16),
                        unsigned(address & 0xFFFF), unsigned(first), unsigned(second), unsigned(readFirst),
                        unsigned(readSecond));
        address += 4;
    }
    std::fclose(file);

    const uint32_t startTime = pciTickMs();
    // A DSP image that reads back wrong would run as garbage: the load fails, so it is done again.
    if (wrong != 0) {
        mLog.printf("DSP Programming: correct = %d, wrong = %d", correct, wrong);
        return false;
    }
    // These writes come after the comparison, so an image that differs never gets this far.
    writeUnsignedShort(kHpiControl, 0x0002);
    writeUnsignedShort(kHpiControl + 2, 0x0002);
    writeUnsignedShort(kDspControl1C, 0);
    writeUnsignedShort(kDspReset, 0x18);
    if (mLogCnc) {
        // The unsigned tick differences are divided into seconds: 1500 ms prints as 1.500000.
        mLog.printf("Program %f Confirm %f", (confirmStart - programStart) / 1000.0,
                    (startTime - confirmStart) / 1000.0);
        mLog.printf("PciBoard::loadDsp: DSP programming complete, wrote %ld bytes", 4 * groups);
    }
    return true;
}
