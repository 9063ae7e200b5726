/*
 * Checks the datum operations that take a measured feature: zeroOnFeature(), primaryOnFeat() and
 * skew(). The tests build circles, lines and planes with known geometry, pass them in with a code,
 * and then read the new current frame, the five datum feature ids, the zeroed flags and the
 * recorded step. The setting for full 3D changes the outcome: without it, levelling and skewing
 * also move the origin, with it they only turn the frame. Refused calls return false and must
 * leave gCurrentRefFrame as it was.
 */
#include "DatumFixture.h"

#include "geometry/core/MathCircle.h"
#include "geometry/core/MathDistance.h"
#include "geometry/core/MathLine.h"
#include "geometry/core/MathPlane.h"
#include "geometry/windows/DatumOperations.h"
#include "misc/SystemConfig.h"
#include "services/CoordinateSystem.h"
#include "support/TestSupport.h"
#include "support/fakes/MachineFake.h"

#include <cmath>

namespace {

class FeatureDatumTest : public DatumTest {
protected:
    void SetUp() override
    {
        DatumTest::SetUp();
        // The setting is global, so tests start from the two-dimensional class and switch to full
        // 3D themselves; TearDown() puts it back for whatever runs next.
        gSystemConfig.setFull3D(false);
        installDatumOperations();
    }
    void TearDown() override
    {
        restoreDatumOperations();
        gSystemConfig.setFull3D(false);
        DatumTest::TearDown();
    }
    static CountPtr<RefFrame> current()
    {
        CountPtr<RefFrame> frame;
        EXPECT_TRUE(findCurrentRefFrame(frame));
        return frame;
    }
    // A point of the current frame as the new frame reads it.
    static PosVec inCurrent(double x, double y, double z)
    {
        PosVec p(x, y, z);
        // worldToFrame() rewrites the point in place, which is why a local copy is converted and
        // returned.
        current()->worldToFrame(p);
        return p;
    }
    // Takes Data3 so that positions and directions can both be compared, each component to within
    // 1e-9.
    static bool near(const Data3& a, const Data3& b)
    {
        return std::abs(a.x() - b.x()) < 1e-9 && std::abs(a.y() - b.y()) < 1e-9 && std::abs(a.z() - b.z()) < 1e-9;
    }
    static CountPtr<MathFeat> circle(double x, double y, double z, int32_t projection = Projection::kXY)
    {
        // The raw pointer is used only to fill in the circle; the returned CountPtr owns it from
        // then on.
        MathCircle* c = new MathCircle;
        c->setCenterPos(PosVec(x, y, z));
        c->setProjection(projection);
        return CountPtr<MathFeat>(c);
    }
    static CountPtr<MathFeat> line(const PosVec& start, const PosVec& end, int32_t projection)
    {
        MathLine* l = new MathLine;
        l->setStartPos(start);
        l->setEndPos(end);
        l->setProjection(projection);
        return CountPtr<MathFeat>(l);
    }
    static CountPtr<MathFeat> plane(const PosVec& centre, const UnitVec& normal)
    {
        MathPlane* p = new MathPlane;
        p->setCenterPos(centre);
        p->setNormal(normal);
        p->setProjection(Projection::k3D);
        return CountPtr<MathFeat>(p);
    }
    // The order is primary, secondary, X zero, Y zero, Z zero, so got[2] in the tests is the X
    // zero feature and got[4] the Z zero feature.
    static void ids(int32_t (&out)[5]) { gDatum->getDatumFeatureIds(out[0], out[1], out[2], out[3], out[4]); }
    static int32_t stepsOfType(const char* type)
    {
        int32_t count = 0;
        for (int32_t i = 0; i < stepCount(); ++i)
            count += stepAt(i)->getTypeName() == String(type) ? 1 : 0;
        return count;
    }
};

}  // namespace

