// The simulated encoder counter's library: three axes whose counts tests set, latched by ordinal
// 54 and read by ordinal 62, with its versions, voltages and interpolation modes. Every call takes
// one lock, so the library may be called from any thread.
#include "platform/usbcounters/UsbCounterAbi.h"

#include <mutex>

// Entry n is the function of ordinal n.
extern "C" __attribute__((visibility("default"))) void* ZorvanOrdinals[platform::usbcounters::kOrdinalCount];

namespace {

using namespace platform::usbcounters;

// An answer that takes the place of an ordinal's own. A positive times counts down by one per
// call, a negative one stays in force, and 0 means nothing is forced.
struct Forced {
    int32_t result = 0;
    int32_t times = 0;
};

// Guarded by gLock as a whole. simReset assigns a fresh State, so these initialisers are also the
// values in force after a reset.
struct State {
    bool opened = false;
    int32_t counts[3] = {};
    // Written by latchCounters and read by readCounter, so a count set after a latch stays unseen
    // until the next one.
    int32_t latched[3] = {};
    uint8_t modes[3] = {3, 3, 3};
    // The mode as the caller asked for it, before the skew; -1 until a set on that axis succeeds.
    int32_t lastMode[3] = {-1, -1, -1};
    int32_t skew = 0;
    uint32_t hardware = 2;
    uint32_t firmware = 0x01020304;
    uint32_t serial = 123456;
    uint16_t encoderVoltage = 500;
    uint16_t externalVoltage = 1200;
    Forced forced[kOrdinalCount];
    int32_t calls[kOrdinalCount] = {};
};

std::mutex gLock;
State gState;

bool validAxis(int16_t axis) { return axis >= 0 && axis < 3; }

// Counts the call; true with the result when a fault is forced or the module is not open.
bool early(int ordinal, int32_t& result)
{
    // Runs before any check, so forced, refused and failed calls are counted too. The caller must
    // already hold gLock.
    ++gState.calls[ordinal];
    Forced& f = gState.forced[ordinal];
    if (f.times != 0) {
        // With times 2 the next two calls take the forced result and the third behaves normally;
        // with -1 it stays until simSetResult or simReset changes it.
        if (f.times > 0)
            --f.times;
        result = f.result;
        return true;
    }
    // Open and close, ordinals 1 and 2, must get through on a closed module, so closing one that
    // was not opened still answers 1.
    if (ordinal > 2 && !gState.opened) {
        result = -1;
        return true;
    }
    return false;
}

int32_t openModule()
{
    std::lock_guard<std::mutex> lock(gLock);
    int32_t r = 0;
    if (early(1, r))
        return r;
    // Not reached when a result is forced: forcing ordinal 1, even to 1, leaves the module as it
    // was.
    gState.opened = true;
    return 1;
}

int32_t closeModule()
{
    std::lock_guard<std::mutex> lock(gLock);
    int32_t r = 0;
    if (early(2, r))
        return r;
    gState.opened = false;
    return 1;
}

int32_t value32(int ordinal, int32_t module, uint32_t* value)
{
    std::lock_guard<std::mutex> lock(gLock);
    int32_t r = 0;
    if (early(ordinal, r))
        return r;
    if (module != 0 || value == nullptr)
        return 0;
    *value = ordinal == 12 ? gState.hardware : gState.serial;
    return 1;
}

int32_t hardwareVersion(int32_t module, uint32_t* value) { return value32(12, module, value); }
int32_t serialNumber(int32_t module, uint32_t* value) { return value32(15, module, value); }

// Splits the packed version from the highest byte down: 0x01020304 gives 1, 2, 3 and 4. All four
// pointers are checked first, so nothing is written on a refusal.
int32_t firmwareVersion(int32_t module, uint8_t* a, uint8_t* b, uint8_t* c, uint8_t* d)
{
    std::lock_guard<std::mutex> lock(gLock);
    int32_t r = 0;
    if (early(13, r))
        return r;
    if (module != 0 || a == nullptr || b == nullptr || c == nullptr || d == nullptr)
        return 0;
    *a = uint8_t(gState.firmware >> 24);
    *b = uint8_t(gState.firmware >> 16);
    *c = uint8_t(gState.firmware >> 8);
    *d = uint8_t(gState.firmware);
    return 1;
}

int32_t value16(int ordinal, int32_t module, uint16_t* value)
{
    std::lock_guard<std::mutex> lock(gLock);
    int32_t r = 0;
    if (early(ordinal, r))
        return r;
    if (module != 0 || value == nullptr)
        return 0;
    *value = ordinal == 16 ? gState.encoderVoltage : gState.externalVoltage;
    return 1;
}

int32_t encoderVoltage(int32_t module, uint16_t* value) { return value16(16, module, value); }
int32_t externalVoltage(int32_t module, uint16_t* value) { return value16(17, module, value); }

int32_t setInterpolation(int32_t module, int16_t axis, uint8_t mode)
{
    std::lock_guard<std::mutex> lock(gLock);
    int32_t r = 0;
    if (early(21, r))
        return r;
    if (module != 0 || !validAxis(axis))
        return 0;
    // The skew makes the read-back differ from the request: mode 3 with skew 1 is read as 4, while
    // simLastMode still answers 3. The cast keeps the low 8 bits, so 255 with skew 1 becomes 0.
    gState.modes[axis] = uint8_t(mode + gState.skew);
    gState.lastMode[axis] = mode;
    return 1;
}

int32_t readInterpolation(int32_t module, int16_t axis, uint8_t* mode)
{
    std::lock_guard<std::mutex> lock(gLock);
    int32_t r = 0;
    if (early(22, r))
        return r;
    if (module != 0 || !validAxis(axis) || mode == nullptr)
        return 0;
    *mode = gState.modes[axis];
    return 1;
}

int32_t latchCounters(int32_t module, int32_t what)
{
    std::lock_guard<std::mutex> lock(gLock);
    int32_t r = 0;
    if (early(54, r))
        return r;
    if (module != 0 || what != 21)
        return 0;
    // The three axes are copied under one lock, so later reads of separate axes belong to the same
    // moment.
    for (int i = 0; i < 3; ++i)
        gState.latched[i] = gState.counts[i];
    return 1;
}

int32_t readCounter(int32_t module, int16_t axis, int32_t zero, int32_t* count)
{
    std::lock_guard<std::mutex> lock(gLock);
    int32_t r = 0;
    if (early(62, r))
        return r;
    if (module != 0 || !validAxis(axis) || zero != 0 || count == nullptr)
        return 0;
    *count = gState.latched[axis];
    return 1;
}

// Its constructor fills the table during static initialisation, which for a shared library means
// before dlopen returns. Ordinals not listed keep their null entry.
struct TableFill {
    TableFill()
    {
        ZorvanOrdinals[1] = reinterpret_cast<void*>(&openModule);
        ZorvanOrdinals[2] = reinterpret_cast<void*>(&closeModule);
        ZorvanOrdinals[12] = reinterpret_cast<void*>(&hardwareVersion);
        ZorvanOrdinals[13] = reinterpret_cast<void*>(&firmwareVersion);
        ZorvanOrdinals[15] = reinterpret_cast<void*>(&serialNumber);
        ZorvanOrdinals[16] = reinterpret_cast<void*>(&encoderVoltage);
        ZorvanOrdinals[17] = reinterpret_cast<void*>(&externalVoltage);
        ZorvanOrdinals[21] = reinterpret_cast<void*>(&setInterpolation);
        ZorvanOrdinals[22] = reinterpret_cast<void*>(&readInterpolation);
        ZorvanOrdinals[54] = reinterpret_cast<void*>(&latchCounters);
        ZorvanOrdinals[62] = reinterpret_cast<void*>(&readCounter);
    }
};

// ---- The simulation control

void simReset()
{
    std::lock_guard<std::mutex> lock(gLock);
    // Also closes the module, drops forced results and clears the call counts. The mutex lies
    // outside State, so the assignment leaves it alone.
    gState = State();
}

void simSetCount(int32_t axis, int32_t count)
{
    std::lock_guard<std::mutex> lock(gLock);
    if (axis >= 0 && axis < 3)
        gState.counts[axis] = count;
}

void simSetResult(int32_t ordinal, int32_t result, int32_t times)
{
    std::lock_guard<std::mutex> lock(gLock);
    if (ordinal > 0 && ordinal < kOrdinalCount)
        gState.forced[ordinal] = Forced{result, times};
}

int32_t simCallCount(int32_t ordinal)
{
    std::lock_guard<std::mutex> lock(gLock);
    return ordinal > 0 && ordinal < kOrdinalCount ? gState.calls[ordinal] : 0;
}

int32_t simLastMode(int32_t axis)
{
    std::lock_guard<std::mutex> lock(gLock);
    return axis >= 0 && axis < 3 ? gState.lastMode[axis] : -1;
}

void simSetModeSkew(int32_t skew)
{
    std::lock_guard<std::mutex> lock(gLock);
    gState.skew = skew;
}

void simSetIdentity(uint32_t hardware, uint32_t firmware, uint32_t serial)
{
    std::lock_guard<std::mutex> lock(gLock);
    gState.hardware = hardware;
    gState.firmware = firmware;
    gState.serial = serial;
}

void simSetVoltages(uint16_t encoder, uint16_t external)
{
    std::lock_guard<std::mutex> lock(gLock);
    gState.encoderVoltage = encoder;
    gState.externalVoltage = external;
}

// Filled by position, so the order must follow the members of EncoderCounterSimulation.
const EncoderCounterSimulation gSimulation = {simReset,    simSetCount,    simSetResult,   simCallCount,
                                              simLastMode, simSetModeSkew, simSetIdentity, simSetVoltages};

}  // namespace

// The empty initialiser is constant, so the table is zeroed before gTableFill's constructor runs
// and can't wipe its entries. C linkage and visibility come from the declaration above.
void* ZorvanOrdinals[platform::usbcounters::kOrdinalCount] = {};

namespace {
TableFill gTableFill;
}  // namespace

extern "C" __attribute__((visibility("default"))) const platform::usbcounters::EncoderCounterSimulation*
ZorvanSimulation()
{
    return &gSimulation;
}
