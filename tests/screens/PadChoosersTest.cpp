/*
 * Drives the three drop-down choosers of the pad, for optical edge probe, projection and
 * coordinate system, by opening them and touching screen positions. A touch is turned into a row
 * by its height, the row changes a global setting, and the chooser then closes. The tests check
 * both the setting and whether the window has left the desktop. Commands and touches work on
 * shared globals, so the fixture installs fresh settings, and the tests put back the projection
 * code, point count and reference frame they change.
 */
#include "AnsweredBoxes.h"
#include "ScreenFixture.h"
#include "partprograms/ProgramControl.h"
#include "support/fakes/KeybdAnswerScope.h"
#include "support/fakes/ProgramFiles.h"

#include "features/core/FeatureList.h"
#include "geometry/core/Datum.h"
#include "geometry/core/RefFrame.h"
#include "misc/DisplaySettings.h"
#include "misc/SystemProjection.h"
#include "module/OtLog.h"
#include "module/ParamList.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStore.h"
#include "screens/core/MainState.h"
#include "screens/core/PadCommands.h"
#include "screens/core/PadDropDowns.h"
#include "support/ScopedUnitState.h"

#include <string>
#include <vector>

namespace {

// Registers the choosers' commands and starts outside a measurement, so that nothing restricts the
// choice until a test sets it up.
class PadChoosers : public ScreenTest {
    // Recorded programs are saved as files, which hold the part.
    ProgramFilesScope mProgramFiles;

protected:
    void SetUp() override
    {
        UiTest::SetUp();
        takeFontsAndTexts();
        // A fatal failure in a helper returns from that helper alone, so it has to be checked here
        // before going on.
        if (HasFatalFailure())
            return;
        gSystemConfig = SystemConfig();
        gDisplaySettings = new DisplaySettings();
        CMD_Register("OE Probe Change Button", oeProbeChangeButtonCommand);
        CMD_Register("Projection Change Button", projectionChangeButtonCommand);
        CMD_Register("UCS Change Button", ucsChangeButtonCommand);
        // Baseline for the modal rectangles: an open chooser adds one, and closing it must bring
        // the count back to this value.
        mRects = gModalRects.count();
        testUnit().setMeasuring(false);
    }

    void TearDown() override
    {
        // The globals hold handles to the windows, so they are let go before the desktop is torn
        // down.
        gProjectionDropDown = nullptr;
        gOeProbeDropDown = nullptr;
        gRefFrameDropDown = nullptr;
        testUnit().setMeasuring(false);
        gSystemConfig = SystemConfig();
        UiTest::TearDown();
        gDatum = nullptr;
        gDisplaySettings = nullptr;
        giveBackFontsAndTexts();
    }

