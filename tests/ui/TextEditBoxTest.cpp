/*
 * Drives a text edit box and a tolerance edit box through touches, scripted keys and paints, then
 * checks their text, focus, recorded draw calls and screen pixels. A touch on a text box runs the
 * keyboard's own loop on keys queued beforehand, and an accepted edit runs a change command that
 * notes the box's text at that moment. The command finds its box through a global pointer which
 * the fixture sets and clears around each test. Tests that swap in their own draw links put the
 * fixture's links back before the local ones are destroyed.
 */
#include "EditBoxFixture.h"

#include "devices/InputEvents.h"
#include "support/ScopedUnitState.h"
#include "ui/MainKeybdWindow.h"
#include "ui/TextEditBox.h"
#include "ui/TolEditBox.h"

namespace {

// One run of the change command. The text is read from the box during the run rather than
// afterwards, which lets a test prove that the new text was stored before the command started.
struct ChangeCall {
    int16_t id;
    std::string text;
};
std::vector<ChangeCall> gChanges;
// Set by addTextBox to the box it added last, without owning it. Boxes that a test constructs
// itself are not watched.
TextEditBox* gWatched = nullptr;

int32_t recordChange(ParamList& input, ParamList&, ParamList&)
{
    // Starts at a value no box here uses, so that an id that was not filled in cannot pass for the
    // 7 the tests expect.
    int16_t id = -1;
    input.getShort(0, id);
    // A null c_str() becomes "" because std::string may not be built from a null pointer. The
    // temporary QuickString lives to the end of the whole expression, so its characters are still
    // there while they are copied.
    gChanges.push_back({id, gWatched != nullptr ? std::string(QuickString(gWatched->getText()).c_str() != nullptr
                                                                  ? QuickString(gWatched->getText()).c_str()
                                                                  : "")
                                                : std::string()});
    return 0;
}

// Draws at most a few characters per line, so that a text runs on over several lines.
struct NarrowLinks : RecordingLinks {
    // Can be changed between paints, so one test can move the point where a line ends.
    int32_t perLine = 4;
    int32_t drawTextLine(DeviceContext& context, const String& text, int32_t left, int32_t right, int32_t top,
                         int32_t bottom, bool centre, bool measure) override
    {
        // Records the whole text it was handed. The base's own count is dropped in favour of the
        // narrow one below.
        RecordingLinks::drawTextLine(context, text, left, right, top, bottom, centre, measure);
        // The return value tells the box how many characters this line used up: 14 characters give
        // 4, a remainder of 2 gives 2.
        return int32_t(text.length()) < perLine ? int32_t(text.length()) : perLine;
    }
};

class TextBoxTest : public EntryTest {
protected:
    void SetUp() override
    {
        EntryTest::SetUp();
        registerKeybdCommands();
        CMD_Register("Test Change", recordChange);
        gChanges.clear();
        gWatched = nullptr;
    }
    // The keyboard can stay open after an edit has ended, so it is closed here and the global
    // pointers are cleared. The next test then starts without a keyboard or a box from this one.
    void TearDown() override
    {
        if (MainKeybdWindow* open = openKeyboard())
            open->close(false);
        gKeybdWindow = nullptr;
        gKeybdTextField = nullptr;
        gWatched = nullptr;
        EntryTest::TearDown();
    }

