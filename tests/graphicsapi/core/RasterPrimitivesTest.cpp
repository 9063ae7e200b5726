/*
 * Exercises the line, arc, outline and ellipse routines on a context that records each plotted
 * point instead of drawing it. Comparing the recorded list checks the drawing order as well, while
 * comparing it as a set ignores order and repeats. The routines differ in whether a line's last
 * pixel is drawn, and the arrow inherits its rule from the thick line. Expected shapes are either
 * written out, built from simpler calls or measured against the exact geometry.
 */
#include "graphicsapi/core/RasterPrimitives.h"

#include "RecordingContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

using Point = RecordingContext::Point;

// A full turn has 1024 steps and the results are scaled by 65536, so an error of 4 is about
// 0.00006. Indices past a turn wrap: 1280 gives the same pair as 256.
TEST(SinCosTableTest, EveryEntryIsWithinFourUnitsOfTheTrueValue)
{
    for (uint32_t k = 0; k < 1024; ++k) {
        int32_t c;
        int32_t s;
        lookupSinCos(k, c, s);
        double a = 2 * M_PI * k / 1024;
        EXPECT_LE(std::fabs(c - 65536 * std::cos(a)), 4.0) << k;
        EXPECT_LE(std::fabs(s - 65536 * std::sin(a)), 4.0) << k;
    }
    int32_t c0, s0, c1, s1;
    lookupSinCos(1024 + 256, c1, s1);
    lookupSinCos(256, c0, s0);
    EXPECT_EQ(c0, c1);
    EXPECT_EQ(s0, s1);
}

TEST(ThickLineTest, SlopedLineLeavesOutItsFarEnd)
{
    RecordingContext dc;
    drawThickLine(0, 0, 10, 5, 1, dc, 1, 1, false);
    std::vector<Point> expected;
    // The minor coordinate is halved downwards, giving (1, 0), (2, 1), (3, 1) and so on to (9, 4);
    // (10, 5) is missing, so joined segments do not plot their shared corner twice.
    for (int k = 0; k < 10; ++k)
        expected.emplace_back(k, k / 2);
    EXPECT_EQ(dc.points, expected);

    RecordingContext empty;
    // Leaving out the end leaves a line of no length with no pixels, whatever its width.
    drawThickLine(7, 7, 7, 7, 1, empty, 3, 3, false);
    EXPECT_TRUE(empty.points.empty());
}

TEST(ThickLineTest, DirectionOfTheLineDoesNotMatter)
{
    RecordingContext forward;
    RecordingContext backward;
    drawThickLine(3, 20, 40, 2, 1, forward, 1, 1, false);
    drawThickLine(40, 2, 3, 20, 1, backward, 1, 1, false);
    // Compared as sets, so the order of plotting is free. Both calls leave out (40, 2): the
    // missing end is the one with the larger x and not the one passed last.
    EXPECT_EQ(forward.set(), backward.set());
    EXPECT_TRUE(forward.has(3, 20));
    EXPECT_FALSE(forward.has(40, 2));
}

TEST(ThickLineTest, DashesAreFiveOnSixOff)
{
    RecordingContext dc;
    drawThickLine(0, 0, 30, 0, 1, dc, 1, 1, true);
    std::vector<Point> expected;
    // The pattern repeats after 11 pixels, starting anew at 0, 11 and 22. The last dash ends at
    // 26, and 27 to 29 fall in the gap.
    for (int x : {0, 1, 2, 3, 4, 11, 12, 13, 14, 15, 22, 23, 24, 25, 26})
        expected.emplace_back(x, 0);
    EXPECT_EQ(dc.points, expected);
}

TEST(ThickLineTest, WidthAddsParallelLinesAlternatingAroundTheFirst)
{
    struct Case {
        int width;
        std::vector<int> offsets;
    };
    // Extra lines go to the negative side first, so an even width is lopsided: width 2 covers
    // offsets 0 and -1. Shifting a single line's points by the offsets gives the expected shape.
    for (const Case& c : {Case{3, {0, -1, 1}}, Case{5, {0, -1, 1, -2, 2}}, Case{2, {0, -1}}}) {
        RecordingContext dc;
        drawThickLine(0, 10, 50, 12, 1, dc, c.width, c.width, false);
        RecordingContext single;
        drawThickLine(0, 10, 50, 12, 1, single, 1, 1, false);
        std::set<Point> expected;
        for (int off : c.offsets)
            for (const Point& p : single.points)
                expected.insert({p.first, p.second + off});
        EXPECT_EQ(dc.set(), expected) << "width " << c.width;
    }
    // A steep line is widened across x.
    RecordingContext steep;
    drawThickLine(10, 0, 12, 50, 1, steep, 3, 3, false);
    EXPECT_TRUE(steep.has(9, 0));
    EXPECT_TRUE(steep.has(11, 0));
    // Widening goes across the main direction, so a steep line gets no extra pixel beyond its
    // start.
    EXPECT_FALSE(steep.has(10, -1));
}

