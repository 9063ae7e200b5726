#include "ShellFixture.h"

#include "platform/host/Host.h"

#include <stdexcept>

namespace {

struct StepCase {
    const char* name;
    bool pump;
    bool forceIdle;
    std::vector<std::string> expected;
};

// The status step and the idle tick are the main screens' parts; they wait for the start event
// themselves.
const StepCase kStepCases[] = {
    {"outerLoopRunsEveryPart", false, true, {"board", "input", "status", "idleTick", "event", "posted"}},
    {"withoutPumpIdleRunsEvenUnforced", false, false, {"board", "input", "status", "idleTick", "event", "posted"}},
    {"pumpTakesAMessageAndSkipsStatusAndIdle", true, false, {"message", "board", "input", "event", "posted"}},
    {"pumpWithForcedIdleRunsTheIdleTick", true, true, {"message", "board", "input", "idleTick", "event", "posted"}},
};

int32_t onTestEvent(ParamList&, ParamList&)
{
    ShellFixture::note("event");
    return 0;
}

int32_t onPostedCommand(ParamList&, ParamList&, ParamList&)
{
    ShellFixture::note("posted");
    return 1;
}

class MainLoopStep : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        setBoardServiceHook([] { note("board"); });
        ShellParts& parts = shellParts();
        parts.processInputEvents = [] { note("input"); };
        shellStages().statusStep = [] { note("status"); };
        shellStages().idleTick = [] { note("idleTick"); };
        parts.panelInput = [](const HostEvent&) { note("message"); };
        // The bus lives for the whole process: one subscription serves every test.
        static const bool registered = EVT_Register("Main Loop Test Event", 128, true, onTestEvent) != 0 &&
                                       CMD_Register("Main Loop Test Command", onPostedCommand);
        ASSERT_TRUE(registered);
    }

    void TearDown() override
    {
        setBoardServiceHook(nullptr);
        ShellFixture::TearDown();
    }

    // Queues one event and one posted command, then runs one step and keeps only its trace.
    std::vector<std::string> runStep(bool pump, bool forceIdle)
    {
        EVT_SetEventName("Main Loop Test Event");
        CMD_Post("Main Loop Test Command");
        mTrace.clear();
        mainLoopStep(pump, forceIdle);
        // The bus runs the board hook before each handler as well; only the step's own call counts here.
        std::vector<std::string> trace;
        bool boardSeen = false;
        for (const std::string& s : mTrace) {
            if (s == "board" && boardSeen)
                continue;
            boardSeen = boardSeen || s == "board";
            trace.push_back(s);
        }
        return trace;
    }
};

}  // namespace

TEST_F(MainLoopStep, runsItsPartsInOrderByPumpForceIdleAndStart)
{
    for (const StepCase& c : kStepCases) {
        SCOPED_TRACE(c.name);
        if (c.pump)
            mHost.keyDown(0x0D);
        EXPECT_EQ(runStep(c.pump, c.forceIdle), c.expected);
    }
}

TEST_F(MainLoopStep, aThrowingPartIsLoggedAndTheRestOfTheStepStillRuns)
{
    shellStages().statusStep = [] { throw "status failed"; };
    shellStages().idleTick = [] { throw std::runtime_error("idle failed"); };
    LogCapture log;
    EXPECT_EQ(runStep(false, true), (std::vector<std::string>{"board", "input", "event", "posted"}));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"mainLoopStep exception, part = statusStep: status failed",
                                                     "mainLoopStep exception, part = idleTick: idle failed"}));
}

TEST_F(MainLoopStep, aPumpingStepThatTakesTheQuitLeavesItPendingForTheOuterLoop)
{
    mHost.quit(7);
    EXPECT_FALSE(mainLoopStep(true, false));
    EXPECT_TRUE(mHost.quitPending());
    HostEvent next = mHost.waitEvent();
    EXPECT_EQ(next.kind, HostEvent::Quit);
    EXPECT_EQ(next.exitCode, 7);
    EXPECT_FALSE(mainLoopStep(false, true));
}

// A busy loop's service steps show what was drawn since the last presentation (the end of a
// drawing that the graphics layer's batches left unshown), and nothing when nothing was drawn.
TEST_F(MainLoopStep, aServiceStepShowsWhatWasDrawnSinceTheLastPresentation)
{
    mHost.present();
    const int before = mHost.presentCount();
    serviceStep();
    EXPECT_EQ(mHost.presentCount(), before) << "nothing drawn";
    mHost.screenDamage()->addPixel(10, 20);
    serviceStep();
    EXPECT_EQ(mHost.presentCount(), before + 1);
    serviceStep();
    EXPECT_EQ(mHost.presentCount(), before + 1) << "nothing drawn since";
}
