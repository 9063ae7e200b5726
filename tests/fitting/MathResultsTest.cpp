/*
 * Checks the values that points, circles and lines report for display, along with their defaults,
 * copying and log output. Displayed values depend on the feature's projection and on the current
 * reference frame, which is global state. When either cannot be resolved, the getters answer with
 * fixed failure values, 1000000 for lengths and 2 pi for polar angles. The tests set positions and
 * projections directly on the features, so no fitting is involved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "geometry/core/MathCircle.h"
#include "geometry/core/MathLine.h"
#include "geometry/core/MathPoint.h"
#include "geometry/core/RefFrame.h"
#include "module/OtLog.h"
#include "string/String.h"
#include "support/TestSupport.h"

namespace {

class MathResultsTest : public ::testing::Test {
protected:
    void SetUp() override { installStartupRefFrames(); }
    // One test points the current frame at a number that has no frame. googletest runs TearDown
    // after a failed assertion too, so the next test starts from frame 1 again.
    void TearDown() override { gCurrentRefFrame = 1; }
};

}  // namespace

// Rounding overshoot of 1e-13 is treated as exactly +-1 and gives 0 or pi. A value clearly out of
// range gives 0 on both sides, so -1.5 does not become pi.
TEST_F(MathResultsTest, safeAcosClampsOnlyNearOne)
{
    struct Row {
        double x, expect;
    } rows[] = {
        {-1.0 - 1e-13, std::numbers::pi}, {1.5, 0.0}, {-1.5, 0.0}, {0.0, std::numbers::pi / 2}, {1.0 + 1e-13, 0.0}};
    for (const Row& r : rows)
        EXPECT_DOUBLE_EQ(safeAcos(r.x), r.expect) << r.x;
}

TEST_F(MathResultsTest, pointPolarValuesPerProjection)
{
    LogCapture log;
    struct Row {
        int32_t code;
        double r, a, h;
    } rows[] = {
        {Projection::kXY, 5.0, std::atan2(4.0, 3.0), 5.0},
        {Projection::k3D, 5.0, std::atan2(4.0, 3.0), 5.0},
        {Projection::kYZ, std::sqrt(41.0), std::atan2(5.0, 4.0), 3.0},
        {Projection::kZX, std::sqrt(34.0), std::atan2(3.0, 5.0), 4.0},
        {Projection::kNone, 1000000.0, 6.283185307179586, 1000000.0},
    };
    for (const Row& r : rows) {
        MathPoint p;
        p.setPos(PosVec(3, 4, 5));
        p.setProjection(r.code);
        EXPECT_DOUBLE_EQ(p.GetDisplayedR(), r.r) << r.code;
        EXPECT_DOUBLE_EQ(p.GetDisplayedA(), r.a) << r.code;
        EXPECT_DOUBLE_EQ(p.GetDisplayedH(), r.h) << r.code;
    }
    EXPECT_TRUE(log.contains("Bad projection in GetDisplayedR"));

    MathPoint origin;
    // The point as constructed has no usable direction and gives the failure angle, while a point
    // on the negative z axis gives pi.
    EXPECT_EQ(origin.GetDisplayedAxisAngle(), 6.283185307179586);
    origin.setPos(PosVec(0, 0, -2));
    EXPECT_DOUBLE_EQ(origin.GetDisplayedAxisAngle(), std::numbers::pi);
}

TEST_F(MathResultsTest, missingCurrentFrameGivesFailureValues)
{
    MathPoint p;
    MathCircle c;
    MathLine l;
    // The features are built first and only then is the frame number made invalid, so the failures
    // come from the getters. The loop goes through MathFeat pointers to check the three types by
    // the same calls.
    gCurrentRefFrame = 77;
    for (const MathFeat* f :
         {static_cast<const MathFeat*>(&p), static_cast<const MathFeat*>(&c), static_cast<const MathFeat*>(&l)}) {
        EXPECT_EQ(f->GetDisplayedX(), 1000000.0);
        EXPECT_EQ(f->GetDisplayedH(), 1000000.0);
        EXPECT_EQ(f->GetDisplayedA(), 6.283185307179586);
        CountPtr<MathFeat> clone;
        EXPECT_FALSE(f->cloneInCurrentFrame(clone));
    }
    EXPECT_EQ(c.GetDisplayedRadius(), 1.0);  // a radius needs no frame
}

TEST_F(MathResultsTest, defaultsAndCopies)
{
    MathCircle c;
    EXPECT_EQ(c.GetDisplayedRadius(), 1.0);
    EXPECT_EQ(c.GetDisplayedDiameter(), 2.0);
    EXPECT_EQ(c.GetDisplayedZ(), 3.0);
    EXPECT_EQ(c.getType(), 1);

    MathPoint p;
    p.traits().setUsed(true);
    c.traits().setUsed(true);
    MathLine l;
    l.traits().setUsed(true);
    // Copy construction treats the used flag differently by type: points and lines drop it,
    // circles keep it. copyFrom keeps it for a line, so the two ways of copying are not
    // interchangeable.
    EXPECT_FALSE(MathPoint(p).traits().isUsed());
    EXPECT_TRUE(MathCircle(c).traits().isUsed());
    EXPECT_FALSE(MathLine(l).traits().isUsed());
    MathLine kept;
    kept.copyFrom(l);
    EXPECT_TRUE(kept.traits().isUsed());

    LogCapture log;
    c.setCenterPos(PosVec(1.5, -2, 0));
    c.setRadius(10.0005);
    gOtLog << c;
    EXPECT_TRUE(log.contains("Center =  1.500000000000  -2.000000000000   0.000000000000"));
    // The log shows the diameter, twice the stored radius of 10.0005.
    EXPECT_TRUE(log.contains("Diameter = 20.001000000000"));
}

TEST_F(MathResultsTest, lineAnglesAndAxisTriple)
{
    LogCapture log;
    struct Row {
        const char* name;
        PosVec s, e;
        int32_t code;
        double angle, axisAngle;
        // In 3D the largest component picks the axis, and the displayed angle is taken from the
        // other two. Direction (10, 1, 1) leaves (1, 1) and so pi/4, with acos(10 / sqrt(102)) to
        // the axis. For (1, 1, 0) the tie goes to x, leaving (1, 0) and an angle of 0.
        int32_t axisProjection;  // -1: none
    } rows[] = {
        {"default", {1, 2, -1}, {4, 2, -1}, Projection::kXY, 0.0, 0.0, -1},
        {"reversed", {4, 2, -1}, {1, 2, -1}, Projection::kXY, std::numbers::pi, std::numbers::pi, -1},
        {"3D mostly x",
         {0, 0, 0},
         {10, 1, 1},
         Projection::k3D,
         std::numbers::pi / 4,
         std::acos(10 / std::sqrt(102.0)),
         1},
        {"3D along x", {0, 0, 0}, {10, 0, 0}, Projection::k3D, 0.0, 0.0, 1},
        {"3D tie of x and y", {0, 0, 0}, {1, 1, 0}, Projection::k3D, 0.0, std::numbers::pi / 4, 1},
        {"no projection", {0, 0, 0}, {1, 0, 0}, Projection::kNone, 1000000.0, 0.0, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MathLine l;
        l.setStartPos(r.s);
        l.setEndPos(r.e);
        l.setProjection(r.code);
        EXPECT_NEAR(l.GetDisplayedAngle(), r.angle, 1e-15);
        EXPECT_NEAR(l.GetDisplayedAxisAngle(), r.axisAngle, 1e-15);
        // The same -1 marks "none" in the table, so the last check also proves that a refused call
        // leaves the argument alone.
        int32_t code = -1;
        EXPECT_EQ(l.getAxisProjection(code), r.axisProjection >= 0);
        EXPECT_EQ(code, r.axisProjection);
    }
    EXPECT_TRUE(log.contains("Bad projection in GetDisplayedAngle"));

    MathLine l;
    l.setProjection(Projection::kXY);
    // Position values of a line refer to its midpoint: (1, 2) to (4, 2) gives x = 2.5 and a polar
    // radius of sqrt(6.25 + 4).
    EXPECT_DOUBLE_EQ(l.GetDisplayedX(), 2.5);
    EXPECT_DOUBLE_EQ(l.GetDisplayedR(), std::sqrt(10.25));
    l.setProjection(Projection::k3D);
    l.setStartPos(PosVec(0, 0, 0));
    l.setEndPos(PosVec(0, 5, 1));
    String label;
    double value;
    // This line runs mainly along y, so the horizontal value is the midpoint's y, 5 / 2, and x
    // takes the depth label.
    l.getHorizontalValue(label, value);
    EXPECT_TRUE(label == String("Y"));
    EXPECT_DOUBLE_EQ(value, 2.5);
    l.getDepthValue(label, value);
    EXPECT_TRUE(label == String("X"));
}
