/*
 * Drives the entry boxes as an operator would, by keys and touches sent through the desktop, and
 * checks the text shown, the value stored and who has the focus. A box passes from idle to editing
 * with the first key; ENTER, FINISH or a touch on another box converts the typed text, and QUIT
 * drops it. Most tests are tables whose rows set the display's units first, empty the shared
 * window and then make a new box. Paint tests read pixels back or look at the texts recorded while
 * drawing. A few need a font manager, which they create and delete themselves.
 */
#include "EditBoxFixture.h"
#include "graphicsapi/core/FontManager.h"
#include "graphicsapi/core/ScrContext.h"
#include "graphicsapi/core/TextPlaces.h"

#include "graphicsapi/core/FontManager.h"
#include "support/ScopedUnitState.h"
#include "support/fakes/PartProgramsFake.h"

#include <cmath>

namespace {

// Radians in one degree, pi / 180, since the boxes keep angles in radians.
constexpr double kDeg = 0.0174532925199433;
// A single byte, so the degree sign counts as one character of the text.
const std::string kDegree = "\xB0";

struct EditKeyCase {
    const char* name;
    int32_t type;
    bool dms;
    bool euro;
    int32_t maxLength;
    const char* keys;
    std::string text;
};

TEST_F(EntryTest, TypedKeysBuildTheEntryTextByType)
{
    // In "12..30.15.." the first point after 12 becomes the degree sign, the one after 30 the
    // minute mark and the one after 15 the second mark. Points that follow a mark directly are
    // dropped, which leaves 12, 30 and 15 with one mark each.
    const EditKeyCase cases[] = {
        {"dms marks follow what was typed", 3, true, false, 12, "12..30.15..", "12" + kDegree + "30'15\""},
        {"dms mark needs a character before it", 17, true, false, 12, ".5", "5"},
        {"dms box ignores the display format", 5, false, false, 12, "7.", "7" + kDegree},
        {"decimal degrees take one separator", 3, false, false, 12, "12.5.", "12.5"},
        {"european radix appends a comma once", 10, false, true, 12, "1.5.", "1,5"},
        {"plain number takes one separator", 2, false, false, 12, "1.5.2", "1.52"},
        {"digit groups get blanks", 13, false, false, 12, "27.27", "27 27"},
        {"whole number has no separator", 0, false, false, 12, "1.5", "15"},
        {"digits have no sign", 14, false, false, 12, "1-2", "12"},
        {"sign goes in front", 10, false, false, 12, "12.5-", "-12.5"},
        {"sign twice takes it off", 10, false, false, 12, "12.5--", "12.5"},
        {"unsigned length has no sign", 11, false, false, 12, "-12", "12"},
        {"full text takes no sign", 9, false, false, 3, "123-", "123"},
        {"full text drops a digit", 9, false, false, 3, "1234", "123"},
        {"an existing sign always comes off", 9, false, false, 3, "-12-", "12"},
    };
    // The sign rows show how length counts. "123" already fills its 3 characters, so a minus finds
    // no room. "-12" is full too, but taking the minus off makes it shorter and is allowed.
    for (const EditKeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for each row and before the box is made, so no row depends on the units of the one
        // before it.
        display().setDms(c.dms);
        display().setEuroRadix(c.euro);
        mWindow->removeAllChildren();
        BoxSetup setup;
        setup.type = c.type;
        setup.maxLength = c.maxLength;
        EditBox* box = focusedBox(setup);
        press(c.keys);
        // No ENTER was sent, so the entry is still open and its text is the raw typed form.
        EXPECT_TRUE(box->isEditing());
        EXPECT_EQ(text(box->getText()), c.text);
    }
}

TEST_F(EntryTest, NumericKeysAreTakenEvenWhenTheyDoNothing)
{
    BoxSetup setup;
    setup.type = EditBox::kWholeNumber;
    EditBox* box = focusedBox(setup);
    // These keys change nothing in a whole number, but the box must still claim them. Left over,
    // codes 14 and 15 would reach the desktop's own key table, where they step the backlight.
    EXPECT_TRUE(box->keyPress(kKeyDecimalPoint));
    EXPECT_TRUE(box->keyPress(kKeySign));
    EXPECT_TRUE(box->keyPress(kKeyCancel)) << "CANCEL on an empty text";
    // PRINT and POWER are not entry keys and are left for the desktop to handle.
    EXPECT_FALSE(box->keyPress(3)) << "PRINT";
    EXPECT_FALSE(box->keyPress(20)) << "POWER";
    box->setFocus(false);
    EXPECT_FALSE(box->keyPress(kKeyDigit0 + 1)) << "keys reach only the focused box";
    EXPECT_EQ(text(box->getText()), "");
}

// The text is what the box holds after ENTER, and the value is the stored number in millimetres or
// radians.
struct ConversionCase {
    const char* name;
    int32_t type;
    bool inch;
    bool dms;
    bool euro;
    const char* keys;
    std::string text;
    double value;
};

TEST_F(EntryTest, EnterConvertsTheEntryIntoMillimetresAndRadians)
{
    // One inch is stored as 25.4. An angle of type 3 is brought into a full turn, so -10 degrees
    // is stored as 350 while the text keeps -10; types 6 and 17 store -10 itself. With the
    // European radix the typed comma is a point again once the entry is accepted.
    const ConversionCase cases[] = {
        {"length in millimetres", 10, false, false, false, "12.5E", "12.5", 12.5},
        {"length typed in inches", 10, true, false, false, "1E", "1", 25.4},
        {"length with the decimal comma", 11, false, false, true, "2.5E", "2.5", 2.5},
        {"full-precision length in inches", 12, true, false, false, "2E", "2", 50.8},
        {"decimal degrees get the degree sign", 3, false, false, false, "12.5E", "12.5" + kDegree, 12.5 * kDeg},
        {"dms entry gets its seconds mark", 3, false, true, false, "12.30.15E", "12" + kDegree + "30'15\"",
         (12.0 + 30.0 / 60.0 + 15.0 / 3600.0) * kDeg},
        {"dms minus counts back from a full turn", 3, false, true, false, "-10.E", "-10" + kDegree, 350.0 * kDeg},
        {"half angle keeps the minus", 6, false, true, false, "-10.E", "-10" + kDegree, -10.0 * kDeg},
        {"signed angle keeps the minus", 17, false, true, false, "-10.E", "-10" + kDegree, -10.0 * kDeg},
        {"dms box in decimal display", 5, false, false, false, "12.30.E", "12" + kDegree + "30'", 12.5 * kDeg},
        {"signed decimal with the comma", 7, false, false, true, "1.5-E", "-1.5", -1.5},
        {"plain decimal", 2, false, false, false, "3.25E", "3.25", 3.25},
        {"an emptied entry is 0", 10, false, false, false, "7CE", "", 0.0},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        display().setInch(c.inch);
        display().setDms(c.dms);
        display().setEuroRadix(c.euro);
        mWindow->removeAllChildren();
        BoxSetup setup;
        setup.type = c.type;
        EditBox* box = focusedBox(setup);
        // A value that no row expects, so a box that failed to convert would be noticed, above all
        // in the row that ends at 0.
        box->setValue(99.0);
        press(c.keys);
        EXPECT_FALSE(box->isEditing());
        EXPECT_TRUE(box->hasFocus()) << "ENTER moves the focus round to the only box";
        EXPECT_EQ(text(box->getText()), c.text);
        EXPECT_NEAR(box->getValue(), c.value, 1e-12);
        // The value's text always uses a point, even with the European radix, so atof can read it.
        // The tolerance is wider because the text is rounded.
        EXPECT_NEAR(std::atof(text(box->getValueText()).c_str()), c.value, 1e-9);
    }
}

TEST_F(EntryTest, TextTypesLeaveTheValueToTheOwner)
{
    // For these types ENTER stores the typed text and leaves the number at the 0 it started with;
    // turning "42" into a number is up to the owner.
    for (int32_t type : {0, 1, 8, 9, 13, 14}) {
        SCOPED_TRACE(type);
        mWindow->removeAllChildren();
        BoxSetup setup;
        setup.type = type;
        EditBox* box = focusedBox(setup);
        press("42E");
        EXPECT_EQ(box->getValue(), 0.0);
        EXPECT_EQ(text(box->getValueText()), "42");
    }
}

TEST_F(EntryTest, EnterMovesTheFocusToTheNextBox)
{
    BoxSetup first;
    EditBox* a = focusedBox(first);
    BoxSetup second;
    second.id = 2;
    second.rect = ScrRect(100, 200, 299, 229);
    EditBox* b = addBox(second);
    // The 3 is converted before the focus moves on, so the first box already holds 3.0 when the
    // second one takes the next key.
    press("3E");
    EXPECT_FALSE(a->hasFocus());
    EXPECT_TRUE(b->hasFocus());
    EXPECT_EQ(a->getValue(), 3.0);
    press("4");
    EXPECT_EQ(text(b->getText()), "4");
    EXPECT_EQ(text(a->getText()), "3");
}

TEST_F(EntryTest, CancelQuitAndFinish)
{
    BoxSetup setup;
    setup.type = EditBox::kSignedWholeText;
    EditBox* box = focusedBox(setup);
    // This is the text that QUIT will bring back.
    box->setValueText("5");

    // QUIT restores what the owner set, not the last accepted entry.
    press("12E34");
    // ENTER closed the entry "12" and gave the focus back to this only box, so the next digit
    // starts a new entry instead of adding to the old one.
    EXPECT_EQ(text(box->getText()), "34");
    EXPECT_TRUE(box->keyPress(kKeyQuit));
    EXPECT_EQ(text(box->getText()), "5");
    EXPECT_FALSE(box->isEditing());
    EXPECT_FALSE(box->keyPress(kKeyQuit)) << "QUIT on an idle box is left to the window";

    // CANCEL on an idle box reopens the entry less its last character.
    box->setValueText("123");
    EXPECT_TRUE(box->keyPress(kKeyCancel));
    EXPECT_TRUE(box->isEditing());
    EXPECT_EQ(text(box->getText()), "12");

    // FINISH converts and is passed on.
    mWindow->removeAllChildren();
    BoxSetup length;
    EditBox* len = focusedBox(length);
    press("3");
    // The entry is converted, yet the key is reported as not taken, so that the window behind can
    // act on FINISH with the new value in place.
    EXPECT_FALSE(len->keyPress(kKeyFinish));
    EXPECT_FALSE(len->isEditing());
    EXPECT_EQ(len->getValue(), 3.0);
    EXPECT_FALSE(len->keyPress(kKeyFinish)) << "idle: nothing happens, still not taken";
}

TEST_F(EntryTest, BlankBoxHoldsNoValueAndShowsNothing)
{
    BoxSetup setup;
    setup.allowBlank = true;
    EditBox* box = focusedBox(setup);
    box->setValue(5.0);
    // Types a digit, takes it off again and accepts the empty text. A box that may be blank then
    // holds kNoValue, where others would store 0.
    press("7CE");
    EXPECT_EQ(box->getValue(), EditBox::kNoValue);
    EXPECT_TRUE(box->isBlank());
    ScrContext context;
    // Drops what was recorded earlier, so the empty list below speaks for this paint alone.
    mLinks.texts.clear();
    box->paint(context, 0, 0, 0);
    EXPECT_TRUE(takeLines().empty());

    // Blanks only count as empty as well.
    press("1");
    box->clear();
    EXPECT_TRUE(box->isBlank());
    // Accepting the cleared entry must keep it blank and not turn it into 0.
    press("E");
    EXPECT_EQ(box->getValue(), EditBox::kNoValue);

    // A box that may not be blank ignores clear.
    mWindow->removeAllChildren();
    BoxSetup strict;
    EditBox* other = focusedBox(strict);
    other->setValue(5.0);
    other->clear();
    EXPECT_FALSE(other->isBlank());
    EXPECT_EQ(other->getValue(), 5.0);
}

// One row of the limit table; the keys end with the E that triggers the check.
struct LimitCase {
    const char* name;
    const char* minimum;
    const char* maximum;
    const char* keys;
    const char* message;  // null: none
};

TEST_F(EntryTest, WholeNumberLimitsShowTheirMessageAndKeepTheValue)
{
    // Limits are inclusive: 100 passes against an upper limit of 100, and 101 does not. With both
    // limits set the message names the range; with one set, these rows expect the bare limit, "1"
    // or "2.5".
    const LimitCase cases[] = {
        {"equal to the upper limit passes", "1", "100", "100E", nullptr},
        {"equal to the lower limit passes", "1", "100", "1E", nullptr},
        {"above both limits", "1", "100", "101E", "The value must be from 1 to 100"},
        {"below a lower limit alone", "1", nullptr, "0E", "1"},
        {"above an upper limit alone", nullptr, "2.5", "3E", "2.5"},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        mWindow->removeAllChildren();
        mLinks.texts.clear();
        BoxSetup setup;
        setup.type = EditBox::kWholeNumber;
        setup.minimum = c.minimum;
        setup.maximum = c.maximum;
        EditBox* box = focusedBox(setup);
        // The click has to be queued before the keys. The E opens the message box, and press does
        // not return until that box has been closed.
        if (c.message != nullptr)
            scriptClick(400, 350);  // Ok of the 400 x 170 box
        press(c.keys);
        EXPECT_FALSE(mHost.limitHit());
        // Back at 0, so the message box's modal loop was entered and left in balance.
        EXPECT_EQ(gModalDepth, 0);
        if (c.message != nullptr) {
            EXPECT_TRUE(messageShown(c.message));
            EXPECT_EQ(gMessageBoxResult, MessageBoxWindow::kAnswerOk);
        }
        // Cuts the closing E off: "101E" leaves "101".
        const std::string typed(c.keys, std::strlen(c.keys) - 1);
        EXPECT_EQ(text(box->getValueText()), typed) << "the value stays as typed";
        EXPECT_FALSE(box->isEditing());
    }
}

// The box has the default length type, so 5 is accepted although the upper limit is 2.
TEST_F(EntryTest, LimitsOfOtherTypesHaveNoEffect)
{
    BoxSetup setup;
    setup.minimum = "1";
    setup.maximum = "2";
    EditBox* box = focusedBox(setup);
    press("5E");
    EXPECT_EQ(box->getValue(), 5.0);
    EXPECT_EQ(gModalDepth, 0);
}

TEST_F(EntryTest, TouchAcceptsTheOtherBoxThenTakesTheFocus)
{
    BoxSetup first;
    EditBox* a = addBox(first);
    BoxSetup second;
    second.id = 2;
    second.rect = ScrRect(100, 200, 299, 229);
    EditBox* b = addBox(second);

    // The point lies in the first box, which spans 100..299 by 100..129; the later touch at y =
    // 215 hits the second.
    touch(150, 115);
    EXPECT_TRUE(a->hasFocus());
    press("12");
    PartProgramsFake programs;
    // The program starts after the 12 has been typed, because keys pressed through the desktop are
    // offered to a running program first.
    testUnit().setProgram(kProgramRunning);
    touch(150, 215);
    // Touching the second box accepts the open entry of the first, just as ENTER would, and then
    // moves the focus.
    EXPECT_FALSE(a->isEditing());
    EXPECT_EQ(a->getValue(), 12.0);
    EXPECT_FALSE(a->hasFocus());
    EXPECT_TRUE(b->hasFocus());
    EXPECT_TRUE(programs.keys.empty()) << "the ENTER of a touch does not reach a running program";

    b->setHidden(true);
    // A hidden box refuses the touch even though the point is inside it.
    EXPECT_FALSE(b->touchPress(ScrPoint(150, 215), 0));
    EXPECT_FALSE(b->canFocus());
}

// One row: the box's level, flag and queries, what the two query commands answer, and whether the
// box should be open.
struct EditEnabledCase {
    const char* name;
    int32_t level;
    bool disabled;
    const char* enabled;
    const char* alt;
    int32_t enabledAnswer;
    int32_t altAnswer;
    bool expected;
};

TEST_F(EntryTest, EnabledFollowsLevelFlagAndQueries)
{
    // The disabled flag wins over everything. Otherwise a yes from the alternative query opens the
    // box, whatever the level or the normal query says. Without that yes, the level must be within
    // the operator's and the normal query, if there is one, must answer yes.
    const EditEnabledCase cases[] = {
        {"open to everybody", 0, false, nullptr, nullptr, 0, 0, true},
        {"level above the operator's", 1, false, nullptr, nullptr, 0, 0, false},
        {"alternative query opens a locked box", 1, false, nullptr, "Test Alt Enabled", 0, 1, true},
        {"query says no", 0, false, "Test Enabled", nullptr, 0, 0, false},
        {"alternative overrules the query", 0, false, "Test Enabled", "Test Alt Enabled", 0, 1, true},
        {"disabled stays disabled", 0, true, nullptr, "Test Alt Enabled", 1, 1, false},
        {"a query without an answer says no", 0, false, "Test Silent", nullptr, 0, 0, false},
    };
    for (const EditEnabledCase& c : cases) {
        SCOPED_TRACE(c.name);
        mWindow->removeAllChildren();
        // The answers are globals read by the query commands, so they are set before the box is
        // asked.
        sEnabledAnswer = c.enabledAnswer;
        sAltEnabledAnswer = c.altAnswer;
        BoxSetup setup;
        setup.level = c.level;
        setup.disabled = c.disabled;
        setup.enabled = c.enabled;
        setup.alt = c.alt;
        EditBox* box = focusedBox(setup);
        // Being enabled, taking the focus, taking a key and taking a touch must agree with each
        // other.
        EXPECT_EQ(box->isEnabled(), c.expected);
        EXPECT_EQ(box->canFocus(), c.expected);
        EXPECT_EQ(box->keyPress(kKeyDigit0 + 1), c.expected);
        EXPECT_EQ(box->touchPress(ScrPoint(150, 115), 0), c.expected);
    }
}

// A box as short as the probe window's (20 pixels at font size 12) shows its value's figures clear
// of its frame, below the top edge as above the foot; a box of the usual height keeps its band.
TEST_F(EntryTest, aShortBoxShowsItsValueClearOfItsFrame)
{
    // A font manager may exist already; only one created here is deleted at the end.
    const bool ownFonts = gFontManager == nullptr;
    if (ownFonts) {
        ASSERT_TRUE(createFontManager());
    }
    // The figures have to be really drawn this time, since their pixels are searched below.
    mLinks.drawing = true;
    for (const int16_t height : {20, 30}) {
        SCOPED_TRACE(height);
        ScrContext context;
        BoxSetup setup;
        // Given as origin and size here: 88 wide and 20 or 30 high, not as a right and bottom
        // edge.
        setup.rect = ScrRect(100, 100, 88, height, ScrRect::kOriginSize);
        EditBox* box = addBox(setup);
        box->setValue(-12.5);
        fillScreen(0x1111);
        box->paint(context, 0, 0, 0);
        const int top = setup.rect.getTop();
        const int bottom = setup.rect.getBottom();
        int first = -1;
        int last = -1;
        // Finds the first and the last row with a pixel that is not white. The top and bottom rows
        // and the side edges are left out, or the black frame would count as a figure.
        for (int y = top + 1; y < bottom; ++y)
            for (int x = 102; x < 186; ++x)
                if (pixel(x, y) != 0xFFFF) {
                    first = first < 0 ? y : first;
                    last = y;
                }
        ASSERT_GE(first, 0) << "no figure drawn";
        EXPECT_GE(first - top, 3) << "the figures' top on the frame's top edge";
        EXPECT_GE(bottom - last, 2) << "the figures' foot on the frame's foot";
        if (height == 30) {
            ASSERT_FALSE(mLinks.texts.empty());
            // The usual band starts 3 pixels inside the frame at the top and ends 3 pixels inside
            // it at the bottom; the short box is not held to that.
            EXPECT_EQ(mLinks.texts.back().top, top + 3);
            EXPECT_EQ(mLinks.texts.back().bottom, bottom - 3);
        }
        mWindow->removeAllChildren();
        mLinks.texts.clear();
    }
    if (ownFonts)
        deleteFontManager();
}

TEST_F(EntryTest, PaintShowsFocusFrameAndText)
{
    ScrContext context;
    BoxSetup setup;
    EditBox* box = addBox(setup);
    box->setValue(12.5);

    fillScreen(0x1111);
    box->paint(context, 0, 0, 0);
    EXPECT_EQ(pixel(150, 115), 0xFFFF);
    EXPECT_EQ(pixel(100, 100), 0x0000) << "outline on the edge";
    EXPECT_EQ(pixel(299, 129), 0x0000);
    EXPECT_EQ(pixel(99, 99), 0x1111);
    EXPECT_FALSE(box->isDirty());
    ASSERT_EQ(mLinks.texts.size(), 1u);
    EXPECT_EQ(mLinks.texts[0].text, "12.5000") << "the value without the blanks of the display's field width";
    EXPECT_EQ(mLinks.texts[0].scheme, 0);
    // The text area is the box drawn in by 3 pixels on each side: 100 + 3 = 103 and 299 - 3 = 296,
    // likewise 103 and 126 down.
    EXPECT_EQ(mLinks.texts[0].left, 103);
    EXPECT_EQ(mLinks.texts[0].right, 296);
    EXPECT_EQ(mLinks.texts[0].top, 103);
    EXPECT_EQ(mLinks.texts[0].bottom, 126);
    EXPECT_EQ(context.getSavedStateCount(), 0);

    box->setFocus(true);
    press("7");
    mLinks.texts.clear();
    box->paint(context, 0, 0, 0);
    // With the focus and an open entry the box is filled with 0x5995 instead of white.
    EXPECT_EQ(pixel(150, 115), 0x5995);
    EXPECT_EQ(takeLines(), std::vector<std::string>{"7"});
    EXPECT_EQ(context.getColor(), 0) << "the drawing state is restored";

    // A box below the operator's level: white, no frame, even with the focus.
    mWindow->removeAllChildren();
    BoxSetup locked;
    locked.level = 3;
    EditBox* l = addBox(locked);
    // The focus is set by hand to show that it brings neither the blue fill nor the frame to a
    // locked box.
    l->setFocus(true);
    fillScreen(0x1111);
    l->paint(context, 0, 0, 0);
    EXPECT_EQ(pixel(150, 115), 0xFFFF);
    EXPECT_EQ(pixel(100, 100), 0xFFFF);

    // The tab frame: an underline with slanted ends, no top edge.
    mWindow->removeAllChildren();
    BoxSetup tab;
    tab.tabFrame = true;
    EditBox* t = addBox(tab);
    fillScreen(0x1111);
    t->paint(context, 0, 0, 0);
    // The underline lies on the bottom row 129, and the slant reaches 129 - 5 = 124 at the left
    // edge.
    EXPECT_EQ(pixel(200, 129), 0x0000);
    EXPECT_EQ(pixel(200, 100), 0xFFFF);
    EXPECT_EQ(pixel(100, 124), 0x0000) << "the slant rises 5 pixels to the side";

    t->setHidden(true);
    fillScreen(0x1111);
    t->paint(context, 0, 0, 0);
    // A hidden box is filled with the context's background, frame and text included.
    EXPECT_EQ(pixel(200, 115), context.getBackgroundColor());
    EXPECT_FALSE(t->isDirty());
}

TEST_F(EntryTest, MaskedBoxShowsOneStarPerCharacter)
{
    ScrContext context;
    BoxSetup setup;
    setup.type = EditBox::kDigits;
    setup.masked = true;
    setup.maxLength = 40;
    EditBox* box = focusedBox(setup);
    press("1234");
    box->paint(context, 0, 0, 0);
    press("E");
    box->paint(context, 0, 0, 0);
    // Longer than any typed text in these tests, to show that the stars follow the real length and
    // are not cut at some fixed number.
    box->setValueText(QuickString(std::string(35, '9').c_str()));
    box->paint(context, 0, 0, 0);
    EXPECT_EQ(takeLines(), (std::vector<std::string>{"****", "****", std::string(35, '*')}));
    // The mask affects the drawing alone; the owner still reads the real text.
    EXPECT_EQ(text(box->getValueText()), std::string(35, '9'));
}

// A stored value and the text an idle box should draw for it in the given units.
struct IdleCase {
    const char* name;
    int32_t type;
    bool inch;
    bool euro;
    double value;
    std::string shown;
};

TEST_F(EntryTest, IdleBoxShowsItsValueInTheCurrentUnits)
{
    // The value is stored in millimetres, so 25.4 is drawn as 1 in inches. Type 2 loses its
    // trailing zeros, while type 7 draws its text with all 15 decimals.
    const IdleCase cases[] = {
        {"full precision in millimetres", 12, false, false, 25.4, "25.4"},
        {"full precision in inches", 12, true, false, 25.4, "1"},
        {"full precision with the comma", 12, false, true, 0.125, "0,125"},
        {"plain decimal tidied", 2, false, false, 3.5, "3.5"},
        {"signed decimal shows its text", 7, false, false, 2.0, "2.000000000000000"},
    };
    ScrContext context;
    for (const IdleCase& c : cases) {
        SCOPED_TRACE(c.name);
        display().setInch(c.inch);
        display().setEuroRadix(c.euro);
        mWindow->removeAllChildren();
        BoxSetup setup;
        setup.type = c.type;
        EditBox* box = addBox(setup);
        box->setValue(c.value);
        mLinks.texts.clear();
        box->paint(context, 0, 0, 0);
        EXPECT_EQ(takeLines(), std::vector<std::string>{c.shown});
    }
}

TEST_F(EntryTest, LengthBoxesRepaintWhenTheUnitChanges)
{
    for (int32_t type = 0; type <= 17; ++type) {
        BoxSetup setup;
        setup.type = type;
        // Made on the stack and without a window, which is enough because update needs no parent.
        EditBox box(setup.rect, 1, type, 12, false, false, 12, 0, 0, 0, nullptr, nullptr, false, false, nullptr,
                    nullptr);
        const bool length = type == 10 || type == 11 || type == 12;
        // The bit 2 stands for a change of the unit here; only types 10, 11 and 12 answer it with
        // true, since their drawn text depends on it.
        EXPECT_EQ(box.update(2), length) << type;
        EXPECT_FALSE(box.update(1)) << type;
    }
    BoxSetup setup;
    setup.type = EditBox::kFullLength;
    EditBox* box = addBox(setup);
    BoxSetup angle;
    angle.type = EditBox::kAngle;
    angle.rect = ScrRect(100, 200, 299, 229);
    EditBox* other = addBox(angle);
    box->setDirty(false);
    other->setDirty(false);
    // The update travels from the desktop through the window to its children, and the angle box
    // next to the length box stays clean.
    gDesktop->updateAndInvalidate(2);
    EXPECT_TRUE(box->isDirty());
    EXPECT_FALSE(other->isDirty());
}

// One row for the owner's setters. The edited text, the text QUIT restores and the value's text
// are listed apart because they can differ.
struct SetterCase {
    const char* name;
    int32_t type;
    const char* valueText;  // null: setValue(value)
    double value;
    std::string text;
    std::string saved;
    std::string valueTextOut;
};

TEST_F(EntryTest, OwnerSettersFillTextValueAndSavedText)
{
    const std::string fifteen = "12.500000000000000";
    // For type 8 the shown text is tidied, "012.50" to "12.5", while the saved one stays as it was
    // given. Unsigned lengths drop the sign, and -2 becomes 2.0000 padded to ten characters. The
    // 25.4 comes back as 25.399999999999999 because 15 decimals show the nearest double.
    const SetterCase cases[] = {
        {"whole number from a number", 0, nullptr, 5.0, "5.000000000000000", "5.000000000000000", "5.000000000000000"},
        {"whole number from a text", 0, "007", 0.0, "007", "007", "007"},
        {"signed text from a number is tidied", 8, nullptr, 12.5, "12.5", fifteen, "12.5"},
        {"signed text from a text is tidied", 8, "012.50", 0.0, "12.5", "012.50", "12.5"},
        {"signed decimal keeps the text", 7, "1.5", 0.0, "1.5", "1.5", "1.500000000000000"},
        {"full length keeps the text", 12, "25.4", 0.0, "25.4", "25.4", "25.399999999999999"},
        {"unsigned length from a negative number", 11, nullptr, -2.0, "    2.0000", "    2.0000", "2.000000000000000"},
        {"unsigned length from a negative text", 11, "-2", 0.0, "    2.0000", "    2.0000", "2.000000000000000"},
        {"length from a text", 10, "12.5", 0.0, "   12.5000", "   12.5000", fifteen},
    };
    for (const SetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        mWindow->removeAllChildren();
        BoxSetup setup;
        setup.type = c.type;
        EditBox* box = focusedBox(setup);
        // Cleared so that the difference shows: setValueText marks the box dirty, setValue does
        // not, and its caller has to ask for the repaint.
        box->setDirty(false);
        if (c.valueText != nullptr) {
            box->setValueText(c.valueText);
            EXPECT_TRUE(box->isDirty());
        } else {
            box->setValue(c.value);
            EXPECT_FALSE(box->isDirty());
        }
        EXPECT_EQ(text(box->getText()), c.text);
        EXPECT_EQ(text(box->getSavedText()), c.saved);
        EXPECT_EQ(text(box->getValueText()), c.valueTextOut);
        EXPECT_FALSE(box->isEditing());
    }

    // Angle setters format through the display settings, unsigned ones from the absolute value.
    BoxSetup angle;
    angle.type = EditBox::kUnsignedAngle;
    EditBox* box = addBox(angle);
    // The text is read as radians, not as degrees, and the sign is dropped before it is stored.
    box->setValueText("-1");
    EXPECT_EQ(box->getValue(), 1.0);
    EXPECT_EQ(text(box->getText()), "    57.296\xB0") << "1 rad = 57.2958 degrees";
}

TEST_F(EntryTest, KeyCodes)
{
    // Digits run from code 4 for "0" to code 13 for "9", so the code is the digit plus 4.
    const std::pair<int32_t, const char*> keys[] = {{4, "0"}, {13, "9"}, {14, "."}, {15, "-"}};
    for (const auto& [code, expected] : keys) {
        QuickString out;
        EXPECT_TRUE(keyCodeToText(code, out));
        EXPECT_EQ(text(out), expected);
    }
    for (int32_t code : {3, 16, 17, 18, 19, 20, 21}) {
        // Starts with a text in it to show that a refused code leaves the output untouched.
        QuickString out("x");
        EXPECT_FALSE(keyCodeToText(code, out));
        EXPECT_EQ(text(out), "x");
    }
}

}  // namespace

