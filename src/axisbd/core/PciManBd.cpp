/*
 * Runs the manual machine's counter board through 16-bit registers and clocks its converters bit
 * by bit over two serial lines. Settings that share a register are kept in member copies, because
 * reading the same offset reaches another register; a setter changes its own bits in the copy and
 * writes the whole word. Offsets, lamp levels and gains are shifted out highest value bit first,
 * while signals and voltages are shifted in as 12-bit readings. Each transfer holds the serial
 * lock from its first write to its last, since an interleaved write would corrupt the bit
 * sequence. The copies themselves are not covered by that lock.
 */
#include "axisbd/core/PciManBd.h"

#include "axisbd/core/BoardWarning.h"

#include <cstdio>

namespace {

// Write registers.
constexpr uint32_t kProbeInterrupt = 4;
constexpr uint32_t kReferenceMarkMode = 8;
constexpr uint32_t kEncoderTypeA = 10;
constexpr uint32_t kLineB = 14;
constexpr uint32_t kResetCounters = 16;
constexpr uint32_t kAcknowledge = 18;
constexpr uint32_t kClearAxisErrors = 20;
constexpr uint32_t kLatch = 22;
constexpr uint32_t kInterruptEnable = 24;
constexpr uint32_t kImpedance = 32;
constexpr uint32_t kLampEnables = 34;
constexpr uint32_t kEncoderTypeB = 36;
constexpr uint32_t kInterpolation01 = 40;
constexpr uint32_t kInterpolation23 = 42;
// Read registers.
constexpr uint32_t kInterruptStatus = 20;
constexpr uint32_t kConverterOutputs = 22;
constexpr uint32_t kAxisStatus = 24;
constexpr uint32_t kProbeInput = 26;
constexpr uint32_t kInputLineWord = 32;

constexpr int kSignalPolls = 4096;
constexpr uint16_t kManNoReading = 0x7FFF;

bool validManAxis(int32_t axis) { return axis >= 0 && axis <= 3; }

// A two-bit setting: 1, 2 or 3, anything else 0.
uint16_t manTwoBits(int32_t value) { return value >= 1 && value <= 3 ? uint16_t(value) : 0; }

// The pause between the writes of line A; the converters need about this long.
void shortDelay()
{
    // The volatile counter keeps the compiler from removing the loop. Its length in time depends
    // on the processor's speed.
    volatile int spins = 0;
    while (spins < 10000)
        spins = spins + 1;
}

}  // namespace

PciManBd::PciManBd()
{
    ManualBd::setAxisBdHw(static_cast<PciBoard*>(this));
    setLogging(isLogCncOn());
}

PciManBd::~PciManBd()
{
    // The threads are stopped while this object's registers and serial lock still exist. The
    // interrupt register is then written only if the driver is open.
    stopThreads();
    if (isDriverOpen())
        enableInterrupts(false);
}

bool PciManBd::prepareBoardForLoading()
{
    char section[32];
    std::snprintf(section, sizeof section, "Board_PCI_%u", unsigned(mPciRevision & 0xFFFF));
    setBoardSection(section);
    return PciBoard::prepareBoardForLoading();
}

void PciManBd::resetCounters() { writeUnsignedShort(kResetCounters, 0); }
void PciManBd::acknowledgeInterrupt() { writeUnsignedShort(kAcknowledge, 0); }
void PciManBd::clearAxisErrors() { writeUnsignedShort(kClearAxisErrors, 0); }
void PciManBd::latchCounters() { writeUnsignedShort(kLatch, 0); }
uint16_t PciManBd::readInputLines() { return readUnsignedShort(kInputLineWord); }
uint16_t PciManBd::readAxisStatus() { return readUnsignedShort(kAxisStatus); }
uint16_t PciManBd::readInterruptStatus() { return readUnsignedShort(kInterruptStatus); }
bool PciManBd::readProbeInput() { return (readUnsignedShort(kProbeInput) & 0x0002) != 0; }

