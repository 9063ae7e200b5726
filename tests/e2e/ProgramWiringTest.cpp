/*
 * Runs the whole program once inside the test process, on a host that plays a fixed script, and
 * compares what its parts say about one recorded program. The test hooks in a command, an event
 * handler and an idle callback before the run. The callback then records and starts a program from
 * within the running loop and keeps the answers in one shared record, which the expectations read
 * only after the run has returned.
 */
#include "clientex/HostShell.h"
#include "devices/DeviceLinks.h"
#include "misc/SettingsLinks.h"
#include "misc/TimerCmdList.h"
#include "module/CommandBus.h"
#include "platform/host/FakeHost.h"
#include "programs/ProgramManager.h"
#include "support/TestSupport.h"
#include "tarvo/ProgramEntry.h"
#include "ui/FeatureLinks.h"
#include "ui/UiLinks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// What the running program answered, seen from its own idle tick.
struct Seen {
    // Each initial value fails its expectation, so a probe that never ran cannot pass:
    // lockedAtStart begins true where false is expected, endMessages at 0 where 1 is.
    int calls = 0;
    bool lockedAtStart = true;
    bool idleBefore = false;
    bool uiIdleBefore = false;
    int32_t recordAnswer = 0;
    bool settingsIdleWhileRecording = true;
    bool featureEditing = true;
    bool uiRunning = false;
    bool settingsRunning = false;
    bool deviceRunning = false;
    int32_t gotoAnswer = 0;
    int32_t tickAfterStart = 0;
    bool ended = false;
    int endMessages = 0;
};

Seen gSeen;

// Answers a request for text at once: writes through the pointer in input 0 and sets output 0 to
// 1, or to 0 when no pointer came.
int32_t namedKeybd(ParamList& input, ParamList& output, ParamList&)
{
    String* text = nullptr;
    input.getPointer(0, text);
    if (text != nullptr)
        *text = "Wired";
    output.setLong(0, text != nullptr ? 1 : 0);
    return 1;
}

int32_t countEndMessage(ParamList&, ParamList&)
{
    ++gSeen.endMessages;
    return 0;
}

// Call 1 records and starts the program, call 2 reads the run tick, and calls from the second on
// look for the end.
void probe(void*)
{
    ++gSeen.calls;
    if (gSeen.calls == 1) {
        gSeen.lockedAtStart = gProgramManager.isLocked();
        gSeen.idleBefore = settingsLinks().isProgramIdle();
        gSeen.uiIdleBefore = uiLinks().isProgramIdle();
        ParamList input;
        ParamList output;
        gSeen.recordAnswer = CMD_Execute("Start Recording", input, output);
        gSeen.settingsIdleWhileRecording = settingsLinks().isProgramIdle();
        gSeen.featureEditing = featureLinks().isProgramEditing();
        // Pressed while the recording is still open; the three links are asked within the same
        // call.
        gProgramManager.runButton();
        gSeen.uiRunning = uiLinks().isProgramRunning();
        gSeen.settingsRunning = settingsLinks().isProgramRunning();
        gSeen.deviceRunning = deviceLinks().isProgramRunning();
        ParamList move;
        for (uint32_t i = 0; i < 4; ++i)
            move.setDouble(i, 0.0);
        move.setInt(4, 0);
        move.setInt(5, 0);
        gSeen.gotoAnswer = CMD_Execute("ProgGotoPosition", move, output);
        return;
    }
    if (gSeen.calls == 2)
        gSeen.tickAfterStart = gProgramManager.getRunTick();
    if (!gSeen.ended && gProgramManager.isIdle())
        gSeen.ended = true;
}

} // namespace

// The running program on the fake host: the settings are read at start-up, "Start Recording"
// records, the toolkit, the settings objects, the devices and the feature list pane ask the real
// program manager, the run goes on in the idle tick and its end raises the end message.
TEST(ProgramWiring, theRunningProgramConnectsThePartPrograms)
{
    TempDir home;
    setenv("TARVO_HOME", home.path().c_str(), 1);
    // Has to precede runProgram, because the handler registered first for a name wins.
    CMD_Register("Keybd", namedKeybd);
    const uint32_t subscriber = EVT_Register("ShowProgEndMsg", 128, true, countEndMessage);
    addIdleCallback(probe, nullptr);
    gSeen = Seen();
    gProgramManager.setLocked(true);  // the settings image of a new unit says otherwise

    FakeHost host;
    host.setStepLimit(50000);
    // The first pause must outlast the recorded program, or the key arrives before there is an end
    // message to close.
    host.pause(500);
    host.keyDown(0x0D);  // closes the end message
    host.pause(200);
    host.quit(0);
    setShellHost(&host);
    EXPECT_EQ(runProgram(), 0);
    // The host is a local object, so the shell lets go of it before it is destroyed.
    setShellHost(nullptr);
    shellParts() = defaultShellParts();
    removeIdleCallback(probe);
    EVT_Unregister(subscriber);

    EXPECT_GE(gSeen.calls, 3);
    EXPECT_FALSE(gSeen.lockedAtStart) << "LockPrograms is read from the settings image";
    EXPECT_TRUE(gSeen.idleBefore);
    EXPECT_TRUE(gSeen.uiIdleBefore);
    EXPECT_EQ(gSeen.recordAnswer, 1);
    EXPECT_FALSE(gSeen.settingsIdleWhileRecording);
    EXPECT_FALSE(gSeen.featureEditing);
    EXPECT_TRUE(gSeen.uiRunning);
    EXPECT_TRUE(gSeen.settingsRunning);
    EXPECT_TRUE(gSeen.deviceRunning);
    EXPECT_EQ(gSeen.gotoAnswer, 1);
    EXPECT_GE(gSeen.tickAfterStart, 1);
    EXPECT_TRUE(gSeen.ended) << "the idle tick ran the program to its end";
    EXPECT_EQ(gSeen.endMessages, 1);
    EXPECT_FALSE(uiLinks().isProgramRunning()) << "the defaults are back after shut-down";
    gProgramManager.resetStore();
}
