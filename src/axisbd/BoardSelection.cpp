/*
 * Picks the one board the program works with and supplies a counter model that needs no hardware.
 * createEmulatedBoard asks the installed factory for a type code; the factory makes the board and
 * hands it to useCncBoard or useManualBoard, which move the global pointers off the default
 * instances. The first board keeps its place: later calls have no effect until resetBoardPointers.
 * The model answers getCounts from values set by its caller and readEncoderSignals from a running
 * angle.
 */
#include "axisbd/BoardSelection.h"

#include "axisbd/ManualBd.h"

#include <cmath>
#include <new>

namespace {

bool createCounterModel(int32_t type)
{
    if (type != kBoardEmbeddedCnc)
        return false;
    // The nothrow form turns a failed allocation into a false answer, which createEmulatedBoard
    // passes on, instead of an exception.
    CounterModelBd* board = new (std::nothrow) CounterModelBd();
    if (board == nullptr)
        return false;
    useCncBoard(board, nullptr);
    return true;
}

BoardFactory gFactory{createCounterModel};

// Selection's own log client.
AxBdLog gSelectionLog;

const char* createdText(int32_t type)
{
    switch (type) {
    case kBoardPciCnc:
        return "Using Emulated PCI Cnc Axis Board";
    case kBoardPci2DCnc:
        return "Using Emulated PCI 2D Cnc Axis Board";
    case kBoardPciDsp:
        return "Using Emulated PCI Dsp Axis Board";
    case kBoardPci2DDsp:
        return "Using Emulated PCI 2D Dsp Axis Board";
    case kBoardIsaCnc:
        return "Using Emulated ISA Cnc Axis Board";
    case kBoardUsbLinearScale:
        return "Using External Manual USB Fen Device";
    case kBoardUsbEncoder:
        return "Using External Lyx Manual USB Device";
    case kBoardEmbeddedManual:
        return "Using Emulated Embedded Manual Axis Board";
    case kBoardEmbeddedCnc:
        return "Using Emulated Embedded Cnc Axis Board";
    case kBoardPciManual:
        return "Using Emulated PCI Manual Axis Board";
    case kBoardPci2DManual:
        return "Using Emulated PCI 2D Manual Axis Board";
    default:
        return "Using Emulated ISA Manual Axis Board";
    }
}

}  // namespace

void setBoardFactory(const BoardFactory& factory)
{
    // A null create falls back to the counter model, so gFactory.create is never null and
    // createEmulatedBoard can call it untested.
    gFactory.create = factory.create != nullptr ? factory.create : createCounterModel;
}

// Sets the CNC view and the general view together; gManualBd keeps its default instance. hw is
// stored untested, and createCounterModel passes null.
void useCncBoard(CncBd* board, AxisBdHw* hw)
{
    if (board == nullptr || isAxisBoardSelected())
        return;
    gCncBd = board;
    gAxisBd = board;
    gAxisBdHw = hw;
}

void useManualBoard(ManualBd* board, AxisBdHw* hw)
{
    if (board == nullptr || isAxisBoardSelected())
        return;
    gManualBd = board;
    gAxisBd = board;
    gAxisBdHw = hw;
}

bool createEmulatedBoard(int32_t type)
{
    if (isAxisBoardSelected())
        return false;
    // A true answer alone is not enough: a factory that installed no board leaves the default
    // instance in place, and that counts as failure, without a log line.
    if (!gFactory.create(type) || !isAxisBoardSelected())
        return false;
    gSelectionLog.printf("%s", createdText(type));
    return true;
}

bool CounterModelBd::registerReturnFunction(int32_t index, BoardUserData userData, BoardReturnFunction function)
{
    return mReturnFunctions.set(index, userData, function);
}

void CounterModelBd::clearReturnFunction(int32_t index) { mReturnFunctions.clear(index); }

// Pending error flags stay as they are; getCounts is what clears them.
void CounterModelBd::resetCounters()
{
    for (int32_t& c : mCounts)
        c = 0;
}

bool CounterModelBd::readReferenceMark(int32_t, int32_t& count, bool& flag, double& value)
{
    count = 0;
    flag = false;
    value = 0.0;
    return true;
}

bool CounterModelBd::getCounts(int32_t counts[4], int32_t second[4], bool errors[4])
{
    for (int i = 0; i < 4; ++i) {
        counts[i] = mCounts[i];
        second[i] = 0;
        errors[i] = mErrors[i];
        // An error is reported once: after raiseCounterError(2) the next call gives errors[2] true
        // and the one after it false.
        mErrors[i] = false;
    }
    return true;
}

bool CounterModelBd::readEncoderSignals(int32_t axis, uint16_t& first, uint16_t& second)
{
    first = 0;
    second = 0;
    if (axis < 0 || axis > 3)
        return false;
    // The emulated scale's signals: every read, of any axis, moves half a degree round a circle
    // of radius 1024 about the converter's centre 2047.
    static double angle = 0.0;
    // The angle is shared by all instances, and 720 reads make a full circle: 360.0 is still used,
    // then 360.5 becomes 0.5. The first read, at 0.5 degrees, gives 3070 and 2055.
    angle += 0.5;
    if (angle > 360.0)
        angle -= 360.0;
    const double radians = angle * 0.0174532925199433;
    first = static_cast<uint16_t>(std::cos(radians) * 1024 + 2047);
    second = static_cast<uint16_t>(std::sin(radians) * 1024 + 2047);
    return true;
}

bool CounterModelBd::getEncoderVoltages(uint16_t readings[4])
{
    for (int i = 0; i < 4; ++i)
        readings[i] = 0x7FFF;  // No reading.
    return true;
}

namespace {

bool validAxis(int32_t axis) { return axis >= 0 && axis < 4; }
bool validChannel(int32_t channel) { return channel == 0 || channel == 1; }

}  // namespace

void CounterModelBd::setEncoderType(int32_t axis, int32_t type)
{
    // An axis outside 0 to 3 is ignored, which keeps the write inside the array.
    if (validAxis(axis))
        mReceived.encoderType[axis] = type;
}

void CounterModelBd::setImpedance(int32_t axis, int32_t value)
{
    if (validAxis(axis))
        mReceived.impedance[axis] = value;
}

void CounterModelBd::setEncoderGain(int32_t axis, int32_t channel, int32_t gain)
{
    if (validAxis(axis) && validChannel(channel))
        mReceived.gain[axis][channel] = gain;
}

void CounterModelBd::setEncoderOffset(int32_t axis, int32_t channel, int32_t offset)
{
    if (validAxis(axis) && validChannel(channel))
        mReceived.offset[axis][channel] = offset;
}

void CounterModelBd::setCount(int32_t axis, int32_t count)
{
    if (axis >= 0 && axis < 4)
        mCounts[axis] = count;
}

void CounterModelBd::raiseCounterError(int32_t axis)
{
    if (axis >= 0 && axis < 4)
        mErrors[axis] = true;
}

bool CounterModelBd::raiseEvent(int32_t index, const uint16_t* words, int32_t count)
{
    return mReturnFunctions.deliver(index, words, count);
}
