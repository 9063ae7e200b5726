// Deleting every checked image of a USB drive of 100, 1,000 and 5,000 small pictures, as the
// folder view's CANCEL does: the one pass over the lists after the files (ours), against deleting
// the images one by one, each rebuilding the lists (the reference). Ours gives its growth in the
// complexity lines; the reference's is plain from its three sizes.

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ArchiveDrive.h"
#include "archive/VideoArchive.h"
#include "archive/VideoArchiveImageList.h"
#include "archive/VideoArchiveImageStore.h"
#include "archive/VqfImage.h"
#include "storage/SramApi.h"

namespace {

// A unit folder of its own, its drive's image folder filled afresh for each run.
struct Drive : ArchiveDrive {
    Drive() : ArchiveDrive("deletebench") {}

    // Item files of an id and a picture that is all a hole of the file; listed on the drive.
    Array<int32_t> fill(int32_t count) const
    {
        Array<int32_t> ids;
        for (int32_t id = 1; id <= count; ++id) {
            write(id, false);
            ids.append(id);
        }
        gVideoArchive.selectUsbDrive();
        gVideoArchiveImageStore.readDirectory(false);
        return ids;
    }
};

Drive& drive()
{
    static Drive d;
    return d;
}

void deletingAllAtOnce(benchmark::State& state)
{
    const int32_t count = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const Array<int32_t> ids = drive().fill(count);
        state.ResumeTiming();
        gVideoArchiveImageStore.deleteFromDrive(ids, true, nullptr, nullptr);
    }
    state.SetComplexityN(count);
    if (gVideoArchiveImageList.count() != 0)
        state.SkipWithError("images left listed");
}

void deletingOneByOne(benchmark::State& state)
{
    const int32_t count = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const Array<int32_t> ids = drive().fill(count);
        state.ResumeTiming();
        for (uint32_t i = 0; i < ids.count(); ++i)
            gVideoArchiveImageStore.deleteFromDrive(ids.firstPos()[i], true);
    }
}

}  // namespace

BENCHMARK(deletingAllAtOnce)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
// Once each, and to 1,000: the reference copies the listing at every image, and past that, after
// the runs before it, those copies outgrow the benchmark's block heap.
BENCHMARK(deletingOneByOne)->Arg(100)->Arg(300)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

TARVO_BENCHMARK_MAIN()
