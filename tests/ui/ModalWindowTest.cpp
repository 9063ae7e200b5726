/*
 * Drives modal windows through desktop touches, keys, timeouts and scripted panel input, and
 * checks the global bookkeeping they share. Constructing a window raises gModalDepth and puts its
 * rectangle on gModalRects; closing or destroying it takes both back, and gModalActive turns false
 * once the depth is 0. Windows are added to gDesktop before they run, and input for runModal() is
 * queued on mHost first, because that call does not return until the window has closed. Tests that
 * look at a window after closing it keep their own CountPtr, since closing takes it off the
 * desktop.
 */
#include "UiFixture.h"

#include "ui/ButtonControl.h"
#include "ui/FillControl.h"
#include "ui/ModalWindow.h"

namespace {

// The screen is at (66, 168) in the panel window.
constexpr int kScreenLeft = 66;
constexpr int kScreenTop = 168;

int32_t gModalRectCount() { return gModalRects.count(); }

TEST_F(UiTest, TouchOutsideTheGrownRectangleClosesAndRepaints)
{
    gDesktop->addChild(CountPtr<Control>(new FillControl(ScrRect(0, 0, 799, 599), 1, 0x1111, 0x1111)));
    // The raw pointer gives access to ModalWindow's own methods, while held keeps the object alive
    // for the checks made after the desktop has dropped it.
    ModalWindow* raw = new ModalWindow(ScrRect(200, 200, 400, 300), 77, false, 0);
    CountPtr<Control> held(raw);
    gDesktop->addChild(held);
    CountPtr<Control> button(new ButtonControl(ScrRect(0, 0, 50, 50), 9, "Test Press", 0xFFFF, 0, 0, false, nullptr, 0,
                                               nullptr, nullptr, false, nullptr, true));
    raw->addChild(button);
    EXPECT_EQ(gModalDepth, 1);
    EXPECT_EQ(gModalRectCount(), 1);

    // 1 pixel outside, within the default zone of 5: the nearest child gets it, the window stays.
    EXPECT_TRUE(gDesktop->touchPress(ScrPoint(199, 199), 0));
    EXPECT_TRUE(raw->isRunning());
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].id, 9);

    // Blanking the screen first means that 0x1111 at (300, 250) can only come from a repaint of
    // the fill control. The touch at x = 194 is 6 pixels left of the window's edge at 200, one
    // beyond the zone of 5, so the window closes.
    fillScreen(0);
    EXPECT_TRUE(gDesktop->touchPress(ScrPoint(194, 250), 0));
    EXPECT_FALSE(raw->isRunning());
    EXPECT_EQ(gModalDepth, 0);
    EXPECT_FALSE(gModalActive);
    EXPECT_EQ(gModalRectCount(), 0);
    EXPECT_FALSE(gDesktop->hasChild(held));
    EXPECT_EQ(pixel(300, 250), 0x1111) << "the screen below is painted again";
    EXPECT_EQ(calls().size(), 1u) << "nothing beneath saw the touch";
}

TEST_F(UiTest, EveryKeyIsTakenWhileAModalWindowIsTopmost)
{
    CountPtr<Control> held(new ModalWindow(ScrRect(200, 200, 400, 300), 77, false, 0));
    gDesktop->addChild(held);
    // Key 3 is the print key. With the modal window on top it must not reach the desktop's own
    // handling, so no command is recorded.
    desktopKeyHandler(nullptr, 3, 1);
    EXPECT_TRUE(calls().empty()) << "PRINT does not print";
    static_cast<ModalWindow*>(&*held)->close(false);
}

