// The CNC general page on the real setup frame: its rows, the debugging and video probe rows that
// depend on the machine, what a save stores and sends, and the access level.
#include "CncPageFixture.h"

#include "cnc/CncGeneralPage.h"

namespace {

using General = CncGeneralSetupWindow;

// Each test sets the machine flags and stored values first and then calls openGeneral, because the
// rows and the shown values come from what holds when the page opens. The default level 1 is one
// at which the controls react; level 0 gives a page that only shows.
class CncGeneralPage : public CncPageTest {
protected:
    General* openGeneral(int level = 1) { return open<General>("CncGeneral", makeCncGeneralPage, level); }
    // Sets the present and the enabled flag together. It has to run before openGeneral, since
    // without it the page has no kVedMoveDelay control and page->control() returns null for that
    // row.
    static void video(bool on)
    {
        gSystemConfig.setVideoPresent(on);
        gSystemConfig.setVedEnabled(on);
    }
};

}  // namespace

// Two kinds of absence are told apart here. The video probe row is not built at all, so its
// control and label are null, while the debugging row exists on both passes and is only hidden.
TEST_F(CncGeneralPage, rowsStandWhereTheMachineHasThem)
{
    struct Case {
        bool ved;
        bool debug;
    };
    // Both flags change together, so one pass has neither optional row on show and the other has
    // both.
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(std::to_string(c.ved) + std::to_string(c.debug));
        video(c.ved);
        gSystemConfig.setDebugEnabled(c.debug);
        General* page = openGeneral();
        ASSERT_NE(page, nullptr);
        // Tops are indexed by the row's enum value, not by its place among the rows present, so a
        // missing row leaves a gap and the ones below do not move up. The step is 30, except for
        // 60 between 240 and 300.
        const int tops[General::kRowCount] = {60, 90, 120, 150, 180, 210, 240, 300, 330, 360, 390, 420};
        for (int r = 0; r < General::kRowCount; ++r) {
            SCOPED_TRACE(r);
            const auto row = static_cast<General::Row>(r);
            if (row == General::kVedMoveDelay && !c.ved) {
                EXPECT_EQ(page->control(row), nullptr);
                EXPECT_EQ(page->label(row), nullptr);
                continue;
            }
            ASSERT_NE(page->control(row), nullptr);
            const ScrRect& label = *page->label(row)->getRect();
            EXPECT_EQ(label, ScrRect(10, tops[r], 450, 30, ScrRect::kOriginSize));
            const ScrRect& box = *page->control(row)->getRect();
            EXPECT_EQ(box.getLeft(), 465);
            EXPECT_EQ(box.getTop(), tops[r]);
            // This relies on the order of the Row enum: everything up to and including kDebugging
            // is 25 wide. A new row inserted before kDebugging would be expected at 25 too.
            const int width = row <= General::kDebugging ? 25 : row == General::kFixturingMode ? 120 : 60;
            EXPECT_EQ(box.getWidth(), width);
        }
        EXPECT_EQ(page->control(General::kDebugging)->isHidden(), !c.debug);
        EXPECT_EQ(page->label(General::kDebugging)->isHidden(), !c.debug);
        EXPECT_TRUE(page->control(General::kInhibitDelay)->hasFocus());
    }
}

