/*
 * Steps a fake clock through the life of a timed window and checks the number it shows, the keys
 * and touches it takes and what it leaves behind. The idle callback does the counting: it compares
 * the clock with the window's end second, updates the number left and finally expires the window.
 * An open window is tied to shared state, namely the global window pointer and open flag, a
 * rectangle on the modal stack, a timer entry and a child of the desktop. Each test therefore
 * closes its window or lets it expire.
 */
#include "NoticeFixture.h"

#include "misc/TimerCmdList.h"
#include "services/ScopedService.h"
#include "support/ScopedUnitState.h"
#include "support/fakes/PartProgramsFake.h"
#include "ui/DesktopClient.h"

#include <vector>

namespace {

// Runs the idle tick every 100 ms for the given time, recording each new number left.
std::vector<int32_t> runFor(FakeHost& host, uint32_t ms, std::vector<int32_t> seen = {})
{
    // The callback runs before the clock moves, so the first number belongs to the starting time
    // and the last tick comes 100 ms before the end.
    for (uint32_t t = 0; t < ms; t += 100) {
        runIdleCallbacks();
        // Checked after the callback, because expiry clears the pointer. Runs may therefore go on
        // past the end of the window.
        if (gTimedWindow != nullptr && (seen.empty() || seen.back() != gTimedWindow->getSecondsLeft()))
            seen.push_back(gTimedWindow->getSecondsLeft());
        host.advanceClock(100);
    }
    return seen;
}

// A timed window that counts how often it expired.
class CountingWindow : public TimedWindow {
public:
    CountingWindow(int32_t seconds, const String* message)
        : TimedWindow(ScrRect(100, 100, 300, 200), seconds, false, true, message)
    {}
    // Replaces the expiry action with a count. The window still closes when it expires, so closing
    // does not depend on this method.
    void onExpire() override { ++sExpired; }
    // Static, because the window is gone once it has expired. The count outlives a test too and
    // has to be reset before use.
    static inline int sExpired = 0;
};

TEST_F(NoticeTest, PowerCountsDownTenSecondsThenSwitchesTheDisplayOff)
{
    addMainWindow();
    gScreenPainted = true;                                      // partial paints only follow a first full one
    // Goes to the next full second and 400 ms beyond: from tick 2300 that is 700 + 400, which
    // gives 3400.
    mHost.advanceClock(1000 - mHost.tickCount() % 1000 + 400);  // 400 ms into a second
    pressKey(kPower);
    ASSERT_NE(gTimedWindow, nullptr);
    EXPECT_TRUE(gTimedWindowOpen);
    EXPECT_TRUE(dynamic_cast<PowerKeyTimedWindow*>(gTimedWindow) != nullptr);
    EXPECT_EQ(*gTimedWindow->getRect(), ScrRect(200, 215, 600, 385));
    // The window enters its rectangle like a modal one, but runs no loop of its own, so pressKey
    // returns while it is open.
    EXPECT_EQ(gModalRects.count(), 1u);
    EXPECT_EQ(gModalDepth, 0) << "not a modal window";
    EXPECT_FALSE(gModalActive);
    EXPECT_EQ(gTimerCmdList.count(), 1u);
    EXPECT_EQ(gDesktop->childCount(), 2);

    // The first dispatch paints the new window.
    mNoticeLinks.texts.clear();
    takePaintEvents();
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages().back(), english("NewPartMsg1") + "10" + english("NewPartMsg2"));
    EXPECT_EQ(messages().back(), "Shutting Down Display in 10 Seconds. Press Enter to Delete all Features and Resume.");

