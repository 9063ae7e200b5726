// The digital positioner and auto-home pages on the real setup frame with the CNC board on the
// stage: their columns, the share selectors, what a save stores, the live counts and the access
// level.
#include "CncPageFixture.h"

#include "cnc/CncAutoHomePage.h"
#include "cnc/CncDigPosPage.h"
#include "storage/SramApi.h"
#include "ui/TextEditBox.h"

namespace {

using DigPos = CncDigitalPositionerSetupWindow;
using HomePage = CncAutoHomeSetupWindow;

// Opens either page through the fixture's open() with its item name and its factory. The level
// defaults to 1; belowLevelOneNothingReacts passes 0 to check that touches are then ignored.
class CncDigPosPage : public CncPageTest {
protected:
    DigPos* openDigPos(int level = 1) { return open<DigPos>("DigPos", makeCncDigitalPositionerPage, level); }
    HomePage* openAutoHome(int level = 1) { return open<HomePage>("AutoHome", makeCncAutoHomePage, level); }
    // Reads one axis' live count as text. A control that is missing or is no TextEditBox gives
    // "(none)", so a wrong page fails the comparison instead of dereferencing null.
    static std::string current(DigPos* page, int32_t axis)
    {
        auto* box = dynamic_cast<TextEditBox*>(page->control(DigPos::kCurrent, axis));
        return box != nullptr ? QuickString(box->getText()).c_str() : "(none)";
    }
};

}  // namespace

TEST_F(CncDigPosPage, columnsAndTheShareRowFollowTheCncAxes)
{
    struct Case {
        bool z, q;
        int reversedTop;
        int zLeft;
        // One full cycle from entry 0: 1, 2, 0 without Z and 1, 2, 3, 0 with it. The closing "0"
        // shows that the selector wraps, and the length of the list sets how often it is touched.
        std::vector<std::string> qList;  // the Q selector's entries as positions shown after each touch
    };
    for (const Case& c :
         {Case{false, false, 80, 0, {}}, Case{true, false, 110, 385, {}}, Case{false, true, 110, 0, {"1", "2", "0"}},
          Case{true, true, 110, 385, {"1", "2", "3", "0"}}}) {
        SCOPED_TRACE(std::to_string(c.z) + std::to_string(c.q));
        cncAxes(true, c.z, c.q);
        gCncSettings.setQDpShare(0);
        DigPos* page = openDigPos();
        ASSERT_NE(page, nullptr);
        // With Z or Q a share selector takes a row, which moves the rows below it 30 down, from 80
        // to 110. The current value keeps its distance of 195, so it sits at 275 or 305.
        EXPECT_EQ(page->control(DigPos::kReversed, 0)->getRect()->getTop(), c.reversedTop);
        EXPECT_EQ(page->control(DigPos::kCurrent, 0)->getRect()->getTop(), c.reversedTop + 120 + 75);
        EXPECT_TRUE(page->control(DigPos::kNormal, 0)->hasFocus());
        EXPECT_EQ(page->shareChoice(2) != nullptr, c.z);
        if (c.z) {
            EXPECT_EQ(page->control(DigPos::kNormal, 2)->getRect()->getLeft(), c.zLeft);
        }
        if (!c.q)
            continue;
        std::vector<std::string> seen;
        for (size_t i = 0; i < c.qList.size(); ++i) {
            touchControl(page->shareChoice(3));
            seen.push_back(textOf(page->shareChoice(3)));
        }
        EXPECT_EQ(seen, c.qList);
    }
}

TEST_F(CncDigPosPage, noneWithoutZStoresThreeAndShowsNoneAgain)
{
    cncAxes(true, false, true);
    gCncSettings.setQDpShare(0);
    DigPos* page = openDigPos();
    ASSERT_NE(page, nullptr);
    // Two touches go from entry 0 to entry 2, the last one without Z. It is stored as 3, its
    // position in the longer list with Z, so the shown position and the stored number differ here.
    touchControl(page->shareChoice(3));
    touchControl(page->shareChoice(3));
    selectOtherItem();
    EXPECT_EQ(sramRead(21, "mQDpShare", int32_t(-1)), 3);
    // Opening the page again makes it derive the entry from the stored 3, which has to map back to
    // position 2.
    page = open<DigPos>("DigPos", makeCncDigitalPositionerPage);
    EXPECT_EQ(textOf(page->shareChoice(3)), "2");
}

TEST_F(CncDigPosPage, saveStoresTheShownAxesAndAnEmptiedBoxKeepsItsValue)
{
    gCncSettings.setDpNormalPercent(0, 40);
    // The test never edits axis 2, so its 9 must come through the save unchanged.
    gCncSettings.setDpFinePercent(2, 9);
    DigPos* page = openDigPos();
    ASSERT_NE(page, nullptr);
    touchControl(page->control(DigPos::kEnable, 1));
    typeInto(page->control(DigPos::kFine, 0), "25");
    // The emptied box is below its limits: the box warns, and the speed stays.
    mScript.push_back({MessageBoxWindow::kAnswerOk, {}, nullptr});
    typeInto(page->control(DigPos::kNormal, 0), "");
    selectOtherItem();
    EXPECT_TRUE(gCncSettings.getEnableDpAxis(1));
    EXPECT_EQ(gCncSettings.getDpFinePercent(0), 25);
    EXPECT_EQ(gCncSettings.getDpNormalPercent(0), 40);
    EXPECT_EQ(gCncSettings.getDpFinePercent(2), 9);
    // This save does reach the board, unlike the one on the auto-home page.
    EXPECT_FALSE(mSim.dsp->commands().empty());
}

