// Running a part program as it grows: N probed points, each with its measure step, recorded on the
// unit and run from its first step, the operator taking each step's point with ENTER as soon as
// the step asks for it (the stage where it stands). Prints the run's time a step at 100 and 1,000
// steps; the cost a step should not grow with the program.
#include "UnitRun.h"

#include "clientex/HostShell.h"
#include "devices/InputEvents.h"
#include "measure/MeasureState.h"
#include "platform/host/Host.h"
#include "programs/core/ProgramStore.h"

#include <cstdio>

namespace {

constexpr int32_t kSizes[] = {100, 1000};

enum class Phase { kStart, kRecord, kRunning, kDone };
Phase gPhase = Phase::kStart;
int32_t gSize = 0;
int32_t gEntered = 0;
double gRunStart = 0;
double gPrevious = 0;
int32_t gPreviousSize = 0;

void key(int32_t code)
{
    postKeyEvent(code, true);
    processInputEvents();
    postKeyEvent(code, false);
    processInputEvents();
}

// The next size, or the end of the run: the program quits as its user would.
void nextSize()
{
    gPhase = gSize < static_cast<int32_t>(sizeof kSizes / sizeof kSizes[0]) ? Phase::kRecord : Phase::kDone;
    if (gPhase == Phase::kDone && shellHost() != nullptr)
        shellHost()->postQuit(0);
}

void advance();

void measure(void*)
{
    // The run's own questions (its end among them) are answered No, as the first start's are;
    // the modal loops inside a phase run this tick again, which waits for the phase to return.
    static bool inPhase = false;
    if (benchUnit::answerNo() || !gMainStarted || inPhase)
        return;
    inPhase = true;
    advance();
    inPhase = false;
}

void advance()
{
    switch (gPhase) {
    case Phase::kStart:
        std::printf("program run: steps, whole run, a step, growth\n");
        gProgramStore.setUsbStore(true);
        nextSize();
        return;
    case Phase::kRecord: {
        const int32_t steps = kSizes[gSize];
        if (!benchUnit::recordProgram(steps)) {
            std::printf("%6d", steps);
            benchUnit::fail("the recording failed");
            // A set-up that failed once fails at every size: the run ends.
            gSize = static_cast<int32_t>(sizeof kSizes / sizeof kSizes[0]);
            nextSize();
            return;
        }
        gEntered = 0;
        gRunStart = benchUnit::seconds();
        gProgramControl.runButton();
        if (gProgramManager.isRunning()) {
            gPhase = Phase::kRunning;
            return;
        }
        std::printf("%6d", steps);
        benchUnit::fail("the program does not run");
        gSize = static_cast<int32_t>(sizeof kSizes / sizeof kSizes[0]);
        nextSize();
        return;
    }
    case Phase::kRunning: {
        if (gProgramManager.isRunning()) {
            if (gMeasuring && gMeasuredFeature.isValid()) {
                key(kKeyEnter);
                ++gEntered;
            }
            return;
        }
        const int32_t steps = kSizes[gSize];
        const double took = benchUnit::seconds() - gRunStart;
        std::printf("%6d %9.2f s %8.4f s", steps, took, took / steps);
        if (gEntered < steps) {
            char shown[48];
            std::snprintf(shown, sizeof shown, "only %d points entered", gEntered);
            benchUnit::fail(shown);
        } else {
            benchUnit::printGrowth(gPrevious, took / steps, gPreviousSize, steps);
            std::printf("\n");
        }
        gPrevious = took / steps;
        gPreviousSize = steps;
        ++gSize;
        nextSize();
        return;
    }
    case Phase::kDone:
        return;
    }
}

}  // namespace

int main()
{
    benchUnit::Folder folder;
    benchUnit::answerProgramNames();
    benchUnit::firstStart();
    benchUnit::run(measure, 600000);
    return benchUnit::status(gPhase == Phase::kDone);
}