    // The last tick comes 9500 ms after opening, 9.9 seconds past the start of the second in which
    // the window opened, so 1 is still left.
    std::vector<int32_t> seen = runFor(mHost, 9600);
    EXPECT_EQ(seen, (std::vector<int32_t>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_TRUE(gPaintScheduler.isDisplayOn());
    mNoticeLinks.texts.clear();
    takePaintEvents();
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages().back(), english("NewPartMsg1") + "1" + english("NewPartMsg2"));

    // The clock now stands on the end second, so the first tick of this run already expires the
    // window.
    runFor(mHost, 500);
    EXPECT_FALSE(gPaintScheduler.isDisplayOn());
    EXPECT_EQ(gTimedWindow, nullptr);
    EXPECT_FALSE(gTimedWindowOpen);
    EXPECT_EQ(gDesktop->childCount(), 1);
    EXPECT_EQ(gModalRects.count(), 0u);
    EXPECT_EQ(gTimerCmdList.count(), 0u);

    fillScreen(0);
    pressKey(kPower);
    EXPECT_TRUE(gPaintScheduler.isDisplayOn());
    EXPECT_EQ(gTimedWindow, nullptr) << "POWER only wakes the display";
    EXPECT_EQ(takePaintEvents(), (std::vector<std::string>{"Paint"}));
    EXPECT_EQ(pixel(400, 300), kMainColor);
}

TEST_F(NoticeTest, ThePowerWindowsKeysAndTouches)
{
    struct Row {
        const char* name;
        int32_t key;  // 0: a touch
        bool closes;
        bool displayOn;
        int newParts;
    };
    const Row rows[] = {
        {"ENTER starts a new part", kEnter, true, true, 1},
        {"FINISH switches off at once", kFinish, true, false, 0},
        {"CANCEL", kCancel, true, true, 0},
        {"QUIT", kQuit, true, true, 0},
        {"a touch anywhere", 0, true, true, 0},
        {"PRINT is taken and ignored", kPrint, false, true, 0},
        {"a digit", kDigit1, false, true, 0},
        {"POWER again opens no second window", kPower, false, true, 0},
    };
    addMainWindow();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The FINISH row leaves the display off, so it is switched on again for the next row.
        gPaintScheduler.displayOn();
        int before = newPartRuns();
        ASSERT_TRUE(openPowerKeyWindow());
        TimedWindow* window = gTimedWindow;
        fillScreen(0);
        if (row.key == 0)
            gDesktop->touchPress(ScrPoint(5, 590), 0);
        else
            pressKey(row.key);
        EXPECT_EQ(gTimedWindow == nullptr, row.closes);
        EXPECT_EQ(gPaintScheduler.isDisplayOn(), row.displayOn);
        EXPECT_EQ(newPartRuns() - before, row.newParts);
        if (row.closes) {
            EXPECT_EQ(gDesktop->childCount(), 1);
            if (row.displayOn) {
                EXPECT_EQ(pixel(400, 300), kMainColor) << "the screen below is painted again";
            }
        } else {
            EXPECT_EQ(gDesktop->childCount(), 2);
            // The key left the window open, so it is closed by hand. In the other branch the
            // pointer must not be used any more.
            window->close();
        }
        EXPECT_FALSE(gTimedWindowOpen);
    }
    EXPECT_TRUE(calls().empty()) << "no key reached the desktop's table";
}

TEST_F(NoticeTest, PowerOpensNothingWhileAProgramIsNotIdle)
{
    addMainWindow();
    testUnit().setProgram(kProgramRecording);
    pressKey(kPower);
    EXPECT_EQ(gTimedWindow, nullptr);
    testUnit().setProgram(kProgramIdle);
    PartProgramsFake programs;
    testUnit().setProgram(kProgramRunning);
    programs.stepTakesKeys = true;
    pressKey(kPower);
    EXPECT_EQ(gTimedWindow, nullptr) << "the running step took it";
    // The key arrived at the program, so the missing window is not a lost key press.
    EXPECT_EQ(programs.keys, (std::vector<int32_t>{kPower}));
}

