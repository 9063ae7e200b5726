/*
 * Checks the screen rectangle and point types against hand-computed values. A rectangle owns the
 * pixels of both its corners, so 0 to 10 is eleven columns wide, and the hit tests, intersection
 * and distance follow from that. The touch margin is read through a source set on the class, not
 * on one rectangle, so a test that replaces it must put it back. Tests that expect a log line open
 * a LogCapture before the call that writes it.
 */
#include "graphicsapi/core/ScrRect.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct SetCase {
    const char* name;
    int a, b, c, d, paramType;
    int left, top, right, bottom;
};

// Type 0 takes two corners in either order, type 1 an origin and a size, type 2 a size to centre
// on the 800 x 600 screen. Type 1 subtracts one: 100 + 200 - 1 = 299. A zero size gives 10 + 0 - 1
// = 9, which then becomes the left corner. Type 2 takes right as left plus width: (800 - 401) / 2
// = 199 and 199 + 401 = 600. In the last row 32767 + 2 - 1 wraps to -32768 and is sorted to the
// left.
const SetCase kSetCases[] = {
    {"cornersInOrder", 1, 2, 3, 4, 0, 1, 2, 3, 4},
    {"cornersSwapped", 10, 20, 5, 8, 0, 5, 8, 10, 20},
    {"originAndSize", 100, 50, 200, 100, 1, 100, 50, 299, 149},
    {"sizeOfOnePixel", 7, 9, 1, 1, 1, 7, 9, 7, 9},
    {"zeroSizeOrdersCorners", 10, 10, 0, 0, 1, 9, 9, 10, 10},
    {"centredEvenWidthGainsAColumn", 400, 200, 0, 0, 2, 200, 200, 600, 400},
    {"centredOddWidthKeepsIt", 401, 201, 0, 0, 2, 199, 199, 600, 400},
    {"centredWiderThanScreen", 1000, 800, 0, 0, 2, -100, -100, 900, 700},
    {"sixteenBitWrap", 32767, 0, 2, 1, 1, -32768, 0, 32767, 0},
};

}  // namespace

TEST(ScrRect, defaultIsMinusOneEverywhereAndOnePixelBig)
{
    ScrRect r;
    EXPECT_EQ(r, ScrRect(-1, -1, -1, -1));
    EXPECT_EQ(r.getLeft(), -1);
    EXPECT_EQ(r.getBottom(), -1);
    EXPECT_EQ(r.getWidth(), 1);
    EXPECT_EQ(r.getHeight(), 1);
}

TEST(ScrRect, setByEachParamTypeStoresOrderedCorners)
{
    for (const SetCase& c : kSetCases) {
        SCOPED_TRACE(c.name);
        ScrRect r(c.a, c.b, c.c, c.d, c.paramType);
        EXPECT_EQ(r.getLeft(), c.left);
        EXPECT_EQ(r.getTop(), c.top);
        EXPECT_EQ(r.getRight(), c.right);
        EXPECT_EQ(r.getBottom(), c.bottom);
        EXPECT_LE(r.getLeft(), r.getRight());
        EXPECT_LE(r.getTop(), r.getBottom());
    }
}

TEST(ScrRect, unknownParamTypeIsLoggedAndKeepsTheRectangle)
{
    LogCapture log;
    ScrRect r(1, 2, 3, 4);
    r.set(50, 60, 70, 80, 3);
    EXPECT_EQ(r, ScrRect(1, 2, 3, 4));
    ASSERT_EQ(log.lines().size(), 1u);
    // The message is compared letter for letter, so any change to its wording fails here.
    EXPECT_EQ(log.lines()[0], "Error in graphicsapi/scrrect at line 109. Uknown paramType value.");
}

TEST(ScrRect, copyAndAssignmentKeepEveryField)
{
    ScrRect a(3, 4, 30, 40);
    ScrRect b(a);
    ScrRect c;
    c = a;
    ScrRect& self = c;
    c = self;
    EXPECT_EQ(b, a);
    EXPECT_EQ(c, a);
}