TEST(ArrowLineTest, HeadIsATenthOfTheShaftAtTwentyTwoAndAHalfDegrees)
{
    RecordingContext dc;
    drawArrowLine(10, 10, 110, 10, 1, dc, 1, false);
    for (int x = 10; x < 110; ++x)
        EXPECT_TRUE(dc.has(x, 10)) << x;
    // The shaft is 100 long, so the head's strokes are 10 long; 10 * cos 22.5° = 9.2 and 10 * sin
    // 22.5° = 3.8 are cut to 9 and 3. From the tip at (110, 10) that gives (101, 13) and (101, 7).
    EXPECT_TRUE(dc.has(101, 13));
    EXPECT_TRUE(dc.has(101, 7));
    // Both strokes stay within the head's box.
    for (const Point& p : dc.points) {
        // Anything off row 10 belongs to a head stroke, as the shaft is horizontal and one pixel
        // wide.
        if (p.second != 10) {
            EXPECT_TRUE(p.first >= 101 && p.first <= 110 && std::abs(p.second - 10) <= 3) << p.first << "," << p.second;
        }
    }

    RecordingContext left;
    drawArrowLine(110, 10, 10, 10, 1, left, 1, false);
    // Here the strokes start at the tip, so their far ends (19, 13) and (19, 7) are left out.
    EXPECT_TRUE(left.has(18, 12));
    // One pixel before the far end (19, 7), the stroke is at its full run but for the last point,
    // which the line routine omits.
    EXPECT_TRUE(left.has(18, 8));
    EXPECT_FALSE(left.has(19, 13));
}

// The order counts here: the sweep goes from (0, 8) down to (7, 0), so x stops one short of the
// radius.
TEST(QuarterArcTest, RadiusEightRunsInFourConnectedSteps)
{
    RecordingContext dc;
    drawQuarterArc(3, 8, 0, 0, 1, dc);
    std::vector<Point> expected = {{0, 8}, {1, 8}, {2, 8}, {3, 7}, {4, 7}, {4, 6}, {5, 6}, {5, 5},
                                   {6, 5}, {6, 4}, {7, 4}, {7, 3}, {7, 2}, {7, 1}, {7, 0}};
    EXPECT_EQ(dc.points, expected);
}

TEST(QuarterArcTest, SmallRadiiAndQuarterSigns)
{
    struct Case {
        int quarter;
        int radius;
        std::vector<Point> points;  // around the centre (100, 100)
    };
    // The quarter selects the signs: 0 is upper left, 1 upper right, 2 lower left and 3 lower
    // right, with y growing downwards. Radius 0 still plots two points.
    const Case cases[] = {
        {3, 1, {{0, 1}, {1, 0}}},
        {3, 2, {{0, 2}, {1, 2}, {2, 1}, {2, 0}}},
        {3, 0, {{0, 0}, {0, -1}}},
        {0, 2, {{0, -2}, {-1, -2}, {-2, -1}, {-2, 0}}},
        {1, 2, {{0, -2}, {1, -2}, {2, -1}, {2, 0}}},
        {2, 2, {{0, 2}, {-1, 2}, {-2, 1}, {-2, 0}}},
    };
    for (const Case& c : cases) {
        RecordingContext dc;
        drawQuarterArc(c.quarter, c.radius, 100, 100, 1, dc);
        std::vector<Point> expected;
        for (const Point& p : c.points)
            expected.emplace_back(100 + p.first, 100 + p.second);
        EXPECT_EQ(dc.points, expected) << "quarter " << c.quarter << " radius " << c.radius;
    }
}

