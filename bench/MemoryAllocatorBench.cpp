// Allocate/free pairs of mixed sizes (16 to 512 bytes) in a steady state: a pool of live blocks
// where each step releases one at random and takes a new one in its place. The block heap, the
// program's allocation operators and glibc's malloc run the same sequence in the same run.

#include "BenchMain.h"

#include "containers/MemoryAllocator.h"

#include "platform/memory/ReserveArea.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

// Each benchmark passes its own allocate and release calls to one shared template, which replays
// the same precomputed sizes and slots and stores its mean time in an array. After the benchmarks
// have run, main turns that array into ratios to glibc.
constexpr std::size_t kPairs = 1000000;
constexpr std::size_t kPool = 1024;
constexpr std::uint32_t kAreaBytes = 64u << 20;

struct Workload {
    std::vector<std::uint32_t> sizes;
    // Holds the pool index to replace at each step; sizes has kPool more entries because the first
    // kPool of them fill the pool before timing.
    std::vector<std::uint32_t> slots;
    Workload() : sizes(kPairs + kPool), slots(kPairs)
    {
        std::mt19937 rng(12345);
        // The remainder is 0 to 496, so sizes run from 16 to 512 inclusive.
        for (std::uint32_t& s : sizes)
            s = 16 + rng() % 497;
        for (std::uint32_t& s : slots)
            s = rng() % kPool;
    }
};

const Workload& workload()
{
    static const Workload w;
    return w;
}

// Index 0 is the block heap, 1 the allocation operators, 2 glibc; an entry stays 0 if its
// benchmark does not run.
double gNsPerPair[3];

template <class Allocate, class Release>
void runPairs(benchmark::State& state, int index, Allocate allocate, Release release)
{
    // Fetched before the clock starts, so building the sequence on first use is not timed.
    const Workload& w = workload();
    std::vector<void*> pool(kPool);
    for (std::size_t i = 0; i < kPool; ++i)
        pool[i] = allocate(w.sizes[i]);
    std::size_t step = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        void*& slot = pool[w.slots[step]];
        release(slot);
        slot = allocate(w.sizes[kPool + step]);
        benchmark::DoNotOptimize(slot);
        // Wrapping keeps both lookups in range: the last step, 999999, reads sizes[1001023], the
        // final entry.
        if (++step == kPairs)
            step = 0;
    }
    auto ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    gNsPerPair[index] = ns / double(state.iterations());
    for (void* p : pool)
        release(p);
}

void BM_BlockHeap(benchmark::State& state)
{
    // Static, so a repeated call builds its new heap over the same area instead of reserving
    // another.
    static void* area = reserveMemoryArea(kAreaBytes);
    MemoryAllocator heap(area, kAreaBytes, false);
    runPairs(
        state, 0, [&](std::size_t n) { return heap.allocate(n); }, [&](void* p) { heap.free(p); });
}

void BM_AllocationOperators(benchmark::State& state)
{
    runPairs(
        state, 1, [](std::size_t n) { return ::operator new(n); }, [](void* p) { ::operator delete(p); });
}

void BM_GlibcMalloc(benchmark::State& state)
{
    runPairs(
        state, 2, [](std::size_t n) { return std::malloc(n); }, [](void* p) { std::free(p); });
}

BENCHMARK(BM_BlockHeap)->Iterations(kPairs);
BENCHMARK(BM_AllocationOperators)->Iterations(kPairs);
BENCHMARK(BM_GlibcMalloc)->Iterations(kPairs);

}  // namespace

int main(int argc, char** argv)
{
    createHeap();
    const int status = benchMain::run(argc, argv);
    // Zero means the glibc benchmark was filtered out, and the ratios would divide by it.
    if (gNsPerPair[2] > 0) {
        std::printf("ns per pair: block heap %.1f, allocation operators %.1f, glibc %.1f\n", gNsPerPair[0],
                    gNsPerPair[1], gNsPerPair[2]);
        std::printf("ratio to glibc: block heap %.2f, allocation operators %.2f (goal: at most 3)\n",
                    gNsPerPair[0] / gNsPerPair[2], gNsPerPair[1] / gNsPerPair[2]);
    }
    return status;
}
