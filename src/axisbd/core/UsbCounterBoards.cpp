/*
 * Turns the calls of two USB counter libraries into the board interface's counts, scale errors and
 * log lines. Both constructors load their library and bring the device up, and they log a failure
 * instead of throwing. The Fen library's call returns 0 for success and the Lyx library's calls
 * return 1, so the result tests cannot be copied from one board to the other. mDriverOpen gates
 * the Lyx board's device calls, while the Fen board calls its library whatever the initialisation
 * returned. The watches and last counts carry state from one reading to the next.
 */
#include "axisbd/core/UsbCounterBoards.h"

#include <cstdio>

namespace uc = platform::usbcounters;

// For the results -95, -95, -94 this returns true, false, true: the first failure and each change
// of code are reported, repeats are not.
bool ResultWatch::failed(int32_t result)
{
    const bool report = !mFailing || result != mLast;
    mFailing = true;
    mLast = result;
    return report;
}

bool ResultWatch::succeeded()
{
    // mLast keeps its old code here. That is harmless, because with mFailing false the next
    // failure is reported even if it has the same code.
    const bool report = mFailing;
    mFailing = false;
    return report;
}

// ---- UsbFenBd

namespace {

constexpr int32_t kInitialise = 18;
constexpr int32_t kChannelStatus = 17;
constexpr int32_t kReadCount = 31;
constexpr int32_t kUsbResetCounters = 55;
constexpr uint8_t kScaleErrorBits = 0xD8;

// Guards the three-element arrays as well as the call: a fourth axis must be turned away before it
// indexes mLastCount or a watch.
bool fenAxis(int32_t axis) { return axis >= 0 && axis < 3; }

}  // namespace

UsbFenBd::UsbFenBd()
{
    setEmuHasDsp(false);
    mBoardType = kBoardUsbLinearScale;
    setAxisBdHw(this);
    setBoardSection("Board_PCI_1");
    // The library must be loaded before the initialise call below. If that call fails, the object
    // stays usable, and later reads report their own errors through the watches.
    mLibrary.load();
    uint8_t out[uc::kLinearScaleOut] = {};
    uint8_t in[uc::kLinearScaleIn] = {};
    const int32_t result = mLibrary.call(kInitialise, 0, out, in);
    if (result != 0)
        AxisBd::mLog.printf("Error: Unable to initialize USB Fen Device, error = %s\n", errorText(result));
}

const char* UsbFenBd::errorText(int32_t result)
{
    switch (result) {
    case 1:
        return "Data Packet Header Error";
    case 2:
        return "Function Not Supported";
    case 3:
        return "Data Packet Sum Error";
    case 4:
        return "Data Packet Tail Error";
    case -96:
        return "Incorrect Operation";
    case -95:
        return "Communication Timeout";
    case -94:
        return "Can't Read From Device";
    case -93:
        return "Can't Write To Device";
    case -92:
        return "Can't Open Device";
    case -91:
        return "Driver Not Installed";
    default:
        return "Unknown Error";
    }
}

// Passes 4 as the second argument, a value no axis call uses, since those pass 1 to 3. A failure
// goes to the console when its code is new, and nothing is returned to the caller.
void UsbFenBd::resetCounters()
{
    uint8_t out[uc::kLinearScaleOut] = {};
    uint8_t in[uc::kLinearScaleIn] = {};
    const int32_t result = mLibrary.call(kUsbResetCounters, 4, out, in);
    if (result == 0) {
        if (mResetWatch.succeeded())
            std::printf("USB Fen Counters reset again\n");
        return;
    }
    if (mResetWatch.failed(result))
        std::printf("Error: Unable to Reset USB Fen Counters, error = %s\n", errorText(result));
}

bool UsbFenBd::readEncoderSignals(int32_t, uint16_t& sine, uint16_t& cosine)
{
    sine = 0;
    cosine = 0;
    return true;
}

bool UsbFenBd::getEncoderVoltages(uint16_t readings[4])
{
    for (int i = 0; i < 4; ++i)
        readings[i] = 0;
    return true;
}

