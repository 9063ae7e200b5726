// The simulated linear-scale counter's library: three channels (1-3) whose counts and status
// bytes tests set, read by command 31 and 17; command 18 initialises, 55 on channel 4 resets the
// counters. Every call takes one lock, so the library may be called from any thread.
#include "platform/usbcounters/UsbCounterAbi.h"

#include <mutex>

namespace {

using namespace platform::usbcounters;

constexpr int kCommands = 64;
constexpr int32_t kFunctionNotSupported = 2;
constexpr int32_t kIncorrectOperation = -96;

struct Forced {
    int32_t result = 0;
    int32_t times = 0;
};

// counts and status are indexed by axis 0-2, which is channel 1-3 less one; the other arrays are
// indexed by command. A fresh State is what simReset restores: zero counts, nothing forced, no
// calls recorded.
struct State {
    int32_t counts[3] = {};
    uint8_t status[3] = {};
    Forced forced[kCommands];
    int32_t calls[kCommands] = {};
    int32_t lastChannel[kCommands] = {};
};

std::mutex gLock;
State gState;

// Shifting the unsigned value gives the same byte order on any host: -2 becomes FE FF FF FF.
void putLe32(uint8_t* p, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(uint32_t(v) >> (8 * i));
}

// Works on gState without locking, so the caller must hold gLock; taking it here would deadlock,
// as std::mutex is not recursive.
int32_t answer(int32_t command, int32_t channel, uint8_t* in)
{
    const bool axisChannel = channel >= 1 && channel <= 3;
    switch (command) {
    case 18:
        return channel == 0 ? 0 : kIncorrectOperation;
    case 17:
        if (!axisChannel || in == nullptr)
            return kIncorrectOperation;
        // Only byte 12 is written, so the buffer needs at least 13 bytes and the others keep their
        // old content.
        in[12] = gState.status[channel - 1];
        return 0;
    case 31:
        if (!axisChannel || in == nullptr)
            return kIncorrectOperation;
        putLe32(in, gState.counts[channel - 1]);
        return 0;
    case 55:
        if (channel != 4)
            return kIncorrectOperation;
        // The status bytes stay as they were set.
        for (int32_t& c : gState.counts)
            c = 0;
        return 0;
    default:
        return kFunctionNotSupported;
    }
}

void simReset()
{
    std::lock_guard<std::mutex> lock(gLock);
    gState = State();
}

void simSetCount(int32_t axis, int32_t count)
{
    std::lock_guard<std::mutex> lock(gLock);
    if (axis >= 0 && axis < 3)
        gState.counts[axis] = count;
}

void simSetStatus(int32_t axis, uint8_t status)
{
    std::lock_guard<std::mutex> lock(gLock);
    if (axis >= 0 && axis < 3)
        gState.status[axis] = status;
}

void simSetResult(int32_t command, int32_t result, int32_t times)
{
    std::lock_guard<std::mutex> lock(gLock);
    if (command >= 0 && command < kCommands)
        gState.forced[command] = Forced{result, times};
}

int32_t simCallCount(int32_t command)
{
    std::lock_guard<std::mutex> lock(gLock);
    return command >= 0 && command < kCommands ? gState.calls[command] : 0;
}

// A command outside 0-63 gives -1, but one not called since the last reset gives 0, so 0 alone
// does not prove a call on channel 0.
int32_t simLastChannel(int32_t command)
{
    std::lock_guard<std::mutex> lock(gLock);
    return command >= 0 && command < kCommands ? gState.lastChannel[command] : -1;
}

// The order must match LinearScaleSimulation: simCallCount and simLastChannel share one signature,
// so swapping them would still compile.
const LinearScaleSimulation gSimulation = {simReset,     simSetCount,  simSetStatus,
                                           simSetResult, simCallCount, simLastChannel};

}  // namespace

extern "C" __attribute__((visibility("default"))) int32_t UsbLinearScale(int32_t command, int32_t channel, uint8_t* out,
                                                                         uint8_t* in)
{
    (void)out;
    std::lock_guard<std::mutex> lock(gLock);
    if (command < 0 || command >= kCommands)
        return kFunctionNotSupported;
    // Recorded before the forced result is looked up, so forced failures show in simCallCount and
    // simLastChannel too.
    ++gState.calls[command];
    gState.lastChannel[command] = channel;
    Forced& f = gState.forced[command];
    // With times at 2, two calls get the forced result and bring it to 0, and the third reaches
    // answer; a negative count is not decremented.
    if (f.times != 0) {
        if (f.times > 0)
            --f.times;
        return f.result;
    }
    return answer(command, channel, in);
}

extern "C" __attribute__((visibility("default"))) const platform::usbcounters::LinearScaleSimulation* BelvikSimulation()
{
    // The table lives inside this library, so the pointer is valid only while the library stays
    // loaded.
    return &gSimulation;
}