TEST_F(FeatureDatumTest, zeroOnAnXyCircleChoosesXAndYAndUndoTakesItAllBack)
{
    mFeatures.add(3, circle(12, 5, 3));
    mFeatures.add(8);
    // Feature 8 holds the Z zero beforehand. It must survive both the zero on feature 3, which
    // touches X and Y, and the undo.
    gDatum->setDatumFeatureIds(0, 0, 0, 0, 8);
    startRecording();
    const int32_t before = gCurrentRefFrame;
    ASSERT_TRUE(coordinateSystem().zeroOnFeature(3, mFeatures.resultOf(3), 7));
    EXPECT_EQ(gCurrentRefFrame, before + 1);
    // The centre is (12, 5, 3), yet the origin takes only 12 and 5, because the circle's XY
    // projection says nothing about Z.
    EXPECT_TRUE(near(current()->getOrigin(), PosVec(12, 5, 0)));
    EXPECT_TRUE(near(inCurrent(12, 5, 7), PosVec(0, 0, 7))) << "Z is left as it was";
    int32_t got[5];
    ids(got);
    EXPECT_EQ(got[2], 3);
    EXPECT_EQ(got[3], 3);
    EXPECT_EQ(got[4], 8);
    EXPECT_TRUE(gDatum->isAxisZeroed(0) && gDatum->isAxisZeroed(1));
    EXPECT_FALSE(gDatum->isAxisZeroed(2));
    EXPECT_EQ(mFeatures.mMarked, std::vector<int32_t>{3});
    ASSERT_EQ(stepsOfType("ProgramStepZero"), 1);
    // The call passed 7, which leaves the choice of axes to the feature. The step stores the
    // outcome, 3 for X and Y, and not the 7.
    EXPECT_EQ(static_cast<ProgramStepZero&>(*stepAt(stepCount() - 1)).mWatz, 3) << "the code as chosen";
    EXPECT_TRUE(current()->isSaved()) << "an origin off both X and Y is noted for the run";

    undoLast();
    EXPECT_EQ(gCurrentRefFrame, before);
    ids(got);
    EXPECT_EQ(got[2], 0);
    EXPECT_EQ(got[4], 8);
    EXPECT_EQ(stepsOfType("ProgramStepZero"), 0);
}

