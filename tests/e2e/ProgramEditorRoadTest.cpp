// The roads of a recorded part program's pages on the fake host, in a fresh CNC unit folder:
// the editor's list scrolled onto a position step, whose X box keeps the keys, and the keypad's
// go-to key after the recording.
#include "ShellRoad.h"

#include "cnc/GotoWindows.h"
#include "features/core/FeatureList.h"
#include "graphicsapi/core/ScrBitmap.h"
#include "module/CommandBus.h"
#include "partprograms/ProgramControl.h"
#include "posvec/PosVec.h"
#include "programs/core/ProgramCursor.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStepAutoFocus.h"
#include "programs/core/ProgramStore.h"
#include "screens/core/MainState.h"
#include "screens/core/MainTabsWindow.h"
#include "screens/core/PadIcons.h"
#include "support/TestSupport.h"
#include "support/fakes/KeybdAnswerScope.h"
#include "ui/DesktopWindow.h"
#include "ui/ModalWindow.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int32_t kDigit5 = kKeyDigit0 + 5;
constexpr int32_t kGotoKey = kKeyDigit0 + 7;

// The recorded program's auto-focus position, where a good scan would have put it.
const PosVec kFocusAt(1.5, 2.5, 3.5);

struct EditorRoad {
    int step = 0;
    int wait = 0;
    bool done = false;
    std::string stoppedAt;
    // The go-to window opened by the keypad, before recording and after it.
    int gotoWindows = 0;
    bool gotoBefore = false;
    bool gotoAfter = false;
    // The auto-focus page once the scroll key has moved onto it and a tick has passed.
    bool focusAfterTick = false;
    double typed = 0.0;
} gEditorRoad;

bool gEditorConfigured = false;

// A new unit answered No to its questions and kept as the CNC machine it starts as, in two dimensions.
void configureCncUnit(void*)
{
    if (shellRoad::answerNo() || !gMainStarted || gEditorConfigured)
        return;
    gSystemConfig.setFull3D(false);
    gSystemConfig.setVedEnabled(false);
    gSystemConfig.setOeEnabled(false);
    gEditorConfigured = true;
}

bool editorStop(const std::string& why)
{
    gEditorRoad.stoppedAt = why;
    gEditorRoad.done = true;
    return false;
}

CountPtr<Control> currentFocusBox()
{
    CountPtr<ProgramStep> step;
    if (!gProgramCursor.getCurrentStep(step) || dynamic_cast<ProgramStepAutoFocus*>(&*step) == nullptr)
        return CountPtr<Control>();
    return static_cast<ProgramStepAutoFocus*>(&*step)->getBox(0);
}

// The left pane's row key (0 up, 1 down), touched in its middle.
void touchScroll(int down)
{
    const ScrBitmap* up = padIcon(PadIcon::ScrollUpArrow);
    const ScrBitmap* face = padIcon(down != 0 ? PadIcon::ScrollDownArrow : PadIcon::ScrollUpArrow);
    shellRoad::touch(5 + down * static_cast<int>(up->width) + static_cast<int>(face->width) / 2,
                     95 + 426 + static_cast<int>(face->height) / 2);
}

bool recordProgram()
{
    ParamList input;
    ParamList output;
    CMD_Execute("Start Recording", input, output);
    if (!gProgramManager.isRecording())
        return editorStop("recording does not start");
    // The step a good scan of the "AutoFocus" command records.
    gProgramManager.addStep(new ProgramStepAutoFocus(kFocusAt, 0.0));
    gProgramControl.finishRecording(true);
    if (gProgramManager.isRecording() || gProgramStore.getProgramCount() != 1)
        return editorStop("the recording is not kept");
    return true;
}

