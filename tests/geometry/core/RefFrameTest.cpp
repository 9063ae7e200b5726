/*
 * Checks how a reference frame is built from three axes, an origin and the choice of primary axis,
 * and how points and directions pass through it. Frames are aligned, rotated and zeroed step by
 * step, and the tests look at the resulting axes or send points out and back. Refused calls are
 * covered as well: they return false and, where checked, leave the frame or the value as it was.
 * Each test builds its own frames, so none depends on another having run.
 */
#include "geometry/core/RefFrame.h"

#include "GeometryFixture.h"
#include "support/TestSupport.h"

#include <numbers>

namespace {

using RefFrameTest = GeometryFixture;

TEST_F(RefFrameTest, defaultFrameIsTheMachineFrameAndCopiesTakeTheNextId)
{
    RefFrame frame;
    PosVec p(3.5, -2.0, 7.25);
    frame.worldToFrame(p);
    expectNear(p, PosVec(3.5, -2.0, 7.25), 0.0);

    CountPtr<RefFrame> four(tiltedFrame(0.3, 0.1, PosVec(1, 2, 3)));
    four->setId(4);
    RefFrame copy(four);
    EXPECT_EQ(copy.getId(), 5);
    // The two ids differ, 5 and 4, and the frames still count as equal: equals compares geometry
    // and not the id.
    EXPECT_TRUE(copy.equals(*four));
}

TEST_F(RefFrameTest, primeChoosesWhichVectorIsEachAxis)
{
    RefFrame frame;
    // The vectors are given as primary, secondary and tertiary. The prime says which axis the
    // primary is, and the others follow in the cycle X, Y, Z, X. With prime 1 the primary is Y,
    // the secondary Z and the tertiary X, so X is the third vector, (1, 0, 0).
    frame.setVectors(UnitVec(0, 1, 0), UnitVec(0, 0, 1), UnitVec(1, 0, 0));
    struct Case {
        int32_t prime;
        PosVec xAxis;
    };
    const Case cases[] = {{0, PosVec(0, 1, 0)}, {1, PosVec(1, 0, 0)}, {2, PosVec(0, 0, 1)}};
    for (const Case& c : cases) {
        frame.setPrime(c.prime);
        PosVec p(1, 0, 0);
        frame.frameToWorld(p);
        expectNear(p, c.xAxis, 1e-15);
    }
    LogCapture log;
    // An illegal prime is only reported, here by the conversion that follows, so the test looks at
    // the log and not at p.
    frame.setPrime(5);
    PosVec p(1, 2, 3);
    frame.worldToFrame(p);
    EXPECT_TRUE(log.contains("error in m_whichIsPrimary. Illegal value"));
}

TEST_F(RefFrameTest, roundTripsThroughAlignedRotatedAndZeroedFrames)
{
    CountPtr<RefFrame> frame(new RefFrame);
    ASSERT_TRUE(frame->alignPrimary(UnitVec(0.1, -0.2, 1.0), 2));
    UnitVec x = frame->getSecondary();
    UnitVec y = frame->getTertiary();
    // Built from the secondary and tertiary axes, so it is perpendicular to the primary. rotate
    // accepts only a direction lying in a plane of the frame.
    UnitVec d(Vec3(x * std::cos(0.4)) + Vec3(y * std::sin(0.4)));
    ASSERT_TRUE(frame->rotate(d, 0));
    ASSERT_TRUE(frame->zeroAt(PosVec(12.5, -3.25, 4.0), 6));
    const PosVec points[] = {PosVec(0, 0, 0), PosVec(100.0, -250.0, 33.3), PosVec(-1e3, 1e-3, 5e2)};
    for (const PosVec& world : points) {
        PosVec p = world;
        frame->worldToFrame(p);
        frame->frameToWorld(p);
        // Rounding errors grow with the size of the coordinates, so the tolerance does too. The
        // lower limit of 1 keeps it above zero for the point at the origin.
        double scale = std::fmax(1.0, world.length());
        expectNear(p, world, 1e-12 * scale);
    }
    // The rotated frame's X axis lies along d.
    PosVec unitX(1, 0, 0);
    // Only the rotation is applied. frameToWorld would add the origin as well, and the result
    // would not be the direction d.
    frame->rotateToWorld(unitX);
    expectNear(unitX, d, 1e-12);
    // Between two frames and back.
    CountPtr<RefFrame> other(tiltedFrame(-1.1, 0.25, PosVec(-4, 5, 6)));
    PosVec p(7, 8, 9);
    ASSERT_TRUE(frame->convertPos(p, other));
    ASSERT_TRUE(other->convertPos(p, frame));
    expectNear(p, PosVec(7, 8, 9), 1e-12 * 12);
}

TEST_F(RefFrameTest, alignPrimaryRefusesCodesAndDegenerateDirections)
{
    RefFrame frame;
    LogCapture log;
    EXPECT_FALSE(frame.alignPrimary(UnitVec(1, 0, 0), 6));
    EXPECT_FALSE(frame.alignPrimary(UnitVec(1, 0, 0), 9));
    EXPECT_TRUE(log.contains("Unknown primary alignment direction"));
    // From prime 2 to prime 1 the old secondary (X) becomes the tertiary, so a direction along
    // X leaves nothing to build on.
    EXPECT_FALSE(frame.alignPrimary(UnitVec(1, 0, 0), 1));
    // The three refused calls have left the frame exactly as a new one.
    EXPECT_TRUE(frame.equals(RefFrame()));
    EXPECT_TRUE(frame.alignPrimary(UnitVec(0, 0, 1), 2));
    EXPECT_TRUE(frame.equals(RefFrame()));
    EXPECT_TRUE(log.contains("Primary alignment successful"));
}

TEST_F(RefFrameTest, alignPrimaryOnAnotherAxisKeepsTheFrameRightHanded)
{
    RefFrame frame;
    ASSERT_TRUE(frame.alignPrimary(UnitVec(1, 0, 0), 0));
    EXPECT_EQ(frame.getPrime(), 0);
    UnitVec x, y, z;
    ASSERT_TRUE(frame.getAxesInOrder(x, y, z));
    // X cross Y giving Z is what makes the axes right-handed; a swapped or reversed axis would
    // give -Z.
    expectNear(Vec3().cross(x, y), z, 1e-15);
    expectNear(x, UnitVec(1, 0, 0), 1e-15);
}

TEST_F(RefFrameTest, rotateTurnsTheFirstAxisOfThePlane)
{
    RefFrame frame;
    double a = std::numbers::pi / 6;
    UnitVec d(std::cos(a), std::sin(a), 0.0);
    // The direction lies 30 degrees from X in the XY plane, which is plane 0, so naming plane 1 is
    // refused.
    EXPECT_FALSE(frame.rotate(d, 1));
    ASSERT_TRUE(frame.rotate(d, 0));
    UnitVec x, y, z;
    frame.getAxesInOrder(x, y, z);
    expectNear(x, d, 1e-15);
    expectNear(y, UnitVec(-std::sin(a), std::cos(a), 0), 1e-15);
    expectNear(frame.getOrigin(), PosVec(), 0.0);
    // A direction outside every coordinate plane of the frame.
    EXPECT_FALSE(frame.rotate(UnitVec(1, 1, 1), 0));
}

TEST_F(RefFrameTest, alignSecondaryNeedsADirectionInAFramePlaneOffThePrimary)
{
    LogCapture log;
    RefFrame frame;
    EXPECT_FALSE(frame.alignSecondary(UnitVec(1, 1, 1), 0));
    // This direction is the primary axis itself, which can't be the secondary too.
    EXPECT_FALSE(frame.alignSecondary(UnitVec(0, 0, 1), 0));
    EXPECT_TRUE(log.contains("secondary vector is not orthogonal to the primary"));
    ASSERT_TRUE(frame.alignSecondary(UnitVec(0, 1, 0), 0));
    // The tertiary is the primary crossed with the secondary: (0, 0, 1) x (0, 1, 0) = (-1, 0, 0).
    expectNear(frame.getTertiary(), UnitVec(-1, 0, 0), 1e-15);
}

TEST_F(RefFrameTest, zeroAtTakesTheComponentsOfTheAxisSet)
{
    struct Case {
        int32_t code;
        bool ok;
        PosVec origin;
    };
    // Codes 0 to 2 take one component, 3 to 5 the pairs XY, YZ and XZ, and 6 all three. Components
    // not taken stay at the 0 of a new frame, and codes from 7 on change nothing.
    const Case cases[] = {
        {0, true, PosVec(5, 0, 0)}, {1, true, PosVec(0, 6, 0)}, {2, true, PosVec(0, 0, 7)},
        {3, true, PosVec(5, 6, 0)}, {4, true, PosVec(0, 6, 7)}, {5, true, PosVec(5, 0, 7)},
        {6, true, PosVec(5, 6, 7)}, {7, false, PosVec()},       {8, false, PosVec()},
    };
    for (const Case& c : cases) {
        RefFrame frame;
        EXPECT_EQ(frame.zeroAt(PosVec(5, 6, 7), c.code), c.ok) << c.code;
        expectNear(frame.getOrigin(), c.origin, 0.0);
    }
}

TEST_F(RefFrameTest, comparisonsAndTilts)
{
    RefFrame machine;
    CountPtr<RefFrame> turned(tiltedFrame(0.5, 0.0, PosVec()));
    CountPtr<RefFrame> tilted(tiltedFrame(0.0, 0.2, PosVec()));
    EXPECT_TRUE(turned->samePrimary(machine));
    EXPECT_FALSE(turned->sameSecondary(machine));
    EXPECT_TRUE(turned->isAxisTilted(0));
    EXPECT_FALSE(turned->isAxisTilted(2));
    // There is no axis 3, and an index out of range answers false.
    EXPECT_FALSE(turned->isAxisTilted(3));
    EXPECT_TRUE(tilted->isPrimaryTilted());
    // The same axes with X designated primary instead of Z.
    RefFrame relabelled;
    relabelled.setVectors(UnitVec(1, 0, 0), UnitVec(0, 1, 0), UnitVec(0, 0, 1));
    relabelled.setPrime(0);
    EXPECT_TRUE(relabelled.isRelabelled(machine));
    EXPECT_TRUE(relabelled.samePrimary(machine));
    // The axes point the same way, but X is primary in one frame and Z in the other; equals counts
    // that as a difference.
    EXPECT_FALSE(machine.equals(relabelled));
}

TEST_F(RefFrameTest, convertToAnEmptyTargetLeavesTheValue)
{
    RefFrame frame;
    // The origin is off zero so that a conversion stopped halfway would show: p would have become
    // (3, 4, 5) in world coordinates.
    frame.setOrigin(PosVec(1, 1, 1));
    PosVec p(2, 3, 4);
    UnitVec d(0, 1, 0);
    EXPECT_FALSE(frame.convertPos(p, CountPtr<RefFrame>()));
    EXPECT_FALSE(frame.convertDir(d, CountPtr<RefFrame>()));
    expectNear(p, PosVec(2, 3, 4), 0.0);
}

TEST_F(RefFrameTest, rotationMatrixHoldsTheAxesAsColumns)
{
    CountPtr<RefFrame> frame(tiltedFrame(0.7, 0.0, PosVec()));
    double m[9];
    frame->getRotationMatrix(m);
    // The matrix is stored row by row, so the X axis (cos 0.7, sin 0.7, 0) is found at indices 0,
    // 3 and 6, and the Y axis at 1, 4 and 7.
    EXPECT_NEAR(m[0], std::cos(0.7), 1e-15);
    EXPECT_NEAR(m[3], std::sin(0.7), 1e-15);
    EXPECT_NEAR(m[1], -std::sin(0.7), 1e-15);
    EXPECT_NEAR(m[8], 1.0, 1e-15);
}

}  // namespace
