// Loading a part program as it grows: N probed points, each with its measure step, recorded on
// the unit, stored on the drive in the program file format and loaded back as the program list's
// LOAD does. Prints the file's size, the load's time (the fastest of five), the page faults of that
// load (fresh pages touched) and its growth; the command line may name the step counts.
#include "UnitRun.h"

#include "containers/MemoryAllocator.h"
#include "features/core/FeatureList.h"
#include "module/CommandBus.h"
#include "platform/memory/ReserveArea.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStore.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The step counts; the command line may name others.
std::vector<int32_t> gSizes = {100, 1000, 4500, 5000};
bool gDone = false;

// The process's page faults so far that needed no read: each a page of fresh memory touched.
long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void measure(void*)
{
    if (benchUnit::answerNo() || !gMainStarted || gDone)
        return;
    gDone = true;
    // The running program's heap stays over its budget of resident free pages (the camera's frames
    // come and go), so each long free run gives its pages back at once and a load touches fresh
    // pages at every size. Without it the smaller programs' loads here would reuse resident pages
    // that the program's do not, and the growth would be the budget's, not the load's.
    if (gHeap != nullptr)
        gHeap->setPageRelease(releaseMemoryPages, 0);
    gProgramStore.setUsbStore(true);
    std::printf("program load: steps, file, load (fastest of 5), its page faults, growth\n");
    double previous = 0;
    int32_t previousSteps = 0;
    for (int32_t steps : gSizes) {
        if (!benchUnit::recordProgram(steps)) {
            std::printf("%6d", steps);
            benchUnit::fail("the recording failed");
            continue;
        }
        struct stat file {};
        const std::string path = std::string(getenv("TARVO_USB")) + "/" + benchUnit::gProgramName + ".prg";
        stat(path.c_str(), &file);
        double best = 1e9;
        long faults = 0;
        bool loaded = true;
        for (int k = 0; k < 5 && loaded; ++k) {
            const long before = minorFaults();
            const double start = benchUnit::seconds();
            loaded = gProgramStore.loadProgram(String(benchUnit::gProgramName), false, false);
            const double took = benchUnit::seconds() - start;
            if (took < best) {
                best = took;
                faults = minorFaults() - before;
            }
        }
        const bool whole = loaded && gFeatureList->getCount() == steps &&
                           gProgramManager.steps()->count() == static_cast<uint32_t>(steps) + 1;
        std::printf("%6d %10ld B %9.4f s %7ld", steps, static_cast<long>(file.st_size), best, faults);
        if (static_cast<uint64_t>(file.st_size) > ProgramStore::kMaxProgramBytes) {
            std::printf("   refused: over the %u MiB a program may hold\n", ProgramStore::kMaxProgramBytes >> 20);
        } else if (!whole) {
            benchUnit::fail("not loaded whole");
        } else {
            benchUnit::printGrowth(previous, best, previousSteps, steps);
            std::printf("\n");
        }
        previous = whole ? best : 0;
        previousSteps = steps;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        gSizes.clear();
    for (int i = 1; i < argc; ++i)
        gSizes.push_back(std::max(1, std::atoi(argv[i])));
    benchUnit::Folder folder;
    benchUnit::answerProgramNames();
    benchUnit::firstStart();
    benchUnit::run(measure, 20);
    return benchUnit::status(gDone);
}
