/*
 * Checks two selection pop-ups, one with a single list of entries and one with types beside
 * entries, through their children, their pixels and their touch and key handling. Tests build
 * entries with entriesOf(), hand them to a window and read the layout back with placesOf().
 * Painting goes through a ScrContext, touches and closing through the shared desktop, over a
 * screen the fixture has filled with one known colour.
 */
#include "ScreenFixture.h"

#include "containers/Array.h"
#include "devices/InputEvents.h"
#include "features/core/FeatureFactory.h"
#include "graphicsapi/core/ScrBitmap.h"
#include "screens/core/MainWindow.h"
#include "screens/core/SelectionWindows.h"
#include "ui/GraphicalItem.h"

#include <string>
#include <vector>

namespace {

// One child as the window holds it. The rectangle is relative to the window: a child at left 20 in
// a pop-up at 150 draws its label at 170.
struct Placed {
    int32_t left, top, width;
    int16_t id;
    bool line;
};

// Keeps the window's own child order, which the tests rely on when they match places by index. The
// cast tells the separator line from the buttons, as both come back as plain controls.
std::vector<Placed> placesOf(Window& window)
{
    std::vector<Placed> out;
    ControlIterator it(*window.getChildren());
    CountPtr<Control> child;
    for (it.first(); it.get(child); it.next()) {
        const ScrRect& r = *child->getRect();
        out.push_back({r.getLeft(), r.getTop(), r.getWidth(), child->getId(),
                       dynamic_cast<LineGraphicalItem*>(&*child) != nullptr});
    }
    return out;
}

// Gives each label a String of its own. The windows empty the array they are given, so a second
// window needs a fresh list.
SelectionEntries entriesOf(std::initializer_list<const char*> labels)
{
    SelectionEntries entries;
    for (const char* label : labels)
        entries.append(CountPtr<String>(new String(label)));
    return entries;
}

// Counts its paints, standing for the main window under the combined pop-up.
struct CountingPane : Control {
    int paints = 0;
    void paint(DeviceContext&, int16_t, int16_t, int32_t) override { ++paints; }
};

class SelectionWindows : public ScreenTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        takeFontsAndTexts();
        fillScreen(0x1234);
    }
    void TearDown() override
    {
        gMainWindow = nullptr;
        UiTest::TearDown();
        giveBackFontsAndTexts();
    }
};

TEST_F(SelectionWindows, aColumnOfEntriesTakesTheCallersStringsAndMarksTheCurrentOne)
{
    SelectionEntries entries = entriesOf({"A", "B", "C", "D"});
    CountPtr<Control> popUp(new ButtonSelectionWindow(entries, 2, "Test Press"));
    EXPECT_EQ(entries.count(), 0u) << "the caller's array is emptied";
    const ScrRect& r = *popUp->getRect();
    EXPECT_EQ(r.getLeft(), 150);
    EXPECT_EQ(r.getTop(), 110);
    EXPECT_EQ(r.getWidth(), 180);
    EXPECT_EQ(r.getHeight(), 320);
    EXPECT_EQ(popUp->getId(), 0);

    std::vector<Placed> places = placesOf(static_cast<Window&>(*popUp));
    ASSERT_EQ(places.size(), 4u);
    // Rows are 75 apart from 20 on, 20 + 2 * 75 = 170 for the third; four rows make the height of
    // 20 + 4 * 75 = 320.
    const int32_t tops[] = {20, 95, 170, 245};
    for (int16_t i = 0; i < 4; ++i) {
        EXPECT_EQ(places[i].left, 20);
        EXPECT_EQ(places[i].top, tops[i]);
        EXPECT_EQ(places[i].id, i);
        // The current entry, index 2 here, differs in the layout by one more pixel of width.
        EXPECT_EQ(places[i].width, i == 2 ? 133 : 132);
    }

    // Painted: the black box with its white border, then the labels in scheme 25 over the faces.
    ScrContext context;
    popUp->paint(context, 0, 0, 0);
    EXPECT_EQ(pixel(150, 250), 0xFFFF);
    EXPECT_EQ(pixel(155, 250), 0x0000);
    EXPECT_EQ(pixel(150, 110), 0x1234) << "rounded corner";
    ASSERT_EQ(mLinks.texts.size(), 4u);
    EXPECT_EQ(mLinks.texts[1].text, "B");
    EXPECT_EQ(mLinks.texts[1].scheme, 25);
    EXPECT_EQ(mLinks.texts[1].left, 170);
    EXPECT_EQ(mLinks.texts[1].top, 205);
    EXPECT_EQ(mLinks.texts[1].right, 170 + 132);
    EXPECT_FALSE(popUp->isDirty());

    // A touch on the second button runs the caller's command with its id.
    gDesktop->addChild(popUp);
    // Screen coordinates: the pop-up's top 110, the second row's top 95, and 30 more to land
    // inside the button.
    const ScrPoint second(230, 110 + 95 + 30);
    ASSERT_TRUE(gDesktop->touchPress(second, 0));
    gDesktop->touchRelease(second);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].name, "Test Press");
    EXPECT_EQ(calls()[0].id, 1);
}

