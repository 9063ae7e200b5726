// One counter reading of each USB counter board, as the board's reading thread makes it every
// millisecond: the family's motion tracker over three axes through the board's driver library,
// here the simulated library loaded in-process. The reference is the bare library calls the
// reading needs (two per axis for the linear-scale counter; a latch and three reads for the
// encoder counter) without the board around them. The goal is a reading under 20 us.
#include "BenchMain.h"

#include "axisbd/core/UsbCounterBoards.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

namespace uc = platform::usbcounters;

void useScratchUnitFolder()
{
    static const std::string home = "/tmp/tarvo-bench-" + std::to_string(getpid());
    setenv("TARVO_HOME", home.c_str(), 1);
}

void BM_LinearScaleLibraryCalls(benchmark::State& state)
{
    uc::LinearScaleLibrary library;
    if (!library.load()) {
        state.SkipWithError("the linear-scale library does not open");
        return;
    }
    uint8_t out[uc::kLinearScaleOut] = {};
    uint8_t in[uc::kLinearScaleIn] = {};
    for (auto _ : state) {
        for (int32_t channel = 1; channel <= 3; ++channel) {
            benchmark::DoNotOptimize(library.call(17, channel, out, in));
            benchmark::DoNotOptimize(library.call(31, channel, out, in));
        }
    }
}
BENCHMARK(BM_LinearScaleLibraryCalls);

void BM_LinearScaleReading(benchmark::State& state)
{
    useScratchUnitFolder();
    UsbFenBd board;
    if (!board.library().isLoaded()) {
        state.SkipWithError("the linear-scale library does not open");
        return;
    }
    int32_t count = 0;
    for (auto _ : state) {
        board.library().simulation()->setCount(0, ++count);
        board.updateCounts();
    }
}
BENCHMARK(BM_LinearScaleReading);

void BM_EncoderLibraryCalls(benchmark::State& state)
{
    uc::EncoderCounterLibrary library;
    if (!library.load() || library.open() != 1) {
        state.SkipWithError("the encoder counter library does not open");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(library.latchCounters());
        for (int16_t axis = 0; axis < 3; ++axis) {
            int32_t count = 0;
            benchmark::DoNotOptimize(library.readCounter(axis, count));
        }
    }
    library.close();
}
BENCHMARK(BM_EncoderLibraryCalls);

void BM_EncoderReading(benchmark::State& state)
{
    useScratchUnitFolder();
    LyxUsbBd board;
    if (!board.isBoardPresent()) {
        state.SkipWithError("the encoder counter does not open");
        return;
    }
    int32_t count = 0;
    for (auto _ : state) {
        board.library().simulation()->setCount(1, ++count);
        board.updateCounts();
    }
}
BENCHMARK(BM_EncoderReading);

}  // namespace

TARVO_BENCHMARK_MAIN()