TEST_F(CncGeneralPage, saveStoresTheShownValuesAndSendsTheGeneralGroup)
{
    // Debugging is on and the probe delay is 3.0 before the page opens, so a save that wrote a
    // cleared flag or a zero for the rows not on show would be noticed at the end.
    gCncSettings.setEnableDebugging(true);
    gCncSettings.setVedMoveDelay(3.0);
    gCncSettings.setAmpInhibitDelay(1.5);
    gCncSettings.setDefaultFixturingMode(2);
    gProgramManager.setWarnOnFirstMove(false);
    gSystemConfig.setDebugEnabled(false);
    General* page = openGeneral();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(textOf(page->control(General::kInhibitDelay)), "1.500000000000000");
    touchControl(page->control(General::kOpenLoopMode));
    touchControl(page->control(General::kWarnOnFirstMove));
    typeInto(page->control(General::kConZoneTimeout), "2.5");
    // An emptied box keeps what is stored.
    typeInto(page->control(General::kInhibitDelay), "");
    // Past "None" the selector starts again.
    touchControl(page->control(General::kFixturingMode));
    EXPECT_EQ(textOf(page->control(General::kFixturingMode)), "0");
    // Leaving the page is what triggers the save, so the settings are read only after this call.
    selectOtherItem();
    EXPECT_TRUE(gCncSettings.getOpenLoopMode());
    EXPECT_TRUE(gProgramManager.isWarnOnFirstMove());
    EXPECT_DOUBLE_EQ(gCncSettings.getConZoneTimeout(), 2.5);
    EXPECT_DOUBLE_EQ(gCncSettings.getAmpInhibitDelay(), 1.5);
    EXPECT_EQ(gCncSettings.getDefaultFixturingMode(), 0);
    // The hidden debugging box and the missing video probe row change nothing.
    EXPECT_TRUE(gCncSettings.getEnableDebugging());
    EXPECT_DOUBLE_EQ(gCncSettings.getVedMoveDelay(), 3.0);
    // The whole log is fetched because order matters: 0x0FE0 may stand anywhere in it, but 0x1620
    // has to be the last command. The check for an empty list comes first, as back() needs an
    // element.
    const std::vector<Command> all = mSim.dsp->commands();
    ASSERT_FALSE(all.empty());
    EXPECT_FALSE(sent(0x0FE0).empty());
    EXPECT_EQ(all.back().code, 0x1620);
}

// A refused value must not block later ones: 150 leaves the stored 3.0, and after coming back to
// the page 12 is accepted and stored.
TEST_F(CncGeneralPage, theVideoProbeDelayAbove100IsRefused)
{
    video(true);
    gCncSettings.setVedMoveDelay(3.0);
    General* page = openGeneral();
    ASSERT_NE(page, nullptr);
    typeInto(page->control(General::kVedMoveDelay), "150");
    selectOtherItem();
    EXPECT_DOUBLE_EQ(gCncSettings.getVedMoveDelay(), 3.0);
    command("Select Setup Item", rowOf<General>());
    typeInto(page->control(General::kVedMoveDelay), "12");
    selectOtherItem();
    EXPECT_DOUBLE_EQ(gCncSettings.getVedMoveDelay(), 12.0);
}

// The order of steps matters. The image is filled before the page is left, because the write
// happens on leaving, and the log capture starts after the filling so that it holds only what the
// save reports. The flag in memory still takes the new value although storing it failed.
TEST_F(CncGeneralPage, aFailedWriteOfTheFirstMoveWarningIsLogged)
{
    // The key is not in the fresh image yet, so the full image cannot take it.
    const bool before = gProgramManager.isWarnOnFirstMove();
    General* page = openGeneral();
    ASSERT_NE(page, nullptr);
    touchControl(page->control(General::kWarnOnFirstMove));
    fillSettingsImage();
    LogCapture log;
    selectOtherItem();
    EXPECT_TRUE(log.contains("Unable to save WarnOnFirstMove to Sram"));
    EXPECT_EQ(gProgramManager.isWarnOnFirstMove(), !before);
}

// The stored values differ from what the input would give: one accepted touch would move the
// selector off 1, and accepted typing would turn 4.0 into 9. Both the controls and, after leaving,
// the settings are checked.
TEST_F(CncGeneralPage, belowLevelOneValuesShowAndNothingReacts)
{
    video(true);
    gCncSettings.setConZoneTimeout(4.0);
    gCncSettings.setDefaultFixturingMode(1);
    General* page = openGeneral(0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(textOf(page->control(General::kConZoneTimeout)), "4.000000000000000");
    touchControl(page->control(General::kOpenLoopMode));
    touchControl(page->control(General::kFixturingMode));
    typeInto(page->control(General::kConZoneTimeout), "9");
    EXPECT_FALSE(page->control(General::kOpenLoopMode)->isChecked());
    EXPECT_EQ(textOf(page->control(General::kFixturingMode)), "1");
    selectOtherItem();
    EXPECT_FALSE(gCncSettings.getOpenLoopMode());
    EXPECT_EQ(gCncSettings.getDefaultFixturingMode(), 1);
    EXPECT_DOUBLE_EQ(gCncSettings.getConZoneTimeout(), 4.0);
}
