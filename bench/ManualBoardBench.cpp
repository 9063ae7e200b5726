// One counter reading of a manual board as its Event Handle thread makes it every millisecond:
// latch, axis status and the four counters, through the simulated driver onto the PCI board
// model, with the motion tracker. The goal is a reading under 20 us.
#include "BenchMain.h"

#include "axisbd/core/PciManBd.h"
#include "platform/boarddrv/PciBoardModel.h"
#include "platform/boarddrv/SimulatedBoard.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

namespace bd = platform::boarddrv;

void useScratchUnitFolder()
{
    static const std::string home = "/tmp/tarvo-bench-" + std::to_string(getpid());
    setenv("TARVO_HOME", home.c_str(), 1);
}

void BM_ManualBoardCounterReading(benchmark::State& state)
{
    useScratchUnitFolder();
    bd::SimulatedBoardConfig config;
    config.pciRevision = 4 << 4;
    auto board = bd::installSimulatedBoard(bd::kPciDeviceName, config);
    auto model = bd::PciBoardModel::attach(board);
    {
        PciManBd manual;
        if (!manual.isBoardPresent()) {
            state.SkipWithError("simulated device did not open");
            return;
        }
        int32_t count = 0;
        for (auto _ : state) {
            model->setCount(0, ++count);
            manual.updateCounts();
        }
    }
    bd::removeSimulatedBoards();
}
BENCHMARK(BM_ManualBoardCounterReading);

}  // namespace

TARVO_BENCHMARK_MAIN()
