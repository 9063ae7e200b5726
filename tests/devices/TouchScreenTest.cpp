/*
 * Tests the way of a touch from sample to handler: raw panel values become pixels, the offsets
 * grid corrects them, the sample is classed as down, drag or up, and a handler is chosen by its
 * rectangle. Most tests post samples and let processInputEvents deliver them, while those for
 * conversion and correction call the touch manager directly. Handlers append to a shared list
 * under the number given as their user pointer. The fake clock decides when a drag counts and when
 * the cursor goes away.
 */
#include "DeviceFixture.h"

#include "misc/SetupSettings.h"
#include "storage/SramApi.h"
#include "support/TestSupport.h"

#include <cstring>

namespace {

struct Touch {
    int32_t handler;
    int32_t action;
    int32_t x;
    int32_t y;
    bool operator==(const Touch& o) const { return handler == o.handler && action == o.action && x == o.x && y == o.y; }
};
std::vector<Touch> gScreenTouches;

void record(void* user, int32_t action, TouchSample* s)
{
    gScreenTouches.push_back({int32_t(reinterpret_cast<intptr_t>(user)), action, s->x, s->y});
}

void* touchTag(intptr_t n) { return reinterpret_cast<void*>(n); }

// The screen flag marks the coordinates as pixels already, so no conversion is applied to them.
TouchSample screenSample(int x, int y, bool down = true)
{
    TouchSample s;
    s.x = x;
    s.y = y;
    s.down = down;
    s.screen = true;
    return s;
}

// The screen flag keeps its default here, and the sample is taken as raw panel values.
TouchSample rawSample(int x, int y)
{
    TouchSample s;
    s.x = x;
    s.y = y;
    s.down = true;
    return s;
}

// Writes the lowest byte first: 4500, hex 1194, becomes 94 11 00 00. The cast to unsigned makes
// the shift well defined for negative offsets too.
void putLe32(uint8_t* p, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(uint32_t(v) >> (8 * i));
}

// A rows x cols grid with the given spacing from (0, 0), every point with the same offsets.
std::vector<uint8_t> uniformGrid(int rows, int cols, int spacing, int dx, int dy)
{
    // Always the full grid size, however few points are used, because the functions that take the
    // grid get only a pointer and no length. The unused tail stays zero.
    std::vector<uint8_t> g(TsManager::kGridBytes, 0);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // Each point takes 16 bytes, four each for x, y, dx and dy, stored row by row. With
            // four columns, row 1 and column 1 is point 5, at byte 80.
            uint8_t* p = g.data() + 16 * (r * cols + c);
            putLe32(p, c * spacing);
            putLe32(p + 4, r * spacing);
            putLe32(p + 8, dx);
            putLe32(p + 12, dy);
        }
    return g;
}

class TouchScreenTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        ASSERT_TRUE(initializeHardware());
        gScreenTouches.clear();
    }
    // Posts an up first, so that the sample counts as a new touch and not as a drag of the one
    // before. If nothing was down, that up is simply discarded.
    void down(const TouchSample& s)
    {
        TouchSample up = s;
        up.down = false;
        postTouchEvent(up);
        postTouchEvent(s);
        processInputEvents();
    }
};

TEST_F(TouchScreenTest, rawPanelValuesConvertToScreenPixels)
{
    // Raw values fall as pixels rise, and the 3600 steps from 3800 down to 200 span the screen.
    // Raw 2000 gives 1800 * 800 / 3600 = 400 across, and raw 3000 gives 800 * 600 / 3600 = 133
    // down, with the fraction dropped. Raw 200 gives 800, one past the last pixel column.
    struct Case {
        int32_t rawX, rawY, x, y;
    } cases[] = {
        {3800, 3800, 0, 0}, {200, 200, 800, 600}, {3801, 3800, 0, 0}, {2000, 2000, 400, 300}, {3799, 3000, 0, 133},
    };
    for (const Case& c : cases) {
        TouchSample s = rawSample(c.rawX, c.rawY);
        gTsManager->convertPoint(s);
        EXPECT_EQ(s.x, c.x) << c.rawX;
        EXPECT_EQ(s.y, c.y) << c.rawY;
    }
    TouchSample pixels = screenSample(3000, 3000);
    gTsManager->convertPoint(pixels);
    EXPECT_EQ(pixels.x, 3000);  // Screen pixels are left alone.
}