    // The defaults describe an editable, unmasked single-line box for 20 characters that needs no
    // access level. A test sets just the fields it is about.
    struct TextSetup {
        ScrRect rect = ScrRect(100, 100, 299, 129);
        int32_t maxLength = 20;
        bool masked = false;
        int32_t lines = 1;
        int32_t level = 0;
        bool tabFrame = false;
        bool highlight = false;
        bool readOnly = false;
    };
    // The window holds the box through a counted pointer, so the returned pointer and gWatched are
    // good for as long as the box stays a child. After removeAllChildren a test has to add a new
    // box before it touches one.
    TextEditBox* addTextBox(const TextSetup& s)
    {
        ScrContext context;
        String title("Name");
        TextEditBox* box = new TextEditBox(s.rect, context, 7, s.maxLength, s.masked, s.lines, s.level, false, &title,
                                           false, s.tabFrame, s.highlight, "Test Change", s.readOnly);
        mWindow->addChild(CountPtr<Control>(box));
        gWatched = box;
        return box;
    }
    // Touches the box; the keyboard then takes the scripted keys in its own loop.
    void touchBox(TextEditBox* box, const char* keys)
    {
        // The keys must be queued before the touch, because touchPress does not return until the
        // keyboard's loop has ended.
        script(keys);
        const ScrRect& r = *box->getRect();
        EXPECT_TRUE(box->touchPress(ScrPoint(r.getLeft() + 5, r.getTop() + 5), 0));
        // A script has to end with a key that leaves the loop: F, Q, or E on a single-line box. A
        // modal depth of 0 shows that the loop was really left.
        EXPECT_FALSE(mHost.limitHit());
        EXPECT_EQ(gModalDepth, 0);
    }
};

// Typed keys are appended to the text already there, so "ab" and the keys 1 and 2 give "ab12".
// Accepting ends the keyboard's loop but not the edit: the box keeps its focus, its editing state
// and the old text that QUIT can bring back.
TEST_F(TextBoxTest, AcceptedTextComesBackAndRunsTheChangeCommand)
{
    TextSetup setup;
    TextEditBox* box = addTextBox(setup);
    box->setText(String("ab"));
    touchBox(box, "12E");  // ENTER accepts on a single line

    EXPECT_EQ(text(box->getText()), "ab12");
    ASSERT_EQ(gChanges.size(), 1u);
    EXPECT_EQ(gChanges[0].id, 7);
    EXPECT_EQ(gChanges[0].text, "ab12") << "the text is back before the command runs";
    EXPECT_TRUE(box->hasFocus());
    EXPECT_TRUE(box->isEditing());
    MainKeybdWindow* keyboard = openKeyboard();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->getTarget(), box);
    EXPECT_FALSE(keyboard->isMasked());
    EXPECT_EQ(gKeybdMaxLength, 20u);

    // QUIT afterwards restores the text from before the keyboard.
    EXPECT_TRUE(box->keyPress(kKeyQuit));
    EXPECT_EQ(text(box->getText()), "ab");
    EXPECT_FALSE(box->isEditing());
    // The first QUIT ended the edit, so this one finds nothing to undo and is not taken.
    EXPECT_FALSE(box->keyPress(kKeyQuit));
}

// The limit counts the characters that were there before the keyboard opened. With a limit of 3,
// "a" leaves room for 1 and 2, and the keys 3 and 4 are dropped without ending the edit.
TEST_F(TextBoxTest, TheKeyboardKeepsTheBoxLengthLimit)
{
    TextSetup setup;
    setup.maxLength = 3;
    TextEditBox* box = addTextBox(setup);
    box->setText(String("a"));
    touchBox(box, "1234E");
    EXPECT_EQ(text(box->getText()), "a12");
    EXPECT_EQ(gChanges.size(), 1u);
}

// The command reports an accepted entry, not a changed one, so a handler has to compare the text
// itself if it needs to know whether anything is different.
TEST_F(TextBoxTest, AcceptingTheSameTextStillRunsTheChangeCommand)
{
    TextSetup setup;
    TextEditBox* box = addTextBox(setup);
    box->setText(String("ab"));
    touchBox(box, "F");
    EXPECT_EQ(text(box->getText()), "ab");
    ASSERT_EQ(gChanges.size(), 1u);

    // FINISH on the box ends the edit and is left to the window.
    EXPECT_FALSE(box->keyPress(kKeyFinish));
    EXPECT_FALSE(box->isEditing());
    EXPECT_FALSE(box->keyPress(kKeyQuit));
}

TEST_F(TextBoxTest, QuitOnTheKeyboardLeavesTheTextAndRunsNothing)
{
    TextSetup setup;
    TextEditBox* box = addTextBox(setup);
    box->setText(String("ab"));
    touchBox(box, "12Q");
    EXPECT_EQ(text(box->getText()), "ab");
    EXPECT_TRUE(gChanges.empty());
}

