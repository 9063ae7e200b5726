#include "platform/host/FakeHost.h"
#include "graphicsapi/core/FrameBuffer.h"
#include "platform/host/PanelLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Starts just before the tick wraps, so that any comparison not made by difference shows.
constexpr uint32_t kNearWrap = 0xFFFFFF00u;

void recordFailure(const char* message, void* user)
{
    static_cast<std::vector<std::string>*>(user)->push_back(message);
}

}  // namespace

TEST(FakeHost, idlePumpWakesEveryFiftyMillisecondsAcrossTheWrap)
{
    FakeHost host(kNearWrap);
    ASSERT_TRUE(host.openPanel());
    uint32_t last = host.tickCount();
    for (int i = 0; i < 10; ++i) {
        HostEvent e = host.waitEvent();
        ASSERT_EQ(e.kind, HostEvent::Timer);
        uint32_t now = host.tickCount();
        EXPECT_EQ(now - last, 50u);
        last = now;
    }
    EXPECT_LT(last, kNearWrap);  // the tick has wrapped meanwhile
}

// A wake-up asked ahead of the beat (a camera frame) answers once at its tick, the earliest of
// several; the beat keeps its pace.
TEST(FakeHost, aWakeAskedAheadOfTheBeatAnswersOnceAtItsTick)
{
    FakeHost host(kNearWrap);
    ASSERT_TRUE(host.openPanel());
    const uint32_t start = host.tickCount();
    host.wakeAt(start + 33);
    host.wakeAt(start + 20);
    std::vector<uint32_t> timers;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(host.waitEvent().kind, HostEvent::Timer);
        timers.push_back(host.tickCount() - start);
    }
    EXPECT_EQ(timers, (std::vector<uint32_t>{20, 50, 100}));
    // Asked for now, it answers without the clock moving.
    host.wakeAt(host.tickCount());
    const uint32_t before = host.tickCount();
    EXPECT_EQ(host.waitEvent().kind, HostEvent::Timer);
    EXPECT_EQ(host.tickCount(), before);
}

TEST(FakeHost, scriptedInputPassesThroughThePanelMapping)
{
    FakeHost host(kNearWrap);
    host.openPanel();
    host.click(66, 168);
    host.mouseDown(866, 768);  // just past the screen: nothing
    host.mouseUp(866, 768);
    host.mouseDown(1047, 417);
    host.mouseUp(1047, 417);
    host.keyDown(0x2E);
    host.keyDown(0x41);  // ignored
    host.quit(3);

    std::vector<HostEvent> got;
    for (;;) {
        HostEvent e = host.waitEvent();
        if (e.kind == HostEvent::Quit) {
            EXPECT_EQ(e.exitCode, 3);
            break;
        }
        if (e.kind != HostEvent::Timer)
            got.push_back(e);
    }
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].kind, HostEvent::Touch);
    EXPECT_TRUE(got[0].down);
    EXPECT_EQ(got[0].x, 0);
    EXPECT_EQ(got[1].kind, HostEvent::Touch);
    EXPECT_FALSE(got[1].down);
    EXPECT_EQ(got[2].kind, HostEvent::KeyPress);
    EXPECT_EQ(got[2].key, 14);
    EXPECT_EQ(got[3].kind, HostEvent::KeyRelease);
    EXPECT_EQ(got[3].key, 0);
    EXPECT_EQ(got[4].kind, HostEvent::KeyPress);
    EXPECT_EQ(got[4].key, 14);
}

TEST(FakeHost, pausesLetTimerBeatsFallDue)
{
    FakeHost host(1000);
    host.openPanel();
    host.pause(120);
    host.keyDown(0x30);
    int timers = 0;
    HostEvent e;
    while ((e = host.waitEvent()).kind == HostEvent::Timer)
        ++timers;
    EXPECT_EQ(timers, 2);  // at 1050 and 1100
    EXPECT_EQ(e.kind, HostEvent::KeyPress);
    EXPECT_EQ(host.tickCount(), 1121u);
    EXPECT_TRUE(host.scriptDone());
}

