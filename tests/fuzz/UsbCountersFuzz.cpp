// The two USB counters through their simulated driver libraries: the input sets what the devices
// answer (counts, status bytes, versions, voltages, interpolation read-back, forced results of any
// call, also at start-up) and drives the boards' calls with any axis, type and factor. Whatever
// came before, once the faults are cleared a reading gives back exactly the counts the devices
// hold, and the linear-scale counter's scale errors exactly where its status bits say so.
//   input: a start-up byte (bit 0 the encoder counter does not open, bit 1 the linear-scale
//   counter fails its initialisation, bit 2 the encoder counter's identity calls fail), then
//   steps of an operation byte and its arguments.
#include "FuzzSupport.h"

#include "axisbd/core/AxBdLog.h"
#include "axisbd/core/UsbCounterBoards.h"

#include <cstdint>
#include <vector>

namespace uc = platform::usbcounters;

namespace {

[[noreturn]] void broken(const char* what)
{
    std::fprintf(stderr, "reading broken: %s\n", what);
    std::abort();
}

struct Simulations {
    uc::LinearScaleLibrary fenLibrary;
    uc::EncoderCounterLibrary lyxLibrary;
    const uc::LinearScaleSimulation* fen = nullptr;
    const uc::EncoderCounterSimulation* lyx = nullptr;
};

Simulations& simulations()
{
    static Simulations* s = [] {
        fuzz::home();
        AxBdLog::setSink([](const char*, std::size_t, void*) {}, nullptr);
        // The linear-scale board reports on the terminal.
        if (std::freopen("/dev/null", "w", stdout) == nullptr)
            broken("no /dev/null");
        uc::setLibraryFolder(nullptr);
        auto* made = new Simulations;
        if (!made->fenLibrary.load() || !made->lyxLibrary.load())
            broken("the counter libraries do not load");
        made->fen = made->fenLibrary.simulation();
        made->lyx = made->lyxLibrary.simulation();
        if (made->fen == nullptr || made->lyx == nullptr)
            broken("the counter libraries have no simulation");
        return made;
    }();
    return *s;
}

class Input {
public:
    Input(const uint8_t* data, std::size_t size) : mData(data), mSize(size) {}
    bool more() const { return mAt < mSize; }
    uint8_t u8() { return mAt < mSize ? mData[mAt++] : 0; }
    // Each read is its own statement: the operands of one expression have no order.
    uint16_t u16()
    {
        const uint16_t low = u8();
        return uint16_t(low | u8() << 8);
    }
    uint32_t u32()
    {
        const uint32_t low = u16();
        return low | uint32_t(u16()) << 16;
    }
    int32_t i32() { return int32_t(u32()); }
    int32_t i8() { return int8_t(u8()); }

private:
    const uint8_t* mData;
    std::size_t mSize;
    std::size_t mAt = 0;
};

void clearFaults(const Simulations& s)
{
    for (int32_t call = 0; call < uc::kOrdinalCount; ++call) {
        s.fen->setResult(call, 0, 0);
        s.lyx->setResult(call, 0, 0);
    }
}

// The counts the devices hold come back; scale errors follow the status bits.
void checkReading(const Simulations& s, UsbFenBd& fen, LyxUsbBd& lyx, Input& in)
{
    clearFaults(s);
    int32_t held[3];
    uint8_t status[3];
    for (int axis = 0; axis < 3; ++axis) {
        held[axis] = in.i32();
        status[axis] = in.u8();
        s.fen->setCount(axis, held[axis]);
        s.fen->setStatus(axis, status[axis]);
        s.lyx->setCount(axis, held[axis]);
    }
    int32_t counts[4], second[4];
    bool errors[4];
    fen.getCounts(counts, second, errors);  // Takes the error flags of earlier readings.
    fen.updateCounts();
    fen.getCounts(counts, second, errors);
    for (int axis = 0; axis < 3; ++axis) {
        const bool scaleError = (status[axis] & 0xD8) != 0;
        if (errors[axis] != scaleError)
            broken("a linear scale's error other than its status says");
        if (!scaleError && counts[axis] != held[axis])
            broken("a linear scale's count other than the device holds");
    }
    if (counts[3] != 0 || errors[3])
        broken("the linear-scale counter's fourth axis reads");
    lyx.updateCounts();
    lyx.getCounts(counts, second, errors);
    for (int axis = 0; axis < 4; ++axis) {
        const int32_t expected = axis < 3 && lyx.isBoardPresent() ? held[axis] : 0;
        if (counts[axis] != expected || errors[axis])
            broken("an encoder count other than the device holds");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const Simulations& s = simulations();
    if (size > 4096)
        return 0;
    Input in(data, size);
    s.fen->reset();
    s.lyx->reset();
    const uint8_t startUp = in.u8();
    // Any result but success; a forced success would leave the device unopened behind it.
    if (startUp & 1) {
        const int32_t result = in.i8();
        s.lyx->setResult(1, result == 1 ? 0 : result, 1);
    }
    if (startUp & 2)
        s.fen->setResult(18, in.i8(), 1);
    if (startUp & 4) {
        for (int32_t ordinal : {12, 13, 15})
            s.lyx->setResult(ordinal, in.i8(), 1);
    }
    UsbFenBd fen;
    LyxUsbBd lyx;
    while (in.more()) {
        const uint8_t operation = in.u8();
        const int32_t a = in.i8();
        switch (operation % 12) {
        case 0:
            s.fen->setCount(a, in.i32());
            break;
        case 1:
            s.fen->setStatus(a, in.u8());
            break;
        case 2: {
            const int32_t result = in.i32();
            s.fen->setResult(a, result, in.i8());
            break;
        }
        case 3:
            s.lyx->setCount(a, in.i32());
            break;
        case 4: {
            const int32_t result = in.i32();
            s.lyx->setResult(a, result, in.i8());
            break;
        }
        case 5: {
            s.lyx->setModeSkew(a);
            const uint32_t hardware = in.u32(), firmware = in.u32(), serial = in.u32();
            s.lyx->setIdentity(hardware, firmware, serial);
            const uint16_t encoder = in.u16();
            s.lyx->setVoltages(encoder, in.u16());
            break;
        }
        case 6:
            fen.updateCounts();
            break;
        case 7:
            lyx.updateCounts();
            break;
        case 8: {
            fen.resetCounters();
            const int32_t axis = in.i32();
            fen.hasScaleError(axis, in.u16());
            fen.readCounter(a);
            break;
        }
        case 9: {
            const int32_t axis = in.i32();
            lyx.setEncoderType(axis, in.i32());
            const int32_t other = in.i32();
            lyx.setInterpolation(other, in.i32());
            lyx.readCounter(a);
            break;
        }
        case 10: {
            uint16_t readings[4];
            lyx.checkEncoderVoltages();
            lyx.getEncoderVoltages(readings);
            fen.getEncoderVoltages(readings);
            break;
        }
        default:
            checkReading(s, fen, lyx, in);
            break;
        }
    }
    checkReading(s, fen, lyx, in);
    return 0;
}

void fuzzSeeds(const char* folder)
{
    struct Bytes {
        std::vector<uint8_t> b;
        Bytes& u8(uint8_t v) { return b.push_back(v), *this; }
        Bytes& u16(uint16_t v) { return u8(uint8_t(v)).u8(uint8_t(v >> 8)); }
        Bytes& i32(int32_t v) { return u16(uint16_t(uint32_t(v))).u16(uint16_t(uint32_t(v) >> 16)); }
        // An operation and its first argument.
        Bytes& op(uint8_t operation, uint8_t a = 0) { return u8(operation).u8(a); }
        // A check: counts and linear-scale status bytes per axis.
        Bytes& check(int32_t x, uint8_t xs, int32_t y, uint8_t ys, int32_t z, uint8_t zs)
        {
            return op(11).i32(x).u8(xs).i32(y).u8(ys).i32(z).u8(zs);
        }
    };
    Bytes r;
    r.u8(0);                     // nothing forced at start-up
    r.op(0, 1).i32(123456);      // a linear-scale count
    r.op(1, 2).u8(0x10);         // a scale error on Z
    r.op(6).op(7);               // a reading of each board
    r.op(2, 31).i32(-95).u8(5);  // five failed linear-scale count reads
    r.op(4, 62).i32(0).u8(3);    // three failed encoder count reads
    r.op(6).op(7);
    r.check(0x12345678, 0x08, 0x7FFFFFFF, 0, INT32_MIN, 0x07);
    fuzz::writeFile(std::string(folder) + "/readings.bin", r.b.data(), r.b.size());
    Bytes s;
    s.u8(6).u8(0xFE);                                                 // the linear scale does not initialise
    s.u8(0xA4).u8(0).u8(0xFF);                                        // the identity calls fail
    s.op(5, 1).i32(9).i32(0x01020304).i32(777).u16(10000).u16(1200);  // a skewed mode read-back
    s.op(9, 3).i32(0).i32(0).i32(0).i32(1);
    s.op(9, 0xFF).i32(-1).i32(1).i32(0x8000).i32(3);  // axes outside the table
    s.op(10);
    s.op(8, 0x80).i32(3).u16(0xFFFF);
    s.check(1, 0, 2, 0, 3, 0);
    fuzz::writeFile(std::string(folder) + "/startup.bin", s.b.data(), s.b.size());
}