TEST_F(CncDigPosPage, currentValuesFollowTheCountsOnlyOnThePage)
{
    DigPos* page = openDigPos();
    ASSERT_NE(page, nullptr);
    const uint16_t counts[4] = {12, 345, 0, 0};
    mSim.dsp->setPositionerCounts(counts, 0);
    runIdleCallbacks();
    EXPECT_EQ(current(page, 0), "12");
    EXPECT_EQ(current(page, 1), "345");
    selectOtherItem();
    // Cleared only after the page has been left, so that what it sent while shown, or on leaving,
    // does not count. The idle run that follows must add no further 0xED40 command.
    mSim.dsp->clearCommands();
    runIdleCallbacks();
    EXPECT_TRUE(sent(0xED40).empty());
}

TEST_F(CncDigPosPage, belowLevelOneNothingReacts)
{
    cncAxes(true, true, false);
    DigPos* page = openDigPos(0);
    ASSERT_NE(page, nullptr);
    // The text is read before the touch, so the check does not depend on which entry the selector
    // starts with.
    const std::string share = textOf(page->shareChoice(2));
    touchControl(page->shareChoice(2));
    touchControl(page->control(DigPos::kEnable, 0));
    EXPECT_EQ(textOf(page->shareChoice(2)), share);
    EXPECT_FALSE(page->control(DigPos::kEnable, 0)->isChecked());
    HomePage* home = openAutoHome(0);
    ASSERT_NE(home, nullptr);
    touchControl(home->enableBox());
    touchControl(home->reversedBox(0));
    EXPECT_FALSE(home->enableBox()->isChecked());
    EXPECT_FALSE(home->reversedBox(0)->isChecked());
}

TEST_F(CncDigPosPage, autoHomeOnZOnlyHasOneColumn)
{
    cncAxes(false, true, false);
    HomePage* page = openAutoHome();
    ASSERT_NE(page, nullptr);
    // Columns are packed from the left, but the accessors still take the axis number: Z is asked
    // for as 2 although it stands in the first and only column. Axes without a column give null.
    EXPECT_EQ(page->letter(2)->getRect()->getLeft(), 310);
    EXPECT_EQ(page->reversedBox(2)->getRect()->getLeft(), 315);
    EXPECT_EQ(*page->velocityBox(2)->getRect(), ScrRect(300, 170, 60, 26, ScrRect::kOriginSize));
    EXPECT_TRUE(page->velocityBox(2)->hasFocus());
    EXPECT_EQ(page->velocityBox(0), nullptr);
    EXPECT_EQ(page->reversedBox(3), nullptr);
}

TEST_F(CncDigPosPage, autoHomeSaveKeepsWhatThePageDoesNotShow)
{
    gCncSettings.setAutoHomeVel(0, 30);
    gCncSettings.setAutoHomeVel(1, 40);
    gCncSettings.setAutoHomeVel(2, 50);
    gCncSettings.setAutoHomeUseLimits(0, true);
    HomePage* page = openAutoHome();
    ASSERT_NE(page, nullptr);
    touchControl(page->enableBox());
    touchControl(page->reversedBox(1));
    // The answer has to be waiting before the box opens, since the test cannot step in while the
    // box is up.
    mScript.push_back({MessageBoxWindow::kAnswerOk, {}, nullptr});
    // Neither entry may be stored: 150 is refused for axis 0 and axis 1 is left empty, so they
    // keep 30 and 40. The enable and direction marks of the same save are stored all the same.
    typeInto(page->velocityBox(0), "150");
    typeInto(page->velocityBox(1), "");
    selectOtherItem();
    EXPECT_TRUE(gCncSettings.getEnableAutoHome());
    EXPECT_TRUE(gCncSettings.getAutoHomeDir(1));
    EXPECT_EQ(gCncSettings.getAutoHomeVel(0), 30);
    EXPECT_EQ(gCncSettings.getAutoHomeVel(1), 40);
    EXPECT_EQ(gCncSettings.getAutoHomeVel(2), 50);
    EXPECT_TRUE(gCncSettings.getAutoHomeUseLimits(0));
    EXPECT_TRUE(mSim.dsp->commands().empty()) << "nothing is sent";
    // The same page object is used after leaving and coming back. A valid 75 is now stored, so the
    // refused entry does not block later saves.
    command("Select Setup Item", rowOf<HomePage>());
    typeInto(page->velocityBox(0), "75");
    selectOtherItem();
    EXPECT_EQ(gCncSettings.getAutoHomeVel(0), 75);
}
