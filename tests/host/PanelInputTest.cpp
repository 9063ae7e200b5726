/*
 * Checks how mouse and keyboard input on the drawn panel turns into host events. A table of single
 * presses covers the screen's edges and the bezel keys; the sequences after it send press, move
 * and release through one PanelInput, since what a move or release yields depends on the press
 * before it. The keyboard mapping is called without an object, as it needs no such state. The last
 * test holds the key areas themselves to the geometry the presses rely on.
 */
#include "platform/host/PanelInput.h"
#include "platform/host/PanelLayout.h"

#include <gtest/gtest.h>

namespace {

struct ClickCase {
    const char* name;
    int x, y;
    HostEvent::Kind kind;  // None: nothing is sent
    int32_t a, b;          // touch x, y or key code
};

// The screen's top left corner lies at panel 66, 168, so panel 865, 767 is screen 799, 599, the
// last pixel. The rows one pixel outside pin the borders.
const ClickCase kClicks[] = {
    {"screenTopLeft", 66, 168, HostEvent::Touch, 0, 0},
    {"screenBottomRight", 865, 767, HostEvent::Touch, 799, 599},
    {"justPastScreenCorner", 866, 768, HostEvent::None, 0, 0},
    {"justLeftOfScreen", 65, 300, HostEvent::None, 0, 0},
    {"justAboveScreen", 400, 167, HostEvent::None, 0, 0},
    {"decimalPointCorner", 1047, 417, HostEvent::KeyPress, 14, 0},
    {"belowEveryKey", 1048, 478, HostEvent::None, 0, 0},
    {"zeroBottomRightEdge", 1175, 476, HostEvent::KeyPress, 4, 0},
    {"wide1", 63, 43, HostEvent::KeyPress, 1, 0},
    {"wide2", 870, 90, HostEvent::KeyPress, 2, 0},
    {"print", 1200, 60, HostEvent::KeyPress, 3, 0},
    {"nine", 1244, 211, HostEvent::KeyPress, 13, 0},
    {"enter", 1000, 600, HostEvent::KeyPress, 16, 0},
    {"finish", 1245, 648, HostEvent::KeyPress, 17, 0},
    {"cancel", 982, 712, HostEvent::KeyPress, 18, 0},
    {"quit", 1120, 665, HostEvent::KeyPress, 19, 0},
    {"power", 1180, 800, HostEvent::KeyPress, 20, 0},
    {"gapBetweenDigits", 1110, 380, HostEvent::None, 0, 0},
};

}  // namespace

TEST(PanelInput, pressesMapToTouchesOrBezelKeys)
{
    for (const ClickCase& c : kClicks) {
        SCOPED_TRACE(c.name);
        // A fresh object for each row, so a press still held from one row can't change the next.
        PanelInput input;
        HostEvent e;
        bool sent = input.mouseDown(c.x, c.y, e);
        ASSERT_EQ(sent, c.kind != HostEvent::None);
        if (!sent)
            continue;
        EXPECT_EQ(e.kind, c.kind);
        if (c.kind == HostEvent::Touch) {
            EXPECT_EQ(e.x, c.a);
            EXPECT_EQ(e.y, c.b);
            EXPECT_EQ(e.z, 0);
            EXPECT_TRUE(e.down);
            EXPECT_TRUE(e.screen);
        } else {
            EXPECT_EQ(e.key, c.a);
        }
    }
}

TEST(PanelInput, releaseEndsTheTouchOrTheHeldKey)
{
    PanelInput input;
    HostEvent e;
    ASSERT_TRUE(input.mouseDown(100, 200, e));
    // The release lies 10 and 5 pixels from the press, too little for a drag event, yet it reports
    // its own position: 110 - 66 = 44, 205 - 168 = 37.
    ASSERT_TRUE(input.mouseUp(110, 205, e));
    EXPECT_EQ(e.kind, HostEvent::Touch);
    EXPECT_FALSE(e.down);
    EXPECT_EQ(e.z, PanelInput::kReleaseZ);
    EXPECT_EQ(e.x, 44);
    EXPECT_EQ(e.y, 37);
    EXPECT_FALSE(input.pressedOnScreen());
    EXPECT_FALSE(input.mouseUp(110, 205, e));  // nothing is held any more

    ASSERT_TRUE(input.mouseDown(1120, 600, e));
    EXPECT_EQ(input.heldKey(), 17);
    // The button goes up far from where the key was pressed: the release goes by the held key, not
    // by the pointer.
    ASSERT_TRUE(input.mouseUp(5, 5, e));
    EXPECT_EQ(e.kind, HostEvent::KeyRelease);
    EXPECT_EQ(e.key, 0);  // the keypad releases whatever it holds
    EXPECT_EQ(input.heldKey(), 0);
}