// The status argument is ignored, because the error bits come from a call made here. A failed call
// gives false, so a communication fault is printed but not taken for a scale error.
bool UsbFenBd::hasScaleError(int32_t axis, uint16_t)
{
    if (!fenAxis(axis))
        return false;
    uint8_t out[uc::kLinearScaleOut] = {};
    uint8_t in[uc::kLinearScaleIn] = {};
    // The library counts channels from 1, so axes 0 to 2 become 1 to 3.
    const int32_t result = mLibrary.call(kChannelStatus, axis + 1, out, in);
    if (result == 0) {
        if (mStatusWatch[axis].succeeded())
            std::printf("USB Fen Counter %d status reads again\n", int(axis));
        // The mask 0xD8 picks bits 3, 4, 6 and 7: a status byte of 0x08 is an error, 0x27 is not.
        return (in[12] & kScaleErrorBits) != 0;
    }
    if (mStatusWatch[axis].failed(result))
        std::printf("Error: Unable to read USB Fen Counter %d, error = %s\n", int(axis), errorText(result));
    return false;
}

// Returns 0 for an axis out of range, and also when a read fails before the first good one, as the
// last counts start at 0.
int32_t UsbFenBd::readCounter(int32_t axis)
{
    if (!fenAxis(axis))
        return 0;
    uint8_t out[uc::kLinearScaleOut] = {};
    uint8_t in[uc::kLinearScaleIn] = {};
    const int32_t result = mLibrary.call(kReadCount, axis + 1, out, in);
    if (result == 0) {
        if (mCountWatch[axis].succeeded())
            std::printf("USB Fen Counter %d reads again\n", int(axis));
        // The count arrives low byte first. The bytes are joined as unsigned, since shifting into
        // a signed top bit is unsafe, and the cast then restores the sign: FE FF FF FF reads as
        // -2.
        mLastCount[axis] =
            int32_t(uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24);
        return mLastCount[axis];
    }
    if (mCountWatch[axis].failed(result))
        std::printf("Error: Unable to read USB Fen Counter %d, error = %s\n", int(axis), errorText(result));
    return mLastCount[axis];
}

// ---- LyxUsbBd

namespace {

bool lyxAxis(int32_t axis) { return axis >= 0 && axis < 3; }

}  // namespace

LyxUsbBd::LyxUsbBd()
{
    setEmuHasDsp(false);
    mBoardType = kBoardUsbLinearScale;
    setAxisBdHw(this);
    setBoardSection("Board_PCI_1");
    mLibrary.load();
    // This flag decides whether later methods touch the device and whether the destructor closes
    // it. The version and serial reads below are for the log, and their failure leaves the board
    // present.
    mDriverOpen = mLibrary.open() == 1;
    AxBdLog& log = AxisBd::mLog;
    if (!mDriverOpen) {
        log.printf("Error: Unable to initialize Lyx USB Device");
        return;
    }
    uint8_t a = 0, b = 0, c = 0, d = 0;
    int32_t result = mLibrary.firmwareVersion(a, b, c, d);
    if (result == 1)
        log.printf("Lyx USB Device firmware version = %d/%d/%d/%d", a, b, c, d);
    else
        log.printf("Error: Unable to read Lyx USB device firmware version, error = %s", resultText(result));
    uint32_t hardware = 0;
    result = mLibrary.hardwareVersion(hardware);
    if (result == 1)
        log.printf("Lyx USB Device hardware version = %d", int(hardware));
    else
        log.printf("Error: Unable to read Lyx USB device hardware version, error = %s", resultText(result));
    uint32_t serial = 0;
    result = mLibrary.serialNumber(serial);
    if (result == 1)
        log.printf("Lyx USB Device serial number = %d", int(serial));
    else
        log.printf("Error: Unable to get Lyx USB device serial number, error = %s", resultText(result));
}

LyxUsbBd::~LyxUsbBd()
{
    // The counter threads call the library: they end before it closes.
    stopThreads();
    // Only an open that returned 1 is paired with a close.
    if (mDriverOpen)
        mLibrary.close();
}

const char* LyxUsbBd::resultText(int32_t result)
{
    switch (result) {
    case 0:
        return "Driver transfer error or module time-out";
    case -1:
        return "Driver not opened";
    case -2:
        return "Driver still open but module no longer connected";
    default:
        return "Success";
    }
}

// Logs two voltages for diagnosis and returns true in each case, so a failed read does not stop
// the caller.
bool LyxUsbBd::checkEncoderVoltages()
{
    if (!mDriverOpen)
        return true;
    AxBdLog& log = AxisBd::mLog;
    uint16_t reading = 0;
    int32_t result = mLibrary.externalVoltage(reading);
    if (result == 1)
        log.printf("Lyx USB Device external voltage = %d", int(reading));
    else
        log.printf("Error: Unable to get Lyx USB device external voltage, error = %s", resultText(result));
    result = mLibrary.encoderVoltage(reading);
    if (result == 1)
        log.printf("Lyx USB Device encoder voltage = %d", int(reading));
    else
        log.printf("Error: Unable to get Lyx USB device encoder voltage, error = %s", resultText(result));
    return true;
}