TEST_F(TouchScreenTest, theOffsetsGridCorrectsPointsInsideIt)
{
    int32_t x = 150, y = 250;
    gTsManager->correctPoint(x, y);  // The all-zero grid of construction.
    EXPECT_EQ(x, 150);
    EXPECT_EQ(y, 250);

    std::vector<uint8_t> grid = uniformGrid(4, 4, 100, 10, 0);
    // The sizes are passed as two less than the real ones, so 2 and 2 mean 4 by 4. With a spacing
    // of 100 the grid covers 0 to 300, both ends included; a point at 301 on either axis is left
    // entirely alone.
    setTouchOffsets(grid.data(), 2, 2);
    struct Case {
        int32_t x, y, wantX, wantY;
    } cases[] = {{0, 0, 10, 0},        {150, 250, 160, 250}, {299, 299, 309, 299},
                 {300, 300, 310, 300}, {301, 10, 301, 10},   {10, 301, 10, 301}};
    for (const Case& c : cases) {
        int32_t px = c.x, py = c.y;
        gTsManager->correctPoint(px, py);
        EXPECT_EQ(px, c.wantX) << c.x << "," << c.y;
        EXPECT_EQ(py, c.wantY) << c.x << "," << c.y;
    }
}

// Storing the calibration hands nothing over; the hand-over after it gives the touch screen the
// stored grid and pressure. Without a touch screen the refusal is logged and the values stay stored.
TEST_F(TouchScreenTest, theStoredCalibrationReachesTheTouchScreenWhenHandedOver)
{
    SetupSettings& settings = *gSetupSettings;
    // Stored in the same way, as two less than the count: 3 stands for the five rows checked
    // below.
    settings.setTsGridRows(3);
    settings.setTsGridCols(3);
    const std::vector<uint8_t> grid = uniformGrid(5, 5, 100, 10, 0);
    settings.setTsOffsets(grid.data());
    settings.setTsPressure(4500);
    int32_t x = 150, y = 250;
    gTsManager->correctPoint(x, y);
    EXPECT_EQ(x, 150) << "storing hands nothing over";
    EXPECT_NE(gTouchScreenDevice->pressure(), 4500);

    EXPECT_TRUE(applyTouchSettings());
    gTsManager->correctPoint(x, y);
    EXPECT_EQ(x, 160);
    EXPECT_EQ(gTsManager->rows(), 5);
    EXPECT_EQ(gTouchScreenDevice->pressure(), 4500);

    // Takes the touch screen away but leaves the settings store open, so the stored pressure can
    // still be read at the end.
    shutdownHardware();
    LogCapture log;
    EXPECT_FALSE(applyTouchSettings());
    EXPECT_TRUE(log.contains("Unable to write settings to hardware"));
    EXPECT_EQ(sramRead(1, "TsPressure", int32_t(0)), 4500);
}

TEST_F(TouchScreenTest, correctionInterpolatesBetweenGridPoints)
{
    std::vector<uint8_t> grid = uniformGrid(4, 4, 100, 0, 0);
    // dy grows along x in the first cell: 0 at x 0, 20 at x 100.
    putLe32(grid.data() + 16 * 1 + 12, 20);
    // Points 1 and 5 are the two right-hand corners of the first cell. Giving both the same dy
    // makes the correction there depend on x alone.
    putLe32(grid.data() + 16 * 5 + 12, 20);
    setTouchOffsets(grid.data(), 2, 2);
    // x = 25 is a quarter of the way across the cell, so dy is a quarter of 20, and y goes from 40
    // to 45.
    int32_t x = 25, y = 40;
    gTsManager->correctPoint(x, y);
    EXPECT_EQ(x, 25);
    EXPECT_EQ(y, 45);
}

