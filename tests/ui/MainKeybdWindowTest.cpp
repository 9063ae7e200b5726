/*
 * These tests drive the on-screen keyboard in two ways. runKeybd goes through the command and
 * blocks until the keyboard closes, so taps and hard keys are queued before it. open returns a
 * live MainKeybdWindow that touch and key then act on directly. Typed text collects in gKeybdText
 * and is shown by gKeybdTextField. The caller's String or the target gets it only when the
 * keyboard is accepted, which gKeybdAccepted records. These globals are shared by successive
 * keyboards, so a test that opens several closes one before it opens the next.
 */
#include "KeybdFixture.h"

#include "graphicsapi/core/FontManager.h"
#include "graphicsapi/core/ScreenColor.h"
#include "platform/host/PngDump.h"
#include "support/TestSupport.h"
#include "support/fakes/KeybdAnswerScope.h"
#include "text/TextList.h"
#include "ui/ButtonFace.h"
#include "ui/DeepControl.h"
#include "ui/GraphicalItem.h"
#include "ui/TextField.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace {

// Windows virtual keys of the panel.
constexpr int kVkEnter = 0x0D;
constexpr int kVkEscape = 0x1B;
constexpr int kVkFinish = 0x46;
constexpr int kVkBackspace = 0x08;

// The cast is unchecked and the pointer is dereferenced, so this is read only while a keyboard is
// open.
TextField& editField() { return static_cast<TextField&>(*gKeybdTextField); }

// Collects the direct children that are a T or derive from it, in list order, which is why tests
// may index the result. Children of children are not searched. The raw pointers do not keep
// anything alive, so they are good only while the keyboard holds its children.
template <class T>
std::vector<T*> childrenOf(MainKeybdWindow& keyboard)
{
    std::vector<T*> out;
    ControlIterator it(*keyboard.getChildren());
    CountPtr<Control> child;
    for (it.first(); it.get(child); it.next()) {
        if (auto* c = dynamic_cast<T*>(&*child))
            out.push_back(c);
    }
    return out;
}

// A full round through the command, once accepted and once quit. The second run starts from the
// text the first one left behind.
TEST_F(KeybdTest, KeybdReturnsTheTypedTextAndQuitLeavesTheCallersText)
{
    String text("ab");
    String title;
    // Starting from "ab", the c key gives "abc", Shift and the d key give "abcD", 7 is typed and
    // deleted again, and 5 makes "abcD5". Letter keys are numbered along the rows, so 21 is the
    // third key of the row that begins with z at 19.
    tap(letterKey(21));  // c
    tap(letterKey(29));  // Shift
    tap(letterKey(12));  // D
    hardKey('7');
    hardKey(kVkBackspace);
    hardKey('5');
    hardKey(kVkFinish);
    Args a;
    a.text = &text;
    a.title = &title;
    EXPECT_EQ(runKeybd(a), 1);
    EXPECT_EQ(narrow(text), "abcD5");
    EXPECT_FALSE(mHost.limitHit());
    EXPECT_FALSE(gDesktop->hasChild(gKeybdWindow)) << "closed and off the desktop";
    EXPECT_EQ(gModalDepth, 0);

    // An x is typed before the quit, so the working text differs from the caller's and handing it
    // back would show as "abcD5X" or "abcD5x".
    tap(letterKey(20));
    hardKey(kVkEscape);
    EXPECT_EQ(runKeybd(a), 0);
    EXPECT_EQ(narrow(text), "abcD5") << "QUIT hands nothing back";
    EXPECT_TRUE(gKeybdText.isEmpty());
    EXPECT_FALSE(mHost.limitHit());
}

// With a target set, the accepted text goes to the target alone. The received list must hold
// exactly one entry, so a second delivery would fail as well.
TEST_F(KeybdTest, KeybdHandsTheTextToItsTargetAndNotToTheCallersString)
{
    String text("old");
    String title("Name");
    TextTarget target;
    tap(letterKey(23));  // b
    // ENTER finishes here because the keyboard has a single line; with several lines it would add
    // a line feed instead.
    hardKey(kVkEnter);
    Args a;
    a.text = &text;
    a.title = &title;
    a.target = &target;
    EXPECT_EQ(runKeybd(a), 1);
    EXPECT_EQ(target.received, std::vector<std::string>{"oldb"});
    EXPECT_EQ(narrow(text), "old");
}