// The digit typed after ENTER tells the two cases apart: it can reach the text only if ENTER did
// not end the edit. The test searches for it instead of comparing the full text, so it does not
// fix what ENTER inserts.
TEST_F(TextBoxTest, OnlyAMultiLineBoxGivesTheKeyboardItsMultiLineFlag)
{
    TextSetup setup;
    setup.rect = ScrRect(100, 100, 299, 190);
    setup.lines = 3;
    TextEditBox* multi = addTextBox(setup);
    touchBox(multi, "1E2F");
    ASSERT_EQ(gChanges.size(), 1u);
    EXPECT_NE(text(multi->getText()).find('2'), std::string::npos) << "ENTER does not end a multi-line edit";

    // The first box and its recorded call are removed, so that the count of 1 below belongs to the
    // single-line box alone.
    mWindow->removeAllChildren();
    gChanges.clear();
    TextEditBox* single = addTextBox(TextSetup());
    touchBox(single, "1E");
    ASSERT_EQ(gChanges.size(), 1u);
    EXPECT_EQ(text(single->getText()), "1");
}

TEST_F(TextBoxTest, MaskedBoxPassesItsFlagAndShowsStars)
{
    TextSetup setup;
    setup.masked = true;
    setup.maxLength = 40;
    TextEditBox* box = addTextBox(setup);
    box->setText(String("secret"));
    touchBox(box, "Q");
    MainKeybdWindow* keyboard = openKeyboard();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_TRUE(keyboard->isMasked());

    ScrContext context;
    mLinks.texts.clear();
    box->paint(context, 0, 0, 0);
    // The new text is drawn at once without a paint call, which is why two lines are expected: six
    // stars for "secret" from the paint above and forty from here.
    box->setText(String(std::string(40, 'x').c_str()));
    EXPECT_EQ(takeLines(), (std::vector<std::string>{"******", std::string(40, '*')}));
    // With mode 0 the same stored text appears in plain characters, so masking affects the drawing
    // and not what the box holds.
    box->setMode(0);
    box->paint(context, 0, 0, 0);
    EXPECT_EQ(takeLines(), std::vector<std::string>{std::string(40, 'x')});
}

TEST_F(TextBoxTest, ReadOnlyOrLockedBoxTakesNothingAndHasNoFrame)
{
    for (bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only" : "level above the operator's");
        mWindow->removeAllChildren();
        TextSetup setup;
        setup.readOnly = readOnly;
        // A read-only box gets level 0 and the other gets level 2, so each pass has a single
        // reason to refuse input.
        setup.level = readOnly ? 0 : 2;
        TextEditBox* box = addTextBox(setup);
        box->setFocus(true);
        EXPECT_FALSE(box->canFocus());
        EXPECT_FALSE(box->touchPress(ScrPoint(150, 115), 0));
        EXPECT_EQ(openKeyboard(), nullptr);
        EXPECT_FALSE(box->keyPress(kKeyEnter));
        ScrContext context;
        fillScreen(0x1111);
        box->paint(context, 0, 0, 0);
        // The corner has the same white as the inside, so no outline was drawn even though focus
        // was requested above. The 0x1111 laid down beforehand shows that both pixels were painted
        // at all.
        EXPECT_EQ(pixel(100, 100), 0xFFFF);
        EXPECT_EQ(pixel(150, 115), 0xFFFF);
    }
}

