/*
 * Covers the distance between two points: its signed components, its length in a projection, its
 * conversion to other frames, copying and its stored record. A default distance runs from (1, 2,
 * 3) to (6, 5, 4), and most expected numbers follow from the differences 5, 3 and 1. Displayed
 * values depend on three things outside the points: the projection, the frame named by
 * gCurrentRefFrame and the setup's absolute-value option. They are read at each call, so changing
 * one affects an existing object.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GeometryFixture.h"
#include "geometry/core/MathDistance.h"
#include "storage/File.h"
#include "storage/TokenFile.h"
#include "string/String.h"
#include "support/TestSupport.h"

namespace {

class MathDistanceTest : public GeometryFixture {};

std::string text(const String& s)
{
    // Returning the buffer builds a std::string from it, so nothing refers to the local array
    // afterwards.
    char buffer[64];
    s.getChars(buffer, sizeof buffer);
    return buffer;
}

}  // namespace

TEST_F(MathDistanceTest, defaultDistanceShowsItsComponentsAndTheLengthOfItsProjection)
{
    struct Case {
        const char* name;
        int32_t projection;
        double length;
        bool logs;
    };
    // Each projection leaves out one difference: XY gives 25 + 9 = 34, YZ 9 + 1 = 10 and ZX 25 + 1
    // = 26 under the root, while 3D keeps all three for 35. Without a projection the length is the
    // failure value and a line is logged.
    const Case cases[] = {
        {"XY", Projection::kXY, std::sqrt(34.0), false}, {"3D", Projection::k3D, std::sqrt(35.0), false},
        {"YZ", Projection::kYZ, std::sqrt(10.0), false}, {"ZX", Projection::kZX, std::sqrt(26.0), false},
        {"none", Projection::kNone, 1000000.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MathDistance distance;
        EXPECT_EQ(distance.getType(), 4);
        EXPECT_FALSE(distance.traits().isPositional());
        distance.setProjection(c.projection);
        LogCapture log;
        EXPECT_DOUBLE_EQ(distance.GetDisplayedX(), 5.0);
        EXPECT_DOUBLE_EQ(distance.GetDisplayedY(), 3.0);
        EXPECT_DOUBLE_EQ(distance.GetDisplayedZ(), 1.0);
        EXPECT_DOUBLE_EQ(distance.GetDisplayedL(), c.length);
        EXPECT_EQ(log.contains("Bad projection in GetDisplayedL"), c.logs);
        // This length stays in XY whatever projection is set.
        EXPECT_DOUBLE_EQ(distance.getDisplayedXYLength(), std::sqrt(34.0));
        // Length-like values answer X, as the base does.
        EXPECT_DOUBLE_EQ(distance.GetDisplayedRadius(), 5.0);
    }
    MathDistance distance;
    PosVec centre, start, end;
    EXPECT_TRUE(distance.getCenter(centre));
    // The center is the midpoint, (1 + 6) / 2 = 3.5 and likewise on the other axes.
    expectNear(centre, PosVec(3.5, 3.5, 3.5), 1e-15);
    EXPECT_TRUE(distance.getStart(start));
    EXPECT_TRUE(distance.getEnd(end));
    expectNear(start, PosVec(1, 2, 3), 0.0);
    expectNear(end, PosVec(6, 5, 4), 0.0);
}

TEST_F(MathDistanceTest, reversedDistanceIsSignedUnlessTheSetupAsksForAbsoluteValues)
{
    MathDistance distance;
    distance.setStartPos(PosVec(6, 5, 4));
    distance.setEndPos(PosVec(1, 2, 3));
    EXPECT_DOUBLE_EQ(distance.GetDisplayedX(), -5.0);
    EXPECT_DOUBLE_EQ(distance.GetDisplayedY(), -3.0);
    EXPECT_DOUBLE_EQ(distance.GetDisplayedZ(), -1.0);
    EXPECT_DOUBLE_EQ(distance.GetDisplayedL(), std::sqrt(34.0));
    // The option takes effect on the existing distance. It removes the sign of the components; the
    // length has none and stays the same.
    setup().setDistancesSinAbs(QuickString("1"));
    EXPECT_DOUBLE_EQ(distance.GetDisplayedX(), 5.0);
    EXPECT_DOUBLE_EQ(distance.GetDisplayedY(), 3.0);
    EXPECT_DOUBLE_EQ(distance.GetDisplayedZ(), 1.0);
    EXPECT_DOUBLE_EQ(distance.GetDisplayedL(), std::sqrt(34.0));

    // The axis triple takes the projection's axes in turn.
    distance.setProjection(Projection::kYZ);
    String label;
    double value;
    // For YZ the horizontal value is Y, the vertical Z and the depth the remaining X. The
    // absolute-value option is still on, so they are 3, 1 and 5 although the distance runs
    // backwards.
    distance.getHorizontalValue(label, value);
    EXPECT_EQ(text(label), "Y");
    EXPECT_DOUBLE_EQ(value, 3.0);
    distance.getVerticalValue(label, value);
    EXPECT_EQ(text(label), "Z");
    EXPECT_DOUBLE_EQ(value, 1.0);
    distance.getDepthValue(label, value);
    EXPECT_EQ(text(label), "X");
    EXPECT_DOUBLE_EQ(value, 5.0);
}

TEST_F(MathDistanceTest, framesMoveBothPointsAndATiltedZDropsThePlane)
{
    MathDistance distance;
    CountPtr<RefFrame> shifted(new RefFrame);
    shifted->setOrigin(PosVec(1, 1, 1));
    CountPtr<MathFeat> clone;
    // Points in the new frame are the old ones less its origin, so (1, 2, 3) becomes (0, 1, 2).
    // The Z axis keeps its direction, so the XY projection still means the same plane and is kept.
    ASSERT_TRUE(distance.cloneInFrame(clone, shifted));
    PosVec start, end;
    clone->getStart(start);
    clone->getEnd(end);
    expectNear(start, PosVec(0, 1, 2), 1e-12);
    expectNear(end, PosVec(5, 4, 3), 1e-12);
    EXPECT_EQ(clone->getProjectionCode(), Projection::kXY);
    EXPECT_TRUE(clone->getMeasureFrame() == shifted);

    // After a tilt of 0.3 the old XY plane is no longer a coordinate plane of the new frame, so
    // the projection falls back to 3D.
    ASSERT_TRUE(distance.cloneInFrame(clone, tiltedFrame(0.0, 0.3, PosVec())));
    EXPECT_EQ(clone->getProjectionCode(), Projection::k3D);
    // The length does not depend on the frame the distance is expressed in.
    clone->setProjection(Projection::k3D);
    EXPECT_NEAR(clone->GetDisplayedL(), std::sqrt(35.0), 1e-12);

    ASSERT_TRUE(distance.cloneInCurrentFrame(clone));
    EXPECT_DOUBLE_EQ(clone->GetDisplayedX(), 5.0);
}

TEST_F(MathDistanceTest, aCopyClearsTheUsedFlagAndCopyFromKeepsIt)
{
    MathDistance distance;
    distance.traits().setUsed(true);
    distance.setStartPos(PosVec(0, 0, 0));
    // Copy constructor and clone start with the used flag cleared, while copyFrom takes it over
    // with the geometry. The points are copied in all three: 6 - 0 = 6.
    MathDistance copy(distance);
    EXPECT_FALSE(copy.traits().isUsed());
    EXPECT_DOUBLE_EQ(copy.GetDisplayedX(), 6.0);
    CountPtr<MathFeat> clone;
    distance.clone(clone);
    EXPECT_FALSE(clone->traits().isUsed());
    MathDistance assigned;
    assigned.copyFrom(distance);
    EXPECT_TRUE(assigned.traits().isUsed());
    EXPECT_DOUBLE_EQ(assigned.GetDisplayedX(), 6.0);
}

TEST_F(MathDistanceTest, withoutACurrentFrameNothingCanBeShown)
{
    MathDistance distance;
    // No frame has this id. The components and the length give the failure value, the length
    // without the log line a bad projection causes, and the XY length gives 0.0 instead.
    gCurrentRefFrame = 77;
    EXPECT_EQ(distance.GetDisplayedX(), 1000000.0);
    EXPECT_EQ(distance.GetDisplayedY(), 1000000.0);
    EXPECT_EQ(distance.GetDisplayedZ(), 1000000.0);
    LogCapture log;
    EXPECT_EQ(distance.GetDisplayedL(), 1000000.0);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(distance.getDisplayedXYLength(), 0.0);
    // The absolute-value option must leave the failure value as it is.
    setup().setDistancesSinAbs(QuickString("1"));
    EXPECT_EQ(distance.GetDisplayedX(), 1000000.0);
    CountPtr<MathFeat> clone;
    EXPECT_FALSE(distance.cloneInCurrentFrame(clone));
}

TEST_F(MathDistanceTest, recordHoldsBothPointsThenTheBase)
{
    const char* name = "distance.tok";
    MathDistance distance;
    distance.setStartPos(PosVec(-1.5, 2.25, 0));
    distance.setEndPos(PosVec(8, -3, 1.125));
    distance.setProjection(Projection::kZX);
    {
        TokenFile out;
        ASSERT_TRUE(out.open(name, "wb", File::kUsb));
        ASSERT_TRUE(distance.save(out));
        out.close();
    }
    // This object is loaded twice. The second, incomplete record is read over the values of the
    // first, which shows what a failed load leaves behind.
    MathDistance back;
    {
        TokenFile in;
        ASSERT_TRUE(in.open(name, "rb", File::kUsb));
        ASSERT_TRUE(back.load(in));
        in.close();
    }
    PosVec start, end;
    back.getStart(start);
    back.getEnd(end);
    expectNear(start, PosVec(-1.5, 2.25, 0), 0.0);
    expectNear(end, PosVec(8, -3, 1.125), 0.0);
    EXPECT_EQ(back.getProjectionCode(), Projection::kZX);

    // A record without its end point fails and keeps the start read before it.
    {
        TokenFile out;
        ASSERT_TRUE(out.open(name, "wb", File::kUsb));
        TokenScope scope(out, "MathDistance");
        ASSERT_TRUE(out.writePosVec("m_startPos", PosVec(7, 7, 7)));
        // The scope is released before the close because its destructor would run only at the end
        // of the block, after the file is closed.
        scope.release();
        out.close();
    }
    TokenFile in;
    ASSERT_TRUE(in.open(name, "rb", File::kUsb));
    // Loading is not all or nothing: after a failure the start is the new (7, 7, 7) and the end
    // still the old (8, -3, 1.125). A caller must not go on using the object as if it were
    // unchanged.
    EXPECT_FALSE(back.load(in));
    in.close();
    back.getStart(start);
    back.getEnd(end);
    expectNear(start, PosVec(7, 7, 7), 0.0);
    expectNear(end, PosVec(8, -3, 1.125), 0.0);
}
