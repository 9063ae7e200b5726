// An idle main-loop step on the fake host: nothing queued, nothing posted, the main screens' status
// step and idle tick open (started, the first step's checks done) with no device attached. The
// goal is a step under 0.1 ms. The reference runs the bus's own two calls of the step bare, without
// the shell's guards and parts, to show what the shell adds.
#include "BenchMain.h"

#include "clientex/HostShell.h"
#include "clientex/MainLoop.h"
#include "module/CommandBus.h"
#include "platform/host/FakeHost.h"
#include "screens/core/MainState.h"

#include <benchmark/benchmark.h>

namespace {

struct RunningBus {
    FakeHost host;
    bool wasStarted = gMainStarted;
    bool wasPending = gUnitState.mainStartupPending();
    RunningBus()
    {
        host.setStepLimit(~0ull);
        setShellHost(&host);
        gMainStarted = true;
        ScreenState::firstStatusStepRan();
        G_moduleState = true;
    }
    ~RunningBus()
    {
        G_moduleState = false;
        // No main window was built here: taking the screens down puts the pending startup back.
        if (wasPending)
            ScreenState::mainScreensTakenDown();
        gMainStarted = wasStarted;
        setShellHost(nullptr);
    }
    RunningBus(const RunningBus&) = delete;
    RunningBus& operator=(const RunningBus&) = delete;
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

TARVO_BENCHMARK_MAIN()
