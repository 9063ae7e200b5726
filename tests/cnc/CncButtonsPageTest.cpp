// The programmable buttons page on the real setup frame: the function list the machine offers,
// the stored positions and defaults, the input lines a save configures, and the access level.
#include "CncPageFixture.h"

#include "cnc/CncButtonsPage.h"

namespace {

using Buttons = CncButtonsSetupWindow;

class CncButtonsPage : public CncPageTest {
protected:
    // Level 1 is the lowest at which the controls react. The result can be null, so the tests
    // assert on it before they use the page.
    Buttons* openButtons(int level = 1) { return open<Buttons>("Buttons", makeCncButtonsPage, level); }
    // The list is an array of text keys that ends with a null pointer and has no separate length.
    static std::vector<std::string> offered(const Buttons& page)
    {
        std::vector<std::string> keys;
        for (const char* const* key = page.functionList(); *key != nullptr; ++key)
            keys.push_back(*key);
        return keys;
    }
    // The AutoFocus entry depends on both flags, so they are switched together.
    static void autoFocus(bool on)
    {
        gSystemConfig.setVideoPresent(on);
        gSystemConfig.setVedEnabled(on);
    }
};

// These eleven entries take positions 0 to 10 on each machine. Position 11 is the first that
// depends on the equipment: SwapQJoy with Q only, SwapZJoy with Z but no focus, AutoFocus with
// everything.
const std::vector<std::string> kAlways = {"NoAssignment", "Enter",       "Finish",       "Cancel",
                                          "Quit",         "AxisLock",    "SpeedToggle",  "GotoHere",
                                          "PartFollow",   "MotorsOnOff", "SendThreePlus"};

std::vector<std::string> withTail(std::vector<std::string> tail)
{
    std::vector<std::string> all = kAlways;
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
}

}  // namespace

TEST_F(CncButtonsPage, theListOffersWhatTheMachineHasAndStoresPositions)
{
    struct Case {
        const char* name;
        bool z, autoFocus, q;
        std::vector<std::string> list;
    };
    for (const Case& c : {Case{"Q only", false, false, true, withTail({"SwapQJoy"})},
                          Case{"Z without focus", true, false, false, withTail({"SwapZJoy", "SwapZDp"})},
                          Case{"all", true, true, true, withTail({"AutoFocus", "SwapZJoy", "SwapZDp", "SwapQJoy"})},
                          Case{"none", false, false, false, kAlways}}) {
        SCOPED_TRACE(c.name);
        cncAxes(true, c.z, c.q);
        autoFocus(c.autoFocus);
        // Input 3 goes back to position 0 so that the eleven touches below start from the same
        // place in each case.
        gCncSettings.setButtonFunction(3, 0);
        Buttons* page = openButtons();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(offered(*page), c.list);
        // Input 3 steps to the first optional entry; past the last it comes back to the first.
        Control* choice = page->function(3);
        for (int i = 0; i < 11; ++i)
            touchControl(choice);
        // With eleven entries the tenth touch reaches position 10 and the eleventh wraps to 0. The
        // longer lists, of 12, 13 and 15 entries, stand at 11 by then.
        EXPECT_EQ(textOf(choice), c.list.size() > 11 ? "11" : "0");
        // Leaving the page is what saves it, so the stored position is read only after this.
        selectOtherItem();
        EXPECT_EQ(gCncSettings.getButtonFunction(3), c.list.size() > 11 ? 11 : 0);
    }
}

TEST_F(CncButtonsPage, rowsStandWhereTheyBelong)
{
    Buttons* page = openButtons();
    ASSERT_NE(page, nullptr);
    for (int32_t i = 0; i < Buttons::kInputs; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(*page->function(i)->getRect(), ScrRect(215, 30 + 30 * i, 150, 30, ScrRect::kOriginSize));
        // Only the first three inputs have level and active-state boxes; for the others levelBox
        // gives null, hence the guard before the rectangles are compared.
        EXPECT_EQ(page->levelBox(i) != nullptr, i < 3);
        if (i < 3) {
            EXPECT_EQ(*page->levelBox(i)->getRect(), ScrRect(420, 30 + 30 * i, 25, 25, ScrRect::kOriginSize));
            EXPECT_EQ(*page->activeHighBox(i)->getRect(), ScrRect(570, 30 + 30 * i, 25, 25, ScrRect::kOriginSize));
        }
    }
}

