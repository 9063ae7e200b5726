/*
 * Exercises the base control and some helpers: distance to a point, invalidation, painting only
 * when dirty, copying, hiding, a filled control and fetching a bitmap through a command. Tests of
 * plain geometry and state need no fixture, while those that paint, watch paint events or run
 * commands use the toolkit's. A new control starts dirty, so tests clear the flag first where they
 * want to see what sets it.
 */
#include "UiFixture.h"

#include "graphicsapi/core/ScrBitmap.h"
#include "ui/Control.h"
#include "ui/FillControl.h"

namespace {

struct DistanceCase {
    const char* name;
    int x, y;
    uint32_t expected;
};

// Rectangle (10, 20)-(30, 40).
const DistanceCase kDistances[] = {
    {"inside", 15, 25, 0},
    {"top left corner", 10, 20, 0},
    {"bottom right corner", 30, 40, 0},
    {"right edge", 30, 33, 0},
    {"three left four up", 7, 16, 5},
    {"diagonal off corner", 31, 41, 1},
    {"far left", 0, 30, 10},
    {"below", 20, 52, 12},
};

// The edges belong to the rectangle, and the distance is cut to a whole number: (31, 41) is one
// off each way, so 1.41 gives 1, while (7, 16) is 3 and 4 off and gives 5.
TEST(ControlDistance, TruncatedEuclideanToTheRectangle)
{
    Control control(ScrRect(10, 20, 30, 40), 1);
    for (const DistanceCase& c : kDistances)
        EXPECT_EQ(control.distanceTo(ScrPoint(c.x, c.y)), c.expected) << c.name;
}

class NoInvalidate : public Control {
public:
    using Control::Control;
    bool acceptsInvalidate() override { return false; }
};

struct InvalidateCase {
    const char* name;
    ScrRect area;
    // Added to the control's rectangle, not to the area.
    int16_t dx, dy;
    bool dirty;
};

// Offsets of 100 move the control to (110, 120)-(130, 140), which meets the third area and misses
// the fourth. Edges count as inside, so an area ending at x 10 touches and one ending at 9 does
// not.
TEST(ControlInvalidate, MarksDirtyOnlyWhenTheMovedRectangleMeetsTheArea)
{
    const InvalidateCase cases[] = {
        {"shares the top left corner pixel", ScrRect(0, 0, 10, 20), 0, 0, true},
        {"ends one pixel before", ScrRect(0, 0, 9, 20), 0, 0, false},
        {"moved onto the area", ScrRect(110, 120, 115, 125), 100, 100, true},
        {"moved away from the area", ScrRect(10, 20, 30, 40), 100, 100, false},
    };
    for (const InvalidateCase& c : cases) {
        Control control(ScrRect(10, 20, 30, 40), 1);
        control.setDirty(false);
        control.invalidateRect(c.area, c.dx, c.dy);
        EXPECT_EQ(control.isDirty(), c.dirty) << c.name;
    }
    NoInvalidate refusing(ScrRect(10, 20, 30, 40), 1);
    refusing.setDirty(false);
    // The area covers the whole control, so only the refusal can keep the flag clear.
    refusing.invalidateRect(ScrRect(0, 0, 799, 599), 0, 0);
    EXPECT_FALSE(refusing.isDirty());
}

// Counts its paints, so that paintIfNecessary's choice shows.
class CountingControl : public Control {
public:
    using Control::Control;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override
    {
        ++paints;
        lastX = x;
        lastMode = mode;
        Control::paint(context, x, y, mode);
    }
    int paints = 0;
    int lastX = 0;
    int lastMode = -1;
};

TEST_F(UiTest, PaintIfNecessaryPaintsOnlyDirtyControlsAndClearsFirst)
{
    CountingControl control(ScrRect(0, 0, 10, 10), 1);
    ScrContext context;
    // The new control is still dirty, so this call paints and clears the flag; the second call
    // finds it clear and leaves the count at 1.
    control.paintIfNecessary(context, 5, 0, 1);
    EXPECT_EQ(control.paints, 1);
    EXPECT_EQ(control.lastMode, 1);
    EXPECT_FALSE(control.isDirty());
    control.paintIfNecessary(context, 5, 0, 0);
    EXPECT_EQ(control.paints, 1);
}

TEST(ControlBasics, DefaultsFullScreenAndCopies)
{
    Control plain;
    EXPECT_EQ(*plain.getRect(), ScrRect(-1, -1, -1, -1));
    // Both edges are included, so a rectangle from -1 to -1 is one pixel wide.
    EXPECT_EQ(plain.getRect()->getWidth(), 1);
    EXPECT_TRUE(plain.isDirty());
    EXPECT_FALSE(plain.isFullScreen());
    EXPECT_TRUE(Control(ScrRect(0, 0, 799, 599), 1).isFullScreen());
    EXPECT_FALSE(Control(ScrRect(0, 0, 800, 600), 1).isFullScreen());

    Control source(ScrRect(1, 2, 3, 4), 7);
    source.setOrigin(50, 60);
    source.setFocus(true);
    // The opposite of a new control's flag, so the copy must have taken it over.
    source.setDirty(false);
    Control copy(source);
    EXPECT_EQ(*copy.getRect(), ScrRect(1, 2, 3, 4));
    EXPECT_EQ(copy.getId(), 7);
    EXPECT_EQ(copy.getOriginX(), 50);
    EXPECT_TRUE(copy.hasFocus());
    EXPECT_FALSE(copy.isDirty());
}

TEST_F(UiTest, HideClearsFocusAndShowDoesNotRestoreIt)
{
    Control control(ScrRect(0, 0, 10, 10), 1);
    control.setFocus(true);
    control.setDirty(false);
    control.hide();
    EXPECT_TRUE(control.isHidden());
    EXPECT_FALSE(control.hasFocus());
    EXPECT_TRUE(control.isDirty());
    control.show();
    EXPECT_FALSE(control.isHidden());
    EXPECT_FALSE(control.hasFocus());
    // Hiding flushes but counts no request of its own.
    EXPECT_TRUE(takePaintEvents().empty());
}

TEST_F(UiTest, FillControlDrawsItsFrameOnlyWhenTheColoursDiffer)
{
    fillScreen(0x1111);
    FillControl framed(ScrRect(10, 10, 20, 20), 1, 0xFFFF, 0x00F8);
    FillControl plain(ScrRect(30, 10, 40, 20), 2, 0xFFFF, 0xFFFF);
    ScrContext context;
    // The x argument is added to the rectangle, so the frame's left edge lands at 110 and its
    // right edge at 120.
    framed.paint(context, 100, 0, 0);
    plain.paint(context, 100, 0, 0);
    EXPECT_EQ(pixel(110, 10), 0x00F8);
    EXPECT_EQ(pixel(120, 20), 0x00F8);
    EXPECT_EQ(pixel(115, 15), 0xFFFF);
    EXPECT_EQ(pixel(130, 10), 0xFFFF);
    EXPECT_EQ(pixel(109, 10), 0x1111);
    EXPECT_FALSE(framed.isDirty());

    FillControl hidden(ScrRect(50, 10, 60, 20), 3, 0xFFFF, 0x00F8);
    hidden.setHidden(true);
    hidden.paint(context, 100, 0, 0);
    EXPECT_EQ(pixel(155, 15), 0x1111);
    EXPECT_TRUE(hidden.isDirty());
}

ScrBitmap gAnswerBitmap = {2, 2, 0, nullptr};

int32_t answerBitmap(ParamList& input, ParamList& output, ParamList&)
{
    // Slot 0 carries the bitmap and slot 1 the name of the paint command; both outlive the call,
    // as the fetch hands the bitmap's address back.
    output.setPointer(0, &gAnswerBitmap);
    output.setPointer(1, "Test Paint");
    return 0;
}

TEST_F(UiTest, FetchBitmapByCommandReadsTheAnswerOrLogsABadOne)
{
    CMD_Register("Test Bitmap", answerBitmap);
    QuickString paintCommand("unchanged");
    // An empty command name gives null and leaves the caller's paint command as it was.
    EXPECT_EQ(fetchBitmapByCommand(3, QuickString(), paintCommand), nullptr);
    EXPECT_EQ(std::string(paintCommand.c_str()), "unchanged");

    EXPECT_EQ(fetchBitmapByCommand(3, QuickString("Test Bitmap"), paintCommand), &gAnswerBitmap);
    EXPECT_EQ(std::string(paintCommand.c_str()), "Test Paint");

    // The capture has to stand before the first request, as only that one writes a line.
    LogCapture log;
    EXPECT_EQ(fetchBitmapByCommand(3, QuickString("Test Silent"), paintCommand), nullptr);
    EXPECT_EQ(fetchBitmapByCommand(3, QuickString("Test Silent"), paintCommand), nullptr);
    int lines = 0;
    for (const std::string& line : log.lines())
        lines += line.find("Test Silent") != std::string::npos;
    EXPECT_EQ(lines, 1) << "a faulty command asked twice is logged once";
}

}  // namespace
