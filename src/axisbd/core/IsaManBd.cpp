/*
 * Runs the manual machine's counter board through the indexed registers that IsaBoard provides.
 * Setters change one axis's bits in a shadow member and write the whole shadow out, so the other
 * axes keep their settings. The interrupt methods share two shadows, mInterruptControl for
 * register 2 and mControl for the control port, and the reference-mark shadow decides whether the
 * control bit may be cleared. Voltage and signal reads start a conversion, poll status register 3
 * a limited number of times, then fetch the result a byte at a time.
 */
#include "axisbd/core/IsaManBd.h"

#include "axisbd/core/BoardWarning.h"

#include <cstdio>

namespace {

constexpr uint32_t kManControlPort = 4;
constexpr int kConverterPolls = 1000;
constexpr uint16_t kNoReading = 0x7FFF;

bool validAxis(int32_t axis) { return axis >= 0 && axis <= 3; }
// Values outside 1 to 3 become 0 and are not cut down, so they cannot spill into a neighbouring
// field.
uint16_t twoBits(int32_t value) { return value >= 1 && value <= 3 ? uint16_t(value) : 0; }

}  // namespace

IsaManBd::IsaManBd()
{
    ManualBd::setAxisBdHw(static_cast<IsaBoard*>(this));
    setLogging(isLogCncOn());
}

IsaManBd::~IsaManBd()
{
    // Done here because the IsaBoard base is destroyed before ManualBd, and register access needs
    // it alive.
    stopThreads();
    if (isDriverOpen())
        enableInterrupts(false);
}

// Gathers one bit per axis into a layout with four bits per axis, which hasScaleError relies on.
// Axis 2 comes from bit 13 of register 5 and lands in bit 9, which is 1 + 4 * 2.
uint16_t IsaManBd::readAxisStatus()
{
    const uint16_t r5 = readIndexedRegister(5);
    const uint16_t r6 = readIndexedRegister(6);
    uint16_t status = 0;
    status |= (r5 >> 5 & 1) << 1;
    status |= (r5 >> 9 & 1) << 5;
    status |= (r5 >> 13 & 1) << 9;
    status |= (r6 >> 2 & 1) << 13;
    return status;
}

bool IsaManBd::hasScaleError(int32_t axis, uint16_t status)
{
    return validAxis(axis) && (status >> (1 + 4 * axis) & 1) != 0;
}

int32_t IsaManBd::readCounter(int32_t axis)
{
    if (!validAxis(axis))
        return 0;
    // One lock spans both halves, so no other locked access falls between them. Axis 1 uses
    // registers 11 and 10; halves 0xFFFF and 0xFFFE combine to -2.
    std::lock_guard<std::recursive_mutex> lock(mRegisterLock);
    const uint32_t high = readIndexedRegisterUnlocked(uint16_t(9 + 2 * axis));
    return int32_t(high << 16 | readIndexedRegisterUnlocked(uint16_t(8 + 2 * axis)));
}

void IsaManBd::setEncoderType(int32_t axis, int32_t type)
{
    if (!validAxis(axis))
        return;
    const uint16_t bit = uint16_t(1 << (3 + axis));
    mEncoderType = type != 0 ? uint16_t(mEncoderType | bit) : uint16_t(mEncoderType & ~bit);
    writeIndexedRegister(16, mEncoderType);
}

void IsaManBd::setInterpolation(int32_t axis, int32_t factor)
{
    if (!validAxis(axis))
        return;
    // Each axis has a field three bits apart and two bits wide. Axis 1 with factor 2 clears 0x18
    // and sets 0x10.
    const int shift = 3 * axis;
    mInterpolation = uint16_t((mInterpolation & ~(3 << shift)) | twoBits(factor) << shift);
    writeIndexedData(49, mInterpolation);
}

