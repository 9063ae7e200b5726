#pragma once
// The whole program on the fake host in a fresh unit folder, for the benchmarks that time what an
// operator's unit does as the work grows: the first start answered No to its questions and kept a
// two-dimensional unit, then runs whose idle callback does the measuring. The folder holds the
// drive ("usb") and the printer ("print").

#include "clientex/DemoStage.h"
#include "clientex/HostShell.h"
#include "features/core/FeatureList.h"
#include "features/core/PointFeature.h"
#include "geometry/core/MathPoint.h"
#include "geometry/core/ProbedPointList.h"
#include "measure/ProgramStepMeasure.h"
#include "misc/TimerCmdList.h"
#include "module/CommandBus.h"
#include "partprograms/ProgramControl.h"
#include "platform/host/FakeHost.h"
#include "programs/core/ProgramManager.h"
#include "screens/core/MainState.h"
#include "tarvo/ProgramEntry.h"
#include "tests/e2e/FirstStartAnswers.h"
#include "ui/MainKeybdWindow.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace benchUnit {

inline double seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

class Folder {
public:
    Folder()
    {
        char pattern[] = "/tmp/tarvo-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        mPath = pattern;
        mkdir((mPath + "/usb").c_str(), 0700);
        setenv("TARVO_HOME", mPath.c_str(), 1);
        setenv("TARVO_USB", (mPath + "/usb").c_str(), 1);
        setenv("TARVO_PRINT", (mPath + "/print").c_str(), 1);
    }
    ~Folder() { std::system(("rm -rf '" + mPath + "'").c_str()); }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    const std::string& path() const { return mPath; }

private:
    std::string mPath;
};

using firstStartAnswers::answerNo;

inline bool gConfigured = false;

inline void configure(void*) { firstStartAnswers::answer(false, gConfigured); }

inline void run(void (*idle)(void*), int32_t ticks)
{
    FakeHost host;
    host.setStepLimit(~0ull);
    host.pause(static_cast<uint32_t>(ticks) * Host::kTimerPeriodMs);
    host.quit(0);
    setShellHost(&host);
    addIdleCallback(idle, nullptr);
    runProgram();
    removeIdleCallback(idle);
    gDemoStage.reset();
    setShellHost(nullptr);
    shellParts() = defaultShellParts();
}

// The first start; the next run starts the screens afresh on the unit it made.
inline void firstStart()
{
    run(configure, 20);
    gMainStarted = false;
    if (!gConfigured) {
        std::fprintf(stderr, "the unit did not start\n");
        std::exit(1);
    }
}

// The n-th probed point of a growing part: a point feature at (0.01 n, 0.02 n, 0) mm.
inline CountPtr<Feature> probedPoint(int32_t n)
{
    CountPtr<Feature> point(new PointFeature);
    auto* result = new MathPoint;
    result->setPos(PosVec(0.01 * n, 0.02 * n, 0.0));
    result->setProbedPoints(CountPtr<ProbedPointList>(new ProbedPointList));
    point->setMathFeat(CountPtr<MathFeat>(result));
    return point;
}

// Probed points added to the feature list, numbered on from its count.
inline void addPoints(int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        gFeatureList->add(probedPoint(gFeatureList->getCount() + 1));
}

// The name the keyboard gives when a recording is saved: "Q" and the count of its steps. The
// benchmark sets the answer before the program starts, so that it stands in for the on-screen
// keyboard's run.
inline char gProgramName[16] = {};

inline bool typeProgramName(const KeybdRequest& request)
{
    if (request.text == nullptr)
        return false;
    *request.text = gProgramName;
    return true;
}

inline void answerProgramNames() { setKeybdAnswer(typeProgramName); }

// A benchmark whose work could not be set up, or did not come out whole, says so and ends with a
// failing status: a figure it did not measure is no figure.
inline bool gFailed = false;

inline void fail(const char* what)
{
    std::printf("   %s\n", what);
    std::fflush(stdout);
    gFailed = true;
}

// The status of a benchmark that ran its measuring callback: 1 unless it ran whole.
inline int status(bool ran)
{
    if (!ran)
        std::fprintf(stderr, "the benchmark never measured\n");
    return ran && !gFailed ? 0 : 1;
}

// A program of the steps' probed points, each with its measure step, recorded on a cleared part and
// saved as "Q<steps>" in the current store; false when the recording did not start or end.
inline bool recordProgram(int32_t steps)
{
    std::snprintf(gProgramName, sizeof gProgramName, "Q%d", steps);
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

// The growth of a figure from one size to the next, per ten times the size.
inline void printGrowth(double from, double to, double sizeFrom, double sizeTo)
{
    if (from > 0)
        std::printf("   x%.1f for x%.0f", to / from, sizeTo / sizeFrom);
}

}  // namespace benchUnit