TEST(RoundedOutlineTest, ArcsArePulledApartByTheHalfSizes)
{
    RecordingContext circle;
    // With both half sizes 0 the four arcs share one centre, so the outline must contain a single
    // quarter arc mirrored in both axes.
    rasterRoundedOutline(8, 50, 50, 1, circle, 0, 0, false);
    RecordingContext arc;
    drawQuarterArc(3, 8, 50, 50, 1, arc);
    std::set<Point> c = circle.set();
    for (const Point& p : arc.points) {
        int dx = p.first - 50;
        int dy = p.second - 50;
        for (Point m :
             {Point{50 + dx, 50 + dy}, Point{50 - dx, 50 + dy}, Point{50 + dx, 50 - dy}, Point{50 - dx, 50 - dy}})
            EXPECT_TRUE(c.count(m)) << m.first << "," << m.second;
    }

    RecordingContext box;
    // Half sizes 20 and 10 move the upper left arc's centre to (30, 40) and the lower right one's
    // to (70, 60). Adding or subtracting the radius 8 gives the rows 32 and 68; the arc's side
    // ends at 7, hence 77.
    rasterRoundedOutline(8, 50, 50, 1, box, 20, 10, false);
    EXPECT_TRUE(box.has(30, 32));   // top of the upper-left arc
    EXPECT_TRUE(box.has(70, 68));   // bottom of the lower-right arc
    EXPECT_TRUE(box.has(77, 60));   // right end of the lower-right arc
    EXPECT_FALSE(box.has(50, 32));  // the straight edges are not drawn
}

TEST(RoundedOutlineTest, DashedStepsAreFourOnThenSevenOffFiveOn)
{
    RecordingContext solid;
    rasterRoundedOutline(40, 200, 200, 1, solid, 0, 0, false);
    RecordingContext dashed;
    rasterRoundedOutline(40, 200, 200, 1, dashed, 0, 0, true);
    // Four starting points, then four per step: follow the lower-right arc step by step.
    std::vector<bool> pattern;
    std::set<Point> d = dashed.set();
    // The solid run provides the order: after the four starting points each step adds four points,
    // the last of them on the lower right arc. Looking that point up in the dashed set tells
    // whether the step was drawn.
    for (std::size_t i = 4; i + 3 < solid.points.size(); i += 4)
        pattern.push_back(d.count(solid.points[i + 3]) != 0);
    ASSERT_GT(pattern.size(), 30u);
    std::vector<bool> expected;
    auto add = [&expected](int n, bool on) { expected.insert(expected.end(), n, on); };
    // The starting point counts as the first pixel of a five pixel dash, which leaves four steps
    // before the first gap.
    add(4, true);
    while (expected.size() < pattern.size()) {
        add(7, false);
        add(5, true);
    }
    // The loop adds whole periods of 12 and can overshoot, so the surplus is cut off.
    expected.resize(pattern.size());
    EXPECT_EQ(pattern, expected);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(d.count(solid.points[static_cast<std::size_t>(i)]));
}

TEST(EllipseTest, PointsLieOnTheEllipseAndTurnWithTheIndex)
{
    RecordingContext flat;
    drawRotatedEllipse(60, 20, 300, 300, 0, 1, flat);
    int minX = 1000, maxX = 0, minY = 1000, maxY = 0;
    for (const Point& p : flat.points) {
        double u = (p.first - 300) / 60.0;
        double v = (p.second - 300) / 20.0;
        // The tolerance allows for rounding to whole pixels: one pixel too far on the short axis
        // already gives (21 / 20)² = 1.10.
        EXPECT_NEAR(u * u + v * v, 1.0, 0.12) << p.first << "," << p.second;
        minX = std::min(minX, p.first), maxX = std::max(maxX, p.first);
        minY = std::min(minY, p.second), maxY = std::max(maxY, p.second);
    }
    EXPECT_EQ(minX, 240);
    EXPECT_EQ(maxX, 360);
    EXPECT_EQ(minY, 280);
    EXPECT_EQ(maxY, 320);

    // A quarter turn stands the a axis upright.
    RecordingContext upright;
    // Index 256 of 1024 is a quarter turn, so the extents swap: 60 now reaches up to 240 and 20
    // reaches right to 320. One pixel of slack covers the table's rounding.
    drawRotatedEllipse(60, 20, 300, 300, 256, 1, upright);
    int top = 1000, right = 0;
    for (const Point& p : upright.points)
        top = std::min(top, p.second), right = std::max(right, p.first);
    EXPECT_NEAR(top, 240, 1);
    EXPECT_NEAR(right, 320, 1);
}