// The queued input is consumed by whichever keyboard is running. The archive button opens the
// inner one, q and the first finish go to it, and w and the second finish reach the outer one
// afterwards. Hence "inq" and "outw", each built on its own caller's text.
TEST_F(KeybdTest, AKeyboardOpenedFromInsideAnotherGivesTheOuterOneItsStateBack)
{
    String outerText("out");
    String innerText("in");
    String title("Text Box");
    String noTitle;
    // Neither verdict is -1, so the later check also shows that the hook ran at all.
    int32_t innerAccepted = -1;
    // The hook captures locals by reference and may therefore run only while this test body is
    // active. The inner keyboard has an empty title and so no archive buttons, which means a touch
    // on it cannot open a third one.
    archivePressHook() = [&] {
        Args inner;
        inner.text = &innerText;
        inner.title = &noTitle;
        innerAccepted = runKeybd(inner);
    };
    // The title "Text Box" puts the first archive button at left 400, and the added 25 and 26 land
    // inside it.
    tap(ScrPoint(400 + 25, 110 + 26));  // an archive button of the outer keyboard
    tap(letterKey(0));
    hardKey(kVkFinish);
    tap(letterKey(1));
    hardKey(kVkFinish);
    Args outer;
    outer.text = &outerText;
    outer.title = &title;
    outer.optionPress = "VA Handle Text Edit Press";
    outer.optionBitmap = "Get VA Text Edit Bitmap";
    EXPECT_EQ(runKeybd(outer), 1);
    EXPECT_EQ(innerAccepted, 1);
    EXPECT_EQ(narrow(innerText), "inq");
    EXPECT_EQ(narrow(outerText), "outw");
    EXPECT_FALSE(mHost.limitHit());
    EXPECT_EQ(gModalDepth, 0);
}

// Every refused call must answer 0 and leave neither a keyboard window nor a child on the desktop.
TEST_F(KeybdTest, KeybdOpensNothingWithoutTextOrTitle)
{
    String text("x");
    // An empty title is a valid one; only a missing title pointer is refused.
    String title;
    Args noTitle;
    noTitle.text = &text;
    Args noText;
    noText.title = &title;
    for (const Args* a : {&noTitle, &noText}) {
        EXPECT_EQ(runKeybd(*a), 0);
        EXPECT_FALSE(gKeybdWindow.isValid());
        EXPECT_EQ(gDesktop->childCount(), 0);
    }

    // Without a desktop nothing could reach the keyboard: it does not open rather than hang.
    CountPtr<DesktopWindow> desktop = gDesktop;
    // The local CountPtr keeps the desktop alive while the global is null, and the global is put
    // back before the next part needs it.
    gDesktop = nullptr;
    Args both;
    both.text = &text;
    both.title = &title;
    EXPECT_EQ(runKeybd(both), 0);
    EXPECT_FALSE(gKeybdWindow.isValid());
    gDesktop = desktop;

    // Cells of the wrong type are refused with a log line, not thrown at the caller.
    LogCapture log;
    ParamList input;
    input.setPointer(0, &text);
    // Cell 1 is the title and has to be a pointer, so a double there makes the whole call
    // unreadable although cell 0 is fine.
    input.setDouble(1, 1.0);
    ParamList output;
    EXPECT_EQ(CMD_Execute("Keybd", input, output), 0);
    // Starting at -1 shows that the refusal still writes output cell 0, since an untouched cell
    // would leave the -1 standing.
    int32_t accepted = -1;
    output.getLong(0, accepted);
    EXPECT_EQ(accepted, 0);
    EXPECT_FALSE(gKeybdWindow.isValid());
    EXPECT_TRUE(log.contains("Keybd: unreadable arguments"));
}