TEST_F(TouchScreenTest, aGridWithBadDimensionsIsReplacedByZeros)
{
    std::vector<uint8_t> grid = uniformGrid(4, 4, 100, 10, 10);
    // Refused sizes leave a 4 by 4 grid of zeros, not the grid accepted before. The 6 by 6 case
    // reads bytes laid out for four columns with a longer row, so only whether the point moved is
    // checked.
    struct Case {
        int32_t rowsLess2, colsLess2, rows, cols;
        bool corrects;
    } cases[] = {
        {2, 2, 4, 4, true}, {4, 4, 6, 6, true}, {5, 2, 4, 4, false}, {2, 1, 4, 4, false}, {-3, 2, 4, 4, false}};
    for (const Case& c : cases) {
        setTouchOffsets(grid.data(), c.rowsLess2, c.colsLess2);
        EXPECT_EQ(gTsManager->rows(), c.rows);
        EXPECT_EQ(gTsManager->cols(), c.cols);
        int32_t x = 50, y = 50;
        gTsManager->correctPoint(x, y);
        EXPECT_EQ(x != 50, c.corrects) << c.rowsLess2 << "," << c.colsLess2;
    }
    setTouchOffsets(nullptr, 2, 2);  // No bytes: zeros.
    int32_t x = 50, y = 50;
    gTsManager->correctPoint(x, y);
    EXPECT_EQ(x, 50);
}

TEST_F(TouchScreenTest, theNewestHandlerHoldingThePointCapturesTheTouchAndItsDrags)
{
    registerTouchHandler(0, 400, 0, 300, record, touchTag(1));
    registerTouchHandler(200, 799, 100, 599, record, touchTag(2));
    down(screenSample(300, 200));  // Overlap: the later registration.
    // A drag counts only when more than 100 ms have passed since the last accepted sample, so 101
    // is the shortest wait that works.
    mHost.advanceClock(101);
    postTouchEvent(screenSample(50, 20));  // A drag outside its rectangle still goes to it.
    processInputEvents();
    down(screenSample(10, 10));
    down(screenSample(700, 50));  // Outside every rectangle.
    mHost.advanceClock(101);
    // A drag goes only to the handler that captured the touch. The touch at (700, 50) was captured
    // by none, so nobody is called, although this point lies in both rectangles.
    postTouchEvent(screenSample(310, 210));
    processInputEvents();
    EXPECT_EQ(gScreenTouches, (std::vector<Touch>{{2, 0, 300, 200}, {2, 2, 50, 20}, {1, 0, 10, 10}}));
    EXPECT_EQ(gTsManager->capturedHandler(), 0);
}

TEST_F(TouchScreenTest, rawTouchesAreConvertedBeforeHitTesting)
{
    registerTouchHandler(390, 410, 290, 310, record, touchTag(1));
    // The raw point is outside the small rectangle; only its converted position, (400, 300), is
    // inside.
    down(rawSample(2000, 2000));
    EXPECT_EQ(gScreenTouches, (std::vector<Touch>{{1, 0, 400, 300}}));
}

TEST_F(TouchScreenTest, samplesAreClassifiedAndDragsThinned)
{
    // Each sample is read straight from the ring, so only the classing is checked. The drag
    // discarded at 100 ms does not restart the interval, or the one a millisecond later would be
    // discarded too.
    struct Post {
        uint32_t advance;
        bool down;
        int32_t kind;  // -1: discarded
    } posts[] = {
        {0, false, -1},  // up after up
        {0, true, InputEvent::TouchDown},
        {100, true, -1},                   // a drag 100 ms after the down
        {1, true, InputEvent::TouchDrag},  // 101 ms
        {50, true, -1},
        {0, false, InputEvent::TouchUp},
        {0, false, -1},
    };
    for (const Post& p : posts) {
        mHost.advanceClock(p.advance);
        postTouchEvent(screenSample(5, 5, p.down));
        InputEvent e;
        bool got = readInputEvent(e);
        EXPECT_EQ(got, p.kind >= 0) << p.advance << " " << p.down;
        if (got) {
            EXPECT_EQ(e.kind, p.kind);
        }
        // The flag follows every sample, including those that were discarded.
        EXPECT_EQ(isTouchDown(), p.down);
    }
}

