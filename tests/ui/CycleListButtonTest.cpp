/*
 * Tests a button that steps through a null-ended list of text keys: touches, painting, value text
 * and language lookup. Buttons are painted either directly or through the paint event that follows
 * a touch. Whole pictures are compared by grabbing the button's screen box, in places against a
 * second button that starts at the expected entry. The choice mark under the text is measured on a
 * single pixel row.
 */
#include "ChoiceFixture.h"

#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScreenColor.h"
#include "ui/CycleListButton.h"

namespace {

// Entries are keys into the text table, not the shown text, and the null ends the list; a list of
// only null has no entry.
const char* const kOneEntry[] = {"ListYes", nullptr};
const char* const kThreeEntries[] = {"ListMM", "ListInch", "Last", nullptr};
const char* const kEmptyList[] = {nullptr};

constexpr int kCycleScheme = 4;  // black on light yellow
constexpr uint16_t kCycleFg = 0x0000;
constexpr uint16_t kCycleBg = 0xF1FF;

// The button's box in the window frame and on the screen.
const ScrRect kCycleBox(20, 30, 219, 69);
// The window's offset of (100, 50) puts the button at 120 to 319 across and 80 to 119 down, edges
// included.
constexpr int kCycleLeft = 20 + 100;
constexpr int kCycleRight = 219 + 100;
constexpr int kCycleTop = 30 + 50;
constexpr int kCycleBottom = 69 + 50;

ScrBitmap gMarkIcon = [] {
    // Static because the bitmap holds only a pointer to its pixels, which must outlive the
    // initialiser.
    static const uint16_t pixels[4] = {0x00F8, 0x00F8, 0x00F8, 0x00F8};
    return ScrBitmap{2, 2, 0x0001, pixels};
}();

// Needs the font manager that the fixture sets up, and the same size as the button's text, or the
// mark widths computed from it do not match.
int textWidth(const char* text, int size)
{
    ScrContext probe;
    probe.setFontSize(size);
    return gFontManager->measureText(probe, String(text)).width;
}

class CycleListButtonTest : public ChoiceTest {
protected:
    CycleListButton* make(const char* const* items, int32_t index, int32_t required = 0,
                          const char* command = "Choice Changed", ScrBitmap* icon = nullptr)
    {
        return place(new CycleListButton(kCycleBox, 7, items, index, 0, 12, command, kCycleScheme, icon, required));
    }
    void paintNow(Control* c)
    {
        ScrContext context;
        c->paint(context, c->getOriginX(), c->getOriginY(), 0);
    }
    // The row of the choice mark's line.
    static int markPixels()
    {
        // Counts the whole row, which works because the text leaves it empty: a button without a
        // mark gives 0 here.
        return countColor(kCycleLeft, kCycleRight, kCycleBottom - 5, kCycleBottom - 5, kCycleFg);
    }
};

struct CycleCase {
    const char* name;
    const char* const* items;
    int32_t start;
    int32_t level;
    int32_t required;
    bool hidden;
    const char* command;
    bool taken;
    // The index after the touch: the start index when refused, otherwise the next one, with 0
    // following the last of the list.
    int32_t after;
};

TEST_F(CycleListButtonTest, TouchStepsWrapsAndIsGuardedByLevelAndVisibility)
{
    const CycleCase cases[] = {
        {"steps to the next entry", kThreeEntries, 0, 0, 0, false, "Choice Changed", true, 1},
        {"the last entry wraps to the first", kThreeEntries, 2, 0, 0, false, "Choice Changed", true, 0},
        {"one entry stays but still acts", kOneEntry, 0, 0, 0, false, "Choice Changed", true, 0},
        {"an empty list stays at 0", kEmptyList, 0, 0, 0, false, "Choice Changed", true, 0},
        {"level at the required one", kThreeEntries, 1, 2, 2, false, "Choice Changed", true, 2},
        {"level below the required one", kThreeEntries, 1, 1, 2, false, "Choice Changed", false, 1},
        {"hidden", kThreeEntries, 1, 3, 0, true, "Choice Changed", false, 1},
        {"no command still steps", kThreeEntries, 0, 0, 0, false, nullptr, true, 1},
    };
    for (const CycleCase& c : cases) {
        gSystemConfig.setPasswordLevel(static_cast<uint8_t>(c.level));
        CycleListButton* button = make(c.items, c.start, c.required, c.command);
        button->setHidden(c.hidden);
        button->setDirty(false);
        ownerCalls().clear();
        mTones.hertz.clear();
        gPaintScheduler = PaintScheduler();

        EXPECT_EQ(button->touchPress(ScrPoint(0, 0), 0), c.taken) << c.name;
        EXPECT_EQ(button->getIndex(), c.after) << c.name;
        EXPECT_EQ(clicks(), c.taken ? 1 : 0) << c.name;
        EXPECT_EQ(button->isDirty(), c.taken) << c.name;
        EXPECT_EQ(gPaintScheduler.pendingPaintIfNecessaryRequests(), c.taken ? 1 : 0) << c.name;
        // A null command drops only the call; the step, the click and the paint request stay.
        size_t expectedCalls = c.taken && c.command != nullptr ? 1 : 0;
        ASSERT_EQ(ownerCalls().size(), expectedCalls) << c.name;
        if (expectedCalls == 1) {
            EXPECT_EQ(ownerCalls()[0].id, 7) << c.name;
            EXPECT_EQ(ownerCalls()[0].inCells, 1u) << c.name;
            EXPECT_EQ(ownerCalls()[0].outCells, 0u) << c.name;
            // The command reads the index while it runs, so the step must come before the call.
            EXPECT_EQ(ownerCalls()[0].value, std::to_string(c.after)) << "the new entry is in place: " << c.name;
        }
        // All cases use id 7, by which the recording command looks the button up, so the old one
        // has to go.
        mWindow->removeAllChildren();
    }
}

TEST_F(CycleListButtonTest, ATouchOnTheScreenRepaintsTheNextEntry)
{
    CycleListButton* button = make(kThreeEntries, 0);
    // Shows what entry 1 looks like. It is never added to the window, so its origin is set by hand
    // and the test deletes it.
    CycleListButton* reference =
        new CycleListButton(kCycleBox, 8, kThreeEntries, 1, 0, 12, nullptr, kCycleScheme, nullptr, 0);
    fillScreen(0x1111);
    reference->setOrigin(kWinX, kWinY);
    paintNow(reference);
    std::vector<uint16_t> expected = grab(kCycleLeft, kCycleRight, kCycleTop, kCycleBottom);
    delete reference;

    fillScreen(0x1111);
    paintNow(button);
    // Entry 0 must look different, or the match after the touch would prove nothing.
    EXPECT_NE(grab(kCycleLeft, kCycleRight, kCycleTop, kCycleBottom), expected);
    touchAt(kCycleBox.getLeft() + 10, kCycleBox.getTop() + 10);
    ASSERT_EQ(ownerCalls().size(), 1u);
    EXPECT_EQ(ownerCalls()[0].value, "1");
    EXPECT_EQ(takePaintEvents(), std::vector<std::string>{"Paint If Necessary"});
    EXPECT_EQ(grab(kCycleLeft, kCycleRight, kCycleTop, kCycleBottom), expected);
    EXPECT_FALSE(button->isDirty());
}

TEST_F(CycleListButtonTest, PaintShowsTheTextAndAChoiceMarkAsWideAsTheText)
{
    CycleListButton* button = make(kThreeEntries, 1);
    fillScreen(0x1111);
    paintNow(button);
    EXPECT_EQ(pixel(kCycleLeft, kCycleTop), kCycleBg);
    EXPECT_EQ(pixel(kCycleRight, kCycleBottom), kCycleBg);
    // The mark reaches no higher than bottom - 10, so ink above that row is the text's.
    EXPECT_GT(countOther(kCycleLeft, kCycleRight, kCycleTop, kCycleBottom - 11, kCycleBg), 0) << "the text has ink";
    // The line runs from left + 5 to left + text width; its ends rise to bottom - 10.
    int width = textWidth("inch", 12);
    // Both ends count: a text 20 wide gives a line from 5 to 20, which is 16 pixels.
    EXPECT_EQ(markPixels(), width - 4);
    EXPECT_EQ(pixel(kCycleLeft + 5, kCycleBottom - 5), kCycleFg);
    EXPECT_EQ(pixel(kCycleLeft + width, kCycleBottom - 5), kCycleFg);
    EXPECT_EQ(pixel(kCycleLeft + width + 1, kCycleBottom - 5), kCycleBg);
    EXPECT_EQ(pixel(kCycleLeft, kCycleBottom - 10), kCycleFg);
    // The left end climbs one row per column, from left + 5 at bottom - 5 to left at bottom - 10;
    // this point lies on it.
    EXPECT_EQ(pixel(kCycleLeft + 2, kCycleBottom - 8), kCycleFg);
    EXPECT_EQ(pixel(kCycleLeft + width + 5, kCycleBottom - 10), kCycleFg);
    EXPECT_EQ(pixel(kCycleLeft, kCycleBottom - 5), kCycleBg) << "the corner under the slant is filled";
    EXPECT_FALSE(button->isDirty());

    // The text state stays on the context.
    ScrContext context;
    button->paint(context, kWinX, kWinY, 0);
    EXPECT_EQ(context.getColor(), kCycleScheme);
    EXPECT_EQ(context.getJustification(), 0);
    EXPECT_EQ(context.getFontSize(), 12);
}

TEST_F(CycleListButtonTest, LockedOrIconButtonsShowNoMarkAndHiddenOnesOnlyTheBackground)
{
    gSystemConfig.setPasswordLevel(1);
    CycleListButton* locked = make(kThreeEntries, 0, 2);
    fillScreen(0x1111);
    paintNow(locked);
    EXPECT_EQ(markPixels(), 0);
    EXPECT_GT(countOther(kCycleLeft, kCycleRight, kCycleTop, kCycleBottom - 11, kCycleBg), 0)
        << "the text is still shown";

    // The same button is painted again with nothing else changed, so the level is checked at paint
    // time.
    gSystemConfig.setPasswordLevel(3);
    fillScreen(0x1111);
    paintNow(locked);
    EXPECT_GT(markPixels(), 0) << "the mark returns at a higher level";

    CycleListButton* withIcon = make(kThreeEntries, 0, 0, nullptr, &gMarkIcon);
    fillScreen(0x1111);
    paintNow(withIcon);
    EXPECT_EQ(markPixels(), 0);
    // Integer division gives the centre (219, 99), and the 2 by 2 icon covers 218 to 219 across
    // and 98 to 99 down.
    int cx = (kCycleLeft + kCycleRight) / 2;
    int cy = (kCycleTop + kCycleBottom) / 2;
    EXPECT_EQ(pixel(cx - 1, cy - 1), 0x00F8) << "the icon is centred";
    EXPECT_EQ(pixel(cx, cy), 0x00F8);

    withIcon->setHidden(true);
    fillScreen(0x1111);
    ScrContext context;
    context.setColor(5);
    withIcon->paint(context, kWinX, kWinY, 0);
    EXPECT_EQ(countColor(kCycleLeft, kCycleRight, kCycleTop, kCycleBottom, kColorSchemes[5].background),
              (kCycleRight - kCycleLeft + 1) * (kCycleBottom - kCycleTop + 1));
    EXPECT_EQ(context.getColor(), 5) << "a hidden button leaves the context alone";
}

struct ValueCase {
    const char* text;
    int32_t index;
};

TEST_F(CycleListButtonTest, ValueTextSetsOnlyIndexesOfTheList)
{
    const ValueCase cases[] = {
        {"2", 2}, {"0", 0}, {" 1", 1}, {"1abc", 1}, {"x", 1}, {"", 1}, {"3", 1}, {"-1", 1}, {"99999999999", 1},
    };
    CycleListButton* button = make(kThreeEntries, 1);
    for (const ValueCase& c : cases) {
        // Back to entry 1 first, so a refused text shows as 1; "3" is one past the last index and
        // is refused.
        button->setValueText(QuickString("1"));
        button->setDirty(false);
        gPaintScheduler = PaintScheduler();
        button->setValueText(QuickString(c.text));
        EXPECT_EQ(button->getIndex(), c.index) << '"' << c.text << '"';
        EXPECT_EQ(button->getValueText(), QuickString(std::to_string(c.index).c_str())) << c.text;
        // Setting a value marks nothing dirty and asks for no paint, so the owner has to see to
        // the repaint.
        EXPECT_FALSE(button->isDirty()) << c.text;
        EXPECT_EQ(gPaintScheduler.pendingPaintIfNecessaryRequests(), 0) << c.text;
    }
    button->setValueText(QuickString());
    EXPECT_EQ(button->getIndex(), 1);
    EXPECT_TRUE(ownerCalls().empty()) << "values set by the owner run no command";

    // A start index outside the list begins at the first entry.
    EXPECT_EQ(make(kThreeEntries, 3)->getIndex(), 0);
    EXPECT_EQ(make(kThreeEntries, -2)->getIndex(), 0);
}

TEST_F(CycleListButtonTest, SetValueShowsThatEntryAtTheNextPaint)
{
    CycleListButton* button = make(kThreeEntries, 0);
    CycleListButton* third = make(kThreeEntries, 2);
    fillScreen(0x1111);
    paintNow(third);
    std::vector<uint16_t> expected = grab(kCycleLeft, kCycleRight, kCycleTop, kCycleBottom);
    fillScreen(0x1111);
    button->setValueText(QuickString("2"));
    paintNow(button);
    EXPECT_EQ(grab(kCycleLeft, kCycleRight, kCycleTop, kCycleBottom), expected);
}

TEST_F(CycleListButtonTest, AKeyMissingInTheLanguageShowsEnglish)
{
    CycleListButton* button = make(kThreeEntries, 1);
    fillScreen(0x1111);
    paintNow(button);
    std::vector<uint16_t> english = grab(kCycleLeft, kCycleRight, kCycleTop, kCycleBottom);

    // Until here the current and the English table are one object; the new table has no entry for
    // the button's key. The fixture's teardown puts back the table from before the test.
    gCurrentText = new TextList();
    gCurrentText->init();
    gCurrentText->insert("ListMM", "Millimeter");
    fillScreen(0x1111);
    paintNow(button);
    EXPECT_EQ(grab(kCycleLeft, kCycleRight, kCycleTop, kCycleBottom), english);

    // The key is looked up again at the next paint, so the same button changes its text and the
    // width of its mark.
    gCurrentText->insert("ListInch", "Zoll");
    fillScreen(0x1111);
    paintNow(button);
    EXPECT_NE(grab(kCycleLeft, kCycleRight, kCycleTop, kCycleBottom), english);
    EXPECT_EQ(markPixels(), textWidth("Zoll", 12) - 4);
}

}  // namespace