// "Keybd" and the typed keyboard are one: every cell reaches runKeyboard as its field, and the
// keyboard's verdict is output cell 0. A typist standing in answers at once and goes with its scope.
TEST_F(KeybdTest, TheCommandHandsEveryCellToTheTypedKeyboard)
{
    // Both are static because the typist below is a lambda without captures, which can reach
    // static variables but not ordinary locals.
    static KeybdRequest seen;
    static bool verdict = false;
    String text("abc");
    String title("Title");
    static const char* const kPress = "Press";
    static const char* const kBitmap = "Bitmap";
    struct Case {
        int32_t flags;  // masked, multi-line, allow empty, number pad, word list as bits 0..4
        int32_t maxLength;
        bool target;
        bool options;
        bool verdict;
    };
    // The last two rows are each other's complement: 0b10101 sets masked, allow empty and word
    // list, 0b01010 sets multi-line and number pad. Together with all off and all on, a flag that
    // landed in its neighbour's cell would be noticed.
    const Case cases[] = {{0, 0, false, false, false},
                          {31, 12, true, true, true},
                          {0b10101, 3, false, true, true},
                          {0b01010, 256, true, false, false}};
    {
        KeybdAnswerScope typist{[](const KeybdRequest& request) {
            seen = request;
            return verdict;
        }};
        for (const Case& c : cases) {
            Args a;
            a.text = &text;
            a.title = &title;
            a.masked = c.flags & 1;
            a.multiLine = (c.flags >> 1) & 1;
            a.allowEmpty = (c.flags >> 2) & 1;
            a.numberPad = (c.flags >> 3) & 1;
            a.wordList = (c.flags >> 4) & 1;
            a.maxLength = c.maxLength;
            // The desktop stands in for a target simply because it is a Control at hand; only its
            // address is compared.
            a.target = c.target ? static_cast<Control*>(&*gDesktop) : nullptr;
            if (c.options) {
                a.optionPress = kPress;
                a.optionBitmap = kBitmap;
            }
            // The verdict has to be set before the call, because the typist reads it while
            // answering. Clearing seen in the same place keeps the previous row's request from
            // passing for this one if the typist were not reached.
            verdict = c.verdict;
            seen = KeybdRequest();
            EXPECT_EQ(runKeybd(a), c.verdict ? 1 : 0) << c.flags;
            EXPECT_EQ(seen.text, &text);
            EXPECT_EQ(seen.title, &title);
            EXPECT_EQ(seen.masked, (c.flags & 1) != 0) << c.flags;
            EXPECT_EQ(seen.multiLine, (c.flags & 2) != 0) << c.flags;
            EXPECT_EQ(seen.allowEmpty, (c.flags & 4) != 0) << c.flags;
            EXPECT_EQ(seen.numberPad, (c.flags & 8) != 0) << c.flags;
            EXPECT_EQ(seen.wordList, (c.flags & 16) != 0) << c.flags;
            EXPECT_EQ(seen.maxLength, c.maxLength);
            EXPECT_EQ(seen.target, a.target);
            EXPECT_EQ(seen.optionPress, c.options ? kPress : nullptr);
            EXPECT_EQ(seen.optionBitmap, c.options ? kBitmap : nullptr);
            EXPECT_FALSE(gKeybdWindow.isValid()) << "the typist opens no keyboard";
        }
    }
    // Its scope over, the real keyboard answers again: here it refuses without a title.
    seen = KeybdRequest();
    KeybdRequest untitled;
    untitled.text = &text;
    EXPECT_FALSE(runKeyboard(untitled));
    EXPECT_EQ(seen.text, nullptr) << "the typist is gone";
}

