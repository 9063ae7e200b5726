// The SDL host on SDL's offscreen video driver: a real window surface with no display.
#include "platform/host/SdlHost.h"
#include "PanelCheck.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace {

// Opens the panel before each test and closes it after; GoogleTest builds a new fixture for each
// test, so no press, mark or pending quit carries over in the host.
class SdlHostTest : public testing::Test {
protected:
    void SetUp() override
    {
        // SDL picks its video driver when video starts, so the variable has to be set before
        // openPanel. A skip here keeps the test body from running, but TearDown still runs.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (!mHost.openPanel())
            GTEST_SKIP() << "SDL offscreen video is not available";
    }

    // Some tests close the panel themselves, so closePanel is then called here a second time and
    // has to allow it.
    void TearDown() override { mHost.closePanel(); }

    // Pumps until a non-timer event, within a bound.
    HostEvent next()
    {
        // Bounded, so an event that fails to come ends in a default HostEvent and a failed check
        // instead of an endless wait.
        for (int i = 0; i < 20; ++i) {
            HostEvent e = mHost.waitEvent();
            if (e.kind != HostEvent::Timer && e.kind != HostEvent::Paint)
                return e;
        }
        return HostEvent();
    }

    // x and y are window coordinates, bezel included. SDL copies the event into its queue, so the
    // local one may go.
    void pushButton(uint32_t type, int x, int y)
    {
        SDL_Event e = {};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.windowID = mHost.windowId();
        SDL_PushEvent(&e);
    }

    SdlHost mHost{bezelPath()};
};

}  // namespace

TEST_F(SdlHostTest, windowShowsTheBezelWithTheScreenInItsOpening)
{
    BmpImage bezel;
    ASSERT_TRUE(readBmpFile(bezelPath().c_str(), bezel));
    ASSERT_EQ(bezel.width, panel::kWidth);
    ASSERT_EQ(bezel.height, panel::kHeight);
    EXPECT_TRUE(mHost.bezelLoaded());

    drawTestPattern(mHost.screenPixels());
    // present copies marked pixels, so without this the drawn pattern would not reach the window.
    mHost.screenDamage()->addAll();
    mHost.present();
    std::vector<uint32_t> shot;
    int w = 0, h = 0;
    ASSERT_TRUE(mHost.readWindow(shot, w, h));
    EXPECT_EQ(checkPanelPicture(shot, w, h, bezel, mHost.screenPixels(), "SdlHostTest.png"), "");

    // A repaint of the whole window shows the same.
    mHost.paintPanel();
    ASSERT_TRUE(mHost.readWindow(shot, w, h));
    EXPECT_EQ(checkPanelPicture(shot, w, h, bezel, mHost.screenPixels(), "SdlHostTestRepaint.png"), "");
}

// The panel window lies on the display the host names, so a window beside it can be placed.
TEST_F(SdlHostTest, theDesktopLayoutHoldsThePanelWindow)
{
    DesktopLayout layout;
    ASSERT_TRUE(mHost.desktopLayout(layout));
    EXPECT_GT(layout.display.width, 0);
    EXPECT_GT(layout.display.height, 0);
    EXPECT_GE(layout.panel.width, panel::kWidth);
    EXPECT_GE(layout.panel.height, panel::kHeight);
    for (int frame : {layout.frameLeft, layout.frameTop, layout.frameRight, layout.frameBottom})
        EXPECT_GE(frame, 0);
    mHost.closePanel();
    EXPECT_FALSE(mHost.desktopLayout(layout)) << "no panel, nothing to place beside";
}

