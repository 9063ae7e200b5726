/*
 * Sends keys and touches through the desktop's handlers and checks who receives them: a running
 * program, an open box, the topmost window, or at last the desktop's own key table. Listener
 * windows and the fake programs record what reaches them, while small DesktopClient recorders
 * catch what the desktop asks of the unit and the display. The last tests turn from input to
 * painting and check which windows are drawn and which get marked dirty. Much of the state is
 * global, such as the system configuration, the backlight and the modal depth, so the table tests
 * set it anew for each row.
 */
#include "UiFixture.h"

#include "devices/InputEvents.h"
#include "services/ScopedService.h"
#include "support/ScopedUnitState.h"
#include "support/fakes/PartProgramsFake.h"
#include "ui/DesktopClient.h"
#include "ui/FillControl.h"

namespace {

// Records keys and touches and takes them when told to.
class Listener : public Window {
public:
    // With takes false the window still records the input but reports it as not taken, which lets
    // a key fall through to the desktop's table.
    Listener(const ScrRect& rect, bool takes) : Window(rect, 1), mTakes(takes) {}
    bool keyPress(int32_t key) override
    {
        keys.push_back(key);
        return mTakes;
    }
    bool touchPress(const ScrPoint& p, int32_t) override
    {
        ++touches;
        return mTakes;
    }
    std::vector<int32_t> keys;
    int touches = 0;

private:
    bool mTakes;
};

void press(int32_t key) { desktopKeyHandler(nullptr, key, 1); }

// Sends a press without a release, which is enough here because the listeners count presses.
void touch(int x, int y)
{
    TouchSample sample;
    sample.x = x;
    sample.y = y;
    sample.down = true;
    desktopTouchHandler(nullptr, 0, &sample);
}

TEST_F(UiTest, DesktopGivesInputToItsTopmostChildOnly)
{
    Listener* below = new Listener(ScrRect(0, 0, 799, 599), true);
    Listener* above = new Listener(ScrRect(300, 300, 310, 310), true);
    gDesktop->addChild(CountPtr<Control>(below));
    // The child added last is the topmost one, so the small window receives the input although the
    // one below covers the point (5, 5).
    gDesktop->addChild(CountPtr<Control>(above));
    press(16);
    touch(5, 5);
    EXPECT_EQ(above->keys, std::vector<int32_t>{16});
    EXPECT_EQ(above->touches, 1) << "also far outside its rectangle";
    EXPECT_TRUE(below->keys.empty());
    EXPECT_EQ(below->touches, 0);
}

// One row of the key table: the unit's configuration, whether the window takes the key, and the
// requests the unit should then see.
struct KeyCase {
    const char* name;
    int32_t key;
    bool cnc;
    bool qAxis;
    bool childTakes;
    std::vector<DesktopClient::UnitKey> asked;
};

// Records the keys the desktop hands on to the unit; installed while it lives.
struct UnitKeys : DesktopClient {
    void unitKey(UnitKey key) override { asked.push_back(key); }
    std::vector<UnitKey> asked;
    // Declared after the vector it depends on: members are destroyed in reverse order, so this one
    // goes before the list that unitKey appends to.
    ScopedService<DesktopClient> installed{this, desktopClient, setDesktopClient};
};

TEST_F(UiTest, DesktopKeyTableActsOnKeysNobodyTook)
{
    const KeyCase cases[] = {
        {"PRINT prints once", 3, false, false, false, {DesktopClient::UnitKey::kPrint}},
        {"PRINT taken by the window", 3, false, false, true, {}},
        {"7 without CNC", 11, false, false, false, {}},
        {"7 with CNC", 11, true, false, false, {DesktopClient::UnitKey::kGotoPosition}},
        {"9 with CNC but no Q axis", 13, true, false, false, {}},
        {"9 with CNC and Q axis", 13, true, true, false, {DesktopClient::UnitKey::kGotoRotary}},
        {"ENTER does nothing", 16, true, true, false, {}},
    };
    for (const KeyCase& c : cases) {
        gDesktop->removeAllChildren();
        gDesktop->addChild(CountPtr<Control>(new Listener(ScrRect(0, 0, 799, 599), c.childTakes)));
        // Starting from a fresh configuration keeps the CNC and Q axis flags of one row from
        // leaking into the next.
        gSystemConfig = SystemConfig();
        gSystemConfig.setCncBoardPresent(c.cnc);
        gSystemConfig.setCncEnabled(c.cnc);
        gSystemConfig.setQAxisEnabled(c.qAxis);
        // Built inside the loop, so the list of requests is empty at the start of each row.
        UnitKeys unit;
        calls().clear();
        press(c.key);
        EXPECT_EQ(unit.asked, c.asked) << c.name;
        EXPECT_TRUE(calls().empty()) << c.name << ": the desktop runs no command itself";
    }
}

// One key press on the backlight: the level before, the key, and the level expected after it.
struct BacklightCase {
    int32_t start;
    int32_t key;
    int32_t expected;
    bool refreshed;  // the display was told to take the new setting
};

// Counts the display's refreshes; installed while it lives.
struct BacklightDisplay : DesktopClient {
    void backlightChanged() override { ++refreshes; }
    int refreshes = 0;
    ScopedService<DesktopClient> installed{this, desktopClient, setDesktopClient};
};

TEST_F(UiTest, BacklightKeysStepAndClamp)
{
    // Key 15 adds one (50 becomes 51) and key 14 takes one off (50 becomes 49). At 100 and at 0
    // the level stays, and since nothing changed the display is not told either.
    const BacklightCase cases[] = {{50, 15, 51, true}, {50, 14, 49, true}, {100, 15, 100, false}, {0, 14, 0, false}};
    // The window declines its keys; if it took them, the backlight would not move.
    gDesktop->addChild(CountPtr<Control>(new Listener(ScrRect(0, 0, 799, 599), false)));
    for (const BacklightCase& c : cases) {
        // The recorder is in place before the start level is set, so the 0 expected in the clamped
        // rows also shows that setting the level does not refresh the display by itself.
        BacklightDisplay display;
        gSetupSettings->setBacklight(c.start);
        press(c.key);
        EXPECT_EQ(gSetupSettings->getBacklight(), c.expected) << c.start << " key " << c.key;
        EXPECT_EQ(display.refreshes, c.refreshed ? 1 : 0) << c.start << " key " << c.key;
    }
}

TEST_F(UiTest, QuitDuringAProgramRunStopsItBeforeAnyoneElseSeesIt)
{
    Listener* window = new Listener(ScrRect(0, 0, 799, 599), true);
    gDesktop->addChild(CountPtr<Control>(window));
    PartProgramsFake programs;
    testUnit().setProgram(kProgramRunning);
    // Makes the fake's running step claim the keys it is offered, so the window behind it should
    // get none.
    programs.stepTakesKeys = true;
    // QUIT is turned into a stop and is not handed to the step as a key, hence one stop and an
    // empty key list.
    press(19);
    EXPECT_EQ(programs.stops, 1);
    EXPECT_TRUE(programs.keys.empty());
    EXPECT_TRUE(window->keys.empty());

    // The unit's state is still the running one set above, so ENTER is offered to the step even
    // after the stop.
    press(16);
    EXPECT_EQ(programs.keys, std::vector<int32_t>{16});
    EXPECT_TRUE(window->keys.empty()) << "the running step took it";
}

// A box open over the running program (its question, say) takes the keys, QUIT included: the
// program neither stops nor sees them, and once the box is gone QUIT stops it again.
TEST_F(UiTest, KeysDuringAProgramRunGoToAnOpenBox)
{
    Listener* box = new Listener(ScrRect(200, 200, 599, 369), true);
    gDesktop->addChild(CountPtr<Control>(box));
    PartProgramsFake programs;
    programs.stepTakesKeys = true;
    testUnit().setProgram(kProgramRunning);
    // The modal depth is what redirects the keys. Without this call the box would be an ordinary
    // window and the program would get the keys first, as in the test before.
    enterModal();
    press(19);
    press(16);
    leaveModal();
    EXPECT_EQ(programs.stops, 0);
    EXPECT_TRUE(programs.keys.empty());
    EXPECT_EQ(box->keys, (std::vector<int32_t>{19, 16}));

    // The box is still a child of the desktop here; leaving the modal state is enough to give QUIT
    // back to the program.
    press(19);
    EXPECT_EQ(programs.stops, 1);
    EXPECT_EQ(box->keys.size(), 2u);
}

TEST_F(UiTest, WithTheDisplayOffOnlyPowerDoesAnything)
{
    Listener* window = new Listener(ScrRect(0, 0, 799, 599), false);
    gDesktop->addChild(CountPtr<Control>(window));
    gPaintScheduler.displayOff();
    // PRINT would normally be offered to the window first, so its empty key list shows that the
    // key was dropped before any window saw it.
    press(3);
    touch(10, 10);
    EXPECT_TRUE(window->keys.empty());
    EXPECT_EQ(window->touches, 0);
    EXPECT_TRUE(calls().empty());
    press(20);
    EXPECT_TRUE(gPaintScheduler.isDisplayOn());
    // Switching on asks for one full paint, because the screen has to be drawn anew.
    EXPECT_EQ(takePaintEvents(), std::vector<std::string>{"Paint"});
}

TEST_F(UiTest, PaintAllPaintsEveryWindowUnlessTheTopCoversTheScreen)
{
    gDesktop->addChild(CountPtr<Control>(new FillControl(ScrRect(0, 0, 799, 599), 1, 0x1111, 0x1111)));
    gDesktop->addChild(CountPtr<Control>(new FillControl(ScrRect(100, 100, 200, 200), 2, 0x2222, 0x2222)));
    // Clearing to 0 makes skipped windows visible: a spot that still reads 0 was not painted.
    fillScreen(0);
    ScrContext context;
    gDesktop->paint(context, 0, 0, 0);
    EXPECT_EQ(pixel(5, 5), 0) << "paint draws the topmost child only";
    EXPECT_EQ(pixel(150, 150), 0x2222);
    gDesktop->paintAll(context, 0, 0, 0);
    EXPECT_EQ(pixel(5, 5), 0x1111);
    EXPECT_EQ(pixel(150, 150), 0x2222);

    gDesktop->addChild(CountPtr<Control>(new FillControl(ScrRect(0, 0, 799, 599), 3, 0x3333, 0x3333)));
    fillScreen(0);
    // Removing a null control must leave the children alone; the paint that follows still shows
    // the third window's 0x3333.
    gDesktop->removeChild(static_cast<Control*>(nullptr));
    gDesktop->paintAll(context, 0, 0, 0);
    EXPECT_EQ(pixel(150, 150), 0x3333);
}

TEST_F(UiTest, UpdateAndInvalidateReachesEveryWindowAndCountsARequest)
{
    // Answers true when bit 4 of the mask is set, which asks for the control to be invalidated.
    struct Interested : Control {
        using Control::Control;
        bool update(int32_t mask) override { return (mask & 4) != 0; }
    };
    CountPtr<Control> a(new Interested(ScrRect(0, 0, 10, 10), 1));
    CountPtr<Control> b(new Interested(ScrRect(0, 0, 10, 10), 2));
    gDesktop->addChild(a);
    gDesktop->addChild(b);
    // Cleared first, since a control that was already dirty would pass the checks below without
    // any update.
    a->setDirty(false);
    b->setDirty(false);
    gDesktop->updateAndInvalidate(4);
    EXPECT_TRUE(a->isDirty());
    EXPECT_TRUE(b->isDirty());
    // Two windows became dirty, yet a single paint request is pending.
    EXPECT_EQ(gPaintScheduler.pendingPaintIfNecessaryRequests(), 1);
}

}  // namespace