TEST_F(KeybdTest, TheCharacterSetsFollowTheModeKeyAndShift)
{
    // One row is a sequence of touches on a freshly opened keyboard and the state expected after
    // the last of them.
    struct SetCase {
        const char* name;
        std::vector<int> steps;  // 0..2 a third of the mode key, 9 the Shift key
        // 0 is lower case, 1 upper case, 2 symbols and 3 international; the same number is the
        // variant of each letter key.
        int32_t mode;
        uint16_t key0;
        uint16_t key29;
        bool shiftShown;
        bool shiftOn;
    };
    // The first third of the mode key gives mode 0 or 1 depending on Shift, the other two give 2
    // and 3 regardless of it. For {9, 1, 0} the mode goes 1, 2, 1: Shift stays on while the
    // symbols hide its key, so key 0 ends as 'Q'.
    const SetCase cases[] = {
        {"opens in lower case", {}, 0, 'q', ' ', true, false},
        {"Shift gives upper case", {9}, 1, 'Q', ' ', true, true},
        {"Shift twice", {9, 9}, 0, 'q', ' ', true, false},
        {"sym", {1}, 2, '!', '~', false, false},
        {"int'l", {2}, 3, 0xE1, 0xBB, false, false},
        {"Shift survives sym and gives upper case back", {9, 1, 0}, 1, 'Q', ' ', true, true},
        {"int'l ignores Shift", {9, 2}, 3, 0xE1, 0xBB, false, true},
    };
    // Each row opens its own keyboard, so neither the mode nor Shift carries over from the row
    // before.
    for (const SetCase& c : cases) {
        String text;
        MainKeybdWindow* keyboard = open(&text);
        for (int step : c.steps)
            touch(step == 9 ? letterKey(29) : modeThird(step));
        EXPECT_EQ(keyboard->keyboardMode(), c.mode) << c.name;
        for (int j = 0; j < MainKeybdWindow::kKeyCount; ++j)
            EXPECT_EQ(keyboard->letterKey(j)->getVariant(), c.mode) << c.name << " key " << j;
        // The length is asserted first because the next line indexes the label.
        ASSERT_EQ(keyboard->letterKey(0)->getLabel().length(), 1u);
        EXPECT_EQ(keyboard->letterKey(0)->getLabel()[0], c.key0) << c.name;
        // The value is read even when key 29 is hidden; in the two letter modes it is a space.
        EXPECT_EQ(keyboard->letterKey(29)->getValue()[0], c.key29) << c.name;
        EXPECT_EQ(keyboard->shiftKey()->getHideState() == KeybdKeySimple::kShown, c.shiftShown) << c.name;
        // Keys 29 to 31 and Shift take turns: when one side is shown the other is hidden. That is
        // also why a touch at letter key 29 hits Shift in the letter modes.
        for (int j = 29; j < 32; ++j)
            EXPECT_EQ(keyboard->letterKey(j)->getHideState() == KeybdKeySimple::kShown, !c.shiftShown) << c.name << j;
        EXPECT_EQ(keyboard->shiftKey()->isOn(), c.shiftOn) << c.name;
        keyboard->close(false);
    }
}

// Checks the characters at row ends in all four modes, and the key rectangles from which the
// spacing of the rows and columns follows.
TEST_F(KeybdTest, TheLayoutGivesEachRowItsCharacters)
{
    String text;
    MainKeybdWindow* keyboard = open(&text);
    // The ends of each row in the four modes.
    const struct {
        // Numbering runs on from row to row: 0 to 9, 10 to 18, 19 to 28, then 29 to 31.
        int key;
        uint16_t chars[4];
    } rows[] = {
        {0, {'q', 'Q', '!', 0xE1}},  {9, {'p', 'P', ')', 0xD8}},  {10, {'a', 'A', '|', 0xE9}},
        {18, {'l', 'L', '/', 0xFD}}, {19, {'z', 'Z', '+', 0xF3}}, {28, {'?', '?', '?', 0xFF}},
        {31, {' ', ' ', '_', 0xAB}},
    };
    for (const auto& r : rows)
        for (int m = 0; m < 4; ++m)
            EXPECT_EQ(keyboard->letterKey(r.key)->getChar(m), r.chars[m]) << "key " << r.key << " mode " << m;
    // Row places: the second row is indented by 25, the rows are 55 apart.
    EXPECT_EQ(*keyboard->letterKey(0)->getRect(), ScrRect(127, 270, 50, 50, ScrRect::kOriginSize));
    // Key 10 opens the second row, so it lies at 127 + 25 = 152 across and 270 + 55 = 325 down.
    EXPECT_EQ(*keyboard->letterKey(10)->getRect(), ScrRect(152, 325, 50, 50, ScrRect::kOriginSize));
    // Key 28 is the tenth of the third row, which has no indent: 127 + 9 * 55 = 622 across and 270
    // + 2 * 55 = 380 down.
    EXPECT_EQ(*keyboard->letterKey(28)->getRect(), ScrRect(622, 380, 50, 50, ScrRect::kOriginSize));
    // The width of 160 is that of three 50-wide keys with two gaps of 5 between them, on the
    // fourth row at 270 + 3 * 55 = 435.
    EXPECT_EQ(*keyboard->shiftKey()->getRect(), ScrRect(127, 435, 160, 50, ScrRect::kOriginSize));
}

// One row opens a keyboard on the initial text, sends key codes straight to its handler and states
// what must be left in the keyboard, in the accepted flag and in the caller's string.
struct HandlerCase {
    const char* name;
    const char* initial;
    // Zero stands for no limit.
    uint32_t maxLength;
    bool multiLine;
    bool allowEmpty;
    // Codes 4 to 13 are the digits 0 to 9, so a digit is its code minus 4. Then come 14 the
    // decimal point, 15 the sign, 16 ENTER, 17 FINISH, 18 CANCEL and 19 QUIT.
    std::vector<int32_t> keys;
    const char* expected;  // the keyboard's text afterwards
    bool open;
    int32_t accepted;
    // This differs from the initial text only in rows that are accepted, since typing works on the
    // keyboard's own copy.
    const char* callerText;
};

