// The round trip of the counter readout (query 0xEEA0) through the DSP link and the DSP model
// behind the simulated driver, against a bare two-thread ping-pong on a mutex and condition
// variable, the least any hand-over between threads costs. The link hands each reply across
// three threads; the goal is a median under 200 us, so that a 1 ms readout leaves room.
#include "BenchMain.h"

#include "axisbd/core/AxisBdHw.h"
#include "axisbd/core/DspComm.h"
#include "platform/boarddrv/DspModel.h"
#include "platform/boarddrv/SimulatedBoard.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

namespace bd = platform::boarddrv;

class SimulatedIsa : public AxisBdHw {
public:
    void openDevice() override { openDriverDevice(bd::kIsaDeviceName); }
};

void useScratchUnitFolder()
{
    static const std::string home = "/tmp/tarvo-bench-" + std::to_string(getpid());
    setenv("TARVO_HOME", home.c_str(), 1);
}

void BM_PingPong(benchmark::State& state)
{
    std::mutex guard;
    std::condition_variable changed;
    int turn = 0;  // 1: the echo's turn, 2: back, 3: stop
    std::thread echo([&] {
        std::unique_lock<std::mutex> lock(guard);
        for (;;) {
            changed.wait(lock, [&] { return turn == 1 || turn == 3; });
            if (turn == 3)
                return;
            turn = 2;
            changed.notify_all();
        }
    });
    for (auto _ : state) {
        std::unique_lock<std::mutex> lock(guard);
        turn = 1;
        changed.notify_all();
        changed.wait(lock, [&] { return turn == 2; });
    }
    {
        std::lock_guard<std::mutex> lock(guard);
        turn = 3;
    }
    changed.notify_all();
    echo.join();
}
BENCHMARK(BM_PingPong)->Iterations(10000)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CounterReadoutThroughTheLink(benchmark::State& state)
{
    useScratchUnitFolder();
    auto board = bd::installSimulatedBoard(bd::kIsaDeviceName);
    auto model = bd::DspModel::attach(board);
    SimulatedIsa hw;
    hw.openDevice();
    {
        DspComm dsp;
        dsp.setAxisBdHw(&hw);
        if (!hw.isDriverOpen() || !dsp.start(false, false)) {
            state.SkipWithError("the link did not start");
            return;
        }
        uint16_t data[31];
        for (auto _ : state) {
            uint16_t cmd = 0xEEA0;
            int32_t count = 0;
            if (!dsp.send(cmd, data, count, 1000) || count != 9) {
                state.SkipWithError("a readout failed");
                break;
            }
        }
    }
    bd::removeSimulatedBoards();
}
BENCHMARK(BM_CounterReadoutThroughTheLink)->Iterations(10000)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

TARVO_BENCHMARK_MAIN()