TEST(FakeHost, pollNeverWaitsAndSleepMovesTheClock)
{
    FakeHost host(kNearWrap);
    host.openPanel();
    HostEvent e;
    EXPECT_FALSE(host.pollEvent(e));
    host.keyDown(0x46);
    ASSERT_TRUE(host.pollEvent(e));
    EXPECT_EQ(e.key, 17);
    EXPECT_EQ(host.tickCount(), kNearWrap);
    host.sleepMs(50);
    ASSERT_TRUE(host.pollEvent(e));
    EXPECT_EQ(e.kind, HostEvent::Timer);
}

// A key pressed while a long operation polls: it comes at the poll after the ones it waits out;
// a wait ends the waiting at once.
TEST(FakeHost, busyPollsHoldTheNextEntryForThatManyPolls)
{
    FakeHost host(1000);
    host.openPanel();
    host.busyPolls(3);
    host.keyDown(0x30);
    HostEvent e;
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(host.pollEvent(e)) << i;
    ASSERT_TRUE(host.pollEvent(e));
    EXPECT_EQ(e.kind, HostEvent::KeyPress);
    host.busyPolls(100);
    host.keyDown(0x30);
    EXPECT_EQ(host.waitEvent().kind, HostEvent::KeyPress);
    EXPECT_TRUE(host.scriptDone());
}

TEST(FakeHost, quitIsStickySoEveryLoopGivesWay)
{
    FakeHost host;
    host.openPanel();
    host.postQuit(0);
    host.postQuit(7);  // the first quit holds
    for (int i = 0; i < 3; ++i) {
        HostEvent e = host.waitEvent();
        EXPECT_EQ(e.kind, HostEvent::Quit);
        EXPECT_EQ(e.exitCode, 0);
    }
    HostEvent e;
    ASSERT_TRUE(host.pollEvent(e));
    EXPECT_EQ(e.kind, HostEvent::Quit);
}

TEST(FakeHost, stepLimitEndsALoopThatWouldHang)
{
    std::vector<std::string> failures;
    FakeHost host;
    host.setFailureHandler(recordFailure, &failures);
    host.setStepLimit(200);
    host.openPanel();
    // Waits for a key that never comes.
    int rounds = 0;
    for (;;) {
        HostEvent e = host.waitEvent();
        ++rounds;
        if (e.kind == HostEvent::KeyPress || e.kind == HostEvent::Quit)
            break;
    }
    EXPECT_TRUE(host.limitHit());
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_LE(rounds, 201);

    // A loop that only reads the clock is caught as well.
    FakeHost spinner;
    spinner.setFailureHandler(recordFailure, &failures);
    spinner.setStepLimit(100);
    uint32_t start = spinner.tickCount();
    while (spinner.tickCount() - start < 700 && !spinner.quitPending()) {
    }
    EXPECT_EQ(failures.size(), 2u);
}

TEST(FakeHost, longDrawingIsPresentedEverySixteenMilliseconds)
{
    FakeHost host(kNearWrap);
    host.openPanel();
    host.present();
    int before = host.presentCount();
    host.screenDrawn();
    EXPECT_EQ(host.presentCount(), before);
    host.advanceClock(15);
    host.screenDrawn();
    EXPECT_EQ(host.presentCount(), before);
    host.advanceClock(1);
    host.screenDrawn();
    EXPECT_EQ(host.presentCount(), before + 1);
    host.advanceClock(200);  // across the wrap
    host.screenDrawn();
    EXPECT_EQ(host.presentCount(), before + 2);
}