TEST_F(KeybdTest, TheKeyHandlerEditsTheEndOfTheText)
{
    // The sign key swaps a trailing plus or minus in place and appends a plus otherwise. Swapping
    // adds no length, so "1-" still becomes "1+" at a limit of 2, while "123" at a limit of 3 has
    // no room for a new sign.
    const HandlerCase cases[] = {
        {"digits and the decimal point", "", 0, false, false, {4, 13, 14}, "09.", true, 0, ""},
        {"digit at the limit is dropped", "ab", 2, false, false, {5}, "ab", true, 0, "ab"},
        {"sign appends a plus", "12", 3, false, false, {15}, "12+", true, 0, "12"},
        {"sign again turns it into a minus", "12", 3, false, false, {15, 15}, "12-", true, 0, "12"},
        {"minus turns into a plus", "5-", 0, false, false, {15}, "5+", true, 0, "5-"},
        {"sign at the limit does nothing", "123", 3, false, false, {15}, "123", true, 0, "123"},
        {"a trailing sign still turns at the limit", "1-", 2, false, false, {15}, "1+", true, 0, "1-"},
        {"sign on an empty text", "", 0, false, false, {15}, "+", true, 0, ""},
        {"ENTER on several lines adds a line feed", "ab", 0, true, false, {16}, "ab\n", true, 0, "ab"},
        {"ENTER on one line finishes", "ab", 0, false, false, {6, 16}, "ab2", false, 1, "ab2"},
        {"CANCEL deletes the last character", "ab", 0, false, false, {18}, "a", true, 0, "ab"},
        {"CANCEL on an empty text", "", 0, false, false, {18}, "", true, 0, ""},
        {"PRINT, POWER and WIDE keys do nothing", "a", 0, false, false, {1, 2, 3, 20, 33}, "a", true, 0, "a"},
        {"FINISH on an empty text is no answer", "a", 0, false, false, {18, 17}, "", false, 0, "a"},
        {"FINISH on an empty text when allowed", "a", 0, false, true, {18, 17}, "", false, 1, ""},
        {"QUIT empties and closes", "ab", 0, false, false, {4, 19}, "", false, 0, "ab"},
    };
    for (const HandlerCase& c : cases) {
        String text(c.initial);
        // An accepted row leaves 1 here, which would spoil the next row that expects 0.
        gKeybdAccepted = 0;
        calls().clear();
        MainKeybdWindow* keyboard = open(&text, c.maxLength, false, nullptr, c.multiLine, c.allowEmpty);
        for (int32_t k : c.keys)
            key(k);
        EXPECT_EQ(narrow(gKeybdText), c.expected) << c.name;
        EXPECT_EQ(keyboard->isRunning(), c.open) << c.name;
        // The field is compared only while the keyboard is open; after FINISH or QUIT only the
        // global text is checked.
        if (c.open) {
            EXPECT_EQ(narrow(editField().getText()), c.expected) << c.name << ": shown";
        }
        EXPECT_EQ(gKeybdAccepted, c.accepted) << c.name;
        EXPECT_EQ(narrow(text), c.callerText) << c.name;
        EXPECT_TRUE(calls().empty()) << c.name << ": the desktop's own keys are not reached";
        // This also runs for rows whose keys have already closed the keyboard. The window must
        // therefore survive its own closing and accept a second close.
        keyboard->close(false);
    }
}

TEST_F(KeybdTest, TheLimitCutsTheInitialTextAndZeroMeansNone)
{
    // Twenty letters against a limit of 15 keep a to o. With a limit of 0 all twenty remain.
    String text("abcdefghijklmnopqrst");
    open(&text, 15);
    EXPECT_EQ(gKeybdMaxLength, 15u);
    EXPECT_EQ(narrow(gKeybdText), "abcdefghijklmno");
    EXPECT_EQ(narrow(editField().getText()), "abcdefghijklmno");
    EXPECT_EQ(narrow(text), "abcdefghijklmnopqrst") << "the caller's text is only read";
    // The first keyboard is closed before the same text is opened again with another limit.
    openKeyboard()->close(false);

    open(&text, 0);
    // No limit is stored as the largest unsigned value, so a plain comparison of lengths needs no
    // special case for zero.
    EXPECT_EQ(gKeybdMaxLength, 0xFFFFFFFFu);
    EXPECT_EQ(gKeybdText.length(), 20u);
}