TEST_F(UiTest, NestedWindowsKeepTheBookkeepingByIdentity)
{
    CountPtr<Control> outer(new ModalWindow(ScrRect(100, 100, 500, 500), 1, false, 0));
    gDesktop->addChild(outer);
    CountPtr<Control> inner(new ModalWindow(ScrRect(200, 200, 300, 300), 2, false, 0));
    gDesktop->addChild(inner);
    EXPECT_EQ(gModalDepth, 2);

    // Closed out of order: the outer's own rectangle leaves the stack, the inner's stays.
    static_cast<ModalWindow*>(&*outer)->close(false);
    EXPECT_EQ(gModalDepth, 1);
    EXPECT_TRUE(gModalActive);
    CountPtr<ScrRect> top;
    ASSERT_TRUE(gModalRects.pop(top));
    EXPECT_EQ(*top, ScrRect(200, 200, 300, 300));
    // The popped rectangle goes back on the stack, so that closing the inner window below still
    // finds its own entry to remove.
    gModalRects.push(top);
    EXPECT_TRUE(gDesktop->hasChild(inner));

    static_cast<ModalWindow*>(&*inner)->close(false);
    // The second close must change nothing: the depth goes from 1 to 0 with the first and has to
    // stay at 0, not fall to -1.
    static_cast<ModalWindow*>(&*inner)->close(false);
    EXPECT_EQ(gModalDepth, 0);
    EXPECT_FALSE(gModalActive);
    EXPECT_EQ(gModalRectCount(), 0);
}

TEST_F(UiTest, AWindowDestroyedWithoutClosingBalancesTheStack)
{
    {
        // The window is never added to the desktop or closed, so the constructor alone raises the
        // depth and the destructor alone has to lower it.
        ModalWindow window(ScrRect(0, 0, 10, 10), 1, false, 0);
        EXPECT_EQ(gModalDepth, 1);
    }
    EXPECT_EQ(gModalDepth, 0);
    EXPECT_FALSE(gModalActive);
    EXPECT_EQ(gModalRectCount(), 0);
}

TEST_F(UiTest, TimeoutClosesWithoutRepaintingTheScreenBelow)
{
    gDesktop->addChild(CountPtr<Control>(new FillControl(ScrRect(0, 0, 799, 599), 1, 0x1111, 0x1111)));
    uint32_t start = mHost.tickCount();
    ModalWindow* raw = new ModalWindow(ScrRect(300, 300, 350, 350), 2, false, 2.5);
    CountPtr<Control> held(raw);
    gDesktop->addChild(held);
    // The timeout is given in seconds and the deadline in ticks: 2.5 becomes 2500 added to the
    // tick count at construction.
    EXPECT_EQ(raw->getDeadline(), start + 2500);
    fillScreen(0);
    EXPECT_EQ(raw->runModal(), 0);
    uint32_t elapsed = mHost.tickCount() - start;
    EXPECT_GT(elapsed, 2500u);
    EXPECT_LT(elapsed, 2500u + 120u) << "closed at the first test after the deadline";
    EXPECT_EQ(pixel(10, 10), 0) << "no repaint of the screen below";
    EXPECT_FALSE(gDesktop->hasChild(held));

    // A timeout of zero or less sets no time limit, which shows as a deadline of 0.
    for (double none : {0.0, -1.0}) {
        ModalWindow waiting(ScrRect(0, 0, 10, 10), 3, false, none);
        EXPECT_EQ(waiting.getDeadline(), 0u);
        waiting.close(false);
    }
}

TEST_F(UiTest, ScriptedTouchOutsideEndsTheModalLoop)
{
    ModalWindow* raw = new ModalWindow(ScrRect(200, 200, 400, 300), 2, false, 0);
    CountPtr<Control> held(raw);
    gDesktop->addChild(held);
    mHost.pause(200);
    // The click lands at screen position (50, 50), 150 pixels left of and above the window's
    // corner and so well outside its grown rectangle. It is queued before runModal(), which would
    // otherwise have no input to end it.
    mHost.click(kScreenLeft + 50, kScreenTop + 50);
    raw->runModal();
    EXPECT_FALSE(raw->isRunning());
    EXPECT_FALSE(mHost.limitHit());
    EXPECT_EQ(gModalDepth, 0);
}