// One tick of the road; the go-to road (0-3) and the editor road (10-13).
void editorRoadStep()
{
    EditorRoad& road = gEditorRoad;
    switch (road.step) {
    case 0:
        if (road.wait++ < 10)
            return;
        shellRoad::key(kGotoKey);
        road.gotoBefore = road.gotoWindows == 1;
        road.step = 1;
        return;
    case 1:
        if (recordProgram())
            road.step = 2;
        return;
    case 2:
        // Back on the measuring tab.
        CMD_Execute("Show DRO");
        road.step = 3;
        return;
    case 3:
        shellRoad::key(kGotoKey);
        road.gotoAfter = road.gotoWindows == 2;
        road.done = true;
        return;
    case 10:
        if (road.wait++ < 10)
            return;
        if (recordProgram())
            road.step = 11;
        return;
    case 11:
        // The program tab's edit button, once the tab shows the recorded program.
        gProgramControl.edit();
        if (!gProgramManager.isEditing())
            return void(editorStop("the program does not open in the editor"));
        road.wait = 0;
        road.step = 12;
        return;
    case 12:
        if (!gFeatureList.isValid() || !gFeatureList->getDprog()) {
            if (road.wait++ > 10)
                editorStop("the list does not show the program");
            return;
        }
        // The editor opens on the last step: up to the settings step first, a tick before going down.
        if (gProgramCursor.getCurrentIndex() != 0) {
            touchScroll(0);
            if (road.wait++ > 10)
                editorStop("the scroll key does not reach the settings step");
            return;
        }
        touchScroll(1);
        if (!currentFocusBox().isValid())
            return void(editorStop("the scroll key does not reach the auto-focus step"));
        road.step = 13;
        return;
    case 13:
        // The tick after the move.
        road.focusAfterTick = currentFocusBox()->hasFocus();
        shellRoad::key(kDigit5);
        shellRoad::key(kKeyEnter);
        road.typed = currentFocusBox()->getValue();
        gProgramControl.finishRecording(true);
        road.done = true;
        return;
    default:
        return;
    }
}

void editorRoadIdle(void*)
{
    CountPtr<Control> top;
    ControlList* children = gDesktop.isValid() ? gDesktop->getChildren() : nullptr;
    if (children != nullptr && children->getPos(children->lastPos(), top) && top.isValid() &&
        dynamic_cast<GotoPositionWindow*>(&*top) != nullptr) {
        ++gEditorRoad.gotoWindows;
        static_cast<ModalWindow*>(&*top)->close(false);
        return;
    }
    if (shellRoad::answerNo() || gEditorRoad.done || !gMainStarted)
        return;
    editorRoadStep();
}

void runEditorRoad(int firstStep)
{
    gEditorConfigured = false;
    shellRoad::run(configureCncUnit, 20);
    ASSERT_TRUE(gEditorConfigured);
    gMainStarted = false;
    ASSERT_TRUE(gSystemConfig.isCncEnabled()) << "a CNC unit";
    gProgramManager.setLocked(false);
    gEditorRoad = EditorRoad();
    gEditorRoad.step = firstStep;
    const int16_t tab = gCurrentMainTab;
    shellRoad::run(editorRoadIdle, 200);
    gCurrentMainTab = tab;
    EXPECT_TRUE(gEditorRoad.done) << "the road stopped at step " << gEditorRoad.step;
    EXPECT_TRUE(gEditorRoad.stoppedAt.empty()) << "at step " << gEditorRoad.step << ": " << gEditorRoad.stoppedAt;
}

}  // namespace

TEST(ProgramEditorRoad, theGotoKeyOpensItsWindowAfterAProgramIsRecorded)
{
    TempDir home;
    setenv("TARVO_HOME", home.path().c_str(), 1);
    KeybdNameScope typist{"EDIT"};
    runEditorRoad(0);
    EXPECT_TRUE(gEditorRoad.gotoBefore) << "the key opens the go-to window on a fresh unit";
    EXPECT_TRUE(gEditorRoad.gotoAfter) << "and again once a program is recorded";
}

TEST(ProgramEditorRoad, theScrollKeyOntoAnAutoFocusStepLeavesItsXBoxTakingDigits)
{
    TempDir home;
    setenv("TARVO_HOME", home.path().c_str(), 1);
    KeybdNameScope typist{"EDIT"};
    runEditorRoad(10);
    EXPECT_TRUE(gEditorRoad.focusAfterTick) << "the X box keeps the input focus after the next tick";
    EXPECT_EQ(gEditorRoad.typed, 5.0) << "a digit and ENTER go into the X box";
}