// A presentation copies the marked pixels only; what nobody marked waits for its mark.
TEST_F(SdlHostTest, presentShowsWhatWasMarkedChanged)
{
    // Reads the window back at a screen position: screen 799, 599 is row 767, column 865 of the
    // shot. The mask leaves the 24 colour bits to compare.
    auto shown = [this](int x, int y) {
        std::vector<uint32_t> shot;
        int w = 0, h = 0;
        EXPECT_TRUE(mHost.readWindow(shot, w, h));
        return shot[static_cast<std::size_t>(panel::kScreenTop + y) * w + panel::kScreenLeft + x] & 0xFFFFFF;
    };
    uint32_t* screen = mHost.screenPixels();
    struct Change {
        int x, y;
        uint32_t color;
    };
    const Change changes[] = {{0, 0, 0x123456}, {799, 599, 0xABCDEF}, {400, 300, 0x00FF00}, {401, 300, 0xFF00FF}};
    for (const Change& c : changes)
        screen[c.y * 800 + c.x] = c.color;
    // Three of the four pixels get marked. 799, 599 lies outside even the smallest box around the
    // marks, so it must stay unshown whether or not the marks are merged; 401 appears because the
    // rectangle includes its right edge.
    mHost.screenDamage()->addPixel(0, 0);
    mHost.screenDamage()->addRect(400, 300, 401, 300);
    mHost.present();
    EXPECT_TRUE(mHost.screenDamage()->empty());
    EXPECT_EQ(shown(0, 0), 0x123456u);
    EXPECT_EQ(shown(400, 300), 0x00FF00u);
    EXPECT_EQ(shown(401, 300), 0xFF00FFu);
    EXPECT_NE(shown(799, 599), 0xABCDEFu);
    mHost.screenDamage()->addPixel(799, 599);
    mHost.present();
    EXPECT_EQ(shown(799, 599), 0xABCDEFu);
}

TEST_F(SdlHostTest, missingBezelLeavesGreyAndIsTriedAgain)
{
    SdlHost bare("/nonexistent/tarvo.bmp");
    // The fixture's panel makes way first, so that just one panel window is open.
    mHost.closePanel();
    ASSERT_TRUE(bare.openPanel());
    EXPECT_FALSE(bare.bezelLoaded());
    std::vector<uint32_t> shot;
    int w = 0, h = 0;
    ASSERT_TRUE(bare.readWindow(shot, w, h));
    EXPECT_EQ(shot[5] & 0xFFFFFF, 0x808080u);
    bare.closePanel();
}

TEST_F(SdlHostTest, timerWakesThePumpWithinFiftyMilliseconds)
{
    uint32_t start = mHost.tickCount();
    HostEvent e = mHost.waitEvent();
    // Paint events may come first and are passed over within the measured time; the limit of 60
    // leaves 10 ms of slack over the fifty.
    while (e.kind == HostEvent::Paint)
        e = mHost.waitEvent();
    uint32_t elapsed = mHost.tickCount() - start;
    EXPECT_EQ(e.kind, HostEvent::Timer);
    EXPECT_LE(elapsed, 60u);
}

TEST_F(SdlHostTest, aLoopSlowerThanTheBeatStillReadsThePanel)
{
    // Each step outlasts the beat, so a beat is due at every pump: the touch must still come.
    pushButton(SDL_MOUSEBUTTONDOWN, 865, 767);
    int touches = 0;
    int beats = 0;
    for (int step = 0; step < 4; ++step) {
        SDL_Delay(Host::kTimerPeriodMs + 10);
        HostEvent e = mHost.waitEvent();
        touches += e.kind == HostEvent::Touch ? 1 : 0;
        beats += e.kind == HostEvent::Timer ? 1 : 0;
    }
    // Four pumps give four events. The touch takes one, and the bound of 2 leaves one of the other
    // three for something else, such as a paint.
    EXPECT_GE(beats, 2) << "the beat goes on while input waits";
    EXPECT_EQ(touches, 1);
}