TEST(EllipseTest, AngleInRadiansTurnsClockwiseOnTheScreen)
{
    RecordingContext byZero;
    // The fractions are cut off, not rounded: 60.7 has to draw the same as 60.
    drawEllipseByAngle(60.7, 20.2, 300, 300, 0.0, 1, byZero);
    RecordingContext byIndex;
    drawRotatedEllipse(60, 20, 300, 300, 0, 1, byIndex);
    EXPECT_EQ(byZero.points, byIndex.points);

    struct Case {
        double angle;
        uint32_t index;
    };
    // The angle runs against the index: π / 2 is -256 steps, which wraps to 768, and -π / 2
    // becomes 256. Half a turn is 512 either way.
    for (const Case& c : {Case{M_PI / 2, 768}, Case{-M_PI / 2, 256}, Case{M_PI, 512}}) {
        RecordingContext byAngle;
        drawEllipseByAngle(50, 10, 300, 300, c.angle, 1, byAngle);
        RecordingContext expected;
        drawRotatedEllipse(50, 10, 300, 300, c.index, 1, expected);
        EXPECT_EQ(byAngle.points, expected.points) << c.angle;
    }
}

TEST(DoubleStepLineTest, KnownLines)
{
    RecordingContext dot;
    // Both ends are part of the line here, so equal ends still give one pixel, unlike the thick
    // line.
    drawDoubleStepLine(5, 5, 5, 5, 1, dot);
    EXPECT_EQ(dot.points, (std::vector<Point>{{5, 5}}));

    RecordingContext line;
    drawDoubleStepLine(20, 20, 32, 13, 1, line);
    std::set<Point> expected;
    for (Point p : std::vector<Point>{{0, 0},
                                      {1, -1},
                                      {2, -1},
                                      {3, -2},
                                      {4, -2},
                                      {5, -3},
                                      {6, -3},
                                      {7, -4},
                                      {8, -5},
                                      {9, -5},
                                      {10, -6},
                                      {11, -6},
                                      {12, -7}})
        expected.insert({20 + p.first, 20 + p.second});
    EXPECT_EQ(line.set(), expected);
    // The set alone would hide repeats; 13 points for 12 steps show that no pixel is plotted
    // twice. At the middle, x = 6, the ideal is -3.5 and the pixel at -3 is the one expected.
    EXPECT_EQ(line.points.size(), 13u);
}

// Every line of a grid of directions and lengths: one pixel per main step, 8-connected, both ends,
// the same from either end and within half a pixel of the true line.
TEST(DoubleStepLineTest, EveryLineIsAnEightConnectedBestFit)
{
    // Goes through 35 * 35 offsets, including the zero vector, the axes and the exact diagonals,
    // where the choice of main direction changes.
    for (int dx = -17; dx <= 17; ++dx) {
        for (int dy = -17; dy <= 17; ++dy) {
            RecordingContext fwd;
            drawDoubleStepLine(50, 50, 50 + dx, 50 + dy, 1, fwd);
            RecordingContext back;
            drawDoubleStepLine(50 + dx, 50 + dy, 50, 50, 1, back);
            std::set<Point> s = fwd.set();
            int steps = std::max(std::abs(dx), std::abs(dy));
            ASSERT_EQ(fwd.points.size(), static_cast<std::size_t>(steps + 1)) << dx << "," << dy;
            ASSERT_EQ(s.size(), fwd.points.size()) << dx << "," << dy;
            EXPECT_TRUE(s.count({50, 50}) && s.count({50 + dx, 50 + dy})) << dx << "," << dy;
            EXPECT_EQ(s, back.set()) << dx << "," << dy;
            bool xMajor = std::abs(dx) >= std::abs(dy);
            for (const Point& p : s) {
                double main = xMajor ? p.first - 50 : p.second - 50;
                double minor = xMajor ? p.second - 50 : p.first - 50;
                // The zero line is handled apart, because its slope would divide by zero.
                double ideal =
                    steps == 0 ? 0 : main * (xMajor ? static_cast<double>(dy) / dx : static_cast<double>(dx) / dy);
                // The small addition admits exact ties: for (2, 1) the middle pixel is half a
                // pixel off whichever way it goes.
                EXPECT_LE(std::fabs(minor - ideal), 0.5 + 1e-9)
                    << dx << "," << dy << " at " << p.first << "," << p.second;
            }
            // One pixel per main coordinate means consecutive ones touch when each is within half
            // a pixel; check the chain explicitly.
            std::vector<Point> sorted(s.begin(), s.end());
            // The set is ordered by x first, which does not follow a steep line from end to end,
            // so the points are sorted again along the main direction.
            std::sort(sorted.begin(), sorted.end(), [xMajor](const Point& a, const Point& b) {
                return xMajor ? a.first < b.first : a.second < b.second;
            });
            for (std::size_t i = 1; i < sorted.size(); ++i) {
                EXPECT_LE(std::abs(sorted[i].first - sorted[i - 1].first), 1);
                EXPECT_LE(std::abs(sorted[i].second - sorted[i - 1].second), 1);
            }
        }
    }
}

}  // namespace
