// An idle main-loop step on the fake host: nothing queued, nothing posted, the idle tick open.
// The goal is a step under 0.1 ms. The reference runs the bus's own two calls of the step bare,
// without the shell's guards and parts, to show what the shell adds.
#include "clientex/HostShell.h"
#include "clientex/MainLoop.h"
#include "module/CommandBus.h"
#include "platform/host/FakeHost.h"

#include <benchmark/benchmark.h>

namespace {

struct RunningBus {
    FakeHost host;
    RunningBus()
    {
        host.setStepLimit(~0ull);
        setShellHost(&host);
        setUnitStarted(true);
        G_moduleState = true;
    }
    ~RunningBus()
    {
        G_moduleState = false;
        setUnitStarted(false);
        setShellHost(nullptr);
    }
};

void BM_BareBusStep(benchmark::State& state)
{
    RunningBus bus;
    for (auto _ : state) {
        EVT_ProcessEvents();
        CMD_ProcessPosted();
    }
}
BENCHMARK(BM_BareBusStep)->Unit(benchmark::kMicrosecond);

void BM_IdleMainLoopStep(benchmark::State& state)
{
    RunningBus bus;
    for (auto _ : state)
        benchmark::DoNotOptimize(mainLoopStep(false, true));
}
BENCHMARK(BM_IdleMainLoopStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
