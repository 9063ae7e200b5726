// Listing a USB drive of 5,000 and 20,000 archived pictures, as choosing A: does: the listing
// reads each listed file's item headers and the few items it shows (ours), against the bytes of
// every listed file read whole, as a check of each file's content would (the reference). Past 5,000 files the listing holds the first
// 5,000 by name, so the larger drive costs its names only.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "archive/VideoArchive.h"
#include "archive/VideoArchiveImageList.h"
#include "archive/VideoArchiveImageStore.h"
#include "archive/VqfImage.h"
#include "storage/SramApi.h"

namespace {

// A unit folder of its own whose drive holds the pictures of the largest run; a run of fewer
// files lists a drive holding just those.
struct Drive {
    std::string home;
    std::string images;
    int32_t held = 0;

    Drive()
    {
        char folder[] = "/tmp/tarvo-listingbench-XXXXXX";
        home = mkdtemp(folder) != nullptr ? folder : "/tmp";
        setenv("TARVO_HOME", home.c_str(), 1);
        setenv("TARVO_USB", (home + "/usb").c_str(), 1);
        initializeSramApi();
        char path[1024];
        VideoArchiveImageStore::imageFolder(path, sizeof path);
        images = path;
    }
    ~Drive()
    {
        sramShutdown();
        std::system(("rm -rf '" + home + "'").c_str());
    }

    // Item files as archiving writes them: the id, the picture (all a hole of the file) and the
    // archive time.
    void hold(int32_t count)
    {
        for (int32_t id = count + 1; id <= held; ++id)
            std::remove((images + "/" + std::to_string(id) + ".vqf").c_str());
        for (int32_t id = held + 1; id <= count; ++id) {
            const std::string path = images + "/" + std::to_string(id) + ".vqf";
            std::FILE* f = std::fopen(path.c_str(), "wb");
            const uint32_t head[5] = {1, 4, static_cast<uint32_t>(id), 0, VqfImage::kPictureBytes};
            std::fwrite(head, sizeof head, 1, f);
            std::fseek(f, VqfImage::kPictureBytes, SEEK_CUR);
            const int32_t time[11] = {2, 36, 9, 5, 14, 7, 2, 109, 6, 65, 0};
            std::fwrite(time, sizeof time, 1, f);
            std::fclose(f);
        }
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

BENCHMARK_MAIN();