int32_t PciManBd::readCounter(int32_t axis)
{
    if (!validManAxis(axis))
        return 0;
    // Each axis has a low half and, two bytes on, a high half: axis 2 is read at 14 and then 12.
    // Halves 0xFFFF and 0xFFFE combine to -2.
    const uint32_t offset = 4 + 4 * uint32_t(axis);
    const uint32_t high = readUnsignedShort(offset + 2);
    return int32_t(high << 16 | readUnsignedShort(offset));
}

bool PciManBd::hasScaleError(int32_t axis, uint16_t status)
{
    // An invalid axis is treated as axis 0 here, unlike in the setters, which ignore it.
    if (!validManAxis(axis))
        axis = 0;
    // Four status bits belong to each axis. Bit 1 is an error for both encoder types, bit 3 only
    // while the axis's type bit is clear. Status 0x0080 for axis 1 gives nibble 8, an error unless
    // setEncoderType has set that axis to a nonzero type.
    const uint16_t nibble = uint16_t(status >> (4 * axis) & 0xF);
    const bool typeA = (mEncoderTypeA >> (3 + axis) & 1) != 0;
    return (nibble & 0x2) != 0 || ((nibble & 0x8) != 0 && !typeA);
}

void PciManBd::setEncoderType(int32_t axis, int32_t type)
{
    if (!validManAxis(axis))
        return;
    // The two registers hold the same choice at different places, bits 3-6 in one and 0-3 in the
    // other: axis 2 uses 0x20 and 0x04. Any nonzero type sets both, and hasScaleError relies on
    // the first.
    const uint16_t a = uint16_t(1 << (3 + axis));
    const uint16_t b = uint16_t(1 << axis);
    mEncoderTypeA = type != 0 ? uint16_t(mEncoderTypeA | a) : uint16_t(mEncoderTypeA & ~a);
    mEncoderTypeB = type != 0 ? uint16_t(mEncoderTypeB | b) : uint16_t(mEncoderTypeB & ~b);
    writeUnsignedShort(kEncoderTypeA, mEncoderTypeA);
    writeUnsignedShort(kEncoderTypeB, mEncoderTypeB);
}

void PciManBd::setInterpolation(int32_t axis, int32_t factor)
{
    if (!validManAxis(axis))
        return;
    // Two axes share a register, the odd one in the high byte. Axis 3 with factor 2 puts 0x12 in
    // the high byte of mInterpolation23 and leaves axis 2 alone; a factor outside 1-3 gives 0x10.
    uint16_t& shadow = axis < 2 ? mInterpolation01 : mInterpolation23;
    const int shift = 8 * (axis & 1);
    shadow = uint16_t((shadow & ~(0xFF << shift)) | (0x10 + manTwoBits(factor)) << shift);
    writeUnsignedShort(axis < 2 ? kInterpolation01 : kInterpolation23, shadow);
}

void PciManBd::setImpedance(int32_t axis, int32_t value)
{
    if (!validManAxis(axis))
        return;
    // Two bits per axis from bit 8 up: axis 1 with value 3 sets 0x0C00.
    const int shift = 8 + 2 * axis;
    mImpedance = uint16_t((mImpedance & ~(3 << shift)) | manTwoBits(value) << shift);
    writeUnsignedShort(kImpedance, mImpedance);
}

void PciManBd::setEncoderGain(int32_t axis, int32_t channel, int32_t gain)
{
    if (!validManAxis(axis))
        return;
    std::lock_guard<std::mutex> lock(mSerialLock);
    writeUnsignedShort(kLineB, 0x3C);
    // Bits 2-5 select an axis by going low, so axis 1 gives 0x34 and 0x3C selects none. Bit 0
    // carries the data and bit 1 is raised after each data bit has been set. Ten bits go out: a 0,
    // the channel, then the low eight bits of gain, highest first.
    const uint16_t select = uint16_t(0x3C & ~(1 << (2 + axis)));
    writeUnsignedShort(kLineB, select);
    writeUnsignedShort(kLineB, uint16_t(select + 2));
    const uint16_t c = channel != 0 ? 1 : 0;
    writeUnsignedShort(kLineB, uint16_t(select + c));
    writeUnsignedShort(kLineB, uint16_t(select + c + 2));
    for (int bit = 7; bit >= 0; --bit) {
        const uint16_t b = uint16_t(gain >> bit & 1);
        writeUnsignedShort(kLineB, uint16_t(select + b));
        writeUnsignedShort(kLineB, uint16_t(select + b + 2));
    }
    writeUnsignedShort(kLineB, select);
    writeUnsignedShort(kLineB, 0x3C);
}

