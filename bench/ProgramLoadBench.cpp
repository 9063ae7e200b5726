// Loading a part program as it grows: N probed points, each with its measure step, recorded on
// the unit, stored on the drive in the program file format and loaded back as the program list's
// LOAD does. Prints the file's size, the load's time (the fastest of five) and its growth; the
// command line may name the step counts.
#include "UnitRun.h"

#include "features/FeatureList.h"
#include "features/PointFeature.h"
#include "geometry/MathPoint.h"
#include "geometry/ProbedPointList.h"
#include "geometry/ProbedPt.h"
#include "measure/ProgramStepMeasure.h"
#include "module/CommandBus.h"
#include "partprograms/ProgramControl.h"
#include "programs/ProgramManager.h"
#include "programs/ProgramStore.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The step counts; the command line may name others.
std::vector<int32_t> gSizes = {100, 1000, 4500, 5000};
char gName[16] = {};
bool gDone = false;

int32_t answerName(ParamList& input, ParamList& output, ParamList&)
{
    String* text = nullptr;
    input.getPointer(0, text);
    if (text != nullptr)
        *text = gName;
    output.setLong(0, text != nullptr ? 1 : 0);
    return 1;
}

CountPtr<Feature> probedPoint(int32_t i)
{
    CountPtr<Feature> point(new PointFeature);
    auto* result = new MathPoint;
    const PosVec at(0.01 * i, 0.02 * i, 0.0);
    result->setPos(at);
    result->setProbedPoints(CountPtr<ProbedPointList>(new ProbedPointList));
    point->setMathFeat(CountPtr<MathFeat>(result));
    return point;
}

bool record(int32_t steps)
{
    std::snprintf(gName, sizeof gName, "Q%d", steps);
    clearPartFeatures();
    ParamList input;
    ParamList output;
    CMD_Execute("Start Recording", input, output);
    if (!gProgramManager.isRecording())
        return false;
    for (int32_t i = 1; i <= steps; ++i) {
        CountPtr<Feature> point = probedPoint(i);
        gFeatureList->add(point);
        gProgramManager.addStep(new ProgramStepMeasure(point));
    }
    gProgramControl.finishRecording(true);
    return !gProgramManager.isRecording();
}

void measure(void*)
{
    if (benchUnit::answerNo() || !gMainStarted || gDone)
        return;
    gDone = true;
    gProgramStore.setUsbStore(true);
    std::printf("program load: steps, file, load (fastest of 5), growth\n");
    double previous = 0;
    int32_t previousSteps = 0;
    for (int32_t steps : gSizes) {
        if (!record(steps)) {
            std::printf("%6d   the recording failed\n", steps);
            continue;
        }
        struct stat file {};
        const std::string path = std::string(getenv("TARVO_USB")) + "/" + gName + ".prg";
        stat(path.c_str(), &file);
        double best = 1e9;
        bool loaded = true;
        for (int k = 0; k < 5 && loaded; ++k) {
            const double start = benchUnit::seconds();
            loaded = gProgramStore.loadProgram(String(gName), false, false);
            const double took = benchUnit::seconds() - start;
            best = took < best ? took : best;
        }
        const bool whole = loaded && gFeatureList->getCount() == steps &&
                           gProgramManager.steps()->count() == static_cast<uint32_t>(steps) + 1;
        std::printf("%6d %10ld B %9.4f s", steps, static_cast<long>(file.st_size), best);
        if (static_cast<uint64_t>(file.st_size) > ProgramStore::kMaxProgramBytes)
            std::printf("   refused: over the %u MiB a program may hold", ProgramStore::kMaxProgramBytes >> 20);
        else if (!whole)
            std::printf("   not loaded whole");
        else
            benchUnit::printGrowth(previous, best, previousSteps, steps);
        std::printf("\n");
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
    CMD_Register("Keybd", answerName);
    benchUnit::firstStart();
    benchUnit::run(measure, 20);
    return gDone ? 0 : 1;
}
