/*
 * Checks how a check box button reacts to touches, password levels, hiding and calls from its
 * owner, judged by screen pixels, counted clicks, paint requests and recorded commands. Boxes are
 * made through one helper that places them in the fixture's window, so expected pixels lie at the
 * box rectangle plus the window's offset. Touches either go straight to the button or pass through
 * the desktop handler.
 */
#include "ChoiceFixture.h"

#include "graphicsapi/core/ScreenColor.h"
#include "ui/CheckBoxButton.h"

namespace {

constexpr int kScheme = 4;  // black on light yellow
constexpr uint16_t kFg = 0x0000;
constexpr uint16_t kBg = 0xF1FF;

const ScrRect kBox(40, 40, 69, 69);
// The window stands at (100, 50), so the box's 40 to 69 becomes 140 to 169 across and 90 to 119
// down, both ends included.
constexpr int kLeft = 40 + 100;
constexpr int kRight = 69 + 100;
constexpr int kTop = 40 + 50;
constexpr int kBottom = 69 + 50;

class CheckBoxButtonTest : public ChoiceTest {
protected:
    CheckBoxButton* make(bool checked, int32_t required = 0, const char* command = "Choice Changed")
    {
        return place(new CheckBoxButton(kBox, 12, 20, kScheme, checked, required, command));
    }
    static void paintNow(Control* c)
    {
        ScrContext context;
        c->paint(context, c->getOriginX(), c->getOriginY(), 0);
    }
    // Ink inside the outline.
    static int insideInk() { return countOther(kLeft + 1, kRight - 1, kTop + 1, kBottom - 1, kBg); }
    static int outlinePixels(uint16_t color)
    {
        // The rows take the full width and the columns skip the first and last row, so no corner
        // is counted twice.
        return countColor(kLeft, kRight, kTop, kTop, color) + countColor(kLeft, kRight, kBottom, kBottom, color) +
               countColor(kLeft, kLeft, kTop + 1, kBottom - 1, color) +
               countColor(kRight, kRight, kTop + 1, kBottom - 1, color);
    }
};

struct CheckCase {
    const char* name;
    bool checked;
    int32_t level;
    int32_t required;
    bool hidden;
    const char* command;
    // A taken touch returns true, flips the state, clicks once, marks the box dirty and asks for
    // one paint; a refused one does none of these.
    bool taken;
};

TEST_F(CheckBoxButtonTest, TouchTogglesClicksAndRunsTheCommandWithTheId)
{
    const CheckCase cases[] = {
        {"ticks", false, 0, 0, false, "Choice Changed", true},
        {"unticks", true, 0, 0, false, "Choice Changed", true},
        {"an empty command toggles silently for the owner", false, 0, 0, false, "", true},
        {"a null command is an empty one", true, 0, 0, false, nullptr, true},
        {"at the required level", false, 3, 3, false, "Choice Changed", true},
        {"below the required level", false, 2, 3, false, "Choice Changed", false},
        {"hidden", true, 3, 0, true, "Choice Changed", false},
    };
    for (const CheckCase& c : cases) {
        gSystemConfig.setPasswordLevel(static_cast<uint8_t>(c.level));
        CheckBoxButton* box = make(c.checked, c.required, c.command);
        box->setHidden(c.hidden);
        // Flag, records and requests are cleared only now, so that whatever the checks find comes
        // from the touch alone.
        box->setDirty(false);
        ownerCalls().clear();
        mTones.hertz.clear();
        gPaintScheduler = PaintScheduler();

        EXPECT_EQ(box->touchPress(ScrPoint(0, 0), 0), c.taken) << c.name;
        EXPECT_EQ(box->isChecked(), c.taken ? !c.checked : c.checked) << c.name;
        EXPECT_EQ(clicks(), c.taken ? 1 : 0) << c.name;
        EXPECT_EQ(box->isDirty(), c.taken) << c.name;
        EXPECT_EQ(gPaintScheduler.pendingPaintIfNecessaryRequests(), c.taken ? 1 : 0) << c.name;
        bool runs = c.taken && c.command != nullptr && c.command[0] != '\0';
        ASSERT_EQ(ownerCalls().size(), runs ? 1u : 0u) << c.name;
        if (runs) {
            EXPECT_EQ(ownerCalls()[0].id, 12) << c.name;
            EXPECT_EQ(ownerCalls()[0].inCells, 1u) << c.name;
            // The recording command looks the box up by id while it runs, so a box that started
            // unticked must already report "checked" there.
            EXPECT_EQ(ownerCalls()[0].value, c.checked ? "" : "checked") << "the new state is in place: " << c.name;
        }
        // Each case reuses id 12; a box left behind could be found instead of the next one.
        mWindow->removeAllChildren();
    }
}

TEST_F(CheckBoxButtonTest, TouchOnTheScreenShowsTheMarkAfterThePaintEvent)
{
    CheckBoxButton* box = make(false);
    // A colour other than the box's background, so zero ink inside proves that the paint filled
    // it.
    fillScreen(0x1111);
    paintNow(box);
    EXPECT_EQ(insideInk(), 0);
    touchAt(kBox.getLeft() + 5, kBox.getTop() + 5);
    EXPECT_EQ(ownerCalls().size(), 1u);
    EXPECT_EQ(takePaintEvents(), std::vector<std::string>{"Paint If Necessary"});
    EXPECT_GT(insideInk(), 0) << "the check mark of the symbol font";
    EXPECT_FALSE(box->isDirty());
}

TEST_F(CheckBoxButtonTest, OutlineTurnsGreyWhenLockedAndTheOwnerCanStillSet)
{
    // Two full rows of 30 and two columns of 28 make 116 pixels.
    const int ring = 2 * (kRight - kLeft + 1) + 2 * (kBottom - kTop - 1);
    CheckBoxButton* box = make(false, 2);
    gSystemConfig.setPasswordLevel(2);
    fillScreen(0x1111);
    paintNow(box);
    EXPECT_EQ(outlinePixels(kFg), ring);
    EXPECT_EQ(insideInk(), 0);

    gSystemConfig.setPasswordLevel(1);
    fillScreen(0x1111);
    paintNow(box);
    EXPECT_EQ(outlinePixels(CheckBoxButton::kLockedOutline), ring);

    box->setDirty(false);
    gPaintScheduler = PaintScheduler();
    // The owner's call is not held back by level 1 against the required 2; it asks for a paint but
    // runs no command.
    box->setChecked(true);
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(box->isDirty());
    EXPECT_EQ(gPaintScheduler.pendingPaintIfNecessaryRequests(), 1);
    EXPECT_TRUE(ownerCalls().empty());
    fillScreen(0x1111);
    paintNow(box);
    EXPECT_GT(insideInk(), 0) << "a locked box still shows its state";
    EXPECT_EQ(outlinePixels(CheckBoxButton::kLockedOutline), ring);

    // The check mark's state change does not leak to the context.
    ScrContext context;
    box->paint(context, kWinX, kWinY, 0);
    EXPECT_EQ(context.getFont(), 0);
    EXPECT_EQ(context.getColor(), 0);
    EXPECT_EQ(context.getSavedStateCount(), 0);
}

TEST_F(CheckBoxButtonTest, HiddenBoxPaintsOnlyTheContextBackground)
{
    CheckBoxButton* box = make(true);
    box->setHidden(true);
    fillScreen(0x1111);
    ScrContext context;
    // The hidden box must fill its 900 pixels with the background of the context's scheme 5, not
    // of its own scheme 4.
    context.setColor(5);
    box->paint(context, kWinX, kWinY, 0);
    EXPECT_EQ(countColor(kLeft, kRight, kTop, kBottom, kColorSchemes[5].background),
              (kRight - kLeft + 1) * (kBottom - kTop + 1));
    EXPECT_EQ(pixel(kLeft - 1, kTop), 0x1111);
    EXPECT_FALSE(box->isDirty());
}

}  // namespace