void PciManBd::offsetConverterWrite(uint32_t address, uint32_t value)
{
    std::lock_guard<std::mutex> lock(mSerialLock);
    writeLineA(0x10);
    writeLineA(0x11);
    // Address bit 3 goes out ahead of the loop, followed by the three low address bits and twelve
    // value bits. Address 9 with value 15 sends a 1 and then the 15 bits of 0x100F.
    const bool top = (address >> 3 & 1) != 0;
    writeLineA(top ? 0x31 : 0x11);
    shortDelay();
    writeLineA(top ? 0x21 : 0x01);
    const uint32_t bits = (address & 0x7) << 12 | (value & 0xFFF);
    for (int bit = 14; bit >= 0; --bit) {
        const bool set = (bits >> bit & 1) != 0;
        // Bit 5 is the data and is set up while bit 4 is high; bit 4 then drops with the data
        // unchanged.
        writeLineA(set ? 0x30 : 0x10);
        shortDelay();
        writeLineA(set ? 0x20 : 0x00);
    }
    writeLineA(0x10);
}

void PciManBd::setEncoderOffset(int32_t axis, int32_t channel, int32_t offset)
{
    // Two addresses per axis, 0 to 7 in all: axis 3, channel 1 is address 7. A negative offset
    // keeps its low twelve bits, so -1 is sent as 0xFFF.
    if (validManAxis(axis))
        offsetConverterWrite(uint32_t(2 * axis + (channel != 0 ? 1 : 0)), uint32_t(offset));
}

void PciManBd::initializeDacs()
{
    offsetConverterWrite(8, 6);
    offsetConverterWrite(9, 15);
}

void PciManBd::setLampLevel(int32_t lamp, int32_t level)
{
    const uint32_t number = uint32_t(lamp) & 0xF;
    const uint32_t bits = (number & 0x7) << 12 | (uint32_t(level) & 0xFFF);
    // The start sequence sets 0x40 for every number, but the 15 bits that follow keep it only for
    // 8 and 9. The rest of the transfer has the layout of offsetConverterWrite.
    const uint16_t f = number == 8 || number == 9 ? 0x40 : 0;
    {
        std::lock_guard<std::mutex> lock(mSerialLock);
        writeLineA(0x10);
        writeLineA(0x50);
        const bool top = (number >> 3 & 1) != 0;
        writeLineA(top ? 0x70 : 0x50);
        shortDelay();
        writeLineA(top ? 0x60 : 0x40);
        for (int bit = 14; bit >= 0; --bit) {
            const bool set = (bits >> bit & 1) != 0;
            writeLineA(uint16_t(f + (set ? 0x30 : 0x10)));
            shortDelay();
            writeLineA(uint16_t(f + (set ? 0x20 : 0x00)));
        }
        writeLineA(0x10);
    }
    // Numbers 8 and 9, used by initializeLamps, have no enable bit, so they end here.
    if (lamp < 0 || lamp > 7)
        return;
    // The enable bits are inverted, a set bit switching a lamp off. Level 0 for lamp 2 sets
    // 0x0400, and any level with nonzero low twelve bits clears it.
    const uint16_t disable = uint16_t(1 << (8 + lamp));
    mLampEnables = (level & 0xFFF) != 0 ? uint16_t(mLampEnables & ~disable) : uint16_t(mLampEnables | disable);
    writeUnsignedShort(kLampEnables, mLampEnables);
}

void PciManBd::setLampEnables(const bool enables[8])
{
    for (int n = 0; n < 8; ++n) {
        const uint16_t disable = uint16_t(1 << (8 + n));
        mLampEnables = enables[n] ? uint16_t(mLampEnables & ~disable) : uint16_t(mLampEnables | disable);
    }
    writeUnsignedShort(kLampEnables, mLampEnables);
}