TEST_F(TouchScreenTest, aFullRingDiscardsTheSampleButKeepsItsDownFlag)
{
    for (int i = 0; i < 3; ++i)
        postKeyEvent(4, true);
    postTouchEvent(screenSample(5, 5, true));
    EXPECT_TRUE(isTouchDown());
    gInputEvents.clear();
    // If the class went by the down flag, this would be a drag too soon after the first and be
    // discarded. It goes by the samples that entered the ring.
    postTouchEvent(screenSample(5, 5, true));  // Still a touch-down: the lost one never entered.
    InputEvent e;
    ASSERT_TRUE(readInputEvent(e));
    EXPECT_EQ(e.kind, InputEvent::TouchDown);
}

TEST_F(TouchScreenTest, theCursorIsDrawnClippedAndRestoredAfterASecond)
{
    screenFillRect(0, 580, 20, 599, 0x1234);
    registerTouchHandler(0, 799, 0, 599, record, touchTag(1));
    // The arms reach four pixels each way, so around (2, 597) they are cut off at the left and
    // bottom edges. They cover x 0 to 6 and y 593 to 599, which makes x 7 and y 592 the first
    // pixels left as they were.
    down(screenSample(2, 597));
    for (int x = 0; x <= 6; ++x)
        EXPECT_EQ(pixel(x, 597), TsManager::kCursorColor) << x;
    for (int y = 593; y <= 599; ++y)
        EXPECT_EQ(pixel(2, y), TsManager::kCursorColor) << y;
    EXPECT_EQ(pixel(7, 597), 0x1234);
    EXPECT_EQ(pixel(2, 592), 0x1234);

    // At exactly 1000 ms the cursor stays; it takes more than that, and an idle tick, to remove
    // it.
    mHost.advanceClock(1000);
    runIdleCallbacks();
    EXPECT_TRUE(gTsManager->isCursorShown());
    mHost.advanceClock(1);
    runIdleCallbacks();
    EXPECT_FALSE(gTsManager->isCursorShown());
    for (int x = 0; x <= 6; ++x)
        EXPECT_EQ(pixel(x, 597), 0x1234) << x;
    EXPECT_EQ(pixel(2, 597), 0x1234);  // The centre was saved twice.
}

TEST_F(TouchScreenTest, noCursorWhenDisabledOrTheDisplayIsOffButTheTouchStillArrives)
{
    screenFillRect(100, 100, 120, 120, 0x4321);
    registerTouchHandler(0, 799, 0, 599, record, touchTag(1));
    showTouchCursor(false);
    down(screenSample(110, 110));
    EXPECT_EQ(pixel(110, 110), 0x4321);
    showTouchCursor(true);
    // Changes the fake's state directly, so the display counts as off without going through the
    // switch.
    mToolkit.displayOn_ = false;
    down(screenSample(110, 110));
    EXPECT_EQ(pixel(110, 110), 0x4321);
    mToolkit.displayOn_ = true;
    EXPECT_EQ(gScreenTouches.size(), 2u);
}

TEST_F(TouchScreenTest, aNewTouchErasesTheOldCursorFirst)
{
    screenFillRect(0, 0, 799, 599, 0x0101);
    // No handler is registered in this test: the cursor is drawn whether or not anyone takes the
    // touch.
    down(screenSample(100, 100));
    down(screenSample(300, 300));
    // The clock has not moved, so the old cursor was removed by the second touch and not by its
    // time-out.
    EXPECT_EQ(pixel(100, 100), 0x0101);
    EXPECT_EQ(pixel(300, 300), TsManager::kCursorColor);
}

TEST_F(TouchScreenTest, handlerIdsCountUpAndRemovalTakesOnlyThatHandler)
{
    int32_t a = registerTouchHandler(0, 799, 0, 599, record, touchTag(1));
    int32_t b = registerTouchHandler(0, 799, 0, 599, record, touchTag(2));
    EXPECT_EQ(b, a + 1);
    unregisterTouchHandler(b);
    // An id that was never given out is ignored.
    unregisterTouchHandler(99);
    down(screenSample(1, 1));
    // Both handlers cover the whole screen and the later one would win, so the touch reaching
    // handler 1 shows that only the other was removed.
    EXPECT_EQ(gScreenTouches, (std::vector<Touch>{{1, 0, 1, 1}}));
    EXPECT_TRUE(setTouchPressure(6000));
    EXPECT_EQ(gTouchScreenDevice->pressure(), 6000);
}

}  // namespace