TEST_F(FeatureDatumTest, zeroOnAFeatureKeepsTheAxesOfItsCode)
{
    // The distance has no reference point: its measure frame's origin, here the world's.
    CountPtr<MathFeat> distance(new MathDistance);
    distance->setProjection(Projection::k3D);
    // The origin is the shift expected from the origin before the call, and the flags are those
    // expected for X, Y and Z. The 3D line runs from (2, 4, 0) to (4, 6, 20), mostly along Z, so X
    // and Y take its middle: (2 + 4) / 2 = 3 and (4 + 6) / 2 = 5. The plane's normal is mostly
    // along Y, so only Y takes the centre's value, 2. Codes other than 7 name the axes directly: 2
    // is Z, 6 is all three.
    struct Case {
        const char* name;
        CountPtr<MathFeat> result;
        int32_t code;
        PosVec origin;
        bool zeroed[3];
    } cases[] = {
        {"3D line along Z: X and Y at its middle",
         line(PosVec(2, 4, 0), PosVec(4, 6, 20), Projection::k3D),
         7,
         PosVec(3, 5, 0),
         {true, true, false}},
        {"3D plane facing Y: Y only",
         plane(PosVec(1, 2, 3), UnitVec(0.1, -1, 0)),
         7,
         PosVec(0, 2, 0),
         {false, true, false}},
        {"YZ circle: Y and Z", circle(1, 2, 3, Projection::kYZ), 7, PosVec(0, 2, 3), {false, true, true}},
        {"given Z of a circle", circle(1, 2, 3), 2, PosVec(0, 0, 3), {false, false, true}},
        {"no projection keeps all, records none",
         circle(1, 2, 3, Projection::kNone),
         7,
         PosVec(1, 2, 3),
         {false, false, false}},
        {"distance, all three", distance, 6, PosVec(0, 0, 0), {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flags start clear, so any found set afterwards come from this case.
        gDatum->setAxesZeroed(false);
        const PosVec start = current()->getOrigin();
        ASSERT_TRUE(coordinateSystem().zeroOnFeature(4, c.result, c.code));
        EXPECT_TRUE(near(current()->getOrigin(),
                         PosVec(start.x() + c.origin.x(), start.y() + c.origin.y(), start.z() + c.origin.z())));
        for (int32_t axis = 0; axis < 3; ++axis)
            EXPECT_EQ(gDatum->isAxisZeroed(axis), c.zeroed[axis]) << axis;
        // Taking the frame away lets the next case start without the shift of this one.
        undoLast();
    }
    // A 3D line needs a direction to choose by; so does any line to level.
    const CountPtr<MathFeat> noEnds = line(PosVec(1, 1, 1), PosVec(1, 1, 1), Projection::k3D);
    const int32_t before = gCurrentRefFrame;
    EXPECT_FALSE(coordinateSystem().zeroOnFeature(4, noEnds, 7));
    EXPECT_FALSE(coordinateSystem().primaryOnFeat(4, noEnds, 6));
    // The circle itself is usable here; the code 9 is what gets refused.
    EXPECT_FALSE(coordinateSystem().zeroOnFeature(4, circle(0, 0, 0), 9));
    EXPECT_EQ(gCurrentRefFrame, before);
}

TEST_F(FeatureDatumTest, levelTurnsThePrimaryAxisUpTheNormalAndZeroesOnTheTwoDimensionalClass)
{
    // This fake must exist before the level, since its count of sends is checked afterwards.
    MachineFake follow;
    // The normal leans slightly in X and points mostly to -Z, so levelling has to reverse it to
    // (-0.1, 0, 1) before turning Z onto it.
    const UnitVec down(0.1, 0.0, -1.0);
    mFeatures.add(5, plane(PosVec(4, 5, 6), down));
    startRecording();
    ASSERT_TRUE(coordinateSystem().primaryOnFeat(5, mFeatures.resultOf(5), 6));
    UnitVec up = -down;
    current()->dirWorldToFrame(up);
    EXPECT_TRUE(near(up, Data3(0, 0, 1))) << "the normal is reversed first: +Z, not -Z";
    EXPECT_EQ(current()->getPrime(), 2);
    // In the two-dimensional class levelling also moves the origin to the plane's centre, which is
    // why feature 5 appears below as the zero of all three axes.
    EXPECT_TRUE(near(current()->getOrigin(), PosVec(4, 5, 6)));
    int32_t got[5];
    ids(got);
    EXPECT_EQ(got[0], 5);
    EXPECT_EQ(got[2], 5);
    EXPECT_EQ(got[3], 5);
    EXPECT_EQ(got[4], 5);
    EXPECT_TRUE(gDatum->isAxisZeroed(2));
    EXPECT_EQ(stepsOfType("ProgramStepPrimary"), 1);
    EXPECT_GT(follow.partFollowSends, 0);

    // The three-dimensional class only levels.
    undoLast();
    gSystemConfig.setFull3D(true);
    // Read after the undo, so it is the origin from before any levelling, and the second level
    // must keep it.
    const PosVec origin = current()->getOrigin();
    ASSERT_TRUE(coordinateSystem().primaryOnFeat(5, mFeatures.resultOf(5), 6));
    EXPECT_TRUE(near(current()->getOrigin(), origin));
    ids(got);
    EXPECT_EQ(got[0], 5);
    // The undo cleared the zero features, and a level in full 3D sets only the primary one.
    EXPECT_EQ(got[2], 0);
}

TEST_F(FeatureDatumTest, skewAlignsTheSecondaryAxisOrRefuses)
{
    // An XY line along Y on the two-dimensional class: X turns to the line's normal and the X zero
    // lies on the line.
    mFeatures.add(6, line(PosVec(5, 1, 0), PosVec(5.2, 9, 0), Projection::kXY));
    startRecording();
    // The final -1 leaves the choice of axis to the operation. The line's direction is (0.2, 8,
    // 0), largest in Y, so the step below stores axis 1.
    ASSERT_TRUE(coordinateSystem().skew(6, mFeatures.resultOf(6), 6, false, -1));
    int32_t got[5];
    ids(got);
    EXPECT_EQ(got[1], 6);
    EXPECT_EQ(got[2], 6);
    EXPECT_TRUE(gDatum->isAxisZeroed(0));
    // (5.1, 5) is the middle of the line and (5.2, 9) its end. Both reading X 0 shows that the
    // whole line lies on the new Y axis.
    EXPECT_NEAR(inCurrent(5.1, 5, 0).x(), 0.0, 1e-9) << "a point of the line reads X 0";
    EXPECT_NEAR(inCurrent(5.2, 9, 0).x(), 0.0, 1e-9);
    UnitVec along(0.2, 8, 0);
    current()->dirWorldToFrame(along);
    // The absolute value accepts either sense, since the line may run along +Y or -Y of the new
    // frame.
    EXPECT_NEAR(std::abs(along.y()), 1.0, 1e-9) << "the frame's Y runs along the line";
    ASSERT_EQ(stepsOfType("ProgramStepSkew"), 1);
    const ProgramStepSkew& step = static_cast<ProgramStepSkew&>(*stepAt(stepCount() - 1));
    EXPECT_EQ(step.mLargestAxis, 1) << "the axis as worked out";
    EXPECT_EQ(step.mProjection, Projection::kXY);
    undoLast();
    EXPECT_EQ(stepsOfType("ProgramStepSkew"), 0);

    // Refusals: no new frame.
    mFeatures.add(7, plane(PosVec(), UnitVec(0, 0, 1)));
    // Making plane 7 the primary feature sets up the levelled state that the first refusal depends
    // on.
    gDatum->setDatumFeatureIds(7, 0, 0, 0, 0);
    const int32_t before = gCurrentRefFrame;
    EXPECT_FALSE(coordinateSystem().skew(6, line(PosVec(0, 1, 0), PosVec(0, 2, 1), Projection::kYZ), 6, false, -1))
        << "levelled on prime Z, a YZ line cannot skew";
    // This line skewed without trouble above. Asking for a rotation with code 6 is what fails,
    // whereas the rotation test below passes 0 and stays in XY.
    EXPECT_FALSE(coordinateSystem().skew(6, mFeatures.resultOf(6), 6, true, -1)) << "a rotation needs its plane";
    EXPECT_FALSE(coordinateSystem().skew(6, line(PosVec(0, 0, 0), PosVec(1, 1, 1), Projection::k3D), 1, false, -1));
    EXPECT_FALSE(coordinateSystem().skew(6, line(PosVec(1, 1, 0), PosVec(1, 1, 0), Projection::kXY), 1, false, -1))
        << "a line of no length";
    EXPECT_EQ(gCurrentRefFrame, before);
    EXPECT_EQ(stepsOfType("ProgramStepSkew"), 0);
}

TEST_F(FeatureDatumTest, aRotatedSkewTurnsAboutThePrimaryAxis)
{
    gSystemConfig.setFull3D(true);
    mFeatures.add(2, line(PosVec(0, 0, 0), PosVec(1, 1, 0), Projection::kXY));
    const PosVec origin = current()->getOrigin();
    ASSERT_TRUE(coordinateSystem().skew(2, mFeatures.resultOf(2), 0, true, -1));
    UnitVec diagonal(1, 1, 0);
    current()->dirWorldToFrame(diagonal);
    EXPECT_NEAR(std::abs(diagonal.z()), 0.0, 1e-9) << "the turn stays in XY";
    // Unturned, the diagonal would have equal X and Y parts of about 0.707 and a difference of 0.
    // Aligned with an axis, its parts are 1 and 0 in size, so the difference is about 1.
    EXPECT_GT(std::abs(diagonal.x() - diagonal.y()), 0.1) << "the frame turned";
    // In full 3D a skew turns the frame in place, unlike the two-dimensional skew that also puts X
    // zero on the line.
    EXPECT_TRUE(near(current()->getOrigin(), origin));
    int32_t got[5];
    ids(got);
    EXPECT_EQ(got[1], 2);
}