TEST_F(CncButtonsPage, aFreshImageShowsTheDefaultsAndSaveConfiguresTheLines)
{
    gCncSettings.setButtonFunction(1, 3);
    Buttons* page = openButtons();
    ASSERT_NE(page, nullptr);
    // Only input 1 was set. The 1 and 2 on the last two inputs are defaults, the positions of
    // Enter and Finish in the list.
    const char* const shown[Buttons::kInputs] = {"0", "3", "0", "0", "0", "1", "2"};
    for (int32_t i = 0; i < Buttons::kInputs; ++i)
        EXPECT_EQ(textOf(page->function(i)), shown[i]) << i;
    for (int32_t b = 0; b < Buttons::kButtons; ++b) {
        EXPECT_FALSE(page->levelBox(b)->isChecked());
        EXPECT_FALSE(page->activeHighBox(b)->isChecked());
    }
    // Button 2 back to "No Assignment": its line is disabled, edge triggered, active low.
    for (int i = 0; i < 8; ++i)
        touchControl(page->function(1));
    // From position 3, eight touches make 11, which wraps to 0 in a list of eleven entries.
    EXPECT_EQ(textOf(page->function(1)), "0");
    selectOtherItem();
    ASSERT_EQ(sent(0x0480).size(), 1u);
    // The value 4 is the edge-trigger bit alone: without a function the enable bit stays clear.
    EXPECT_EQ(sent(0x0480)[0].words, (std::vector<uint16_t>{4, 0}));
    EXPECT_EQ(gCncSettings.getButtonFunction(1), 0);
    // Its level and active state are stored all the same.
    command("Select Setup Item", rowOf<Buttons>());
    touchControl(page->levelBox(1));
    touchControl(page->activeHighBox(1));
    // Dropping the first save's commands lets the second save be counted by itself.
    mSim.dsp->clearCommands();
    selectOtherItem();
    EXPECT_TRUE(gCncSettings.getButtonIsLevelBased(1));
    EXPECT_TRUE(gCncSettings.getButtonActiveState(1));
    ASSERT_EQ(sent(0x0480).size(), 1u);
    // Now only the active-high bit, 2, is left. Level based clears the edge bit, and the missing
    // function still keeps the line disabled.
    EXPECT_EQ(sent(0x0480)[0].words, (std::vector<uint16_t>{2, 0}));
}

TEST_F(CncButtonsPage, aStoredPositionBeyondTheListShowsTheFirstAndStays)
{
    // Position 13 exists only on a machine with more options than this one, whose list ends at 10.
    gCncSettings.setButtonFunction(0, 13);
    Buttons* page = openButtons();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(textOf(page->function(0)), "0");
    // Saving an input nobody touched must not write the displayed 0 over the stored 13, or the
    // choice would be lost once the list is longer again.
    selectOtherItem();
    EXPECT_EQ(gCncSettings.getButtonFunction(0), 13);
}

TEST_F(CncButtonsPage, belowLevelOneNothingReacts)
{
    Buttons* page = openButtons(0);
    ASSERT_NE(page, nullptr);
    touchControl(page->function(0));
    touchControl(page->levelBox(0));
    touchControl(page->activeHighBox(0));
    EXPECT_EQ(textOf(page->function(0)), "0");
    EXPECT_FALSE(page->levelBox(0)->isChecked());
    EXPECT_FALSE(page->activeHighBox(0)->isChecked());
    // The level blocks changes, not the display: the default of input 5 is still shown.
    EXPECT_EQ(textOf(page->function(5)), "1");
}