// Opens a second window from inside the first one's loop, as a handler would.
int32_t openInnerWindow(ParamList&, ParamList&, ParamList&)
{
    // The timeout of 0.3 seconds lets the inner loop end without input. Only the inner window's
    // share of the depth is then given back, so the outer one is still counted and active when the
    // handler returns.
    ModalWindow* inner = new ModalWindow(ScrRect(250, 250, 300, 280), 3, false, 0.3);
    CountPtr<Control> held(inner);
    gDesktop->addChild(held);
    EXPECT_EQ(gModalDepth, 2);
    inner->runModal();
    EXPECT_EQ(gModalDepth, 1);
    EXPECT_TRUE(gModalActive);
    return 0;
}

TEST_F(UiTest, NestedLoopsResumeTheOuterOneAndAQuitReachesTheOutermost)
{
    CMD_Register("Test Open Inner", openInnerWindow);
    ModalWindow* outer = new ModalWindow(ScrRect(100, 100, 500, 500), 1, false, 0);
    CountPtr<Control> held(outer);
    gDesktop->addChild(held);
    CountPtr<Control> button(new ButtonControl(ScrRect(0, 0, 50, 50), 9, "Test Open Inner", 0xFFFF, 0, 0, false,
                                               nullptr, 0, nullptr, nullptr, false, nullptr, true));
    outer->addChild(button);
    mHost.pause(100);
    // Screen position (120, 120) is (20, 20) inside the outer window, which starts at (100, 100),
    // and so falls on the button at 0 to 50. The press runs openInnerWindow, whose own
    // expectations are checked from within the outer loop.
    mHost.click(kScreenLeft + 120, kScreenTop + 120);
    mHost.pause(1000);
    mHost.quit(0);
    outer->runModal();
    EXPECT_FALSE(outer->isRunning());
    EXPECT_EQ(gModalDepth, 0);
    EXPECT_TRUE(mHost.quitPending()) << "left for the outer loop's shut-down";
    EXPECT_FALSE(mHost.limitHit());
}

TEST_F(UiTest, AWindowClosedBeforeItRunsIsPaintedOnceAndReturns)
{
    ModalWindow* raw = new ModalWindow(ScrRect(10, 10, 20, 20), 2, false, 0);
    CountPtr<Control> held(raw);
    gDesktop->addChild(held);
    CountPtr<Control> fill(new FillControl(ScrRect(0, 0, 5, 5), 3, 0x2222, 0x2222));
    raw->addChild(fill);
    // The order matters: the window is closed before it runs, and the screen is blanked after
    // that, so the child's colour at (12, 12), its local point (2, 2), can only come from the
    // single paint in runModal().
    raw->close(false);
    fillScreen(0);
    raw->runModal();
    EXPECT_EQ(pixel(12, 12), 0x2222);
    EXPECT_FALSE(raw->isDirty());
}

// A timed window closing itself from its own handler while the desktop holds its only reference.
class SelfClosing : public ModalWindow {
public:
    SelfClosing() : ModalWindow(ScrRect(0, 0, 100, 100), 5, false, 0) {}
    bool keyPress(int32_t) override
    {
        close(false);
        // The id is read after close() has taken the window off the desktop, which held the only
        // counted reference from the test. The read is valid only while the key dispatch keeps the
        // object alive until this handler returns.
        closedId = getId();
        return true;
    }
    // Static, so that the test can still read the id once the window itself is gone.
    static inline int closedId = 0;
};

TEST_F(UiTest, AWindowClosingItselfLivesUntilItsHandlerReturns)
{
    gDesktop->addChild(CountPtr<Control>(new SelfClosing()));
    desktopKeyHandler(nullptr, 16, 1);
    EXPECT_EQ(SelfClosing::closedId, 5);
    EXPECT_EQ(gDesktop->childCount(), 0);
    EXPECT_EQ(gModalDepth, 0);
}

}  // namespace