void PciManBd::initializeLamps()
{
    // The order decides the end state: numbers 8 and 9 are written first, then all lamps are
    // enabled, and the level 0 writes disable each again, leaving mLampEnables at 0xFF00.
    setLampLevel(8, 6);
    setLampLevel(9, 15);
    const bool all[8] = {true, true, true, true, true, true, true, true};
    setLampEnables(all);
    for (int32_t n = 0; n < 8; ++n)
        setLampLevel(n, 0);
}

void PciManBd::setReferenceMarkMode(int32_t axis, bool interrupt, bool capture, bool typeFlag)
{
    if (!validManAxis(axis))
        return;
    // All three bits of the axis are cleared first, so a flag passed as false switches off what an
    // earlier call set. Axis 1 with interrupt and capture gives 0x0220.
    mReferenceMarkMode &= uint16_t(~(1 << axis | 1 << (4 + axis) | 1 << (8 + axis)));
    if (typeFlag)
        mReferenceMarkMode |= uint16_t(1 << axis);
    if (capture)
        mReferenceMarkMode |= uint16_t(1 << (4 + axis));
    if (interrupt)
        mReferenceMarkMode |= uint16_t(1 << (8 + axis));
    writeUnsignedShort(kReferenceMarkMode, mReferenceMarkMode);
}

void PciManBd::configureProbeInterrupt(bool on)
{
    // The active level is taken at the time of the call and chooses bit 15, so a later change of
    // level needs another call.
    mProbeInterrupt = on ? (probeActiveLevel() ? 0xC010 : 0x4010) : 0;
    writeUnsignedShort(kProbeInterrupt, mProbeInterrupt);
}

void PciManBd::enableInterrupts(bool on) { writeUnsignedShort(kInterruptEnable, on ? 8 : 0); }

bool PciManBd::readEncoderSignals(int32_t axis, uint16_t& first, uint16_t& second)
{
    bool done = false;
    {
        std::lock_guard<std::mutex> lock(mSerialLock);
        writeLineA(0x00);
        writeLineA(0x26);
        shortDelay();
        writeLineA(0x36);
        // The three low bits of the axis go out in the order 0, 2, 1: axis 3 is sent as 1, 0, 1.
        for (int bit : {0, 2, 1}) {
            const bool set = (axis >> bit & 1) != 0;
            writeLineA(set ? 0x26 : 0x06);
            shortDelay();
            writeLineA(set ? 0x36 : 0x16);
        }
        for (int i = 0; i < 4; ++i) {
            writeLineA(0x26);
            shortDelay();
            writeLineA(0x36);
        }
        writeLineA(0x06);
        // Both ready bits must be up in the same read. The poll is bounded, so a silent converter
        // ends in two 0x7FFF readings and false instead of holding the lock forever.
        for (int i = 0; i < kSignalPolls && !done; ++i)
            done = (readUnsignedShort(kConverterOutputs) & 0x18) == 0x18;
        if (done) {
            writeLineA(0x16);
            first = 0;
            second = 0;
            // Both converters shift out together, highest bit first, one on output bit 0 and the
            // other on bit 1. Twelve bits reach at most 0x0FFF, so a real reading can't be
            // mistaken for 0x7FFF.
            for (int bit = 11; bit >= 0; --bit) {
                writeLineA(0x06);
                writeLineA(0x16);
                shortDelay();
                const uint16_t outputs = readUnsignedShort(kConverterOutputs);
                first = uint16_t(first | (outputs & 1) << bit);
                second = uint16_t(second | (outputs >> 1 & 1) << bit);
            }
            for (uint16_t v : {0x06, 0x16, 0x06, 0x16, 0x06, 0x16, 0x06, 0x00})
                writeLineA(v);
        } else {
            first = kManNoReading;
            second = kManNoReading;
        }
    }
    if (isLogCncOn())
        ManualBd::mLog.printf("Axis: %d, ADC1: 0x%04X, ADC2: 0x%04X", int(axis), unsigned(first), unsigned(second));
    return done;
}

