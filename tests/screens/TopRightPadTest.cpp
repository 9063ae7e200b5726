/*
 * Checks the top right button pad, the strip below it and the status bar by building the real
 * windows against chosen global settings, then reading back their geometry, press commands or
 * painted pixels. Configuration, display units, pad command names and correction switches are
 * globals, so they have to be set before a window is built or painted, and the fixture puts them
 * back after a test. The pixel tests show the pad through the desktop and the paint scheduler,
 * while the status bar is painted directly. Both then compare screen rectangles whose edges are
 * inclusive.
 */
#include "ScreenFixture.h"

#include "errorcomp/ErrorMap3d.h"
#include "errorcomp/Nlec.h"
#include "errorcomp/Slec.h"
#include "misc/DisplaySettings.h"
#include "module/ParamList.h"
#include "programs/core/UndoStack.h"
#include "screens/core/MainTopRightWindow.h"
#include "screens/core/MainTopStatusBar.h"
#include "screens/core/MainWindow.h"
#include "screens/core/PadCommands.h"
#include "screens/core/PadIcons.h"
#include "ui/ButtonControl.h"

#include <string>
#include <utility>
#include <vector>

namespace {

class TopRightPad : public ScreenTest {
protected:
    // The UiTest:: qualifier bypasses any override in ScreenTest, and TearDown() does the same, so
    // the two stay paired.
    void SetUp() override
    {
        UiTest::SetUp();
        takeFontsAndTexts();
        // A fatal assertion inside a helper only leaves that helper, so the failure has to be
        // tested for here. googletest still runs TearDown() after this early return.
        if (HasFatalFailure())
            return;
        gSystemConfig = SystemConfig();
        gDisplaySettings = new DisplaySettings();
        CMD_Register("Get Undo Bitmap", getUndoBitmapCommand);
        CMD_Register("Get Inch / MM Bitmap", getInchMmBitmapCommand);
        CMD_Register("Get Question Mark Bitmap", getQuestionMarkBitmapCommand);
        CMD_Register("Toggle Inch / MM", toggleInchMmCommand);
        // The square's commands, as the video hands them in.
        setMagnificationPadCommands("Mag Change Button", "Get Current Mag");
        mEvents.push_back(EVT_Register("Inch / MM State Changed", 128, true, inchMmStateChangedEvent));
        fillScreen(0x0000);
    }

    void TearDown() override
    {
        // The command names, the configuration and the correction switches outlive the fixture
        // object. Left set, they would change the layout or the correction mark seen by a later
        // test.
        setMagnificationPadCommands(nullptr, nullptr);
        gSystemConfig = SystemConfig();
        gErrorMap3d.setEnabled(false);
        gNlec.setEnabled(false);
        gSlecSet.reset();
        UiTest::TearDown();
        gDisplaySettings = nullptr;
        giveBackFontsAndTexts();
    }

    // Starts from a fresh SystemConfig so no flag survives from an earlier row. Edge and video
    // each set a present and an enabled flag together; a fitted but disabled option is not
    // covered.
    static void machine(bool full3d, bool edge, bool video)
    {
        gSystemConfig = SystemConfig();
        gSystemConfig.setFull3D(full3d);
        gSystemConfig.setOePresent(edge);
        gSystemConfig.setOeEnabled(edge);
        gSystemConfig.setVideoPresent(video);
        gSystemConfig.setVedEnabled(video);
    }

    // The buttons' screen x ranges and press commands, left to right.
    static std::vector<std::pair<int, int>> ranges(Window& pad, std::vector<std::string>* presses = nullptr)
    {
        // Child rectangles are relative to the pad, so its left edge is added: a pad at 524 with a
        // button at 10 gives 534. The cast below requires every child to be a ButtonControl.
        std::vector<std::pair<int, int>> out;
        ControlIterator it(*pad.getChildren());
        CountPtr<Control> child;
        const int left = pad.getRect()->getLeft();
        for (it.first(); it.get(child); it.next()) {
            out.emplace_back(left + child->getRect()->getLeft(), left + child->getRect()->getRight());
            if (presses != nullptr)
                presses->push_back(static_cast<ButtonControl&>(*child).getPressCommand().c_str());
        }
        return out;
    }

