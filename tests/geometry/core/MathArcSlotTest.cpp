/*
 * Checks the numbers that arcs, slots and rectangles give for display: sweep angle, radius,
 * position, length, width and direction. Each test sets points, radius or projection and then
 * reads the GetDisplayed methods, which work the value out from the present state. Positions and
 * angles also need the current reference frame, so the last test empties gRefFrames to see what
 * remains.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "GeometryFixture.h"
#include "geometry/core/MathArc.h"
#include "geometry/core/MathRectangle.h"
#include "geometry/core/MathSlot.h"
#include "support/TestSupport.h"

namespace {

class CenterLineResultTest : public GeometryFixture {};

// The sweep is in radians, counted from the start direction to the end direction as seen from the
// center.
struct SweepCase {
    const char* name;
    PosVec center, start, end;
    double sweep;
};

}  // namespace

TEST_F(CenterLineResultTest, arcSweepRunsCounterClockwiseAboutTheCrossVector)
{
    // Swapping the ends of a quarter gives the remaining 3/4 turn, not another quarter. An axis
    // taken simply as start cross end could never give more than pi. Points at distances 1 and 2
    // in one direction give 0, so distance plays no part. The last case runs from -0.5 to 0.5 and
    // must give 1.0 although it passes the zero angle.
    const SweepCase cases[] = {
        {"default quarter", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, std::numbers::pi / 2},
        {"swapped ends", {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 3 * std::numbers::pi / 2},
        {"same direction", {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 0.0},
        {"opposite in YZ", {0, 0, 0}, {0, 1, 0}, {0, -1, 0}, std::numbers::pi},
        {"YZ quarter", {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, std::numbers::pi / 2},
        {"YZ three quarters", {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, 3 * std::numbers::pi / 2},
        {"across zero",
         {5, 5, 0},
         {5 + std::cos(-0.5), 5 + std::sin(-0.5), 0},
         {5 + std::cos(0.5), 5 + std::sin(0.5), 0},
         1.0},
    };
    for (const SweepCase& c : cases) {
        MathArc arc;
        arc.setCenterPos(c.center);
        arc.setStartPos(c.start);
        arc.setEndPos(c.end);
        EXPECT_NEAR(arc.GetDisplayedArcLength(), c.sweep, 1e-12) << c.name;
    }
}

TEST_F(CenterLineResultTest, arcRadiusIsTheStartDistanceAndEveryCallLogs)
{
    MathArc arc;
    EXPECT_DOUBLE_EQ(arc.GetDisplayedRadius(), 1.0);
    EXPECT_DOUBLE_EQ(arc.GetDisplayedDiameter(), 2.0);
    EXPECT_EQ(arc.getType(), 10);
    LogCapture log;
    arc.setEndPos(PosVec(-1, 0, 0));
    EXPECT_NEAR(arc.getSweepAngle(), std::numbers::pi, 1e-15);
    EXPECT_TRUE(log.contains("usv: "));
    EXPECT_TRUE(log.contains("uev: "));
    // A start point at the origin gives a sweep of exactly 0.0 instead of an undefined angle.
    arc.setStartPos(PosVec(0, 0, 0));
    EXPECT_EQ(arc.getSweepAngle(), 0.0);
}

TEST_F(CenterLineResultTest, defaultSlotAndRectangleInTheIdentityFrame)
{
    MathSlot slot;
    EXPECT_NEAR(slot.GetDisplayedX(), 1.0, 1e-12);
    EXPECT_NEAR(slot.GetDisplayedY(), 4.5, 1e-12);
    EXPECT_NEAR(slot.GetDisplayedZ(), 2.0, 1e-12);
    // Length is the distance between the end centers plus the width: 5 + 2 = 7.
    EXPECT_NEAR(slot.GetDisplayedL(), 7.0, 1e-12);
    EXPECT_NEAR(slot.GetDisplayedW(), 2.0, 1e-12);
    EXPECT_NEAR(slot.GetDisplayedAngle(), std::numbers::pi / 2, 1e-12);
    EXPECT_EQ(slot.getType(), 8);

    MathRectangle rect;
    EXPECT_NEAR(rect.GetDisplayedX(), 4.5, 1e-12);
    EXPECT_NEAR(rect.GetDisplayedY(), 2.0, 1e-12);
    EXPECT_NEAR(rect.GetDisplayedL(), 7.0, 1e-12);
    EXPECT_NEAR(rect.GetDisplayedW(), 2.0, 1e-12);
    EXPECT_NEAR(rect.GetDisplayedAngle(), 0.0, 1e-12);
    EXPECT_EQ(rect.getType(), 11);
}

TEST_F(CenterLineResultTest, lengthFollowsTheProjection)
{
    MathSlot slot;
    slot.setStartPos(PosVec(0, 0, 0));
    slot.setEndPos(PosVec(3, 0, 4));
    slot.setRadius(0.5);
    struct Row {
        int32_t code;
        double length;
    } rows[] = {{Projection::k3D, 6.0}, {Projection::kYZ, 5.0}, {Projection::kZX, 6.0}, {Projection::kXY, 4.0}};
    // The ends differ by (3, 0, 4) and the radius of 0.5 adds 1 at every projection. YZ drops x
    // and leaves 4 + 1, XY drops z and leaves 3 + 1, while 3D and ZX keep the full 5 + 1.
    for (const Row& r : rows) {
        slot.setProjection(r.code);
        EXPECT_NEAR(slot.GetDisplayedL(), r.length, 1e-12) << r.code;
    }
    // With both ends in one place there is no direction, so the angle is 0 and the length is just
    // twice the radius.
    slot.setEndPos(PosVec(0, 0, 0));
    slot.setProjection(Projection::kXY);
    EXPECT_EQ(slot.GetDisplayedAngle(), 0.0);
    EXPECT_NEAR(slot.GetDisplayedL(), 1.0, 1e-12);

    LogCapture log;
    MathRectangle rect;
    slot.setProjection(4);
    rect.setProjection(4);
    EXPECT_EQ(slot.GetDisplayedL(), MathFeat::kNoValue);
    EXPECT_EQ(rect.GetDisplayedL(), MathFeat::kNoValue);
    EXPECT_TRUE(log.contains("Bad projection in GetDisplayedL"));
}

TEST_F(CenterLineResultTest, withoutCurrentFrameValuesFailButWidthStays)
{
    // The current id now finds no frame. Position and angle answer with their separate failure
    // values, but the width comes from the radius alone and needs no frame.
    gRefFrames.removeAll();
    MathSlot slot;
    EXPECT_EQ(slot.GetDisplayedX(), MathFeat::kNoValue);
    EXPECT_EQ(slot.GetDisplayedA(), MathFeat::kNoAngle);
    EXPECT_DOUBLE_EQ(slot.GetDisplayedW(), 2.0);
    CountPtr<MathFeat> copy;
    EXPECT_FALSE(slot.cloneInCurrentFrame(copy));
}
