#pragma once
// What the two USB counter libraries export. The encoder counter's library is reached by ordinal
// only: it exports one table whose entry n is the function of ordinal n (null where it has none).
// The linear-scale counter's library exports the one function UsbLinearScale. Both also export a
// simulation control, through which tests and benchmarks set counts, status and faults.

#include <cstdint>

namespace platform::usbcounters {

constexpr int kOrdinalCount = 64;

// The encoder counter's calls by ordinal; every call but 1 and 2 takes the module number first.
// Results: 1 success, 0 transfer error or time-out, -1 not opened, -2 module disconnected.
using OpenCall = int32_t (*)();                                                                 // 1, 2
using Value32Call = int32_t (*)(int32_t module, uint32_t* value);                               // 12, 15
using FirmwareCall = int32_t (*)(int32_t module, uint8_t*, uint8_t*, uint8_t*, uint8_t*);       // 13
using Value16Call = int32_t (*)(int32_t module, uint16_t* value);                               // 16, 17
using SetModeCall = int32_t (*)(int32_t module, int16_t axis, uint8_t mode);                    // 21
using GetModeCall = int32_t (*)(int32_t module, int16_t axis, uint8_t* mode);                   // 22
using LatchCall = int32_t (*)(int32_t module, int32_t what);                                    // 54
using ReadCountCall = int32_t (*)(int32_t module, int16_t axis, int32_t zero, int32_t* count);  // 62

// The linear-scale counter's one function: 0 on success, a signed error code otherwise.
using LinearScaleCall = int32_t (*)(int32_t command, int32_t channel, uint8_t* out, uint8_t* in);
constexpr int kLinearScaleOut = 8;
constexpr int kLinearScaleIn = 16;

// A forced result applies to the next `times` calls (a negative count: every call; 0 clears).
struct EncoderCounterSimulation {
    void (*reset)();
    void (*setCount)(int32_t axis, int32_t count);
    void (*setResult)(int32_t ordinal, int32_t result, int32_t times);
    int32_t (*callCount)(int32_t ordinal);
    int32_t (*lastMode)(int32_t axis);
    // Read-back differs from what was set by this much (0: the same).
    void (*setModeSkew)(int32_t skew);
    void (*setIdentity)(uint32_t hardware, uint32_t firmware, uint32_t serial);
    void (*setVoltages)(uint16_t encoder, uint16_t external);
};

struct LinearScaleSimulation {
    void (*reset)();
    void (*setCount)(int32_t axis, int32_t count);
    void (*setStatus)(int32_t axis, uint8_t status);
    void (*setResult)(int32_t command, int32_t result, int32_t times);
    int32_t (*callCount)(int32_t command);
    int32_t (*lastChannel)(int32_t command);
};

}  // namespace platform::usbcounters

// The exported names.
#define TARVO_ENCODER_COUNTER_TABLE "ZorvanOrdinals"
#define TARVO_ENCODER_COUNTER_SIMULATION "ZorvanSimulation"
#define TARVO_LINEAR_SCALE_FUNCTION "UsbLinearScale"
#define TARVO_LINEAR_SCALE_SIMULATION "BelvikSimulation"
