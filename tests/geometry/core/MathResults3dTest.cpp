/*
 * Checks the three-dimensional results, plane, sphere, cylinder, cone and angle, for their
 * displayed orientation and size, their copies, their frame conversion, their stored records and
 * their log dumps. Orientation is given as an angle from the dominant axis and an azimuth around
 * it, both in the current frame. The tests lean on the default geometry of each class, so changing
 * a default changes many expected numbers here. Angles are in radians throughout.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GeometryFixture.h"
#include "geometry/core/ConstructionGeometry.h"
#include "geometry/core/MathAngle.h"
#include "geometry/core/MathCone.h"
#include "geometry/core/MathCylinder.h"
#include "geometry/core/MathPlane.h"
#include "geometry/core/MathSphere.h"
#include "module/OtLog.h"
#include "storage/File.h"
#include "storage/TokenFile.h"
#include "string/String.h"
#include "support/TestSupport.h"

namespace {

class MathResults3dTest : public GeometryFixture {
protected:
    template <class Write, class Read>
    bool roundTrip(Write write, Read read)
    {
        const char* name = "results3d.tok";
        {
            TokenFile out;
            if (!out.open(name, "wb", File::kUsb))
                return false;
            // The outcome is returned only after the close, and a failed write skips the read
            // altogether.
            bool ok = write(out);
            out.close();
            if (!ok)
                return false;
        }
        TokenFile in;
        if (!in.open(name, "rb", File::kUsb))
            return false;
        bool ok = read(in);
        in.close();
        return ok;
    }
};

// Turns a label into a std::string, so that a failed comparison prints the text.
std::string labelText(const String& s)
{
    char buffer[64];
    s.getChars(buffer, sizeof buffer);
    return buffer;
}

}  // namespace

TEST_F(MathResults3dTest, planeOrientationFollowsTheNormalsDominantAxis)
{
    // The dominant axis of the normal is the reference: along x or y the axis angle is 0 just as
    // along z. It is measured from the positive axis, so a normal pointing down gives pi. The
    // azimuth tells which way the normal leans, 0 towards x and pi / 2 towards y, and is 0 if it
    // does not lean at all.
    struct Case {
        const char* name;
        UnitVec normal;
        double axisAngle, azimuth;
        const char* first;
        int32_t projection;
    } cases[] = {
        {"up", UnitVec(0, 0, 1), 0.0, 0.0, "Z", 2},
        {"down", UnitVec(0, 0, -1), M_PI, 0.0, "Z", 2},
        {"leaning to +x", UnitVec(0.1, 0, 0.995), std::acos(UnitVec(0.1, 0, 0.995).z()), 0.0, "Z", 2},
        {"leaning to +y", UnitVec(0, 0.1, 0.995), std::acos(UnitVec(0, 0.1, 0.995).z()), M_PI / 2, "Z", 2},
        {"along x", UnitVec(1, 0, 0), 0.0, 0.0, "X", 3},
        {"along y", UnitVec(0, 1, 0), 0.0, 0.0, "Y", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MathPlane plane;
        plane.setNormal(c.normal);
        EXPECT_NEAR(plane.GetDisplayedAxisAngle(), c.axisAngle, 1e-12);
        EXPECT_NEAR(plane.GetDisplayedAzimuth(), c.azimuth, 1e-12);
        String label;
        double value;
        plane.getHorizontalValue(label, value);
        EXPECT_EQ(labelText(label), c.first);
        // Starts at a value that is no projection, so the check shows that the call wrote the
        // code.
        int32_t code = -1;
        ASSERT_TRUE(plane.getAxisProjection(code));
        EXPECT_EQ(code, c.projection);
    }
}

TEST_F(MathResults3dTest, defaultsAndCopiesOfEachResult)
{
    MathPlane plane;
    EXPECT_EQ(plane.getType(), 6);
    EXPECT_EQ(plane.getProjectionCode(), Projection::k3D);
    EXPECT_EQ(plane.GetDisplayedA(), 0.0);
    EXPECT_EQ(plane.GetDisplayedAngle(), 0.0);
    plane.traits().setUsed(true);
    plane.setProjection(static_cast<int32_t>(Projection::kXY));
    // The copied plane loses its used flag but keeps the projection that was set.
    MathPlane planeCopy(plane);
    EXPECT_FALSE(planeCopy.traits().isUsed());
    EXPECT_EQ(planeCopy.getProjectionCode(), Projection::kXY);

    MathSphere sphere;
    // The default center is (1, 2, 3): the polar radius is sqrt(1 + 4), the polar angle atan2(2,
    // 1) and the height 3.
    EXPECT_NEAR(sphere.GetDisplayedR(), std::sqrt(5.0), 1e-12);
    EXPECT_NEAR(sphere.GetDisplayedA(), std::atan2(2.0, 1.0), 1e-12);
    EXPECT_NEAR(sphere.GetDisplayedAxisAngle(), std::atan2(2.0, 1.0), 1e-12);
    EXPECT_EQ(sphere.GetDisplayedH(), 3.0);
    EXPECT_EQ(sphere.GetDisplayedDiameter(), 2.0);
    sphere.traits().setUsed(true);
    // A sphere differs from the plane above and the cylinder below in that its copy keeps the used
    // flag.
    EXPECT_TRUE(MathSphere(sphere).traits().isUsed());
    sphere.setProjection(static_cast<int32_t>(Projection::kYZ));
    String label;
    double value;
    sphere.getHorizontalValue(label, value);
    EXPECT_EQ(labelText(label), "Y");
    EXPECT_EQ(value, 2.0);
    sphere.getDepthValue(label, value);
    EXPECT_EQ(labelText(label), "X");

    MathCylinder cylinder;
    EXPECT_EQ(cylinder.GetDisplayedZ(), 1.5);
    EXPECT_EQ(cylinder.GetDisplayedAxisAngle(), 0.0);
    EXPECT_EQ(cylinder.GetDisplayedDiameter(), 4.0);
    int32_t code;
    // For an axis along Z the cylinder answers 3, the XY plane across the axis, and X as its first
    // label. A plane with its normal along Z answers 2 and Z, so the two rules must not be merged.
    ASSERT_TRUE(cylinder.getAxisProjection(code));
    EXPECT_EQ(code, 3);
    cylinder.getHorizontalValue(label, value);
    EXPECT_EQ(labelText(label), "X");
    cylinder.traits().setUsed(true);
    EXPECT_FALSE(MathCylinder(cylinder).traits().isUsed());

    MathCone cone;
    EXPECT_EQ(cone.GetDisplayedX(), 1.0);
    EXPECT_EQ(cone.GetDisplayedH(), 6.5);
    EXPECT_EQ(cone.GetDisplayedAngle(), 0.523598775598298);
    ASSERT_TRUE(cone.getAxisProjection(code));
    EXPECT_EQ(code, 3);
    PosVec center;
    // A cone offers no center, although its displayed X and height are available.
    EXPECT_FALSE(cone.getCenter(center));
}

TEST_F(MathResults3dTest, axisOrientationOfCylindersAndCones)
{
    MathCylinder down;
    down.setStartPos(PosVec(0, 0, 0));
    down.setEndPos(PosVec(0, 0, -5));
    // The axis has a direction, from start to end, so turning it round gives pi rather than 0. The
    // cone further down follows the same rule.
    EXPECT_NEAR(down.GetDisplayedAxisAngle(), M_PI, 1e-12);
    EXPECT_EQ(down.GetDisplayedAzimuth(), 0.0);

    MathCylinder tilted;
    tilted.setStartPos(PosVec(0, 0, 0));
    // X dominates, so the angle is measured from X: its cosine is 10 / sqrt(101). The lean is
    // towards Z, and with Y as the first axis across X that is an azimuth of pi / 2.
    tilted.setEndPos(PosVec(10, 0, 1));
    EXPECT_NEAR(tilted.GetDisplayedAxisAngle(), std::acos(10 / std::sqrt(101.0)), 1e-12);
    EXPECT_NEAR(tilted.GetDisplayedAzimuth(), M_PI / 2, 1e-12);
    int32_t code;
    ASSERT_TRUE(tilted.getAxisProjection(code));
    EXPECT_EQ(code, 1);
    String label;
    double value;
    tilted.getHorizontalValue(label, value);
    EXPECT_EQ(labelText(label), "Y");

    MathCone cone;
    cone.setStartPos(PosVec(0, 0, 8));
    cone.setEndPos(PosVec(0, 0, 5));
    EXPECT_NEAR(cone.GetDisplayedAxisAngle(), M_PI, 1e-12);

    MathCylinder point;
    // The end is put on the default start, which leaves an axis of zero length. The orientation
    // then throws instead of returning a failure value.
    point.setEndPos(PosVec(1, 2, -1));
    EXPECT_THROW(point.GetDisplayedAxisAngle(), Error);
}

TEST_F(MathResults3dTest, noCurrentFrameGivesTheFailureValues)
{
    MathCone cone;
    MathPlane plane;
    // Set after both objects were built, so they still have their own frames and only the lookup
    // of the current one fails. Positions and angles answer with different failure values, and the
    // taper needs no frame.
    gCurrentRefFrame = 77;
    EXPECT_EQ(cone.GetDisplayedX(), MathFeat::kNoValue);
    EXPECT_EQ(cone.GetDisplayedA(), MathFeat::kNoAngle);
    EXPECT_EQ(cone.GetDisplayedTaper(), 0.523598775598298);
    EXPECT_EQ(plane.GetDisplayedAxisAngle(), MathFeat::kNoAngle);
    CountPtr<MathFeat> copy;
    EXPECT_FALSE(plane.cloneInCurrentFrame(copy));
    int32_t code;
    EXPECT_FALSE(plane.getAxisProjection(code));
}

TEST_F(MathResults3dTest, conversionMovesPositionsButKeepsTheTaper)
{
    CountPtr<RefFrame> frame = tiltedFrame(0.4, 0.2, PosVec(10, -5, 3));
    MathCone cone;
    CountPtr<MathFeat> moved;
    ASSERT_TRUE(cone.cloneInFrame(moved, frame));
    // The cast relies on cloneInFrame giving back a feature of the cone's own class.
    MathCone& c = static_cast<MathCone&>(*moved);
    double taper;
    c.getTaper(taper);
    EXPECT_EQ(taper, 0.523598775598298);
    EXPECT_FALSE(c.getApex().equals(PosVec(1, 2, 3)));
    Vec3 axis = c.getEndPos() - c.getStartPos();
    // A change of frame moves and turns the axis but keeps its length of 3.
    EXPECT_NEAR(axis.length(), 3.0, 1e-12);
    // Addresses are compared: the clone refers to the given frame itself and not to a copy of it.
    EXPECT_EQ(&*c.getMeasureFrame(), &*frame);
}

TEST_F(MathResults3dTest, angleOfTheFourTypes)
{
    // With a as the angle from the first line to the second, type 0 shows a, type 1 shows pi - a
    // and type 3 shows 2 pi - a. For a = pi / 2 that is pi / 2, pi / 2 and 3 pi / 2; for parallel
    // lines with a = 0 it is 0, pi and 2 pi. Swapping the lines turns pi / 2 into 3 pi / 2 in XY,
    // but 3D has no sense of rotation and keeps pi / 2.
    struct Case {
        const char* name;
        int32_t projection;
        bool swapped, parallel;
        double angle;
        int32_t type;
        double expected;
    } cases[] = {
        {"XY type 0", 3, false, false, 0, 0, M_PI / 2},
        {"XY type 1", 3, false, false, 0, 1, M_PI / 2},
        {"XY type 2", 3, false, false, 0, 2, 3 * M_PI / 2},
        {"XY type 3", 3, false, false, 0, 3, 3 * M_PI / 2},
        {"XY swapped", 3, true, false, 0, 0, 3 * M_PI / 2},
        {"3D swapped is undirected", 0, true, false, 0, 0, M_PI / 2},
        {"parallel type 0", 3, false, true, 0.0, 0, 0.0},
        {"parallel type 1", 3, false, true, 0.0, 1, M_PI},
        {"parallel type 3", 3, false, true, 0.0, 3, 2 * M_PI},
        {"parallel type 5 uses the segments", 3, false, true, 0.0, 5, M_PI / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MathAngle angle;
        angle.setProjection(c.projection);
        if (c.swapped)
            angle.setLineSegments(PosVec(0, 4, 0), PosVec(0, 6, 0), PosVec(4, 0, 0), PosVec(6, 0, 0));
        angle.setParallel(c.parallel);
        // The stored angle is set for parallel lines only. Type 5 ignores it and measures the
        // segments, which gives pi / 2.
        if (c.parallel)
            angle.setAngle(c.angle);
        angle.setAngleType(c.type);
        EXPECT_NEAR(angle.GetDisplayedAngle(), c.expected, 1e-12);
    }
    MathAngle bad;
    bad.setProjection(7);
    LogCapture log;
    // A bad projection gives 0.0 here, which is also a valid angle, so only the log line tells the
    // two apart.
    EXPECT_EQ(bad.GetDisplayedAngle(), 0.0);
    EXPECT_TRUE(log.contains("Bad projection in GetDisplayedAngle"));
    MathAngle other;
    other.setAngleType(2);
    bad.copyOptions(other);
    EXPECT_EQ(bad.getAngleType(), 2);
}

TEST_F(MathResults3dTest, vectorAngleQuadrantsAndAxes)
{
    // Results run counterclockwise from the horizontal axis through a full turn, so (0, -2) gives
    // 3 pi / 2 and not a negative angle. Components as small as 1e-13 count as zero: the last row
    // gives 0 and not pi / 4.
    struct Case {
        double h, v, expected;
    } cases[] = {{0, 0, 0},
                 {0, 2, 1.570796326794897},
                 {0, -2, 4.71238898038469},
                 {1, 1, M_PI / 4},
                 {-1, 1, 3 * M_PI / 4},
                 {-1, -1, 5 * M_PI / 4},
                 {1, -1, 7 * M_PI / 4},
                 {1e-13, 1e-13, 0}};
    for (const Case& c : cases) {
        double a;
        vectorAngle(c.h, c.v, a);
        EXPECT_NEAR(a, c.expected, 1e-12) << c.h << ", " << c.v;
    }
}

TEST_F(MathResults3dTest, recordsRoundTripAndTheOldPlaneRecordBuildsItsCorners)
{
    MathCone cone;
    cone.setApex(PosVec(4, 5, 6));
    cone.setTaper(0.25);
    MathCone coneBack;
    ASSERT_TRUE(roundTrip([&](TokenFile& f) { return cone.save(f); }, [&](TokenFile& f) { return coneBack.load(f); }));
    expectNear(coneBack.getApex(), PosVec(4, 5, 6), 0.0);
    EXPECT_EQ(coneBack.GetDisplayedTaper(), 0.25);

    MathCylinder cyl;
    cyl.setRadius(3.5);
    MathCylinder cylBack;
    ASSERT_TRUE(roundTrip([&](TokenFile& f) { return cyl.save(f); }, [&](TokenFile& f) { return cylBack.load(f); }));
    EXPECT_EQ(cylBack.GetDisplayedRadius(), 3.5);

    MathSphere sphere;
    sphere.setRadius(7.25);
    MathSphere sphereBack;
    ASSERT_TRUE(
        roundTrip([&](TokenFile& f) { return sphere.save(f); }, [&](TokenFile& f) { return sphereBack.load(f); }));
    EXPECT_EQ(sphereBack.GetDisplayedRadius(), 7.25);

    MathAngle angle;
    angle.setAngleType(3);
    angle.setParallel(true);
    MathAngle angleBack;
    ASSERT_TRUE(
        roundTrip([&](TokenFile& f) { return angle.save(f); }, [&](TokenFile& f) { return angleBack.load(f); }));
    EXPECT_EQ(angleBack.getAngleType(), 3);
    EXPECT_TRUE(angleBack.isParallel());

    MathFeat base;
    base.setType(6);  // the base part of a plane's record names its kind
    // Returns a writer for a plane record that has a center, an optional length and a normal but
    // no corners. The flag is captured by value because the writer runs after this lambda has
    // returned.
    auto oldPlane = [&](bool withLength) {
        return [&, withLength](TokenFile& f) {
            TokenScope scope(f, "MathPlane");
            return scope.entered() && f.writePosVec("m_centerPos", PosVec(5, 6, 7)) &&
                   (!withLength || f.writeInt("m_length", 20.0)) && f.writeUnitVec("m_normal", UnitVec(0, 0, 1)) &&
                   base.save(f);
        };
    };
    MathPlane plane;
    LogCapture log;
    ASSERT_TRUE(roundTrip(oldPlane(true), [&](TokenFile& f) { return plane.load(f); }));
    // The loader looks for a corner first and logs that it is missing, then goes on with the
    // center and length. The line therefore appears although the load succeeds.
    EXPECT_TRUE(log.contains("**** ERROR **** token find=m_ll"));
    // The corners lie half the length from the center along x and y: 5 - 10 = -5 and 6 - 10 = -4
    // for this one, with z staying at 7.
    expectNear(plane.m_ll, PosVec(-5, -4, 7), 0.0);
    expectNear(plane.m_lr, PosVec(15, -4, 7), 0.0);
    expectNear(plane.m_ul, PosVec(-5, 16, 7), 0.0);
    expectNear(plane.m_ur, PosVec(15, 16, 7), 0.0);
    MathPlane refused;
    // Without the length the corners cannot be built, so the same record must be refused.
    EXPECT_FALSE(roundTrip(oldPlane(false), [&](TokenFile& f) { return refused.load(f); }));
}

TEST_F(MathResults3dTest, dumpsGiveTheStoredValues)
{
    // One capture collects all three dumps, so a match does not show which object wrote it. Values
    // appear with 12 decimals, and sizes as diameters: 4 for the cylinder and 2 for the sphere.
    LogCapture log;
    MathCone cone;
    gOtLog << cone;
    MathCylinder cyl;
    gOtLog << cyl;
    MathSphere sphere;
    gOtLog << sphere;
    EXPECT_TRUE(log.contains("Apex =  1.000000000000   2.000000000000   3.000000000000"));
    EXPECT_TRUE(log.contains("Taper =  0.523598775598"));
    EXPECT_TRUE(log.contains("End Position =  1.000000000000   2.000000000000   4.000000000000"));
    EXPECT_TRUE(log.contains("Diameter =  4.000000000000"));
    EXPECT_TRUE(log.contains("Diameter =  2.000000000000"));
}
