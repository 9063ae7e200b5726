// A benchmark whose set-up fails, beside one that measures: the program must end with status 1
// and name the one that measured nothing.
#include "../BenchMain.h"

namespace {

void BM_Measures(benchmark::State& state)
{
    int sum = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(sum += 1);
}
BENCHMARK(BM_Measures)->Iterations(10);

void BM_SetUpFails(benchmark::State& state)
{
    state.SkipWithError("the planted set-up failed");
    for (auto _ : state) {
    }
}
BENCHMARK(BM_SetUpFails);

}  // namespace

TARVO_BENCHMARK_MAIN()
