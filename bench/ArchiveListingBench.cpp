// Listing a USB drive of 5,000 and 20,000 archived pictures, as choosing A: does: the listing
// reads each listed file's item headers and the few items it shows (ours), against the bytes of
// every listed file read whole, as a check of each file's content would (the reference). Past 5,000 files the listing holds the first
// 5,000 by name, so the larger drive costs its names only.

#include "BenchMain.h"

#include <benchmark/benchmark.h>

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

// A unit folder of its own whose drive holds the pictures of the largest run; a run of fewer
// files lists a drive holding just those.
struct Drive : ArchiveDrive {
    int32_t held = 0;

    Drive() : ArchiveDrive("listingbench") {}

    void hold(int32_t count)
    {
        for (int32_t id = count + 1; id <= held; ++id)
            std::remove(path(id).c_str());
        for (int32_t id = held + 1; id <= count; ++id)
            write(id, true);
        held = count;
        gVideoArchive.selectUsbDrive();
    }
};

Drive& drive()
{
    static Drive d;
    return d;
}

void listing(benchmark::State& state)
{
    drive().hold(static_cast<int32_t>(state.range(0)));
    for (auto _ : state)
        gVideoArchiveImageStore.readDirectory(false);
    if (gVideoArchiveImageList.count() != static_cast<int32_t>(VideoArchiveImageStore::kMaxListed) &&
        gVideoArchiveImageList.count() != static_cast<int32_t>(state.range(0)))
        state.SkipWithError("not every file the listing takes is listed");
}

void readingEachWhole(benchmark::State& state)
{
    drive().hold(static_cast<int32_t>(state.range(0)));
    gVideoArchiveImageStore.readDirectory(false);
    static uint8_t bytes[VqfImage::kMaxFileBytes];
    for (auto _ : state) {
        for (uint32_t i = 0; i < gVideoArchiveImageStore.usbImages().count(); ++i) {
            CountPtr<VqfImage> summary;
            gVideoArchiveImageStore.usbImages().get(i, summary);
            std::FILE* f = std::fopen((drive().images + "/" + summary->mSource).c_str(), "rb");
            const std::size_t read = f != nullptr ? std::fread(bytes, 1, sizeof bytes, f) : 0;
            if (f != nullptr)
                std::fclose(f);
            benchmark::DoNotOptimize(read);
        }
    }
}

}  // namespace

BENCHMARK(listing)->Arg(5000)->Arg(20000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(readingEachWhole)->Arg(5000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

TARVO_BENCHMARK_MAIN()