// Runs the same typing with and without masking. Only what is drawn may differ, while gKeybdText
// holds "pwb" both times.
TEST_F(KeybdTest, AMaskedTextIsTypedUnseen)
{
    for (bool masked : {false, true}) {
        String text("pw");
        open(&text, 0, false, nullptr, false, false, masked);
        // Cleared after opening, so that only texts drawn from the touch onwards are judged.
        mLinks.texts.clear();
        touch(letterKey(23));
        ModalWindow::repaintDesktop();
        bool clear = false, stars = false;
        for (const auto& t : mLinks.texts) {
            clear = clear || t.text == "pwb";
            stars = stars || t.text == "***";
        }
        // Both findings are checked in each pass: a masked field must draw "***", one star per
        // character, and must not draw "pwb" as well.
        EXPECT_EQ(clear, !masked) << masked;
        EXPECT_EQ(stars, masked) << masked;
        EXPECT_EQ(narrow(gKeybdText), "pwb") << "the text itself is clear";
        EXPECT_EQ(openKeyboard()->isMasked(), masked);
        openKeyboard()->close(false);
    }
}

// A keyboard can outlive its target. Once told to forget it, the keyboard still closes on FINISH
// but reports the text as not accepted.
TEST_F(KeybdTest, ATargetDestroyedWhileTheKeyboardIsOpenGetsNothing)
{
    String text("ab");
    auto* target = new TextTarget();
    MainKeybdWindow* keyboard = open(&text, 0, false, nullptr, false, false, false, target);
    EXPECT_EQ(keyboard->getTarget(), target);
    // Null and an unrelated control must leave the stored target alone; only the matching address
    // clears it.
    keybdForgetTarget(nullptr);
    keybdForgetTarget(&*gKeybdTextField);
    EXPECT_EQ(keyboard->getTarget(), target) << "another control changes nothing";
    // The keyboard is told before the delete, so it no longer holds the address when FINISH looks
    // for a target.
    keybdForgetTarget(target);
    delete target;
    key(17);
    EXPECT_FALSE(keyboard->isRunning());
    EXPECT_EQ(gKeybdAccepted, 0) << "nobody received the text";
    EXPECT_EQ(narrow(text), "ab");
}

// Per title, the ids and left edges of the archive buttons in child order, whether a title field
// exists, and the rectangle of the edit field.
struct TitleCase {
    const char* name;
    const char* title;
    std::vector<int16_t> buttonIds;
    std::vector<int> buttonLefts;
    bool titleField;
    ScrRect edit;
};