    // Copies pixels row by row with both ends included, so 600 to 660 by 6 to 71 yields 61 * 66 =
    // 4026 values. Two copies compare equal only if taken over the same shape.
    static std::vector<uint16_t> area(int left, int right, int top, int bottom)
    {
        std::vector<uint16_t> out;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                out.push_back(pixel(x, y));
        return out;
    }
};

TEST_F(TopRightPad, theButtonsFollowTheMachineConfiguration)
{
    using Ranges = std::vector<std::pair<int, int>>;
    struct Row {
        const char* name;
        bool full3d, edge, video;
        int padX;
        Ranges buttons;
        std::vector<std::string> presses;
    };
    // The magnification button appears with edge or video, but not in the 3D row although video is
    // on there. The last two rows share padX 524: with one button fewer, the row ends at 726
    // instead of 789.
    const Row rows[] = {
        {"three-dimensional class",
         true,
         true,
         true,
         401,
         Ranges{{411, 471}, {477, 533}, {540, 596}, {603, 659}, {666, 726}, {732, 792}},
         {"Undo", "Change Probe Button", "UCS Change Button", "Projection Change Button", "Toggle Inch / MM", "Help"}},
        {"optical edge without video",
         false,
         true,
         false,
         461,
         Ranges{{471, 531}, {537, 593}, {600, 656}, {663, 723}, {729, 789}},
         {"Undo", "OE Probe Change Button", "Mag Change Button", "Toggle Inch / MM", "Help"}},
        {"video only",
         false,
         false,
         true,
         524,
         Ranges{{534, 594}, {600, 656}, {663, 723}, {729, 789}},
         {"Undo", "Mag Change Button", "Toggle Inch / MM", "Help"}},
        {"neither",
         false,
         false,
         false,
         524,
         Ranges{{534, 594}, {600, 660}, {666, 726}},
         {"Undo", "Toggle Inch / MM", "Help"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        machine(row.full3d, row.edge, row.video);
        EXPECT_EQ(getTopRightPadX(), row.padX);
        // Each row builds its own pad after machine() has run, so no button carries over from the
        // previous row.
        MainTopRightWindow pad;
        EXPECT_EQ(pad.getId(), 1001);
        EXPECT_EQ(pad.getRect()->getLeft(), row.padX);
        EXPECT_EQ(pad.getRect()->getBottom(), 79);
        std::vector<std::string> presses;
        EXPECT_EQ(ranges(pad, &presses), row.buttons);
        EXPECT_EQ(presses, row.presses);
        MainTopRightPadWindow strip;
        EXPECT_EQ(strip.getId(), 1009);
        EXPECT_EQ(strip.getRect()->getLeft(), row.padX + 1);
        EXPECT_EQ(strip.getRect()->getTop(), 80);
    }

    // Without the video's commands the square keeps its place and runs nothing.
    setMagnificationPadCommands(nullptr, nullptr);
    // The loop ended on the row without edge or video, which has no magnification button, so video
    // is switched on again to get one.
    machine(false, false, true);
    MainTopRightWindow bare;
    std::vector<std::string> presses;
    EXPECT_EQ(ranges(bare, &presses), (Ranges{{534, 594}, {600, 656}, {663, 723}, {729, 789}}));
    EXPECT_EQ(presses, (std::vector<std::string>{"Undo", "", "Toggle Inch / MM", "Help"}));
}

TEST_F(TopRightPad, anIdSearchMeetsUndoBeforeInchMm)
{
    MainTopRightWindow pad;
    CountPtr<Control> found;
    ASSERT_TRUE(pad.findChildById(1002, found));
    // The press command, rather than the id, tells which button the search returned.
    EXPECT_EQ(std::string(static_cast<ButtonControl&>(*found).getPressCommand().c_str()), "Undo");
}

TEST_F(TopRightPad, theStripRepaintsOnALengthChangeOnly)
{
    MainTopRightPadWindow strip;
    for (int32_t mask : {1, 4, 2}) {
        // Cleared on each pass, so the flag read below comes from this mask alone; only mask 2 may
        // set it.
        strip.setDirty(false);
        strip.updateAndInvalidate(mask);
        EXPECT_EQ(strip.isDirty(), mask == 2) << mask;
    }
}

TEST_F(TopRightPad, afterAUnitsToggleTheInchMmButtonShowsInch)
{
    CountPtr<Control> pad(new MainTopRightWindow);
    gDesktop->addChild(pad);
    gPaintScheduler.requestPaint();
    gPaintScheduler.flush();
    dispatch();
    // The pad's own face: black left border, the pad colour inside.
    EXPECT_EQ(pixel(524, 40), 0x0000);
    // This point lies left of and above the first button, which starts at (534, 6), so it samples
    // the pad itself.
    EXPECT_EQ(pixel(530, 3), 0x8C01);
    const std::vector<uint16_t> mm = area(600, 660, 6, 71);

    ParamList none;
    ParamList out;
    CMD_Execute("Toggle Inch / MM", none, out);
    ASSERT_TRUE(gDisplaySettings->isInch());
    // No paint is requested after the toggle, unlike at the first showing: the command itself must
    // lead to the repaint.
    dispatch();
    const std::vector<uint16_t> shown = area(600, 660, 6, 71);
    EXPECT_NE(shown, mm);

    // What a pad built in inch shows.
    gDesktop->removeChild(&*pad);
    // Wiping the screen keeps the old pad's pixels from satisfying the final comparison.
    fillScreen(0x0000);
    gDesktop->addChild(CountPtr<Control>(new MainTopRightWindow));
    gPaintScheduler.requestPaint();
    gPaintScheduler.flush();
    dispatch();
    EXPECT_EQ(area(600, 660, 6, 71), shown);
}

class StatusBar : public TopRightPad {
protected:
    // The bar at its main-screen place in the "neither" configuration, painted.
    void paintBar()
    {
        // The wipe and the new bar keep a mark or lock from an earlier paint out of the next
        // count.
        fillScreen(0x0000);
        MainTopStatusBar bar(ScrRect(449, 0, 514, 59));
        ScrContext context;
        bar.paint(context, 0, 0, 0);
        EXPECT_FALSE(bar.isDirty());
    }
    static int count(int left, int right, int top, int bottom, uint16_t color)
    {
        int n = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                n += pixel(x, y) == color;
        return n;
    }
};

TEST_F(StatusBar, theCorrectionMarkFollowsTheFirstCorrectionSwitchedOn)
{
    struct Row {
        const char* name;
        bool full3d, map, grid, tables;
        int32_t scheme;
    };
    // The map gives 20 only together with full3d, while the grid or the tables give 20 without it.
    const Row rows[] = {
        {"nothing on", false, false, false, false, 0},
        {"grid on without a table", false, false, true, false, 20},
        {"map off in 3D, the grid decides", true, false, true, false, 20},
        {"map on but not referenced", true, true, false, false, 20},
        {"map outside the 3D class counts nothing", false, true, false, false, 0},
        {"tables in use on an axis not referenced", false, false, false, true, 20},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        machine(row.full3d, false, false);
        gErrorMap3d.setEnabled(row.map);
        gNlec.setEnabled(row.grid);
        gSlecSet.reset();
        // The axis gets two pairs as well as its switch, so this row tests a filled table and not
        // just a flag.
        if (row.tables) {
            gSlecSet.axis(0).setEnabled(1);
            gSlecSet.axis(0).insertPair(0.0, 0.0);
            gSlecSet.axis(0).insertPair(100.0, 100.01);
        }
        EXPECT_EQ(MainTopStatusBar::correctionScheme(), row.scheme);
    }
}

TEST_F(StatusBar, aPlainBarThenTheMarkAndTheLock)
{
    gSetupSettings->setLockFeatures(false);
    paintBar();
    EXPECT_EQ(count(449, 514, 0, 59, 0x5995), 66 * 60) << "a plain area";

    gNlec.setEnabled(true);
    paintBar();
    // The mark stands on the bar's left edge, above its foot (its colours are the scheme's).
    EXPECT_LT(count(449, 481, 10, 49, 0x5995), 33 * 40) << "the mark";
    // The mark may touch only the left 33 columns, 449 to 481; the other 33 must stay plain.
    EXPECT_EQ(count(482, 514, 0, 59, 0x5995), 33 * 60);
    // Switched off so that the lock is the only thing drawn in the next paint.
    gNlec.setEnabled(false);

    gSetupSettings->setLockFeatures(true);
    ASSERT_TRUE(gSetupSettings->isLockFeatures());
    paintBar();
    // The lock's columns end one pixel short of the bar's last but one column.
    EXPECT_EQ(count(514 - 1, 514, 0, 59, 0x5995), 2 * 60);
    // Columns 512 and 484 are the lock's outermost ones. Fewer than 43 plain pixels in rows 10 to
    // 52 means at least one was drawn over.
    EXPECT_LT(count(514 - 2, 514 - 2, 10, 52, 0x5995), 43);
    EXPECT_LT(count(514 - 30, 514 - 30, 10, 52, 0x5995), 43);
    EXPECT_EQ(count(514 - 31, 514 - 31, 0, 59, 0x5995), 60);
}

}  // namespace

namespace {

// Undo's picture covers its button, (534, 6)-(594, 71), in the configuration with neither probe.
TEST_F(TopRightPad, theUndoPictureCoversItsButton)
{
    CountPtr<Control> pad(new MainTopRightWindow);
    gDesktop->addChild(pad);
    gPaintScheduler.requestPaint();
    gPaintScheduler.flush();
    dispatch();
    // The expected picture depends on whether the undo stack holds anything, so it is chosen from
    // the current count.
    ScrBitmap* undo = padIcon(gUndoStack.count() > 0 ? PadIcon::Undo : PadIcon::UndoEmpty);
    ASSERT_EQ(undo->height, 66u);
    // The button is 61 pixels wide and a narrower picture is centred in it: a width of 57 would
    // start at 534 + 2 = 536.
    EXPECT_TRUE(pictureAt(undo, 534 + (61 - int(undo->width)) / 2, 6));
}

}  // namespace