TEST_F(TextBoxTest, SetTextRepaintsAtOnceOnlyWhenTheTextChanges)
{
    NarrowLinks links;
    // The links are a local object, so they must be taken out again before the test ends, or later
    // drawing would go through a dead pointer.
    setUiLinks(&links);
    TextSetup setup;
    setup.rect = ScrRect(10, 10, 109, 39);
    Window* inner = new Window(ScrRect(100, 200, 400, 300), 3);
    mWindow->addChild(CountPtr<Control>(inner));
    ScrContext context;
    TextEditBox* box =
        new TextEditBox(setup.rect, context, 7, 20, false, 1, 0, false, nullptr, false, false, false, nullptr, false);
    inner->addChild(CountPtr<Control>(box));

    box->setText(String("ab"));
    ASSERT_EQ(links.texts.size(), 1u);
    // The inner window's 100, the box's 10 and a text inset of 3 add up to 113. The top follows in
    // the same way from 200, 10 and 3.
    EXPECT_EQ(links.texts[0].left, 113) << "drawn at the stored origin";
    EXPECT_EQ(links.texts[0].top, 213);
    EXPECT_EQ(gPaintScheduler.pendingPaintIfNecessaryRequests(), 0);

    box->setText(String("ab"));
    EXPECT_EQ(links.texts.size(), 1u);
    EXPECT_EQ(text(box->getPreviousText()), "ab");

    testUnit().setMainStartupPending(true);
    // The text differs from the stored one here and in the hidden case below, so the missing draw
    // cannot be put down to the rule about equal text.
    box->setText(String("cd"));
    EXPECT_EQ(links.texts.size(), 1u) << "held back during start-up";
    testUnit().setMainStartupPending(false);
    box->setHidden(true);
    box->setText(String("ef"));
    EXPECT_EQ(links.texts.size(), 1u);
    setUiLinks(&mLinks);
}

TEST_F(TextBoxTest, LongTextRunsOnOverTheLineBands)
{
    NarrowLinks links;
    setUiLinks(&links);
    ScrContext context;
    TextEditBox box(ScrRect(100, 100, 299, 190), context, 7, 0, false, 3, 0, false, nullptr, false, false, true,
                    nullptr, false);
    box.setText(String("abcdefghijklmn"));
    box.setFocus(true);
    links.texts.clear();
    fillScreen(0x1111);
    box.paint(context, 0, 0, 0);
    ASSERT_EQ(links.texts.size(), 3u) << "what does not fit on the last line is not shown";
    // The box hands over all the text that is left, and the links report 4 characters used per
    // band. The remainder goes from 14 characters to 10 to 6, and the last "mn" would need a
    // fourth band.
    const char* expected[] = {"abcdefghijklmn", "efghijklmn", "ijklmn"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(links.texts[i].text, expected[i]);
        // Three bands share the 90 rows from 100 to 190, 30 rows each. The text keeps 3 pixels
        // from both edges of its band, so the first one runs from 103 to 127.
        EXPECT_EQ(links.texts[i].top, 103 + 30 * i);
        EXPECT_EQ(links.texts[i].bottom, 127 + 30 * i);
        EXPECT_EQ(links.texts[i].scheme, 5) << "highlighted while focused";
    }
    EXPECT_EQ(pixel(150, 115), TextEditBox::kHighlightFill);
    EXPECT_EQ(pixel(100, 100), 0x0000);
    EXPECT_EQ(pixel(98, 98), 0x0000) << "one outline per line, each a pixel further out";

    // A line break ends a line without starting an empty one.
    box.setText(String("ab\ncd"));
    links.texts.clear();
    // With two characters per line the first line stops right before the break, so the break
    // itself is what the second line would start with.
    links.perLine = 2;
    box.paint(context, 0, 0, 0);
    ASSERT_EQ(links.texts.size(), 2u);
    EXPECT_EQ(links.texts[1].text, "cd");

    // The tab form underlines each band.
    TextEditBox tab(ScrRect(100, 300, 299, 390), context, 8, 0, false, 3, 0, false, nullptr, false, true, false,
                    nullptr, false);
    fillScreen(0x1111);
    tab.paint(context, 0, 0, 0);
    for (int y : {330, 360, 390})
        EXPECT_EQ(pixel(200, y), 0x0000) << y;
    EXPECT_EQ(pixel(200, 300), 0xFFFF);
    setUiLinks(&mLinks);
}

// Tolerance boxes.

struct TolLookCase {
    const char* name;
    bool pass;
    bool focused;
    bool tabFrame;
    uint16_t fill;
    uint16_t edge;       // at the top-left corner
    uint16_t underline;  // in the middle of the bottom edge
    int32_t scheme;
};