TEST(ScrRect, touchZoneWidensTheHitTestButMarginZeroIsExact)
{
    ScrRect r(100, 100, 200, 150);
    const ScrPoint rightOutside(201, 120);
    EXPECT_TRUE(r.containsTouch(rightOutside));
    EXPECT_FALSE(r.contains(rightOutside, 0));
    EXPECT_TRUE(r.contains(ScrPoint(200, 150), 0));  // corners belong to the rectangle
    // The default margin is 5 and inclusive: 100 - 5 = 95 and 150 + 5 = 155 still hit, 94 and 156
    // do not.
    EXPECT_TRUE(r.containsTouch(ScrPoint(95, 155)));
    EXPECT_FALSE(r.containsTouch(ScrPoint(94, 120)));
    EXPECT_FALSE(r.containsTouch(ScrPoint(150, 156)));
    EXPECT_TRUE(r.contains(ScrPoint(197, 97), 3));
    EXPECT_FALSE(r.contains(ScrPoint(197, 96), 3));
}

TEST(ScrRect, touchZoneFollowsItsSource)
{
    ScrRect::setTouchZoneSource([] { return 0; });
    EXPECT_FALSE(ScrRect(0, 0, 10, 10).containsTouch(ScrPoint(11, 5)));
    // A null source restores the default of 5; without this the zero margin would carry over to
    // later tests in the process.
    ScrRect::setTouchZoneSource(nullptr);
    EXPECT_TRUE(ScrRect(0, 0, 10, 10).containsTouch(ScrPoint(11, 5)));
    EXPECT_EQ(ScrRect::touchZone(), 5);
}

TEST(ScrRect, intersectsNeedsASharedPixel)
{
    struct Case {
        const char* name;
        ScrRect other;
        bool expected;
    };
    const ScrRect base(10, 10, 20, 20);
    const Case cases[] = {
        {"sharedCornerPixel", ScrRect(20, 20, 30, 30), true},
        {"sharedTopLeftCorner", ScrRect(0, 0, 10, 10), true},
        {"edgeToEdgeRight", ScrRect(21, 10, 30, 20), false},
        {"edgeToEdgeBelow", ScrRect(10, 21, 20, 30), false},
        {"edgeToEdgeAbove", ScrRect(10, 0, 20, 9), false},
        {"edgeToEdgeLeft", ScrRect(0, 10, 9, 20), false},
        {"inside", ScrRect(12, 12, 13, 13), true},
        {"enclosing", ScrRect(0, 0, 100, 100), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(base.intersects(c.other), c.expected);
        EXPECT_EQ(c.other.intersects(base), c.expected);
    }
}

TEST(ScrRect, distanceToIsTruncatedEuclidean)
{
    struct Case {
        int x, y;
        unsigned expected;
    };
    const ScrRect r(3, 4, 10, 10);
    // Diagonal distances drop the fraction: (11, 11) is sqrt(2) = 1.41 away and gives 1, (12, 12)
    // is sqrt(8) = 2.83 away and gives 2.
    const Case cases[] = {{0, 0, 5}, {5, 5, 0}, {3, 10, 0}, {12, 7, 2}, {7, 13, 3}, {11, 11, 1}, {12, 12, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(r.distanceTo(ScrPoint(c.x, c.y)), c.expected);
    }
}

TEST(ScrRect, offsetAndUnionMoveAndGrow)
{
    ScrRect r(10, 20, 30, 40);
    r.offset(-15, 5);
    EXPECT_EQ(r, ScrRect(-5, 25, 15, 45));
    // Each side takes the outermost value: left min(-5, 0), top min(25, 0), right max(15, 100),
    // bottom max(45, 30).
    r.unionWith(ScrRect(0, 0, 100, 30));
    EXPECT_EQ(r, ScrRect(-5, 0, 100, 45));
    r.unionWith(ScrRect(1, 1, 2, 2));
    EXPECT_EQ(r, ScrRect(-5, 0, 100, 45));
}

TEST(ScrRect, dumpWritesOneLine)
{
    LogCapture log;
    ScrRect(-5, 0, 799, 599).dump();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "left = -5 top = 0 right = 799 bottom = 599");
}

TEST(ScrPoint, holdsSixteenBitCoordinates)
{
    ScrPoint p(799, -3);
    EXPECT_EQ(p.getX(), 799);
    EXPECT_EQ(p.getY(), -3);
    EXPECT_EQ(ScrPoint(65536 + 12, 0).getX(), 12);
    EXPECT_EQ(ScrPoint(), ScrPoint(0, 0));
}