TEST_F(SelectionWindows, aCurrentIndexOutsideTheListMarksNoButton)
{
    // Below the range, just past three entries, and far past them. The combined window gets the
    // same value for both its lists, of one item each, so it is outside those too.
    for (int32_t current : {-1, 3, 40}) {
        SCOPED_TRACE(current);
        SelectionEntries entries = entriesOf({"A", "B", "C"});
        ButtonSelectionWindow popUp(entries, current, "Test Press");
        for (const Placed& p : placesOf(popUp))
            EXPECT_EQ(p.width, 132);
        Array<int32_t> types;
        types.append(1);
        SelectionEntries more = entriesOf({"A"});
        ComboButtonSelectionWindow combo(types, current, "Test Press", more, current, "Test Press");
        for (const Placed& p : placesOf(combo))
            EXPECT_TRUE(p.line || p.width == 132);
    }
}

TEST_F(SelectionWindows, theCombinedWindowPlacesTypesAndEntriesInColumnsOfAtMostFive)
{
    struct Case {
        int32_t types, entries;
        int32_t width, height;
        std::vector<int32_t> lefts;  // of every child in order
        std::vector<int32_t> tops;
        int32_t lineLeft;  // -1: no line
    };
    // Columns fill downwards, four to a column here, 153 apart, with rows 75 apart: the sixth of
    // seven entries is at 20 + 153 = 173 and 20 + 75 = 95. The height follows the longest column,
    // 3 * 75 + 20 = 245 in the last case. With both groups present the line stands at 172 and the
    // entries move from 173 to 193.
    const Case cases[] = {
        {12,
         0,
         510,
         320,
         {20, 20, 20, 20, 173, 173, 173, 173, 326, 326, 326, 326},
         {20, 95, 170, 245, 20, 95, 170, 245, 20, 95, 170, 245},
         -1},
        {0, 7, 340, 320, {20, 20, 20, 20, 173, 173, 173}, {20, 95, 170, 245, 20, 95, 170}, -1},
        {3, 2, 340, 245, {20, 20, 20, 172, 193, 193}, {20, 95, 170, 10, 20, 95}, 172},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.types) + " types, " + std::to_string(c.entries) + " entries");
        Array<int32_t> types;
        for (int32_t j = 0; j < c.types; ++j)
            types.append(j + 1);
        SelectionEntries entries;
        for (int32_t i = 0; i < c.entries; ++i)
            entries.append(CountPtr<String>(new String("E")));
        ComboButtonSelectionWindow popUp(types, 1, "Type Command", entries, 0, "Entry Command");
        EXPECT_EQ(entries.count(), 0u);
        EXPECT_EQ(popUp.getRect()->getLeft(), 150);
        EXPECT_EQ(popUp.getRect()->getTop(), 110);
        EXPECT_EQ(popUp.getRect()->getWidth(), c.width);
        EXPECT_EQ(popUp.getRect()->getHeight(), c.height);
        std::vector<Placed> places = placesOf(popUp);
        ASSERT_EQ(places.size(), c.lefts.size());
        // Entry ids count from 0 and skip the line: with 3 types and 2 entries, places 0 to 2 have
        // ids 1 to 3, place 3 is the line, places 4 and 5 have ids 0 and 1.
        int16_t entry = 0;
        for (size_t k = 0; k < places.size(); ++k) {
            EXPECT_EQ(places[k].left, c.lefts[k]) << k;
            EXPECT_EQ(places[k].top, c.tops[k]) << k;
            const bool isType = static_cast<int32_t>(k) < c.types;
            EXPECT_EQ(places[k].line, c.lineLeft >= 0 && static_cast<int32_t>(k) == c.types);
            if (places[k].line)
                EXPECT_EQ(places[k].width, 3);
            else if (isType)
                EXPECT_EQ(places[k].id, static_cast<int16_t>(k + 1)) << "a type button's id is its code";
            else
                EXPECT_EQ(places[k].id, entry++);
        }
    }
}

