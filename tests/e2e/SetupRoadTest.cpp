// The setup centre in the running program: the operator enters setup, chooses the supervisor
// row, types the level-1 code with ENTER and leaves with FINISH; the level falls back to 0 on
// the way out and the settings image written says so.
#include "ShellRoad.h"

#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "screens/MainHandlers.h"
#include "setup/SetupWindow.h"
#include "storage/SramApi.h"
#include "support/TestSupport.h"

namespace {

struct SetupRoad {
    int step = 0;
    bool entered = false;
    int16_t rowChosen = 0;
    int levelAfterEnter = -1;
    int levelAfterFinish = -1;
    bool left = false;
    bool done = false;
};

SetupRoad gSetupRoad;

void setupRoadIdle(void*)
{
    if (shellRoad::answerNo() || gSetupRoad.done || !gMainStarted || isMainStartupPending())
        return;
    switch (gSetupRoad.step++) {
    case 0:
        CMD_Execute("Setup");
        gSetupRoad.entered = gSetupActive;
        break;
    case 1:
        // The supervisor row: the only item whose page is built.
        shellRoad::touch(15 + 60, 118 + 15);
        gSetupRoad.rowChosen = gSetupSelectedRow;
        break;
    case 2:
        for (const char* digit = "291746"; *digit != '\0'; ++digit)
            shellRoad::key(4 + (*digit - '0'));
        shellRoad::key(16);
        gSetupRoad.levelAfterEnter = gSystemConfig.getPasswordLevel();
        break;
    default:
        shellRoad::key(17);
        gSetupRoad.levelAfterFinish = gSystemConfig.getPasswordLevel();
        gSetupRoad.left = !gSetupActive;
        gSetupRoad.done = true;
        break;
    }
}

}  // namespace

TEST(SetupRoad, theLevelOneCodeRaisesTheLevelUntilSetupIsLeft)
{
    TempDir home;
    setenv("TARVO_HOME", home.path().c_str(), 1);
    shellRoad::firstStart();
    ASSERT_TRUE(shellRoad::configured());
    gSetupRoad = SetupRoad();
    shellRoad::run(setupRoadIdle, 60);
    EXPECT_TRUE(gSetupRoad.done) << "the road stopped at step " << gSetupRoad.step;
    EXPECT_TRUE(gSetupRoad.entered);
    EXPECT_EQ(gSetupRoad.rowChosen, 100);
    EXPECT_EQ(gSetupRoad.levelAfterEnter, 1);
    EXPECT_EQ(gSetupRoad.levelAfterFinish, 0);
    EXPECT_TRUE(gSetupRoad.left);
    ASSERT_TRUE(initializeSramApi());
    EXPECT_EQ(sramRead(0, "PasswordLevel", uint8_t(9)), 0);
    sramShutdown();
}