TEST_F(SdlHostTest, mouseAndKeysBecomeUnitInput)
{
    pushButton(SDL_MOUSEBUTTONDOWN, 865, 767);
    HostEvent e = next();
    ASSERT_EQ(e.kind, HostEvent::Touch);
    EXPECT_EQ(e.x, 799);
    EXPECT_EQ(e.y, 599);
    EXPECT_TRUE(e.down);
    pushButton(SDL_MOUSEBUTTONUP, 2000, 2000);  // captured: seen though outside the window
    e = next();
    ASSERT_EQ(e.kind, HostEvent::Touch);
    EXPECT_FALSE(e.down);
    EXPECT_EQ(e.x, 799);

    SDL_Event key = {};
    key.type = SDL_KEYDOWN;
    key.key.windowID = mHost.windowId();
    // Only the symbol is set: SDLK_DELETE becomes virtual key 0x2E, which the panel takes as key
    // code 14.
    key.key.keysym.sym = SDLK_DELETE;
    SDL_PushEvent(&key);
    e = next();
    ASSERT_EQ(e.kind, HostEvent::KeyPress);
    EXPECT_EQ(e.key, 14);

    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    e = next();
    EXPECT_EQ(e.kind, HostEvent::Quit);
    EXPECT_TRUE(mHost.quitPending());
    // A quit is not used up by being read: a further pump must return it again.
    EXPECT_EQ(mHost.waitEvent().kind, HostEvent::Quit);
}

// A closed terminal (SIGHUP) ends the unit as SIGTERM and SIGINT do: a quit with code 0, so the
// shutdown saves the settings; and the handlers found before the panel come back with its close.
TEST(SdlHostSignals, eachStopSignalPostsTheQuitAndClosingPutsTheHandlersBack)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    for (int signal : {SIGHUP, SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        // Taken before openPanel, which puts in the host's own handlers.
        struct sigaction before = {};
        sigaction(signal, nullptr, &before);
        SdlHost host{bezelPath()};
        if (!host.openPanel())
            GTEST_SKIP() << "SDL offscreen video is not available";
        // Sent once the panel is open: until its handlers stand, the signal's default action would
        // end the test program.
        ASSERT_EQ(kill(getpid(), signal), 0);
        HostEvent e;
        for (int i = 0; i < 1000 && e.kind != HostEvent::Quit; ++i)
            e = host.waitEvent();
        EXPECT_EQ(e.kind, HostEvent::Quit);
        EXPECT_EQ(e.exitCode, 0);
        host.closePanel();
        struct sigaction now = {};
        sigaction(signal, nullptr, &now);
        EXPECT_EQ(now.sa_handler, before.sa_handler);
    }
}

TEST(SdlHostKeys, sdlKeysStandForTheirVirtualKeys)
{
    struct Case {
        int sdl;
        int vk;
    };
    // SDL numbers keypad 0 after keypad 9, while the virtual keys put it before 1, so both ends of
    // the range are checked. Return and keypad Enter share one code; a and F1 have none.
    const Case cases[] = {
        {SDLK_BACKSPACE, 0x08}, {SDLK_RETURN, 0x0D}, {SDLK_KP_ENTER, 0x0D},  {SDLK_ESCAPE, 0x1B},   {SDLK_q, 0x51},
        {SDLK_f, 0x46},         {SDLK_INSERT, 0x2D}, {SDLK_KP_PLUS, 0x6B},   {SDLK_KP_MINUS, 0x6D}, {SDLK_EQUALS, 0xBB},
        {SDLK_MINUS, 0xBD},     {SDLK_DELETE, 0x2E}, {SDLK_KP_PERIOD, 0x6E}, {SDLK_PERIOD, 0xBE},   {SDLK_0, 0x30},
        {SDLK_9, 0x39},         {SDLK_KP_0, 0x60},   {SDLK_KP_1, 0x61},      {SDLK_KP_9, 0x69},     {SDLK_a, 0},
        {SDLK_F1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.sdl));
        EXPECT_EQ(SdlHost::virtualKeyForSdl(c.sdl), c.vk);
    }
}