void IsaManBd::setImpedance(int32_t axis, int32_t value)
{
    if (!validAxis(axis))
        return;
    const int shift = 3 * axis;
    // Only the two value bits change; the third bit of each group is the converter select that
    // setEncoderGain drives in the same register.
    mImpedance = uint16_t((mImpedance & ~(3 << shift)) | twoBits(value) << shift);
    writeIndexedData(50, mImpedance);
}

// Shifts ten bits out serially through register 21 while the axis's select bit is low: a 0, the
// channel, then the low eight bits of the gain, highest first. Each bit is written with bit 1 low
// and again with it high. Axis 1, channel 1, gain 0x80 lowers select 0x20 and sends 0, 1, 1 and
// seven zeros.
void IsaManBd::setEncoderGain(int32_t axis, int32_t channel, int32_t gain)
{
    if (!validAxis(axis))
        return;
    std::lock_guard<std::recursive_mutex> lock(mRegisterLock);
    const uint16_t select = uint16_t(1 << (2 + 3 * axis));
    mImpedance &= uint16_t(~select);
    writeIndexedDataUnlocked(50, mImpedance);
    writeIndexedRegisterUnlocked(21, 0);
    writeIndexedRegisterUnlocked(21, 2);
    const uint16_t c = channel != 0 ? 1 : 0;
    writeIndexedRegisterUnlocked(21, c);
    writeIndexedRegisterUnlocked(21, uint16_t(c + 2));
    for (int bit = 7; bit >= 0; --bit) {
        const uint16_t b = uint16_t(gain >> bit & 1);
        writeIndexedRegisterUnlocked(21, b);
        writeIndexedRegisterUnlocked(21, uint16_t(b + 2));
    }
    writeIndexedRegisterUnlocked(21, 0);
    mImpedance |= select;
    writeIndexedDataUnlocked(50, mImpedance);
}

// Each axis has two neighbouring registers: axis 2, channel 1 is 69. A negative offset is sent as
// its low 16 bits, so -1 becomes 0xFFFF.
void IsaManBd::setEncoderOffset(int32_t axis, int32_t channel, int32_t offset)
{
    if (validAxis(axis))
        writeIndexedDataHigh(uint16_t(64 + 2 * axis + (channel != 0 ? 1 : 0)), uint16_t(offset));
}

void IsaManBd::setReferenceMarkMode(int32_t axis, bool interrupt, bool capture, bool typeFlag)
{
    if (!validAxis(axis))
        return;
    // Three groups of four bits hold the type flag, capture and interrupt settings; axis 1 with
    // all three on is 0x222.
    mReferenceMarkMode &= uint16_t(~(1 << axis | 1 << (4 + axis) | 1 << (8 + axis)));
    if (typeFlag)
        mReferenceMarkMode |= uint16_t(1 << axis);
    if (capture)
        mReferenceMarkMode |= uint16_t(1 << (4 + axis));
    if (interrupt)
        mReferenceMarkMode |= uint16_t(1 << (8 + axis));
    if (interrupt) {
        mControl |= 0x0008;
        writeIndexedRegister(23, mReferenceMarkMode);
        writeUnsignedShort(kManControlPort, mControl);
    } else {
        writeIndexedRegister(23, mReferenceMarkMode);
        // The shadow must already be updated, because enableInterrupts checks it for other axes
        // that still use reference-mark interrupts.
        enableInterrupts(probeSource() != 0);
    }
}

void IsaManBd::configureProbeInterrupt(bool on)
{
    // Keeps bits 0 to 2 and 11 to 14, so the 0x4000 enable set by enableInterrupts survives. From
    // 0x4000, switching on gives 0x4410, or 0xC410 when probeActiveLevel is false; switching off
    // gives 0x4600.
    mInterruptControl &= 0x7807;
    if (on) {
        mInterruptControl |= 0x0410;
        if (!probeActiveLevel())
            mInterruptControl |= 0x8000;
    } else {
        mInterruptControl |= 0x0600;
    }
    writeIndexedRegister(2, mInterruptControl);
}

