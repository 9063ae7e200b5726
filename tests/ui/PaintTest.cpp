/*
 * Checks when and how the screen is repainted. The first tests use gPaintScheduler, which counts
 * requests and turns them into named events; the others set such an event by name, call dispatch()
 * and read pixels back. Most first fill the screen with a marker colour, so that a pixel still
 * showing it proves nothing was drawn there. Small test controls draw a different colour in mode
 * 1, the live-position mode, so a pixel also tells which mode painted it.
 */
#include "UiFixture.h"

#include "ui/FillControl.h"
#include "ui/ModalWindow.h"

namespace {

struct FlushCase {
    const char* name;
    int full;
    int partial;
    bool displayOn;
    std::vector<std::string> expected;
};

TEST_F(UiTest, FlushQueuesAtMostOneEventAndForgetsTheRequests)
{
    const FlushCase cases[] = {
        {"nothing counted", 0, 0, true, {}},
        {"one full and five partial", 1, 5, true, {"Paint"}},
        {"partial only", 0, 3, true, {"Paint If Necessary"}},
        {"display off drops them", 2, 2, false, {}},
    };
    for (const FlushCase& c : cases) {
        // A fresh scheduler for each case keeps counts and the display state from carrying over,
        // which matters after a case that turned the display off.
        gPaintScheduler = PaintScheduler();
        if (!c.displayOn)
            gPaintScheduler.displayOff();
        for (int i = 0; i < c.full; ++i)
            gPaintScheduler.requestPaint();
        for (int i = 0; i < c.partial; ++i)
            gPaintScheduler.requestPaintIfNecessary();
        gPaintScheduler.flush();
        // Both counts must be zero even when no event was queued: requests made while the display
        // is off are dropped, not saved for later.
        EXPECT_EQ(gPaintScheduler.pendingPaintRequests(), 0) << c.name;
        EXPECT_EQ(gPaintScheduler.pendingPaintIfNecessaryRequests(), 0) << c.name;
        EXPECT_EQ(takePaintEvents(), c.expected) << c.name;
    }
}

TEST_F(UiTest, DisplayOffBlanksAndDisplayOnRepaintsEverything)
{
    gDesktop->addChild(CountPtr<Control>(new FillControl(ScrRect(0, 0, 799, 599), 1, 0x1111, 0x1111)));
    // White differs from both the blanked 0 and the control's 0x1111, so each of the two later
    // pixel checks proves a change.
    fillScreen(0xFFFF);
    gPaintScheduler.displayOff();
    EXPECT_EQ(pixel(400, 300), 0);
    EXPECT_TRUE(takePaintEvents().empty());
    gPaintScheduler.displayOn();
    EXPECT_EQ(takePaintEvents(), std::vector<std::string>{"Paint"});
    EXPECT_EQ(pixel(400, 300), 0x1111);
}

// Shows by its pixels whether, and in which mode, it was painted.
class ModeSwatch : public Control {
public:
    ModeSwatch(const ScrRect& rect) : Control(rect, 1) {}
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override
    {
        // A copy is moved by the parent's offset, so that painting leaves the control's own
        // rectangle where it is.
        ScrRect r(mRect);
        r.offset(x, y);
        context.fillRect(r.getLeft(), r.getRight(), r.getTop(), r.getBottom(), mode == 1 ? 0x00F8 : 0xE007);
        Control::paint(context, x, y, mode);
    }
};

TEST_F(UiTest, PaintEventsRepaintAllDirtyOnlyOrThePositionsOnly)
{
    CountPtr<Control> window(new Window(ScrRect(0, 0, 799, 599), 1));
    gDesktop->addChild(window);
    CountPtr<Control> a(new ModeSwatch(ScrRect(10, 10, 20, 20)));
    CountPtr<Control> b(new ModeSwatch(ScrRect(30, 10, 40, 20)));
    static_cast<Window*>(&*window)->addChild(a);
    static_cast<Window*>(&*window)->addChild(b);

    fillScreen(0x1111);
    EVT_SetEventName("Paint If Necessary");
    dispatch();
    EXPECT_EQ(pixel(15, 15), 0x1111) << "nothing before the first full paint";

    EVT_SetEventName("Paint");
    dispatch();
    // This point lies outside both swatches and shows the window's background, while the swatches
    // show the colour of an ordinary paint.
    EXPECT_EQ(pixel(400, 300), kPaintBackground);
    EXPECT_EQ(pixel(15, 15), 0xE007);
    EXPECT_EQ(pixel(35, 15), 0xE007);

    fillScreen(0x1111);
    // Only b is marked, so a partial paint must redraw (35, 15) and leave the marker colour at
    // (15, 15).
    b->setDirty(true);
    EVT_SetEventName("Paint If Necessary");
    dispatch();
    EXPECT_EQ(pixel(15, 15), 0x1111) << "clean controls are left alone";
    EXPECT_EQ(pixel(35, 15), 0xE007);

    a->setDirty(true);
    EVT_SetEventName("Paint DRO Update");
    dispatch();
    EXPECT_EQ(pixel(15, 15), 0x00F8) << "painted in the live-position mode";

    a->setDirty(true);
    gPaintScheduler.displayOff();
    // Filled after displayOff(), because that call blanks the screen and would wipe out the marker
    // colour.
    fillScreen(0x1111);
    EVT_SetEventName("Paint DRO Update");
    dispatch();
    EXPECT_EQ(pixel(15, 15), 0x1111) << "nothing while the display is off";
}

// A live value that strikes a line across the whole screen at each live paint, as the readout's
// row separators do, whether or not its value changed.
class LiveStrike : public Control {
public:
    LiveStrike() : Control(ScrRect(0, 0, 799, 599), 1) {}
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override
    {
        // The line ignores the offset and runs the full screen width in rows 300 to 302, so it
        // would cross each box unless the painting behind them keeps it out.
        context.fillRect(0, 799, 300, 302, mode == 1 ? 0x00F8 : 0xE007);
        Control::paint(context, x, y, mode);
    }
    void paintLiveBehind(DeviceContext& context, int16_t x, int16_t y) override
    {
        // Marked dirty first, because paintIfNecessary() passes over a clean control; the line is
        // thus drawn at each live paint, in mode 1.
        setDirty(true);
        paintIfNecessary(context, x, y, 1);
    }
};

// Behind the boxes the live values stay current, drawn under them: no box is struck by what they
// draw, however many stand over them, and a hidden box covers nothing. The boxes are not drawn
// again for it.
TEST_F(UiTest, TheLivePaintBehindBoxesLeavesEveryBoxAsItIs)
{
    CountPtr<Control> screen(new Window(ScrRect(0, 0, 799, 599), 1));
    static_cast<Window*>(&*screen)->addChild(CountPtr<Control>(new LiveStrike));
    gDesktop->addChild(screen);
    const struct {
        ScrRect rect;
        uint16_t colour;
        bool hidden;
    } boxes[] = {{ScrRect(100, 250, 300, 350), 0x2222, false},
                 {ScrRect(600, 280, 700, 320), 0x4444, true},
                 {ScrRect(250, 200, 500, 320), 0x3333, false}};
    for (const auto& box : boxes) {
        CountPtr<Control> window(new FillControl(box.rect, 2, box.colour, box.colour));
        window->setHidden(box.hidden);
        gDesktop->addChild(window);
    }
    EVT_SetEventName("Paint");
    dispatch();
    ScrContext context;
    gDesktop->paintAll(context, 0, 0, 0);
    // Confirms the starting picture before the live paint. The sample points are x = 160 and x =
    // 310 in row 301, which the line crosses; both avoid columns 250 to 300, where the two visible
    // boxes overlap.
    for (const auto& box : boxes)
        if (!box.hidden)
            ASSERT_EQ(pixel(box.rect.getLeft() + 60, 301), box.colour);

    EVT_SetEventName("Paint DRO Update");
    dispatch();
    EXPECT_EQ(pixel(160, 301), 0x2222);
    EXPECT_EQ(pixel(400, 301), 0x3333);
    EXPECT_EQ(pixel(50, 301), 0x00F8) << "the live line beside the boxes";
    EXPECT_EQ(pixel(650, 301), 0x00F8) << "and where a hidden box stands";
    // Column 520 lies in the gap between the box ending at 500 and the hidden one starting at 600.
    EXPECT_EQ(pixel(520, 301), 0x00F8);
}

TEST_F(UiTest, PaintKeepsTheScreenWhileAModalStateIsOpen)
{
    gDesktop->addChild(CountPtr<Control>(new FillControl(ScrRect(100, 100, 200, 200), 1, 0x2222, 0x2222)));
    fillScreen(0x1111);
    // Enters the modal state without a window. An ordinary paint then draws the controls but does
    // not clear the background, so (10, 10) keeps the marker colour.
    enterModal();
    EVT_SetEventName("Paint");
    dispatch();
    EXPECT_EQ(pixel(10, 10), 0x1111);
    EXPECT_EQ(pixel(150, 150), 0x2222);

    fillScreen(0x1111);
    EVT_SetEventName("PaintModalWindow");
    dispatch();
    EXPECT_EQ(pixel(150, 150), 0x2222);
    // Balances enterModal() above, so that the same event is tried again with no modal state and
    // must draw nothing.
    leaveModal();

    fillScreen(0x1111);
    EVT_SetEventName("PaintModalWindow");
    dispatch();
    EXPECT_EQ(pixel(150, 150), 0x1111) << "nothing without a modal state";
}

}  // namespace