// Unlike readEncoderSignals, this polls no ready bits and relies on the pauses alone, so it can't
// report a failure. The result lies between 0 and 0x0FFF.
uint16_t PciManBd::readVoltage(int32_t code)
{
    std::lock_guard<std::mutex> lock(mSerialLock);
    writeLineA(0x00);
    shortDelay();
    writeLineA(0x28);
    shortDelay();
    writeLineA(0x38);
    shortDelay();
    // Bits go out in the order 0, 2, 1, and bit 3 is not sent: code 13 gives 1, 1, 0 and code 14
    // gives 0, 1, 1.
    for (int bit : {0, 2, 1}) {
        const bool set = (code >> bit & 1) != 0;
        writeLineA(set ? 0x28 : 0x08);
        shortDelay();
        writeLineA(set ? 0x38 : 0x18);
        // The last bit needs no pause here because the next loop begins with one.
        if (bit != 1)
            shortDelay();
    }
    for (int i = 0; i < 4; ++i) {
        shortDelay();
        writeLineA(0x28);
        shortDelay();
        writeLineA(0x38);
    }
    shortDelay();
    writeLineA(0x08);
    shortDelay();
    writeLineA(0x18);
    uint16_t reading = 0;
    for (int bit = 11; bit >= 0; --bit) {
        shortDelay();
        writeLineA(0x08);
        shortDelay();
        writeLineA(0x18);
        reading = uint16_t(reading | (readUnsignedShort(kConverterOutputs) >> 2 & 1) << bit);
    }
    for (int i = 0; i < 3; ++i) {
        shortDelay();
        writeLineA(0x08);
        shortDelay();
        writeLineA(0x18);
    }
    shortDelay();
    writeLineA(0x08);
    shortDelay();
    writeLineA(0x00);
    return reading;
}

bool PciManBd::getEncoderVoltages(uint16_t readings[4])
{
    for (int i = 0; i < 4; ++i)
        readings[i] = kManNoReading;  // -5 V is not measured on this board.
    // Codes 13, 14 and 15 are read in turn. The lock is released between them, so another transfer
    // may come in between two voltages.
    for (int32_t i = 0; i < 3; ++i)
        readings[i] = readVoltage(i + 13);
    if (isLogCncOn())
        ManualBd::mLog.printf("V1: 0x%04X, V2: 0x%04X, V3: 0x%04X, V4: 0x%04X", unsigned(readings[0]),
                              unsigned(readings[1]), unsigned(readings[2]), unsigned(readings[3]));
    return true;
}

bool PciManBd::checkEncoderVoltages()
{
    uint16_t r[4];
    // The first conversion is discarded.
    if (!getEncoderVoltages(r) || !getEncoderVoltages(r)) {
        ManualBd::mLog.printf("PciManBd::checkEncoderVoltages: Read failure");
        return false;
    }
    char text[96];
    // The returned pointer refers to text above, which has to outlive the warning shown at the
    // end.
    auto shortText = [&](const char* supply, double volts) {
        std::snprintf(text, sizeof text, "Potential Encoder Cable Short: %s Volts reads as %.2f Volts", supply, volts);
        return text;
    };
    // The first supply that fails is the one reported. For +12 V the limit 0x920 is 2336 * 15 /
    // 4096, about 8.55 V; for +5 V the accepted range 0x320 to 0x780 is about 2.93 to 7.03 V. The
    // test for 0x7FFF comes first, since that value would pass the +12 V limit.
    const char* problem = nullptr;
    if (r[0] == kManNoReading)
        problem = "Unable to read +12 Volts";
    else if (r[0] < 0x920)
        problem = shortText("+12", int16_t(r[0]) * 15.0 / 4096);
    else if (r[1] == kManNoReading)
        problem = "Unable to read -12 Volts";
    else if (r[1] > 0x740)
        problem = shortText("-12", int16_t(r[1]) * 25.0 / 4096);
    else if (r[2] == kManNoReading)
        problem = "Unable to read +5 Volts";
    else if (r[2] < 0x320 || r[2] > 0x780)
        problem = shortText("+5", int16_t(r[2]) * 15.0 / 4096);
    if (problem == nullptr)
        return true;
    showBoardWarning(problem, "PciManBd::checkEncoderVoltages");
    return false;
}
