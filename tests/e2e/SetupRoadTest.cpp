// The setup centre in the running program: the operator enters setup, chooses the supervisor
// row, types the level-1 code with ENTER and leaves with FINISH; the level falls back to 0 on
// the way out and the settings image written says so.
#include "ShellRoad.h"

#include "misc/DisplaySettings.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "screens/core/MainHandlers.h"
#include "screens/core/MainTabsWindow.h"
#include "screens/core/MainWindow.h"
#include "setup/HeaderPage.h"
#include "setup/SetupWindow.h"
#include "storage/SramApi.h"
#include "support/TestSupport.h"
#include "ui/DesktopWindow.h"
#include "ui/TextEditBox.h"

#include <string>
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

// The report header from the main screen: at level 0 the extra menu's header icon opens the
// editor over the main screen, a text typed into Left1 is stored by FINISH, and the setup page
// of the header shows it next time.
namespace {

struct HeaderRoad {
    int step = 0;
    bool editorOnTop = false;
    int level = -1;
    std::string pageShows;
    bool done = false;
};

HeaderRoad gHeaderRoad;

int32_t lotKeyboard(ParamList& input, ParamList& output, ParamList&)
{
    Control* box = nullptr;
    input.getPointer(4, box);
    if (box != nullptr)
        box->setText(String("Lot 7"));
    output.setLong(0, 1);
    return 1;
}

bool editorOnTop()
{
    if (!gDesktop.isValid())
        return false;
    CountPtr<Control> top;
    ControlIterator it(*gDesktop->getChildren());
    it.last();
    return it.get(top) && dynamic_cast<ReportHeaderWindow*>(&*top) != nullptr;
}

void headerRoadIdle(void*)
{
    if (shellRoad::answerNo() || gHeaderRoad.done || !gMainStarted || isMainStartupPending())
        return;
    switch (gHeaderRoad.step++) {
    case 0: {
        ParamList input;
        input.setShort(0, static_cast<uint16_t>(tabIndexOfKind(kTabUser)));
        ParamList output;
        CMD_Execute("Select Main Tab", input, output);
        break;
    }
    case 1:
        // The menu's first icon; the editor runs modally, and the road goes on inside it.
        gHeaderRoad.level = gSystemConfig.getPasswordLevel();
        // Lifted before the editor's loop takes the next touch, as a finger is.
        {
            TouchSample sample;
            sample.x = 136 + 20;
            sample.y = 550;
            sample.z = 500;
            sample.screen = true;
            sample.down = true;
            postTouchEvent(sample);
            sample.down = false;
            postTouchEvent(sample);
            processInputEvents();
        }
        break;
    case 2:
        gHeaderRoad.editorOnTop = editorOnTop();
        shellRoad::touch(100 + 105 + 50, 135 + 50 + 15);
        break;
    case 3:
        shellRoad::key(17);
        break;
    case 4:
        CMD_Execute("Setup");
        for (uint32_t i = 0; i < gSetupItems.count(); ++i) {
            SetupItem item;
            if (gSetupItems.get(i, item) && dynamic_cast<SetupCenterHeaderWindow*>(&*item.page) != nullptr) {
                ParamList input;
                input.setShort(0, static_cast<uint16_t>(SetupWindow::kFirstRow + i));
                ParamList output;
                CMD_Execute("Select Setup Item", input, output);
                auto* box = dynamic_cast<TextEditBox*>(static_cast<SetupCenterHeaderWindow&>(*item.page).box(0));
                if (box != nullptr)
                    gHeaderRoad.pageShows = QuickString(box->getText()).c_str();
            }
        }
        shellRoad::key(19);
        gHeaderRoad.done = true;
        break;
    default:
        break;
    }
}

}  // namespace

TEST(SetupRoad, theExtraMenusHeaderEditorStoresWhatTheSetupPageShows)
{
    TempDir home;
    setenv("TARVO_HOME", home.path().c_str(), 1);
    shellRoad::firstStart();
    ASSERT_TRUE(shellRoad::configured());
    // One menu page holding the header icon.
    ASSERT_TRUE(initializeSramApi());
    sramWrite(12, "EM_nPages", uint32_t{1});
    sramWrite(12, "EM_nIcons0", uint32_t{1});
    sramWrite(12, "EM_icons0_0", uint32_t{27});
    ASSERT_TRUE(sramSave());
    sramShutdown();
    // The keyboard's answer, bound before the program's own.
    CMD_Register("Keybd", lotKeyboard);
    gHeaderRoad = HeaderRoad();
    shellRoad::run(headerRoadIdle, 80);
    EXPECT_TRUE(gHeaderRoad.done) << "the road stopped at step " << gHeaderRoad.step;
    EXPECT_EQ(gHeaderRoad.level, 0);
    EXPECT_TRUE(gHeaderRoad.editorOnTop);
    EXPECT_EQ(gHeaderRoad.pageShows, "Lot 7");
    ASSERT_TRUE(initializeSramApi());
    String stored;
    EXPECT_TRUE(sramRead(4, "Left1", stored));
    EXPECT_EQ(std::string(QuickString(stored).c_str()), "Lot 7");
    sramShutdown();
}