void IsaManBd::enableInterrupts(bool on)
{
    if (on) {
        mInterruptControl |= 0x4000;
        mControl |= 0x0008;
    } else {
        mInterruptControl &= uint16_t(~0x4000);
        // A reference-mark interrupt keeps the line.
        if ((mReferenceMarkMode & 0x0F00) == 0)
            mControl &= uint16_t(~0x0008);
    }
    writeIndexedRegister(2, mInterruptControl);
    writeUnsignedShort(kManControlPort, mControl);
}

bool IsaManBd::readEncoderSignals(int32_t axis, uint16_t& first, uint16_t& second)
{
    // Set before any early return, so a bad axis or a timeout leaves both outputs marked as
    // unread.
    first = kNoReading;
    second = kNoReading;
    if (!validAxis(axis))
        return false;
    writeIndexedDataHigh(35, uint16_t(axis + 8));
    bool done = false;
    for (int i = 0; i < kConverterPolls && !done; ++i) {
        const uint16_t status = readIndexedRegister(3);
        done = (status & 0x0010) == 0 || (status & 0x0020) == 0;
    }
    if (!done)
        return false;
    // Two reads of the result register: the high byte, then the low byte.
    auto result = [&](uint16_t index) {
        // The two reads stay in separate statements because C++ does not fix the order in which
        // the operands of | are evaluated, and swapped reads would swap the bytes.
        const uint16_t high = uint16_t(readIndexedRegisterHigh(index) & 0xFF);
        return uint16_t(high << 8 | (readIndexedRegisterHigh(index) & 0xFF));
    };
    first = result(32);
    second = result(33);
    return true;
}

bool IsaManBd::getEncoderVoltages(uint16_t readings[4])
{
    for (int i = 0; i < 4; ++i)
        readings[i] = kNoReading;  // -5 V is not measured on this board.
    for (int32_t channel = 0; channel < 3; ++channel) {
        writeIndexedDataHigh(34, uint16_t(channel + 13));
        bool done = false;
        for (int i = 0; i < kConverterPolls && !done; ++i)
            done = (readIndexedRegister(3) & 0x0040) == 0;
        // Channels already read keep their values; this one and later ones stay at kNoReading.
        if (!done)
            return false;
        const uint16_t high = uint16_t(readIndexedRegisterHigh(34) & 0xFF);
        readings[channel] = uint16_t(high << 8 | (readIndexedRegisterHigh(34) & 0xFF));
    }
    return true;
}

bool IsaManBd::checkEncoderVoltages()
{
    uint16_t r[4];
    if (!getEncoderVoltages(r)) {
        ManualBd::mLog.printf("IsaManBd::checkEncoderVoltages: Read failure");
        return false;
    }
    // Declared outside the lambda because problem may point into it until the warning is shown.
    char text[96];
    auto shortText = [&](const char* supply, uint16_t reading) {
        std::snprintf(text, sizeof text, "Potential Encoder Cable Short: %s Volts reads as %.2f Volts", supply,
                      int16_t(reading) * 12.5 / 1024);
        return text;
    };
    const char* problem = nullptr;
    // Reports only the first problem found. The missing-reading test comes before the limits,
    // since 0x7FFF would otherwise pass as a good +12 V. One count is 12.5 / 1024 volts, so the
    // limit of 700 is about 8.5 V, and 200 to 600 is about 2.4 to 7.3 V.
    if (r[0] == kNoReading)
        problem = "Unable to read +12 Volts";
    else if (r[0] < 700)
        problem = shortText("+12", r[0]);
    else if (r[1] == kNoReading)
        problem = "Unable to read -12 Volts";
    else if (r[1] > 0xFD44)  // -699 to -1: the supply is near 0 V (a short)
        problem = shortText("-12", r[1]);
    else if (r[2] == kNoReading)
        problem = "Unable to read +5 Volts";
    else if (r[2] < 200 || r[2] > 600)
        problem = shortText("+5", r[2]);
    if (problem == nullptr)
        return true;
    showBoardWarning(problem, "IsaManBd::checkEncoderVoltages");
    return false;
}