void LyxUsbBd::setEncoderType(int32_t axis, int32_t type)
{
    // A negative axis would write before the table.
    if (lyxAxis(int16_t(axis)) && axis == int16_t(axis))
        mEncoderType[axis] = uint8_t(type);
}

// Reads the type stored by setEncoderType, so the type has to be set first. The table starts with
// type 1, which gives mode 3 whatever the factor is.
void LyxUsbBd::setInterpolation(int32_t axis, int32_t factor)
{
    // The library takes a 16-bit axis. Comparing with the original rejects values that the cast
    // would fold into range, such as 65537 becoming 1.
    const int16_t a = int16_t(axis);
    if (!mDriverOpen || !lyxAxis(a) || a != axis)
        return;
    uint8_t mode = 3;
    // For type 0, factors 1, 2 and 3 give modes 5, 7 and 9, and other factors give 4.
    if (mEncoderType[a] == 0) {
        switch (int16_t(factor)) {
        case 1:
            mode = 5;
            break;
        case 2:
            mode = 7;
            break;
        case 3:
            mode = 9;
            break;
        default:
            mode = 4;
            break;
        }
    }
    AxBdLog& log = AxisBd::mLog;
    int32_t result = mLibrary.setInterpolation(a, mode);
    if (result != 1)
        log.printf("Error: Unable to set Lyx USB device interpolation mode for axis %d, error = %s", int(a),
                   resultText(result));
    // The mode is read back to catch a device that accepted the call but kept another setting. A
    // mismatch is logged, with no retry.
    uint8_t readBack = 0;
    result = mLibrary.readInterpolation(a, readBack);
    if (result != 1)
        log.printf("Error: Unable to get Lyx USB device interpolation mode for axis %d, error = %s", int(a),
                   resultText(result));
    else if (readBack != mode)
        log.printf("Error: Lyx USB device interpolation set to %d instead of %d", int(readBack), int(mode));
}

bool LyxUsbBd::readEncoderSignals(int32_t, uint16_t& sine, uint16_t& cosine)
{
    sine = 0;
    cosine = 0;
    return true;
}

bool LyxUsbBd::getEncoderVoltages(uint16_t readings[4])
{
    uint16_t reading = 0;
    if (mDriverOpen) {
        const int32_t result = mLibrary.encoderVoltage(reading);
        if (result != 1)
            AxisBd::mLog.printf("Error: Unable to get Lyx USB device encoder voltage, error = %s", resultText(result));
    }
    // The device gives one encoder voltage, so the four slots carry the same value, 0 when the
    // driver is not open.
    for (int i = 0; i < 4; ++i)
        readings[i] = reading;
    AxisBd::mLog.printf("LyxUsbBd::getEncoderVoltages exit");
    return true;
}

// Returns nothing to the caller: after a failed latch the counters can still be read, and the log
// is the sign that something went wrong.
void LyxUsbBd::latchCounters()
{
    if (!mDriverOpen)
        return;
    const int32_t result = mLibrary.latchCounters();
    if (result == 1) {
        if (mLatchWatch.succeeded())
            AxisBd::mLog.printf("Lyx USB Device counters latch again");
        return;
    }
    if (mLatchWatch.failed(result))
        AxisBd::mLog.printf("Error: Unable to latch Lyx USB Device counters, error = %s", resultText(result));
}

int32_t LyxUsbBd::readCounter(int32_t axis)
{
    // The range is checked on the full 32-bit axis, so the cast to 16 bits below cannot change it.
    if (!mDriverOpen || !lyxAxis(axis))
        return 0;
    int32_t count = 0;
    const int32_t result = mLibrary.readCounter(int16_t(axis), count);
    if (result == 1) {
        if (mCountWatch[axis].succeeded())
            AxisBd::mLog.printf("Lyx USB Device counter for axis %d reads again", int(axis));
        mLastCount[axis] = count;
        return count;
    }
    if (mCountWatch[axis].failed(result))
        AxisBd::mLog.printf("Error: Unable to read Lyx USB Device counter for axis %d, error = %s", int(axis),
                            resultText(result));
    return mLastCount[axis];
}
