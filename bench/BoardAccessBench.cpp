// One word-register read through the board's hardware access and the simulated driver, against a
// plain virtual call that reads the same word from memory. A manual board reads about ten
// registers a millisecond, so the goal is a read under 1 us.
#include "BenchMain.h"

#include "axisbd/core/AxisBdHw.h"
#include "platform/boarddrv/SimulatedBoard.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

namespace bd = platform::boarddrv;

struct Registers {
    virtual ~Registers() = default;
    virtual uint16_t read(uint32_t offset) = 0;
};

struct PlainRegisters : Registers {
    uint16_t words[512] = {};
    uint16_t read(uint32_t offset) override { return words[(offset / 2) & 511]; }
};

class SimulatedIsa : public AxisBdHw {
public:
    void openDevice() override { openDriverDevice(bd::kIsaDeviceName); }
};

void useScratchUnitFolder()
{
    static const std::string home = "/tmp/tarvo-bench-" + std::to_string(getpid());
    setenv("TARVO_HOME", home.c_str(), 1);
}

void BM_PlainVirtualRead(benchmark::State& state)
{
    PlainRegisters plain;
    Registers* registers = &plain;
    benchmark::DoNotOptimize(registers);
    uint32_t offset = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(registers->read(offset));
        offset = (offset + 2) & 0x2E;
    }
}
BENCHMARK(BM_PlainVirtualRead);

void BM_WordReadThroughDriver(benchmark::State& state)
{
    useScratchUnitFolder();
    auto board = bd::installSimulatedBoard(bd::kIsaDeviceName);
    board->setReg16(6, 0x1234);
    SimulatedIsa hw;
    hw.openDevice();
    if (!hw.isDriverOpen()) {
        state.SkipWithError("simulated device did not open");
        return;
    }
    AxisBdHw* access = &hw;
    uint32_t offset = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(access->readUnsignedShort(offset));
        offset = (offset + 2) & 0x2E;
    }
    bd::removeSimulatedBoards();
}
BENCHMARK(BM_WordReadThroughDriver);

}  // namespace

TARVO_BENCHMARK_MAIN()