TEST(PanelInput, releaseOffTheScreenIsReportedAtTheLastSample)
{
    PanelInput input;
    HostEvent e;
    ASSERT_TRUE(input.mouseDown(466, 468, e));  // screen 400, 300
    ASSERT_TRUE(input.mouseMove(500, 468, e));  // screen 434, 300
    EXPECT_FALSE(input.mouseMove(1000, 468, e));
    ASSERT_TRUE(input.mouseUp(1000, 468, e));
    EXPECT_EQ(e.x, 434);
    EXPECT_EQ(e.y, 300);
    EXPECT_EQ(e.z, 0x7FFFFFFF);
    EXPECT_FALSE(e.down);
}

TEST(PanelInput, dragsAreThinnedToMovesOfMoreThanTenPixels)
{
    PanelInput input;
    HostEvent e;
    ASSERT_TRUE(input.mouseDown(166, 268, e));   // screen 100, 100
    EXPECT_FALSE(input.mouseMove(176, 278, e));  // 10 in both: nothing
    // A refused move doesn't become the new reference: 156, 258 is 20 away from the move before it
    // but 10 from the press, so it yields nothing either.
    EXPECT_FALSE(input.mouseMove(156, 258, e));
    ASSERT_TRUE(input.mouseMove(177, 268, e));  // 11 in x
    EXPECT_EQ(e.kind, HostEvent::Touch);
    EXPECT_EQ(e.x, 111);
    EXPECT_EQ(e.y, 100);
    EXPECT_TRUE(e.down);
    EXPECT_EQ(e.z, 0);
    EXPECT_FALSE(input.mouseMove(187, 278, e));  // measured from the new sample
    ASSERT_TRUE(input.mouseMove(177, 257, e));   // 11 in y
    EXPECT_EQ(e.y, 89);
}

TEST(PanelInput, movesWithoutAScreenPressSendNothing)
{
    PanelInput input;
    HostEvent e;
    EXPECT_FALSE(input.mouseMove(400, 400, e));
    ASSERT_TRUE(input.mouseDown(1047, 417, e));  // a bezel key
    EXPECT_FALSE(input.mouseMove(400, 400, e));
}

TEST(PanelInput, keyboardServesAsTheKeypad)
{
    struct Case {
        const char* name;
        int vk;
        int32_t code;
    };
    // Digits run on from code 4: 0x39 gives 0x39 - 0x30 + 4 = 13, and keypad 0x67 gives 11. 0x3A,
    // 0x5F and 0x6A sit just outside the two ranges. Code 0 means no key, and keyDown then returns
    // false.
    const Case cases[] = {
        {"backspace", 0x08, 18},  {"enter", 0x0D, 16},       {"escape", 0x1B, 19},     {"q", 0x51, 19},
        {"execute", 0x2B, 15},    {"insert", 0x2D, 15},      {"keypadPlus", 0x6B, 15}, {"keypadMinus", 0x6D, 15},
        {"plusEquals", 0xBB, 15}, {"minus", 0xBD, 15},       {"delete", 0x2E, 14},     {"keypadDecimal", 0x6E, 14},
        {"fullStop", 0xBE, 14},   {"digit0", 0x30, 4},       {"digit9", 0x39, 13},     {"keypad0", 0x60, 4},
        {"keypad7", 0x67, 11},    {"f", 0x46, 17},           {"a", 0x41, 0},           {"space", 0x20, 0},
        {"shift", 0x10, 0},       {"beforeKeypad", 0x5F, 0}, {"afterKeypad", 0x6A, 0}, {"colon", 0x3A, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PanelInput::keyCodeForVirtualKey(c.vk), c.code);
        HostEvent e;
        EXPECT_EQ(PanelInput::keyDown(c.vk, e), c.code != 0);
        if (c.code != 0) {
            EXPECT_EQ(e.kind, HostEvent::KeyPress);
            EXPECT_EQ(e.key, c.code);
        }
    }
}

TEST(PanelLayout, keyAreasLieOnThePanelApartFromEachOtherAndTheScreen)
{
    for (int i = 0; i < panel::kKeyCount; ++i) {
        const panel::KeyArea& k = panel::kKeys[i];
        SCOPED_TRACE(k.name);
        // Codes count from 1 in table order, which leaves 0 free for no key.
        EXPECT_EQ(k.code, i + 1);
        EXPECT_GE(k.left, 0);
        EXPECT_LT(k.right, panel::kWidth);
        EXPECT_LT(k.bottom, panel::kHeight);
        // Right and bottom belong to the area, so keyAt must find the key at all four corners.
        for (int x : {k.left, k.right})
            for (int y : {k.top, k.bottom}) {
                EXPECT_FALSE(panel::onScreen(x, y));
                EXPECT_EQ(panel::keyAt(x, y), k.code);
            }
    }
}