TEST_F(TextBoxTest, ToleranceBoxColoursFollowPassFailAndFocus)
{
    // Focus outranks pass and fail for both the fill and the text scheme. A plain box shows focus
    // by an outline; a tab frame leaves the corner alone and changes the colour of its underline
    // instead.
    const TolLookCase cases[] = {
        {"pass", true, false, false, 0xF7BF, 0xF7BF, 0xF7BF, 13},
        {"fail", false, false, false, 0x79FE, 0x79FE, 0x79FE, 14},
        {"focused", false, true, false, 0x5995, 0x0000, 0x0000, 5},
        {"tab frame without focus", true, false, true, 0xF7BF, 0xF7BF, 0x18C6, 13},
        {"tab frame with focus", true, true, true, 0x5995, 0x5995, 0x0000, 5},
    };
    ScrContext context;
    for (const TolLookCase& c : cases) {
        SCOPED_TRACE(c.name);
        TolEditBox box(ScrRect(100, 100, 299, 129), 1, EditBox::kLength, 10, false, c.pass, 12, true, c.tabFrame);
        // A box without a value draws no text, and then there would be no recorded scheme to
        // check.
        box.setValue(1.5);
        box.setFocus(c.focused);
        mLinks.texts.clear();
        fillScreen(0x1111);
        box.paint(context, 0, 0, 0);
        EXPECT_EQ(pixel(150, 115), c.fill);
        EXPECT_EQ(pixel(100, 100), c.edge);
        EXPECT_EQ(pixel(200, 129), c.underline);
        ASSERT_EQ(mLinks.texts.size(), 1u);
        EXPECT_EQ(mLinks.texts[0].scheme, c.scheme);
    }
}

TEST_F(TextBoxTest, ToleranceBoxKeepsItsColourUntilRepainted)
{
    ScrContext context;
    TolEditBox box(ScrRect(100, 100, 299, 129), 1, EditBox::kLength, 10, false, true, 12, true, false);
    box.paint(context, 0, 0, 0);
    // Storing the result neither paints nor marks the box dirty, so whoever calls setPass has to
    // see to the repaint.
    box.setPass(false);
    EXPECT_FALSE(box.isDirty());
    EXPECT_EQ(pixel(150, 115), TolEditBox::kPassFill);
    box.paint(context, 0, 0, 0);
    EXPECT_EQ(pixel(150, 115), TolEditBox::kFailFill);
}

TEST_F(TextBoxTest, ToleranceBoxTouchTogglesTheFocusAndAcceptsTheEntry)
{
    // Required level 1 above the operator's 0: tolerance boxes ignore access levels.
    TolEditBox* box = new TolEditBox(ScrRect(100, 100, 299, 129), 1, EditBox::kLength, 10, false, true, 12, true, true);
    mWindow->addChild(CountPtr<Control>(box));
    TolEditBox* fixed =
        new TolEditBox(ScrRect(100, 200, 299, 229), 2, EditBox::kLength, 10, false, true, 12, false, false);
    mWindow->addChild(CountPtr<Control>(fixed));

    // The first touch gives the box the focus. The second one takes it away and thereby stores the
    // typed 12 as the value, with no ENTER involved.
    touch(150, 115);
    EXPECT_TRUE(box->hasFocus());
    press("12");
    touch(150, 115);
    EXPECT_FALSE(box->hasFocus());
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(box->getValue(), 12.0);

    EXPECT_FALSE(fixed->canFocus());
    EXPECT_FALSE(fixed->touchPress(ScrPoint(150, 215), 0));
    touch(150, 215);
    press("7");
    EXPECT_EQ(text(fixed->getText()), "") << "keys never reach a box that is not editable";

    // An emptied entry is no value, shown as nothing.
    touch(150, 115);
    press("5CE");
    // C wipes the 5 before E accepts, and the earlier 12 must not survive. The result is the
    // special no-value mark rather than zero.
    EXPECT_EQ(box->getValue(), EditBox::kNoValue);
    ScrContext context;
    mLinks.texts.clear();
    box->paint(context, 0, 0, 0);
    EXPECT_TRUE(takeLines().empty());
}

}  // namespace