TEST_F(KeybdTest, TheTitleChoosesTheArchiveButtonsAndTheEditField)
{
    // The title is matched exactly, so "text box" in lower case gets a title field but no buttons.
    // Buttons stand 65 apart, and the single one of "Feature Data" takes the last place at 530.
    // Without a title the edit field grows upwards: 110 + 150 and 175 + 85 both end at 260.
    const TitleCase cases[] = {
        {"text box", "Text Box", {0, 1, 2}, {400, 465, 530}, true, ScrRect(130, 175, 540, 85, ScrRect::kOriginSize)},
        {"feature data", "Feature Data", {3}, {530}, true, ScrRect(130, 175, 540, 85, ScrRect::kOriginSize)},
        {"another title", "text box", {}, {}, true, ScrRect(130, 175, 540, 85, ScrRect::kOriginSize)},
        {"empty title", "", {}, {}, false, ScrRect(130, 110, 540, 150, ScrRect::kOriginSize)},
    };
    for (const TitleCase& c : cases) {
        String text;
        String title(c.title);
        MainKeybdWindow* keyboard = open(&text, 0, false, &title);
        std::vector<DynamicButtonIcon*> buttons = childrenOf<DynamicButtonIcon>(*keyboard);
        // The sizes must agree before the loop indexes the expected ids and lefts by the same i.
        ASSERT_EQ(buttons.size(), c.buttonIds.size()) << c.name;
        for (size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->getId(), c.buttonIds[i]) << c.name;
            EXPECT_EQ(buttons[i]->getRect()->getLeft(), c.buttonLefts[i]) << c.name;
            EXPECT_EQ(buttons[i]->getBitmapCommand(), QuickString("Get VA Text Edit Bitmap")) << c.name;
        }
        EXPECT_EQ(keyboard->titleField().isValid(), c.titleField) << c.name;
        EXPECT_EQ(childrenOf<LineGraphicalItem>(*keyboard).size(), c.titleField ? 1u : 0u) << c.name;
        EXPECT_EQ(*gKeybdTextField->getRect(), c.edit) << c.name;
        // Only the untitled keyboard frames its text field, in the scheme's foreground.
        ModalWindow::repaintDesktop();
        const uint16_t edge = c.titleField ? kColorSchemes[0].background : kColorSchemes[0].foreground;
        EXPECT_EQ(pixel(c.edit.getLeft(), c.edit.getTop() + 40), edge) << c.name;
        EXPECT_EQ(pixel(c.edit.getLeft() + 200, c.edit.getTop()), edge) << c.name;
        // One pixel further in is background again, so the frame's left side is a single pixel
        // wide.
        EXPECT_EQ(pixel(c.edit.getLeft() + 1, c.edit.getTop() + 40), kColorSchemes[0].background) << c.name;
        keyboard->close(false);
    }

    // The archive's commands give the text-box buttons their pictures and actions.
    String text;
    String title("Text Box");
    open(&text, 0, false, &title);
    // Opening may already have asked the archive for something, so the list is emptied to count
    // the queries of this one repaint.
    archiveCalls().clear();
    ModalWindow::repaintDesktop();
    EXPECT_EQ(archiveCalls().size(), 3u) << "one bitmap query per button";
    archiveCalls().clear();
    // The second button starts at 465, so this point lies inside it and the press must arrive with
    // id 1.
    touch(ScrPoint(465 + 25, 110 + 26));
    ASSERT_EQ(archiveCalls().size(), 1u);
    EXPECT_EQ(archiveCalls()[0].name, "VA Handle Text Edit Press");
    EXPECT_EQ(archiveCalls()[0].id, 1);
}

// Without the pad the key area is centred on the 800-wide screen: (800 - 560) / 2 = 120. With it
// the area starts at 15 and ends at 575, which leaves room for the pad frame from 590.
TEST_F(KeybdTest, TheNumberPadMovesTheKeyAreaLeft)
{
    for (bool pad : {false, true}) {
        String text;
        MainKeybdWindow* keyboard = open(&text, 0, pad);
        std::vector<KeybdWindow*> area = childrenOf<KeybdWindow>(*keyboard);
        ASSERT_EQ(area.size(), 1u);
        EXPECT_EQ(*area[0]->getRect(), ScrRect(pad ? 15 : 120, 100, 560, 400, ScrRect::kOriginSize)) << pad;
        std::vector<DeepControl*> frame = childrenOf<DeepControl>(*keyboard);
        std::vector<KeybdNumKey*> numbers = childrenOf<KeybdNumKey>(*keyboard);
        ASSERT_EQ(frame.size(), pad ? 1u : 0u);
        EXPECT_EQ(numbers.size(), pad ? 16u : 0u);
        if (pad) {
            EXPECT_EQ(*frame[0]->getRect(), ScrRect(590, 115, 789, 484));
            // Code 11 is the digit 7, the pad's first key; the last one, code 19, is QUIT.
            EXPECT_EQ(numbers[0]->getKeyCode(), 11);
            EXPECT_EQ(*numbers[15]->getRect(), ScrRect(695, 425, 85, 45, ScrRect::kOriginSize));
            EXPECT_EQ(numbers[15]->getKeyCode(), 19);
        }
        // Hard digit keys type with or without the pad.
        key(9);
        EXPECT_EQ(narrow(gKeybdText), "5") << pad;
        keyboard->close(false);
    }
}

// Types on the pad by screen position instead of key code, so the pad's layout and its key codes
// are tested together.
TEST_F(KeybdTest, NumberPadTypingThroughTheModalLoop)
{
    String text;
    String title("Part name");
    tap(ScrPoint(626, 157));  // 7
    tap(ScrPoint(689, 322));  // 0
    tap(ScrPoint(626, 322));  // .
    tap(ScrPoint(752, 322));  // +/-
    tap(ScrPoint(737, 392));  // finish
    Args a;
    a.text = &text;
    a.title = &title;
    a.numberPad = 1;
    // The sign arrives when "70." has three characters, so it just fits and fills the limit of 4.
    a.maxLength = 4;
    EXPECT_EQ(runKeybd(a), 1);
    EXPECT_EQ(narrow(text), "70.+");
    EXPECT_FALSE(mHost.limitHit());
}