// The graphics layer draws into the host's screen, and the host presents it through the hook
// while a long drawing runs without a main-loop step.
TEST(FakeHost, graphicsLayerDrawsIntoTheHostScreen)
{
    FakeHost host(kNearWrap);
    host.openPanel();
    FrameBuffer fb;
    fb.attachLcdWindow(&host, nullptr, panel::kScreenLeft, panel::kScreenTop, panel::kScreenRight, panel::kScreenBottom,
                       host.screenPixels());
    fb.setRefreshHook(HostBase::screenDrawnHook, &host);
    fb.setLcdDamage(host.screenDamage());
    ASSERT_TRUE(fb.initializeGraphics());
    host.present();
    ASSERT_TRUE(host.screenDamage()->empty());
    fb.frameLayer()[fb.frameIndex(799, 599)] = 0x00F8;
    fb.refreshLcdPixel(false, 799, 599);
    EXPECT_EQ(host.screenPixels()[599 * 800 + 799], 0xFF0000u);
    // Only what was written waits to be shown.
    const ScreenDamage& damage = *host.screenDamage();
    EXPECT_EQ(damage.top(), 599);
    EXPECT_EQ(damage.bottom(), 599);
    EXPECT_EQ(damage.rowLeft(599), 799);
    EXPECT_EQ(damage.rowRight(599), 799);
    fb.setLcdPixel(3, 10, RgbTriple{0, 0, 255});
    EXPECT_EQ(damage.top(), 10);
    EXPECT_EQ(damage.rowLeft(10), 3);
    EXPECT_GT(damage.rowLeft(11), damage.rowRight(11)) << "a row between stays unchanged";

    host.present();
    EXPECT_TRUE(damage.empty());
    int before = host.presentCount();
    host.advanceClock(20);
    fb.fillLcdRect(0, 0, 799, 599, RgbTriple{255, 255, 255});
    EXPECT_EQ(host.presentCount(), before + 1);
    EXPECT_EQ(host.screenPixels()[0], 0xFFFFFFu);
    fb.setLcdDamage(nullptr);
}

namespace {

// The shape of the shell's loop: the outer loop takes a message, dispatches it, runs the
// main-loop step and presents; a modal window runs the same pump until ENTER. The shut-down
// runs once, however deep the loop that saw the quit.
struct DemoShell {
    explicit DemoShell(Host& h) : host(h) {}

    void dispatch(const HostEvent& e)
    {
        if (e.kind == HostEvent::Touch && e.down)
            log.push_back("touch " + std::to_string(e.x) + "," + std::to_string(e.y));
        if (e.kind == HostEvent::KeyPress) {
            log.push_back("key " + std::to_string(e.key));
            if (e.key == 17)
                runModal();
        }
    }

    void mainLoopStep()
    {
        ++steps;
        host.screenPixels()[0] = static_cast<uint32_t>(steps);
    }

    void runModal()
    {
        log.push_back("modal open");
        for (;;) {
            HostEvent e = host.waitEvent();
            if (e.kind == HostEvent::Quit)
                break;
            if (e.kind == HostEvent::KeyPress && e.key == 16)
                break;
            dispatch(e);
            mainLoopStep();
        }
        log.push_back("modal closed");
    }

    int run()
    {
        if (!host.openPanel())
            return -1;
        for (;;) {
            HostEvent e = host.waitEvent();
            if (e.kind == HostEvent::Quit) {
                ++shutdowns;
                host.closePanel();
                return e.exitCode;
            }
            dispatch(e);
            mainLoopStep();
            host.present();
        }
    }

    Host& host;
    std::vector<std::string> log;
    int steps = 0;
    int shutdowns = 0;
};

}  // namespace

TEST(FakeHost, demoLoopRunsStepsAndShutsDownOnceAfterAQuitInANestedLoop)
{
    FakeHost host(kNearWrap);
    host.click(466, 468);
    host.keyDown(0x46);  // FINISH opens the modal window
    host.pause(200);     // the modal loop keeps stepping on timer beats
    host.keyDown(0x31);
    host.quit(0);  // the window is closed while the modal loop runs
    DemoShell shell(host);
    EXPECT_EQ(shell.run(), 0);
    EXPECT_EQ(shell.shutdowns, 1);
    const std::vector<std::string> expected = {"touch 400,300", "key 17", "modal open", "key 5", "modal closed"};
    EXPECT_EQ(shell.log, expected);
    EXPECT_GE(shell.steps, 6);  // a step after each message, timer beats included
    EXPECT_FALSE(host.panelOpen());
    EXPECT_GE(host.presentCount(), 2);
}