// A value the box has no room for is drawn cut and so reported; its trailing zeros behind the
// separator hide nothing, and the box draws the value without them, whole.
TEST_F(EntryTest, ANarrowBoxDropsOnlyTheTrailingZerosItHasNoRoomFor)
{
    // The watch below reports how much of a text found room, which takes real font measures.
    ASSERT_TRUE(createFontManager());
    mLinks.drawing = true;
    struct Case {
        double value;
        // The third value is too wide even without its zeros, so it is drawn cut and just its
        // start is compared.
        const char* shownStart;  // what the box shows begins so
        bool whole;
    } cases[] = {{0.003, "0.003", true}, {0.15, "0.15", true}, {123456789.123456, "1234", false}};
    // Static because the watch is a lambda without captures, which cannot reach an ordinary local.
    // It therefore has to be cleared for each row.
    static std::vector<std::pair<int32_t, int32_t>> places;  // drawn and length of each line
    for (const Case& c : cases) {
        mWindow->removeAllChildren();
        mLinks.texts.clear();
        places.clear();
        BoxSetup narrow;
        narrow.type = EditBox::kFullLength;
        // Only 71 pixels wide, too narrow for a value with all its decimals.
        narrow.rect = ScrRect(100, 100, 170, 129);
        EditBox* box = addBox(narrow);
        box->setValue(c.value);
        // Set right before the paint and taken off right after it, so nothing else is recorded and
        // no callback is left installed.
        setTextPlaceWatch(
            [](const TextPlace& p) { places.emplace_back(p.drawn, static_cast<int32_t>(p.text->length())); });
        ScrContext context;
        box->paint(context, 0, 0, 0);
        setTextPlaceWatch(nullptr);
        ASSERT_FALSE(places.empty()) << c.value;
        // The text is whole when as many characters were drawn as it has; the last line reported
        // is the one that counts.
        EXPECT_EQ(places.back().first == places.back().second, c.whole) << c.value;
        ASSERT_FALSE(mLinks.texts.empty());
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // that the text begins with the expected characters.
        EXPECT_EQ(mLinks.texts.back().text.rfind(c.shownStart, 0), 0u) << mLinks.texts.back().text;
    }
    deleteFontManager();
}
