/*
 * Drives single keys of the on-screen keyboard and checks what a touch does to the text, the
 * keyboard's mode, the click and the pixels. Apart from the variant test, the tests open a
 * keyboard through the fixture, then either call a key's touchPress directly, where the answer or
 * the held state matters, or send a touch through the desktop, where finding the key matters too.
 * Typed text ends up in gKeybdText and is shown by the field in gKeybdTextField; both are shared
 * globals, so open() has to come before they are read. Keys built on their own check variants,
 * thirds and hiding.
 */
#include "KeybdFixture.h"

#include "ui/TextField.h"

namespace {

constexpr uint16_t kKeyWhite = 0xFFFF;
constexpr uint16_t kEngagedFace = 0x18C6;
// Painted over the screen before a step, so a pixel that still holds it was not drawn since.
constexpr uint16_t kMarker = 0x1234;

// Needs an open keyboard: the pointer is dereferenced and cast without a check, and the fixture's
// TearDown sets it to null.
std::string fieldText() { return narrow(static_cast<TextField&>(*gKeybdTextField).getText()); }

// Pixels of a rectangle, to compare two paintings of it.
std::vector<uint16_t> region(int left, int top, int right, int bottom)
{
    // Both edges are inclusive, so l to l + 49 gives a row of 50 pixels; rows follow from the top
    // down.
    std::vector<uint16_t> out;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            out.push_back(UiTest::framePixel(x, y));
    return out;
}

struct KeyLimitCase {
    const char* name;
    std::string initial;
    // 0 stands for no limit, as the case with 60 characters shows.
    uint32_t maxLength;
    bool takes;
};

TEST_F(KeybdTest, LetterKeyTypesUnderTheLimitAndRefusesSilentlyAtIt)
{
    const KeyLimitCase cases[] = {
        {"room for one more", "ab", 3, true},
        {"exactly at the limit", "abc", 3, false},
        {"no limit", std::string(60, 'x'), 0, true},
    };
    for (const KeyLimitCase& c : cases) {
        String text(c.initial.c_str());
        MainKeybdWindow* keyboard = open(&text, c.maxLength);
        mTones.clicks = 0;
        // Called on the key itself because touch() drops the answer; with no release sent, a key
        // that took the press still counts as pressed below.
        EXPECT_EQ(keyboard->letterKey(0)->touchPress(letterKey(0), 0), c.takes) << c.name;
        std::string expected = c.initial + (c.takes ? "q" : "");
        EXPECT_EQ(narrow(gKeybdText), expected) << c.name;
        EXPECT_EQ(fieldText(), expected) << c.name << ": the field shows the text";
        EXPECT_EQ(mTones.clicks, c.takes ? 1 : 0) << c.name;
        EXPECT_EQ(keyboard->letterKey(0)->isKeyPressed(), c.takes) << c.name;
        // open() replaces gKeybdWindow and adds another child to the desktop, so each keyboard is
        // closed before the next case opens its own.
        keyboard->close(false);
    }
}

TEST_F(KeybdTest, SpaceAppendsABlankAndHiddenKeysRefuse)
{
    String text("a");
    MainKeybdWindow* keyboard = open(&text);
    touch(spaceKey());
    EXPECT_EQ(narrow(gKeybdText), "a ");
    // Key 29 shares its place with Shift, and a touch there through the desktop would reach Shift
    // in lower case; hence the direct call.
    EXPECT_FALSE(keyboard->letterKey(29)->touchPress(letterKey(29), 0)) << "hidden in lower case";
    EXPECT_EQ(narrow(gKeybdText), "a ");
}

TEST_F(KeybdTest, TheShiftPlaceReachesTheExtraKeysWhileShiftIsHidden)
{
    String text;
    MainKeybdWindow* keyboard = open(&text);
    touch(letterKey(29));
    EXPECT_TRUE(keyboard->shiftKey()->isOn());
    EXPECT_EQ(keyboard->keyboardMode(), MainKeybdWindow::kUpper);
    EXPECT_EQ(narrow(gKeybdText), "") << "Shift types nothing";

    // The middle third selects the symbols. Key 29 is now shown where Shift was, so the same point
    // that toggled Shift above types 0x7E.
    touch(modeThird(1));
    EXPECT_EQ(keyboard->shiftKey()->getHideState(), KeybdKeySimple::kHiddenCleared);
    touch(letterKey(29));
    touch(letterKey(30));
    touch(modeThird(2));
    touch(letterKey(31));
    EXPECT_EQ(gKeybdText.length(), 3u);
    EXPECT_EQ(gKeybdText[0], 0x7E);
    EXPECT_EQ(gKeybdText[1], 0x60);
    EXPECT_EQ(gKeybdText[2], 0xAB);
    EXPECT_TRUE(keyboard->shiftKey()->isOn()) << "the hidden Shift kept its state";
}

struct ThirdCase {
    const char* name;
    int x;
    // How many pixels outside a third a touch may lie and still choose it.
    int32_t touchZone;
    int32_t choice;
};

TEST_F(KeybdTest, ModeKeyChoosesTheThirdUnderOrNearestTheTouch)
{
    String text;
    MainKeybdWindow* keyboard = open(&text);
    // The keyboard's own mode key lies at (512, 435), 160 x 50: thirds of 53 overlapping by 2.
    const ScrRect place(512, 435, 160, 50, ScrRect::kOriginSize);
    {
        KeybdModeKey key(place, String("abc"), String("sym"), String("int'l"), 0);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(key.getThird(i), ScrRect(512 + 51 * i, 435, 53, 50, ScrRect::kOriginSize)) << i;
    }
    // The thirds cover x 512 to 564, 563 to 615 and 614 to 666, and in an overlap the lower one
    // wins: 563 gives 0 and 614 gives 1. At 669 the touch is inside the key but 3 pixels past the
    // last third, which zone 5 accepts and zone 2 does not.
    const ThirdCase cases[] = {
        {"first third", 520, 5, 0},
        {"overlap of thirds 0 and 1", 563, 5, 0},
        {"overlap of thirds 1 and 2", 614, 5, 1},
        {"third third", 640, 5, 2},
        {"3 px right of the last third, zone 5", 669, 5, 2},
        {"3 px right of the last third, zone 2: unchanged", 669, 2, 0},
    };
    for (const ThirdCase& c : cases) {
        gSetupSettings->setTouchZone(c.touchZone);
        KeybdModeKey key(place, String("abc"), String("sym"), String("int'l"), 0);
        // From symbols, so that a call with the unchanged choice shows in the keyboard's mode.
        keyboard->setModeChoice(1);
        mTones.clicks = 0;
        EXPECT_TRUE(key.touchPress(ScrPoint(static_cast<int16_t>(c.x), 460), 0)) << c.name;
        EXPECT_EQ(key.getChoice(), c.choice) << c.name;
        // Choices 0, 1 and 2 map to modes 0, 2 and 3, since mode 1 is upper case, which Shift
        // selects.
        EXPECT_EQ(keyboard->keyboardMode(), c.choice == 0 ? 0 : c.choice + 1) << c.name << ": the keyboard was told";
        EXPECT_EQ(mTones.clicks, 1) << c.name;
    }
}

TEST_F(KeybdTest, SetVariantOutsideTheModesChangesNothing)
{
    const uint16_t chars[4] = {'a', 'A', '|', 0xE9};
    KeybdKey key(ScrRect(0, 0, 49, 49), chars, 0);
    EXPECT_EQ(narrow(key.getLabel()), "a");
    for (int32_t bad : {4, -1}) {
        key.setVariant(bad);
        EXPECT_EQ(key.getVariant(), 0) << bad;
        EXPECT_EQ(narrow(key.getLabel()), "a") << bad;
        EXPECT_EQ(narrow(key.getValue()), "a") << bad;
    }
    // Cleaned first, so that the dirty flag checked below can only come from setVariant.
    key.setDirty(false);
    key.setVariant(3);
    EXPECT_EQ(key.getVariant(), 3);
    ASSERT_EQ(key.getLabel().length(), 1u);
    EXPECT_EQ(key.getLabel()[0], 0xE9) << "shows what it types";
    EXPECT_EQ(key.getValue(), key.getLabel());
    EXPECT_TRUE(key.isDirty());
}

// Hiding clears the key's area once; the blank survives a repaint until the key is shown.
template <class Key>
void checkHideCycle(Key& key, const char* name)
{
    // The key has to cover 100 to 149 in both directions: (100, 125) is read as its left rim and
    // (125, 125) is the touch in its middle.
    ScrContext context;
    key.paint(context, 0, 0, 0);
    EXPECT_EQ(UiTest::framePixel(100, 125), 0x0000) << name << ": the rim";
    key.setKeyHidden(true);
    EXPECT_EQ(key.getHideState(), KeybdKeySimple::kHiddenCleared) << name;
    EXPECT_EQ(UiTest::framePixel(100, 125), kKeyWhite) << name << ": cleared at once";

    // The marker covers the blank; a second clear by setKeyHidden or paint would turn it white
    // again.
    context.clearScreen(kMarker);
    key.setKeyHidden(true);
    key.paint(context, 0, 0, 0);
    EXPECT_EQ(UiTest::framePixel(100, 125), kMarker) << name << ": cleared only once";
    EXPECT_FALSE(key.touchPress(ScrPoint(125, 125), 0)) << name;

    key.setKeyHidden(false);
    EXPECT_EQ(key.getHideState(), KeybdKeySimple::kShown) << name;
    EXPECT_EQ(UiTest::framePixel(100, 125), 0x0000) << name << ": drawn at once";
}

TEST_F(KeybdTest, HiddenKeysClearTheirAreaOnceAndStayBlank)
{
    fillScreen(kMarker);
    KeybdKeySimple space(ScrRect(100, 100, 149, 149), String("Space"), 0x20, 0);
    checkHideCycle(space, "Space");
    fillScreen(kMarker);
    KeybdShiftKey shift(ScrRect(100, 100, 149, 149), String("Shift"), 0);
    checkHideCycle(shift, "Shift");

    // In the keyboard: with symbols the Shift key is hidden, and a full repaint shows the panel
    // in the gap between the extra keys, where the Shift key would draw its face.
    String text;
    MainKeybdWindow* keyboard = open(&text);
    keyboard->setModeChoice(1);
    fillScreen(kMarker);
    ModalWindow::repaintDesktop();
    // Keys are 50 wide at a pitch of 55, so key 29 ends at 176 and key 30 starts at 182; 179 lies
    // between them.
    const int gapX = 127 + 50 + 2;
    EXPECT_EQ(pixel(gapX, 435), kKeyWhite) << "the panel shows through";
    keyboard->setModeChoice(0);
    EXPECT_EQ(pixel(gapX, 435), 0x0000) << "the Shift key's rim is drawn there again at once";
}

TEST_F(KeybdTest, PressAndReleaseLeaveTheLookUnchanged)
{
    String text;
    MainKeybdWindow* keyboard = open(&text, 0, true);
    ModalWindow::repaintDesktop();
    const ScrPoint q = letterKey(0, true);
    const int l = q.getX() - 25, t = q.getY() - 25;
    std::vector<uint16_t> before = region(l, t, l + 49, t + 49);
    const std::vector<uint16_t> padBefore = region(600, 135, 652, 179);

    EXPECT_TRUE(keyboard->letterKey(0)->touchPress(q, 0));
    EXPECT_TRUE(keyboard->letterKey(0)->isKeyPressed());
    ModalWindow::repaintDesktop();
    EXPECT_EQ(region(l, t, l + 49, t + 49), before) << "pressed";
    // Compared as a difference, because the steps before may have left requests pending.
    int32_t requests = gPaintScheduler.pendingPaintIfNecessaryRequests();
    keyboard->letterKey(0)->touchRelease(q);
    EXPECT_FALSE(keyboard->letterKey(0)->isKeyPressed());
    EXPECT_EQ(gPaintScheduler.pendingPaintIfNecessaryRequests(), requests + 1) << "a release repaints";
    ModalWindow::repaintDesktop();
    EXPECT_EQ(region(l, t, l + 49, t + 49), before) << "released";

    touch(ScrPoint(626, 157));
    ModalWindow::repaintDesktop();
    EXPECT_EQ(region(600, 135, 652, 179), padBefore) << "a number-pad key";
}

TEST_F(KeybdTest, ShiftTogglesCaseAndIsDrawnEngaged)
{
    String text;
    MainKeybdWindow* keyboard = open(&text);
    KeybdShiftKey* shift = keyboard->shiftKey();
    const ScrPoint inside(127 + 80, 270 + 165 + 25);
    EXPECT_EQ(pixel(inside.getX(), inside.getY()), kKeyWhite);

    EXPECT_TRUE(shift->touchPress(inside, 0));
    EXPECT_TRUE(shift->isOn());
    EXPECT_TRUE(keyboard->isShiftOn());
    EXPECT_EQ(keyboard->keyboardMode(), MainKeybdWindow::kUpper);
    // The first key of each of the upper three rows, and the last key of the third.
    for (int j : {0, 10, 19, 28})
        EXPECT_EQ(keyboard->letterKey(j)->getVariant(), 1) << j;
    EXPECT_EQ(narrow(keyboard->letterKey(0)->getLabel()), "Q");
    EXPECT_EQ(pixel(inside.getX(), inside.getY()), kEngagedFace) << "drawn at once when shown again";

    int32_t requests = gPaintScheduler.pendingPaintIfNecessaryRequests();
    shift->touchRelease(inside);
    EXPECT_FALSE(shift->isKeyPressed());
    EXPECT_EQ(gPaintScheduler.pendingPaintIfNecessaryRequests(), requests) << "the Shift release asks no repaint";

    EXPECT_TRUE(shift->touchPress(inside, 0));
    EXPECT_EQ(keyboard->keyboardMode(), MainKeybdWindow::kLower);
    EXPECT_EQ(narrow(keyboard->letterKey(0)->getLabel()), "q");
    EXPECT_EQ(pixel(inside.getX(), inside.getY()), kKeyWhite);
}

TEST_F(KeybdTest, NumberKeysActLikeHardKeysAndNeverRefuse)
{
    String text;
    MainKeybdWindow* keyboard = open(&text, 2, true);
    const ScrPoint seven(626, 157), sign(752, 322), cancel(642, 447), quit(737, 447);
    touch(seven);
    touch(sign);
    EXPECT_EQ(narrow(gKeybdText), "7+");
    mTones.clicks = 0;
    touch(seven);
    EXPECT_EQ(narrow(gKeybdText), "7+") << "over the limit the digit is dropped";
    EXPECT_EQ(mTones.clicks, 1) << "but the key still clicks";
    // Cancel takes one character off while there is text, and the keyboard stays open; Quit closes
    // it and takes it off the desktop.
    touch(cancel);
    EXPECT_EQ(narrow(gKeybdText), "7");
    EXPECT_TRUE(keyboard->isRunning());
    touch(quit);
    EXPECT_FALSE(keyboard->isRunning());
    EXPECT_FALSE(gDesktop->hasChild(gKeybdWindow));
}

}  // namespace