TEST_F(SelectionWindows, theCombinedWindowPaintsTheMainWindowThenItsBoxLineAndButtons)
{
    // The raw pointer is only for reading the count; gMainWindow holds the pane until TearDown.
    auto* pane = new CountingPane;
    gMainWindow = CountPtr<Control>(pane);
    Array<int32_t> types;
    types.append(1);
    types.append(2);
    SelectionEntries entries = entriesOf({"Unknown"});
    ComboButtonSelectionWindow popUp(types, 0, "Type Command", entries, 0, "Entry Command");
    ScrContext context;
    popUp.paint(context, 0, 0, 0);
    EXPECT_EQ(pane->paints, 1);
    // Box border, the black between the buttons, the line from (172, 10) to (174, 159): two rows.
    EXPECT_EQ(pixel(150, 200), 0xFFFF);
    // x 160 lies between the type buttons, which end near 20 + 132 = 152, and the line at 172.
    EXPECT_EQ(pixel(150 + 160, 110 + 90), 0x0000);
    for (int x = 172; x <= 174; ++x) {
        EXPECT_EQ(pixel(150 + x, 110 + 10), 0x18C6);
        EXPECT_EQ(pixel(150 + x, 110 + 159), 0x18C6);
    }
    EXPECT_NE(pixel(150 + 173, 110 + 160), 0x18C6);
    // Three buttons but one text: the type buttons leave no label in the recorder.
    ASSERT_EQ(mLinks.texts.size(), 1u);
    EXPECT_EQ(mLinks.texts[0].text, "Unknown");
    EXPECT_EQ(mLinks.texts[0].left, 150 + 193);
}

TEST_F(SelectionWindows, theFinishingKeysCloseThePopUpWithoutRunningACommand)
{
    for (int32_t key : {kKeyEnter, kKeyFinish, kKeyCancel, kKeyQuit}) {
        SCOPED_TRACE(key);
        SelectionEntries entries = entriesOf({"A", "B"});
        CountPtr<Control> popUp(new ButtonSelectionWindow(entries, 0, "Test Press"));
        Array<int32_t> types;
        types.append(1);
        SelectionEntries more = entriesOf({"A"});
        CountPtr<Control> combo(new ComboButtonSelectionWindow(types, 0, "Test Press", more, 0, "Test Press"));
        // Each window is on the desktop alone, so a child count of 0 proves that the key removed
        // this one.
        for (CountPtr<Control>* window : {&popUp, &combo}) {
            gDesktop->addChild(*window);
            // Read after addChild(), so that only requests made by the key presses count towards
            // the one expected.
            const int32_t before = gPaintScheduler.pendingPaintRequests();
            EXPECT_FALSE((*window)->keyPress(kKeyDigit0 + 1)) << "other keys are not taken";
            EXPECT_EQ(gDesktop->childCount(), 1);
            EXPECT_TRUE((*window)->keyPress(key));
            EXPECT_EQ(gDesktop->childCount(), 0);
            EXPECT_EQ(gPaintScheduler.pendingPaintRequests(), before + 1);
        }
    }
    EXPECT_TRUE(calls().empty());
}

}  // namespace
