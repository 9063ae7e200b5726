// The setup centre in the running program: the operator enters setup, chooses the supervisor
// row, types the level-1 code with ENTER and leaves with FINISH; the level falls back to 0 on
// the way out and the settings image written says so.
#include "ShellRoad.h"

#include "misc/DisplaySettings.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "screens/MainHandlers.h"
#include "setup/SetupWindow.h"
#include "storage/SramApi.h"
#include "support/TestSupport.h"

namespace {

// The list row (100 ..) whose title is the text; 0 when the rows shown hold none.
int16_t rowTitled(const char* title)
{
    SetupItem item;
    for (uint32_t i = 0; i < 12 && gSetupItems.get(i + static_cast<uint32_t>(gSetupTopItem), item); ++i) {
        std::string text;
        for (uint32_t c = 0; item.text.isValid() && c < item.text->length(); ++c)
            text += static_cast<char>((*item.text)[c]);
        if (text == title)
            return static_cast<int16_t>(100 + i);
    }
    return 0;
}

void touchRow(int16_t row) { shellRoad::touch(15 + 60, 118 + 31 * (row - 100) + 15); }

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
        touchRow(rowTitled("Supervisor"));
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
    EXPECT_EQ(gSetupRoad.rowChosen, 101);
    EXPECT_EQ(gSetupRoad.levelAfterEnter, 1);
    EXPECT_EQ(gSetupRoad.levelAfterFinish, 0);
    EXPECT_TRUE(gSetupRoad.left);
    ASSERT_TRUE(initializeSramApi());
    EXPECT_EQ(sramRead(0, "PasswordLevel", uint8_t(9)), 0);
    sramShutdown();
}

namespace {

// The display road: the level-1 code, then on the display page a metric resolution of 0.01 and
// the comma as radix, kept over a restart.
struct DisplayRoad {
    int step = 0;
    bool done = false;
    int level = -1;
    std::string shown;  // a length as the second run shows it
};

DisplayRoad gDisplayRoad;

void displayRoadIdle(void*)
{
    if (shellRoad::answerNo() || gDisplayRoad.done || !gMainStarted || isMainStartupPending())
        return;
    switch (gDisplayRoad.step++) {
    case 0:
        CMD_Execute("Setup");
        break;
    case 1:
        touchRow(rowTitled("Supervisor"));
        break;
    case 2:
        for (const char* digit = "291746"; *digit != '\0'; ++digit)
            shellRoad::key(4 + (*digit - '0'));
        shellRoad::key(16);
        gDisplayRoad.level = gSystemConfig.getPasswordLevel();
        break;
    case 3:
        touchRow(rowTitled("Display"));
        break;
    case 4:
        // The metric resolution box has the focus.
        for (int32_t code : {4, 14, 4, 5})
            shellRoad::key(code);
        shellRoad::key(16);
        break;
    case 5:
        shellRoad::touch(450 + 100, 275 + 15);
        break;
    default:
        shellRoad::key(17);
        gDisplayRoad.done = true;
        break;
    }
}

void secondRunIdle(void*)
{
    if (shellRoad::answerNo() || gDisplayRoad.done || !gMainStarted || isMainStartupPending())
        return;
    gDisplayRoad.level = gSystemConfig.getPasswordLevel();
    const String text = gDisplaySettings->formatLinear(12.5);
    for (uint32_t c = 0; c < text.length(); ++c)
        if (text[c] != ' ')
            gDisplayRoad.shown += static_cast<char>(text[c]);
    gDisplayRoad.done = true;
}

}  // namespace

TEST(SetupRoad, aDisplaySettingTypedAtLevelOneIsKeptOverARestart)
{
    TempDir home;
    setenv("TARVO_HOME", home.path().c_str(), 1);
    shellRoad::firstStart();
    ASSERT_TRUE(shellRoad::configured());
    gDisplayRoad = DisplayRoad();
    shellRoad::run(displayRoadIdle, 60);
    EXPECT_TRUE(gDisplayRoad.done) << "the road stopped at step " << gDisplayRoad.step;
    EXPECT_EQ(gDisplayRoad.level, 1);
    ASSERT_TRUE(initializeSramApi());
    EXPECT_TRUE(sramRead(12, "IsEuroRadix", false));
    EXPECT_DOUBLE_EQ(sramRead(12, "MMDisplayRes", 0.0), 0.01);
    EXPECT_EQ(sramRead(0, "PasswordLevel", uint8_t(9)), 0);
    sramShutdown();

    gMainStarted = false;
    gDisplayRoad = DisplayRoad();
    shellRoad::run(secondRunIdle, 20);
    EXPECT_TRUE(gDisplayRoad.done);
    EXPECT_EQ(gDisplayRoad.level, 0);
    EXPECT_EQ(gDisplayRoad.shown, "12,50");
}