TEST_F(NoticeTest, ABaseTimedWindowPassesKeysOnAndShowsItsMessage)
{
    addMainWindow();
    String message("Wait ");
    gDesktop->addChild(CountPtr<Control>(new CountingWindow(3, &message)));
    struct PrintKeys : DesktopClient {
        void unitKey(UnitKey key) override { asked.push_back(key); }
        std::vector<UnitKey> asked;
        // Makes this object the desktop's client while the test runs, so the PRINT key that the
        // window lets through ends up in asked.
        ScopedService<DesktopClient> installed{this, desktopClient, setDesktopClient};
    } unit;
    pressKey(kPrint);
    EXPECT_EQ(unit.asked, std::vector<DesktopClient::UnitKey>{DesktopClient::UnitKey::kPrint}) << "the desktop's key";
    // Fails only if the touch was taken and the window is gone. What touchPress returns while the
    // window stays open is left undecided.
    EXPECT_FALSE(gDesktop->touchPress(ScrPoint(5, 5), 0) && gTimedWindow == nullptr) << "no close on touch";
    EXPECT_NE(gTimedWindow, nullptr);

    mNoticeLinks.texts.clear();
    ScrContext context;
    gDesktop->paint(context, 0, 0, 0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "Wait 3");
    const RecordingLinks::Text& text = mNoticeLinks.texts.front();
    EXPECT_EQ(text.scheme, 5);
    // The text keeps 10 pixels from each side of the window's rectangle, which runs from 100,100
    // to 300,200.
    EXPECT_EQ(text.left, 110);
    EXPECT_EQ(text.right, 290);
    EXPECT_EQ(text.top, 110);
    EXPECT_EQ(text.bottom, 190);
    gTimedWindow->close();
}

TEST_F(NoticeTest, AHiddenWindowHoldsItsNumberButNotItsEnd)
{
    addMainWindow();
    CountingWindow::sExpired = 0;
    CountingWindow* window = new CountingWindow(3, nullptr);
    gDesktop->addChild(CountPtr<Control>(window));
    uint32_t end = window->getEndSecond();
    // The end is a whole second of the clock: opened at tick 12700 with 3 seconds to go, it is
    // second 15.
    EXPECT_EQ(end, mHost.tickCount() / 1000 + 3);
    runIdleCallbacks();
    int32_t shown = window->getSecondsLeft();
    window->setHidden(true);
    // Well past the 3 seconds. Hiding stops both the count and the expiry, but the end second
    // stays where it was.
    runFor(mHost, 5000);
    EXPECT_EQ(window->getSecondsLeft(), shown);
    EXPECT_EQ(CountingWindow::sExpired, 0);
    window->setHidden(false);
    runIdleCallbacks();
    EXPECT_EQ(CountingWindow::sExpired, 1) << "the next tick after the end second expires it";
    EXPECT_EQ(gTimedWindow, nullptr);

    CountingWindow* forever = new CountingWindow(0, nullptr);
    gDesktop->addChild(CountPtr<Control>(forever));
    runFor(mHost, 5000);
    EXPECT_EQ(CountingWindow::sExpired, 1) << "0 seconds never expires";
    EXPECT_EQ(gTimedWindow, forever);
    forever->close();
}

TEST_F(NoticeTest, ClosingLeavesItsOwnRectangleAndLogsAMissingCallback)
{
    addMainWindow();
    CountingWindow* window = new CountingWindow(5, nullptr);
    gDesktop->addChild(CountPtr<Control>(window));
    CountPtr<Control> box(new MessageBoxWindow(ScrRect(10, 10, 50, 50), String("x"), 0, 0, 10, nullptr, 0, false));
    gDesktop->addChild(box);
    ASSERT_EQ(gModalRects.count(), 2u);

    // Taking the callback away first makes close() find nothing to remove. It has to log that and
    // still release the rectangle and the open flag.
    removeIdleCallback(timedWindowUpdate);
    LogCapture log;
    window->close();
    EXPECT_TRUE(log.contains("Unable to remove timedWindowUpdate () from gTimerCmdList"));
    ASSERT_EQ(gModalRects.count(), 1u);
    CountPtr<ScrRect> left;
    gModalRects.pop(left);
    EXPECT_EQ(*left, ScrRect(10, 10, 50, 50)) << "the box on top keeps its rectangle";
    // Reading the rectangle took it off the stack, so it goes back before the box is closed.
    gModalRects.push(left);
    EXPECT_FALSE(gTimedWindowOpen);
    static_cast<MessageBoxWindow&>(*box).close(false);
}

}  // namespace