// A picture of the keyboard for review, drawn with the real fonts.
TEST_F(KeybdTest, ScreenshotOfTheKeyboard)
{
    // Fonts are created only if there are none, and the end of the test deletes only what was
    // created here.
    bool ownFonts = gFontManager == nullptr;
    if (ownFonts) {
        ASSERT_TRUE(createFontManager());
    }
    // The recording links are taken out so that text is really drawn, and they go back in before
    // the test ends.
    setUiLinks(nullptr);
    String text("Tarvo 1");
    String title("Text Box");
    MainKeybdWindow* keyboard = open(&text, 0, true, &title);
    // The true goes with the pad opened above, whose key area lies 105 further left. Shift and
    // then w turn the text into "Tarvo 1W".
    touch(letterKey(29, true));
    touch(letterKey(1, true));
    fillScreen(0x18C6);
    ModalWindow::repaintDesktop();

    // Pixels are gathered row by row from the top left, 800 * 600 of them, matching the size given
    // to writePngFile.
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            pixels.push_back(hostPixel(colorToRgb(pixel(x, y))));
    // Falls back to the test's home folder when the variable is not set.
    const char* buildDir = std::getenv("TARVO_BUILD_DIR");
    std::string folder = std::string(buildDir != nullptr ? buildDir : mHome.path().c_str()) + "/test-output";
    // The result is not looked at because the folder may exist already; if it cannot be used,
    // writing the picture fails the test.
    mkdir(folder.c_str(), 0755);
    std::string path = folder + "/keyboard.png";
    ASSERT_TRUE(writePngFile(path.c_str(), pixels.data(), 800, 600));
    std::printf("keyboard screenshot: %s\n", path.c_str());
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_GT(st.st_size, 1000);

    EXPECT_EQ(narrow(gKeybdText), "Tarvo 1W");
    EXPECT_EQ(pixel(300, 265), 0xFFFF) << "inside the key area";
    EXPECT_NE(pixel(16, 300), 0xFFFF) << "the key area's bevel";
    keyboard->close(false);
    setUiLinks(&mLinks);
    if (ownFonts)
        deleteFontManager();
}

}  // namespace

// The labels come from the current text list, looked up by key, so a list with other words must
// change the keys without any change to the keyboard.
TEST_F(KeybdTest, TheShiftSpaceAndModeKeysSpeakTheUnitsLanguage)
{
    KeepGlobal<CountPtr<TextList>> kept(gCurrentText);
    // The new list is filled before the keyboard opens, as the labels are read afterwards without
    // any refresh in between.
    gCurrentText = new TextList;
    gCurrentText->init();
    const std::pair<const char*, const char*> texts[] = {{"KeybdShift", "Umschalt"},
                                                         {"KeybdSpace", "Leertaste"},
                                                         {"KeybdLetters", "abc"},
                                                         {"KeybdSymbols", "Sym."},
                                                         {"KeybdInternational", "Intl."}};
    for (const auto& [key, text] : texts)
        gCurrentText->insert(key, text);
    String text;
    MainKeybdWindow* keyboard = open(&text, 0, false);
    ASSERT_NE(keyboard->shiftKey(), nullptr);
    EXPECT_EQ(narrow(keyboard->shiftKey()->getLabel()), "Umschalt");
    // The space key is searched for by its label among the simple keys, so its place among the
    // children does not matter.
    std::vector<std::string> simple;
    for (KeybdKeySimple* key : childrenOf<KeybdKeySimple>(*keyboard))
        simple.push_back(narrow(key->getLabel()));
    EXPECT_NE(std::find(simple.begin(), simple.end(), "Leertaste"), simple.end());
    const std::vector<KeybdModeKey*> modes = childrenOf<KeybdModeKey>(*keyboard);
    ASSERT_EQ(modes.size(), 1u);
    // The thirds are in the order the mode touches use: 0 letters, 1 symbols, 2 international.
    EXPECT_EQ(narrow(modes[0]->getThirdLabel(0)), "abc");
    EXPECT_EQ(narrow(modes[0]->getThirdLabel(1)), "Sym.");
    EXPECT_EQ(narrow(modes[0]->getThirdLabel(2)), "Intl.");
    keyboard->close(false);
}
