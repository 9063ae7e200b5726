/*
 * Checks the path of a part view from direction to pixels. setViewDirection fixes the screen axes
 * and the target rectangle, the add calls project points, grow gViewBounds and append to the
 * global queue, and renderPartView scales those bounds to the rectangle and plots through the
 * drawer. Queue and bounds are shared by the whole program, so a test that uses them first sets a
 * view, directly or through lookDownZ or pixelView, which discards what an earlier test left. The
 * raster tests set the bounds by hand and queue raw primitives, so expected pixels can be written
 * as literal numbers. The calcRatio tests need no view.
 */
#include "graphicsapi/partview/PartView.h"

#include "PartViewFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace partviewtest;
using PixelSet = std::set<std::pair<int32_t, int32_t>>;

// One input direction with the unit vectors expected from it: d is the normalized direction, u the
// horizontal axis and v the vertical axis.
struct BasisCase {
    const char* name;
    Data3 direction;
    Data3 d;
    Data3 u;
    Data3 v;
};

TEST(ViewBasisTest, DirectionsGiveTheirScreenAxes)
{
    // In these rows v equals d cross u. For alongY, (0, 1, 0) cross (-1, 0, 0) gives (0, 0, 1). A
    // zero vector and one of length 1e-13 have no usable direction and end up with the axes of
    // alongX.
    const BasisCase cases[] = {
        {"alongZ", {0, 0, 1}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {"againstZ", {0, 0, -1}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
        {"longAlongZ", {0, 0, 5}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {"alongX", {3, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"alongY", {0, 2, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
        {"zeroFallsBackToX", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"tooShortFallsBackToX", {0, 1e-13, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    };
    for (const BasisCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDraw drawer;
        // setViewDirection takes its argument by reference and writes the normalized direction
        // back, so the test passes a copy and checks it afterwards: (0, 0, 5) must come back as
        // (0, 0, 1).
        Data3 direction = c.direction;
        // Four different numbers, so that an exchange of left and top or of width and height would
        // show.
        setViewDirection(drawer, direction, 10, 20, 300, 200);
        expectVec(direction, c.d.x(), c.d.y(), c.d.z());
        expectVec(drawer.getDirection(), c.d.x(), c.d.y(), c.d.z());
        expectVec(drawer.getHorizontal(), c.u.x(), c.u.y(), c.u.z());
        expectVec(drawer.getVertical(), c.v.x(), c.v.y(), c.v.z());
        EXPECT_EQ(drawer.getLeft(), 10);
        EXPECT_EQ(drawer.getTop(), 20);
        EXPECT_EQ(drawer.getWidth(), 300);
        EXPECT_EQ(drawer.getHeight(), 200);
    }
}

TEST(ViewBasisTest, ProjectionIsMinusTheComponentsAlongUAndV)
{
    const Data3 directions[] = {{0, 0, 1}, {1, 1, 1}, {-2, 0.5, 3}, {0.3, -4, -1}, {0, 0, -1}};
    const Data3 points[] = {{0, 0, 0}, {1, 2, 3}, {-7, 0.25, 11}, {100, -50, 2}};
    for (const Data3& dir : directions) {
        RecordingDraw drawer;
        // The table entry is constant and not of unit length; the copy is normalized by the call,
        // and the dot product with u below relies on that.
        Data3 d = dir;
        setViewDirection(drawer, d, 0, 0, 100, 100);
        const Data3& u = drawer.getHorizontal();
        const Data3& v = drawer.getVertical();
        EXPECT_NEAR(u.dot(d), 0.0, 1e-12);
        EXPECT_NEAR(u.length(), 1.0, 1e-12);
        EXPECT_NEAR(v.length(), 1.0, 1e-12);
        EXPECT_NEAR(u.z(), 0.0, 1e-12);  // the horizontal axis stays level
        for (const Data3& p : points) {
            auto [x, y] = projected(p, drawer);
            EXPECT_NEAR(x, -p.dot(u), 1e-9);
            EXPECT_NEAR(y, -p.dot(v), 1e-9);
        }
    }
}

TEST(ViewBasisTest, AlongZPlusXIsLeftAndPlusYIsUp)
{
    RecordingDraw drawer;
    lookDownZ(drawer);
    // For this view u is (1, 0, 0) and v is (0, 1, 0). Projection negates the components, so a
    // point one unit along +x lands at view x = -1.
    auto [x1, y1] = projected(Data3(1, 0, 0), drawer);
    auto [x2, y2] = projected(Data3(0, 1, 0), drawer);
    EXPECT_DOUBLE_EQ(x1, -1.0);
    EXPECT_DOUBLE_EQ(y1, 0.0);
    EXPECT_DOUBLE_EQ(x2, 0.0);
    EXPECT_DOUBLE_EQ(y2, -1.0);  // screen y grows downwards
}

TEST(ViewBoundsTest, FirstPointOpensATinyBoxAndLaterPointsGrowIt)
{
    RecordingDraw drawer;
    lookDownZ(drawer);
    EXPECT_FALSE(gViewBounds.valid);
    double out[2];
    // With true as the last argument the point is projected without touching the bounds, with
    // false it also enters them. The same point is passed both ways to show that only the flag
    // differs.
    projectToView(Data3(-2, -3, 0), drawer, out, true);
    EXPECT_FALSE(gViewBounds.valid);

    projectToView(Data3(-2, -3, 0), drawer, out, false);
    ASSERT_TRUE(gViewBounds.valid);
    // The point projects to (2, 3). The box opens 0.0001 to each side of it, so even a single
    // point gives a width and height above zero to scale by.
    EXPECT_DOUBLE_EQ(gViewBounds.minX, 2 - 0.0001);
    EXPECT_DOUBLE_EQ(gViewBounds.maxX, 2 + 0.0001);
    EXPECT_DOUBLE_EQ(gViewBounds.minY, 3 - 0.0001);
    EXPECT_DOUBLE_EQ(gViewBounds.maxY, 3 + 0.0001);

    // The point projects to (10, -1). The true flag here asks for a margin of one unit, giving
    // maxX = 10 + 1 and minY = -1 - 1, while maxY keeps its old value because -1 + 1 is smaller.
    addViewPoint(Data3(-10, 1, 0), 0, drawer, true);
    EXPECT_DOUBLE_EQ(gViewBounds.maxX, 11.0);
    EXPECT_DOUBLE_EQ(gViewBounds.minY, -2.0);
    EXPECT_DOUBLE_EQ(gViewBounds.maxY, 3 + 0.0001);

    // A new view forgets the bounds and the queue.
    ASSERT_EQ(queued().size(), 1u);
    lookDownZ(drawer);
    EXPECT_FALSE(gViewBounds.valid);
    EXPECT_TRUE(queued().empty());
}

TEST(ViewBoundsTest, AddingCallsQueueTheirPrimitives)
{
    RecordingDraw drawer;
    lookDownZ(drawer);
    addViewPoint(Data3(1, 2, 3), kViewRed, drawer, false);
    addViewLine(Data3(0, 0, 0), Data3(-4, 0, 0), kViewBlue, drawer);
    addDashedViewLine(Data3(0, 0, 0), Data3(0, -4, 0), kViewGreen, drawer);
    std::vector<DrawPrimitive> q = queued();
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0].type, kViewDot);
    EXPECT_EQ(q[0].color, kViewRed);
    // A dot stores its projected x and y; a line stores x and y of its start, then x and y of its
    // end.
    EXPECT_DOUBLE_EQ(q[0].data[0], -1.0);
    EXPECT_DOUBLE_EQ(q[0].data[1], -2.0);
    EXPECT_EQ(q[1].type, kViewLine);
    EXPECT_DOUBLE_EQ(q[1].data[2], 4.0);
    EXPECT_EQ(q[2].type, kViewDashedLine);
    EXPECT_DOUBLE_EQ(q[2].data[3], 4.0);
    // The dot at x = -1 came first and opened the box with the 0.0001 allowance. The line end at x
    // = 4 only extends it, so maxX is exactly 4.
    EXPECT_DOUBLE_EQ(gViewBounds.minX, -1.0001);
    EXPECT_DOUBLE_EQ(gViewBounds.maxX, 4.0);
}

// Builds the pixels of a dot from half-heights: rows[i] is how far the columns at distance i from
// the centre reach up and down. For {2, 2, 1} the columns hold 3, 5, 5, 5 and 3 pixels, 21
// together.
PixelSet dotPattern(int32_t x, int32_t y, const std::vector<int32_t>& rows)
{
    PixelSet s;
    int32_t radius = static_cast<int32_t>(rows.size()) - 1;
    for (int32_t dx = -radius; dx <= radius; ++dx)
        for (int32_t dy = -rows[std::abs(dx)]; dy <= rows[std::abs(dx)]; ++dy)
            s.emplace(x + dx, y + dy);
    return s;
}

TEST(RenderPartViewTest, SingleDotLandsInTheCentreOfTheRectangle)
{
    // A rectangle of 200 by 100 at (100, 50) has its centre at (200, 100), which differs from half
    // its size, so a forgotten offset would be noticed.
    RecordingDraw drawer;
    Data3 d(0, 0, 1);
    setViewDirection(drawer, d, 100, 50, 200, 100);
    addViewPoint(Data3(7, -3, 2), kViewRed, drawer, false);
    renderPartView(drawer);
    EXPECT_EQ(drawer.eraseAllCalls, 1);
    ASSERT_FALSE(drawer.plots.empty());
    // The pattern is symmetric, so the mean of its pixels is its centre.
    int64_t sx = 0, sy = 0;
    for (const Plot& p : drawer.plots) {
        sx += p.x;
        sy += p.y;
    }
    int32_t cx = static_cast<int32_t>(sx / static_cast<int64_t>(drawer.plots.size()));
    int32_t cy = static_cast<int32_t>(sy / static_cast<int64_t>(drawer.plots.size()));
    EXPECT_NEAR(cx, 200, 1);
    EXPECT_NEAR(cy, 100, 1);
    // The pattern is laid around the measured centre, so the one pixel of rounding allowed above
    // does not disturb the comparison of the shape.
    EXPECT_EQ(drawer.pixels(), dotPattern(cx, cy, {4, 4, 3, 3, 1}));
    // The pixel set hides repeats, so the raw count is needed too: 9 + 2 * (9 + 7 + 7 + 3) = 61.
    EXPECT_EQ(drawer.plots.size(), 61u);  // each pixel of the dot once
    for (const Plot& p : drawer.plots)
        EXPECT_EQ(p.color, kViewRed);
}

TEST(RenderPartViewTest, HorizontalLineIsScaledByWidthAndCentredVertically)
{
    RecordingDraw drawer;
    Data3 d(0, 0, 1);
    setViewDirection(drawer, d, 20, 40, 200, 100);
    addViewLine(Data3(0, 5, 0), Data3(-10, 5, 0), 0, drawer);
    renderPartView(drawer);
    PixelSet pixels = drawer.pixels();
    ASSERT_FALSE(pixels.empty());
    // The box is 0.0002 high: the width sets the scale and the line sits half-way down.
    for (const auto& [x, y] : pixels)
        EXPECT_NEAR(y, 40 + 50, 1) << x;
    // The line runs from view x = 0 to 10 while the bounds begin at -0.0001. At about 20 pixels
    // per unit that is a shift of 0.002, which leaves the first pixel on the left edge.
    EXPECT_EQ(pixels.begin()->first, 20);
    EXPECT_GE(pixels.rbegin()->first, 218);
    EXPECT_LE(pixels.rbegin()->first, 220);
}

TEST(RenderPartViewTest, SecondRenderErasesAndDrawsTheSamePixels)
{
    RecordingDraw drawer;
    lookDownZ(drawer, 0, 0, 80);
    addViewLine(Data3(0, 0, 0), Data3(3, 1, 0), 0, drawer);
    addViewPoint(Data3(1, 1, 1), 0, drawer, true);
    renderPartView(drawer);
    // Rendering must leave queue and bounds as they were. Comparing the plot vectors also fixes
    // the order and the colours, not just the set of pixels.
    std::vector<Plot> first = drawer.plots;
    drawer.plots.clear();
    renderPartView(drawer);
    EXPECT_EQ(drawer.eraseAllCalls, 2);
    EXPECT_EQ(drawer.plots, first);
}

TEST(RenderPartViewTest, NothingToScaleDrawsNothingButStillErases)
{
    const char* names[] = {"emptyQueue", "onlyStampsQueued", "zeroWidth"};
    // The first two cases leave the bounds invalid, the second because queue appends a primitive
    // without projecting it. The third has valid bounds but a rectangle of width 0, so no scale
    // can be formed.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        RecordingDraw drawer;
        Data3 d(0, 0, 1);
        setViewDirection(drawer, d, 0, 0, i == 2 ? 0 : 100, 100);
        if (i == 1)
            queue(kViewStamp, {1, 1, 1, 1});
        if (i == 2)
            addViewLine(Data3(0, 0, 0), Data3(1, 1, 0), 0, drawer);
        renderPartView(drawer);
        EXPECT_EQ(drawer.eraseAllCalls, 1);
        EXPECT_TRUE(drawer.plots.empty());
    }
}

TEST(RasterTest, LineIsBresenhamWithBothEnds)
{
    RecordingDraw drawer;
    pixelView(drawer);
    // The slope is 2/5, so y runs through 0, 0.4, 0.8, 1.2, 1.6 and 2, which round to 0, 0, 1, 1,
    // 2 and 2. The second line has no length and must still give its one pixel.
    queue(kViewLine, {0, 0, 5, 2});
    queue(kViewLine, {30, 30, 30, 30});
    renderPartView(drawer);
    std::vector<Plot> expected = {{0, 0, 1}, {1, 0, 1}, {2, 1, 1}, {3, 1, 1}, {4, 2, 1}, {5, 2, 1}, {30, 30, 1}};
    EXPECT_EQ(drawer.plots, expected);
}

TEST(RasterTest, SteepAndBackwardLinesReachTheirEnds)
{
    // A steep line, a flat one running backwards, a vertical one running up the screen and a
    // diagonal with x falling while y rises.
    const int32_t ends[][4] = {{10, 10, 13, 30}, {40, 40, 20, 35}, {50, 50, 50, 10}, {60, 60, 45, 75}};
    for (const auto& e : ends) {
        RecordingDraw drawer;
        pixelView(drawer);
        queue(kViewLine, {double(e[0]), double(e[1]), double(e[2]), double(e[3])});
        renderPartView(drawer);
        // The longer of the two extents sets the number of steps, 20 for the first line, and both
        // ends are plotted, hence one pixel more.
        int32_t steps = std::max(std::abs(e[2] - e[0]), std::abs(e[3] - e[1]));
        ASSERT_EQ(static_cast<int32_t>(drawer.plots.size()), steps + 1);
        EXPECT_EQ(drawer.plots.front(), (Plot{e[0], e[1], 1}));
        EXPECT_EQ(drawer.plots.back(), (Plot{e[2], e[3], 1}));
        for (size_t i = 1; i < drawer.plots.size(); ++i) {
            EXPECT_LE(std::abs(drawer.plots[i].x - drawer.plots[i - 1].x), 1);
            EXPECT_LE(std::abs(drawer.plots[i].y - drawer.plots[i - 1].y), 1);
        }
    }
}

TEST(RasterTest, DashedLineIsFourOnFourOffStartingWithADash)
{
    RecordingDraw drawer;
    pixelView(drawer);
    // The line covers pixels 0 to 20. With a period of 8, pixel 20 is at position 4 and falls in a
    // gap, so the end of a dashed line may stay undrawn.
    queue(kViewDashedLine, {0, 5, 20, 5});
    renderPartView(drawer);
    std::vector<int32_t> xs;
    for (const Plot& p : drawer.plots)
        xs.push_back(p.x);
    EXPECT_EQ(xs, (std::vector<int32_t>{0, 1, 2, 3, 8, 9, 10, 11, 16, 17, 18, 19}));
}

TEST(RasterTest, CrossMarkerIsTwoBars)
{
    RecordingDraw drawer;
    pixelView(drawer);
    queue(kViewCross, {50, 50});
    renderPartView(drawer);
    PixelSet expected;
    // The bars are not centred evenly: the flat one is 10 by 3 pixels, the upright one 4 by 9.
    // They share 12 pixels, and the count check below expects those once, 30 + 36 - 12 = 54.
    for (int32_t x = 46; x <= 55; ++x)
        for (int32_t y = 49; y <= 51; ++y)
            expected.emplace(x, y);
    for (int32_t x = 49; x <= 52; ++x)
        for (int32_t y = 46; y <= 54; ++y)
            expected.emplace(x, y);
    EXPECT_EQ(drawer.pixels(), expected);
    EXPECT_EQ(drawer.plots.size(), expected.size());
}

TEST(RasterTest, StampIsALineEndingInASmallDot)
{
    RecordingDraw drawer;
    pixelView(drawer);
    queue(kViewStamp, {20, 20, 30, 20});
    renderPartView(drawer);
    PixelSet expected = dotPattern(30, 20, {2, 2, 1});
    EXPECT_EQ(expected.size(), 21u);
    for (int32_t x = 20; x <= 30; ++x)
        expected.emplace(x, 20);
    // Only the set is compared, because the line and the dot share the pixels 28 to 30 on row 20.
    EXPECT_EQ(drawer.pixels(), expected);
}

struct StrokeCase {
    const char* name;
    uint8_t type;
    int32_t toX;
    std::vector<int32_t> xs;  // plotted columns along y = 10, from x = 10
};

TEST(RasterTest, StrokesAreDroppedWhenShortAndCutAtFifteenPixels)
{
    // The length decides, whatever the direction: 3 pixels or fewer give nothing, and beyond 15
    // the stroke stops at column 25. The dashed stroke is cut as well, and column 25, at offset 15
    // in a period of 6, falls in a gap.
    const StrokeCase cases[] = {
        {"threeApartDrawsNothing", kViewBarb, 13, {}},
        {"fourApartReachesTheEnd", kViewBarb, 14, {10, 11, 12, 13, 14}},
        {"fifteenApartReachesTheEnd", kViewBarb, 25, {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}},
        {"longIsCutToFifteen", kViewBarb, 90, {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}},
        {"dashedIsThreeOnThreeOff", kViewDashedBarb, 60, {10, 11, 12, 16, 17, 18, 22, 23, 24}},
        {"backwardsTooShort", kViewDashedBarb, 7, {}},
    };
    for (const StrokeCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDraw drawer;
        pixelView(drawer);
        queue(c.type, {10, 10, double(c.toX), 10});
        renderPartView(drawer);
        std::vector<int32_t> xs;
        for (const Plot& p : drawer.plots) {
            EXPECT_EQ(p.y, 10);
            xs.push_back(p.x);
        }
        EXPECT_EQ(xs, c.xs);
    }
}

TEST(RasterTest, EllipseSeenEdgeOnIsALineThroughTheCentre)
{
    struct Case {
        const char* name;
        double b;
        double rotation;
        int32_t x0, y0, x1, y1;
    };
    const Case cases[] = {
        {"flat", 0.0, 0.0, 60, 50, 40, 50},
        {"bOfTwo", 2.0, 0.0, 60, 50, 40, 50},
        {"upright", 1.0, M_PI / 2, 50, 60, 50, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDraw drawer;
        pixelView(drawer);
        // The data are the half axes a and b, the rotation and the centre. With b up to 2 the
        // ellipse becomes a line of 2 * 10 + 1 pixels, starting at the +a end.
        queue(kViewEllipse, {10, c.b, c.rotation, 50, 50});
        renderPartView(drawer);
        ASSERT_EQ(drawer.plots.size(), 21u);
        EXPECT_EQ(drawer.plots.front().x, c.x0);
        EXPECT_EQ(drawer.plots.front().y, c.y0);
        EXPECT_EQ(drawer.plots.back().x, c.x1);
        EXPECT_EQ(drawer.plots.back().y, c.y1);
    }
}

TEST(RasterTest, EllipsePixelsLieOnTheRotatedEllipse)
{
    struct Case {
        const char* name;
        double a, b, rotation;
    };
    const Case cases[] = {
        {"circle", 20, 20, M_PI / 2},
        {"flatUnrotated", 30, 10, 0.0},
        {"turnedThirtyDegrees", 30, 10, M_PI / 6},
        {"negativeRotation", 25, 8, -M_PI / 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDraw drawer;
        pixelView(drawer);
        queue(kViewEllipse, {c.a, c.b, c.rotation, 50, 50});
        renderPartView(drawer);
        ASSERT_FALSE(drawer.plots.empty());
        double cr = std::cos(c.rotation), sr = std::sin(c.rotation);
        for (const Plot& p : drawer.plots) {
            double dx = p.x - 50, dy = p.y - 50;
            // Turns the offset back by the rotation, so that along and across are measured on the
            // ellipse's own axes. The level below is 1 on the curve; a pixel's rounding shifts it
            // by about 1/8 when b is 8, hence the wide tolerance.
            double along = dx * cr + dy * sr;
            double across = -dx * sr + dy * cr;
            double level = std::sqrt(along * along / (c.a * c.a) + across * across / (c.b * c.b));
            EXPECT_NEAR(level, 1.0, 0.2) << p.x << "," << p.y;
        }
        // The ends of the a axis are drawn, within the table's rounding.
        bool tipFound = false;
        for (const Plot& p : drawer.plots)
            tipFound |= std::abs(p.x - (50 + c.a * cr)) <= 1.0 && std::abs(p.y - (50 + c.a * sr)) <= 1.0;
        EXPECT_TRUE(tipFound);
        // Mirrors on an axis coincide; a turned ellipse may round two steps onto one pixel.
        if (std::fmod(c.rotation, M_PI / 2) == 0.0) {
            EXPECT_EQ(drawer.pixels().size(), drawer.plots.size()) << "each pixel once";
        }
    }
}

TEST(CalcRatioTest, AbsoluteCosineOfTheAngle)
{
    struct Case {
        const char* name;
        Data3 a, b;
        double ratio;
    };
    const Case cases[] = {
        {"parallel", {0, 0, 2}, {0, 0, 1}, 1.0},
        {"opposite", {0, 0, -3}, {0, 0, 1}, 1.0},
        {"perpendicular", {1, 0, 0}, {0, 0, 1}, 0.0},
        {"fortyFive", {1, 0, 1}, {0, 0, 5}, std::sqrt(0.5)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(calcRatio(c.a, c.b), c.ratio, 1e-12) << c.name;
}

TEST(CalcRatioTest, ZeroVectorThrowsItsName)
{
    try {
        // What is thrown is a pointer to text, not an exception object. It is turned into a string
        // before comparing, since comparing the pointers would test addresses.
        calcRatio(Data3(0, 0, 0), Data3(0, 0, 1));
        FAIL() << "no throw";
    } catch (const char* text) {
        EXPECT_EQ(std::string(text), "calcRatio");
    }
}

}  // namespace