    int32_t mRects = 0;
};

TEST_F(PadChoosers, theCurrentProjectionIsHighlighted)
{
    ScrContext context;
    const int32_t before = gSystemProjection.getCode();
    gSystemProjection.setCode(3);
    ProjectionDropDownWindow projection;
    projection.paint(context, 0, 0, 0);
    // Rows are 57 pixels high from y 61, and the probe point lies 6 pixels inside each. Code 3 is
    // therefore read at (736, 238), where the highlight colour is expected; the other four rows
    // must be white.
    for (int32_t code = 0; code < 5; ++code)
        EXPECT_EQ(pixel(730 + 6, 61 + 57 * code + 6), code == 3 ? 0xF1FF : 0xFFFF) << code;
    projection.close(false);
    gSystemProjection.setCode(before);
}

TEST_F(PadChoosers, theOpticalEdgeChooserKeepsToTheFamilyWhileMeasuring)
{
    gSystemConfig.setOePresent(true);
    gSystemConfig.setOeEnabled(true);
    gDisplaySettings->setOeProbe(0);
    ParamList none;
    ParamList out;
    oeProbeChangeButtonCommand(none, out, none);
    ASSERT_TRUE(gOeProbeDropDown.isValid());
    ASSERT_TRUE(gDesktop->hasChild(gOeProbeDropDown));
    Control& chooser = *gOeProbeDropDown;
    // The chooser starts at x 536, y 59, and its rows are 71 pixels high.
    EXPECT_EQ(*chooser.getRect(), ScrRect(461 + 75, 59, 60, 285, ScrRect::kOriginSize));
    EXPECT_EQ(gModalRects.count(), mRects + 1);

    // Once the measurement holds a point another family is refused, and the box says why.
    testUnit().setMeasuring(true);
    const int32_t points = gPointsEntered;
    gPointsEntered = 1;
    AnsweredBoxes boxes;
    boxes.install();
    LogCapture log;
    // This touch is at y 211, which is 152 below the top and so in row 2. It is handled and logged
    // although the choice is refused, and the chooser stays open.
    EXPECT_TRUE(chooser.touchPress(ScrPoint(560, 59 + 2 * 71 + 10), 0));
    EXPECT_TRUE(log.contains("handleTouchPress: 2"));
    EXPECT_EQ(gDisplaySettings->getOeProbe(), 0) << "another family is refused";
    EXPECT_TRUE(gDesktop->hasChild(gOeProbeDropDown));

    // At y 140 the touch falls in row 1, a type of the same family as the current 0, so it is
    // taken and the chooser closes.
    EXPECT_TRUE(chooser.touchPress(ScrPoint(560, 59 + 71 + 10), 0));
    EXPECT_EQ(gDisplaySettings->getOeProbe(), 1);
    EXPECT_FALSE(gDesktop->hasChild(gOeProbeDropDown));
    EXPECT_EQ(gModalRects.count(), mRects);

    // Before the measurement's first point nothing would be mixed: any type is taken.
    gPointsEntered = 0;
    EXPECT_TRUE(selectOeProbe(3));
    EXPECT_TRUE(selectOeProbe(0));
    gPointsEntered = points;

    // The same while a program runs.
    testUnit().setMeasuring(false);
    // Recording asks for a program name, and this scope supplies the answer; a program has to be
    // recorded before it can be run.
    KeybdNameScope typist{"ChooserRun"};
    gProgramControl.record();
    gProgramControl.runButton();
    ASSERT_TRUE(gProgramManager.isRunning());
    EXPECT_FALSE(selectOeProbe(2));
    EXPECT_TRUE(selectOeProbe(0));
    boxes.uninstall();
    // The two refusals are the touch on row 2 while measuring and the choice of 2 while the
    // program ran.
    EXPECT_EQ(boxes.asked.size(), 2U) << "each refusal says why";
    gProgramControl.stopIfRunning();
    gProgramStore.resetStore();
    gProgramControl.resetRun();

    // Not measuring, any type; a touch just above the top within the margin takes the first.
    EXPECT_TRUE(selectOeProbe(3));
    oeProbeChangeButtonCommand(none, out, none);
    // The top edge is at 59, so y 57 lies two pixels above it and still counts as row 0.
    EXPECT_TRUE(chooser.touchPress(ScrPoint(560, 57), 0));
    EXPECT_EQ(gDisplaySettings->getOeProbe(), 0);
    // Types run from 0 to 3, so 4 is refused even when nothing is being measured.
    EXPECT_FALSE(selectOeProbe(4));
}

TEST_F(PadChoosers, theProjectionChooserSetsTheCodeOfItsRow)
{
    const int32_t before = gSystemProjection.getCode();
    struct Row {
        int y;
        int32_t code;
    };
    // Offsets from the top at 61 give the rows: 309 is 248 below and falls in row 4, 71 in row 0,
    // and 123 just inside row 1, which begins at 118. The touch at 58 is above the top but within
    // the margin, so it takes row 0.
    for (const Row& row : {Row{61 + 4 * 57 + 20, 4}, Row{61 + 10, 0}, Row{58, 0}, Row{61 + 57 + 5, 1}}) {
        SCOPED_TRACE(row.y);
        auto* window = new ProjectionDropDownWindow;
        gProjectionDropDown = window;
        gDesktop->addChild(gProjectionDropDown);
        EXPECT_EQ(*window->getRect(), ScrRect(524 + 206, 61, 51, 286, ScrRect::kOriginSize));
        EXPECT_TRUE(window->touchPress(ScrPoint(740, row.y), 0));
        EXPECT_EQ(gSystemProjection.getCode(), row.code);
        // The global handle still holds the window after it has closed, which is why it can be
        // asked here and is released afterwards.
        EXPECT_FALSE(window->isRunning());
        gProjectionDropDown = nullptr;
    }
    gSystemProjection.setCode(before);
}

// GCC's use-after-free warning cannot follow the two handles of one block through the tree's
// insert (see containers/CountPtr.h).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
[[gnu::noinline]] void addRefFrame(long id) { gRefFrames.insert(id, CountPtr<RefFrame>(new RefFrame)); }
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif

TEST_F(PadChoosers, theCoordinateSystemChooserSavesOrSelects)
{
    addRefFrame(71L);
    addRefFrame(72L);
    const int32_t oldFrame = gCurrentRefFrame;
    // Two saved systems, none current.
    auto twoSaved = [] {
        gDatum = new Datum;
        gCurrentRefFrame = 71;
        ASSERT_TRUE(gDatum->saveUcs().done);
        gDatum->restartTemporaryUcs();
        gCurrentRefFrame = 72;
        ASSERT_TRUE(gDatum->saveUcs().done);
        gDatum->restartTemporaryUcs();
        ASSERT_EQ(gDatum->getCurrentUcs(), 0);
    };
    struct Row {
        const char* name;
        int y;
        int32_t current;
        int32_t count;
    };
    // With no saved system current, row 0 saves and the systems follow below it. Choosing system 1
    // or 2 also ends with a count of 4, against 3 when the touch at y 346 misses all rows.
    const Row rows[] = {{"the save row", 61 + 10, 3, 4},
                        {"system 1", 61 + 57 + 10, 1, 4},
                        {"system 2", 61 + 2 * 57 + 10, 2, 4},
                        {"below the rows", 61 + 5 * 57, 0, 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        twoSaved();
        ParamList none;
        ParamList out;
        ucsChangeButtonCommand(none, out, none);
        ASSERT_TRUE(gDesktop->hasChild(gRefFrameDropDown));
        EXPECT_TRUE(gRefFrameDropDown->touchPress(ScrPoint(690, row.y), 0));
        EXPECT_EQ(gDatum->getCurrentUcs(), row.current);
        EXPECT_EQ(gDatum->getUcsCount(), row.count);
        EXPECT_FALSE(gDesktop->hasChild(gRefFrameDropDown)) << "removed by its command";
    }
    // A multiline text is taken as the sign of a message box, so none may have been drawn by the
    // choices above.
    for (const RecordingLinks::Text& text : mLinks.texts)
        EXPECT_FALSE(text.multiline) << "no refusal box: " << text.text;

    // With system 2 current only the two system rows exist: the third row is below them.
    gDatum = new Datum;
    // The temporary system is not restarted after the second save, so system 2 stays current.
    gCurrentRefFrame = 71;
    ASSERT_TRUE(gDatum->saveUcs().done);
    gDatum->restartTemporaryUcs();
    gCurrentRefFrame = 72;
    ASSERT_TRUE(gDatum->saveUcs().done);
    ASSERT_EQ(gDatum->getCurrentUcs(), 2);
    const int32_t count = gDatum->getUcsCount();
    ParamList none;
    ParamList out;
    ucsChangeButtonCommand(none, out, none);
    // Without a save row, y 185 lies in a third row that does not exist, and neither the current
    // system nor the count may change.
    EXPECT_TRUE(gRefFrameDropDown->touchPress(ScrPoint(690, 61 + 2 * 57 + 10), 0));
    EXPECT_EQ(gDatum->getCurrentUcs(), 2);
    EXPECT_EQ(gDatum->getUcsCount(), count);
    ucsChangeButtonCommand(none, out, none);
    // The same height that meant "save" above now selects system 1, because the system rows have
    // moved up by one.
    EXPECT_TRUE(gRefFrameDropDown->touchPress(ScrPoint(690, 61 + 10), 0));
    EXPECT_EQ(gDatum->getCurrentUcs(), 1);

    // The frame number and the frame table are global, so both are put back for later tests.
    gCurrentRefFrame = oldFrame;
    gRefFrames.remove(71L);
    gRefFrames.remove(72L);
}

}  // namespace
