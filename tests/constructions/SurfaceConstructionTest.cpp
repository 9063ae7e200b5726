/*
 * Checks constructed spheres, planes and arcs against shapes that can be worked out by hand. The
 * tests build parent features, start a result handle from empty<...>(), pass both to a construct
 * function and, after a true return, cast the handle's target to its concrete type to read it. A
 * refusal shows as a false return, in places backed by a captured log line or a message.
 * Projection codes are checked along with the coordinates.
 */
#include "ConstructionFixture.h"

#include "constructions/SurfaceConstructions.h"
#include "geometry/core/MathArc.h"
#include "geometry/core/MathDistance.h"
#include "geometry/core/MathSphere.h"

#include <cmath>

namespace {

using SurfaceTest = ConstructionTest;

// Constructed points: on the sphere of radius 3 about (1, 2, 3), or (flat) on the plane z = 2.
ParentResults spherePoints(int count, bool flat = false, int32_t code = Projection::kXY)
{
    // The first round point is marked kYZ whatever code says, so a default round list mixes
    // projections while a flat list shares one. With count 6 the angles run 20, 80, 140 and so on
    // up to 320 degrees.
    ParentResults list;
    for (int i = 0; i < count; ++i) {
        const double a = (20.0 + 360.0 * i / count) * kOneDegree;
        // Alternating latitudes keep longer round lists out of a single plane; points on one
        // circle would fit many spheres.
        const double b = (i % 2 == 0 ? 30.0 : -40.0) * kOneDegree;
        if (flat)
            list.append(ConstructionTest::constructedPoint(4 * std::cos(a), 4 * std::sin(a) + i, 2, code));
        else
            list.append(ConstructionTest::constructedPoint(1 + 3 * std::cos(a) * std::cos(b),
                                                           2 + 3 * std::sin(a) * std::cos(b), 3 + 3 * std::sin(b),
                                                           i == 0 ? Projection::kYZ : code));
    }
    return list;
}

// The cast is unchecked, so the handle must hold a MathPlane, and the reference is good only while
// that object lives.
const MathPlane& planeOf(const CountPtr<MathFeat>& r) { return static_cast<const MathPlane&>(*r); }

TEST_F(SurfaceTest, spheresAndPlanesAreFittedInWhateverProjectionThePointsShare)
{
    CountPtr<MathFeat> sphere = empty<MathSphere>();
    ParentResults round = spherePoints(6);
    LogCapture log;
    ASSERT_TRUE(constructLSBFSphere(round, sphere));
    const MathSphere& s = static_cast<const MathSphere&>(*sphere);
    EXPECT_TRUE(near(s.getCenterPos(), PosVec(1, 2, 3), 1e-6));
    double r = 0.0;
    s.getRadius(r);
    EXPECT_NEAR(r, 3.0, 1e-6);
    EXPECT_EQ(sphere->getProjectionCode(), Projection::k3D);
    EXPECT_TRUE(log.contains("cloud created: projection = 0"));

    CountPtr<MathFeat> plane = empty<MathPlane>();
    ParentResults flat = spherePoints(5, true);
    ASSERT_TRUE(constructLSBFPlane(flat, plane));
    // The normal may point either way, so only its size along z counts.
    EXPECT_NEAR(std::fabs(planeOf(plane).getNormal().z()), 1.0, 1e-9);
    EXPECT_NEAR(planeOf(plane).getCenterPos().z(), 2.0, 1e-9);
    EXPECT_NEAR(planeOf(plane).m_ur.z(), 2.0, 1e-9) << "the fitted corners";
    EXPECT_EQ(plane->getProjectionCode(), Projection::kXY);

    // With four points required and three given, the fit stops at 4 - 3 = 1 missing point and puts
    // up a message.
    gSetupSettings->setFwdSphere(4);
    answerEnter();
    ParentResults three = spherePoints(3);
    EXPECT_FALSE(constructLSBFSphere(three, sphere));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "1 more points are required to complete this measurement.");
}

TEST_F(SurfaceTest, arcsAreFittedInAPlaneAndMovedWithinIt)
{
    ParentResults list;
    // A quarter of the circle of radius 5 about (2, 1), from (7, 1) round to (2, 6).
    for (double a : {0.0, 30.0, 60.0, 90.0})
        list.append(constructedPoint(2 + 5 * std::cos(a * kOneDegree), 1 + 5 * std::sin(a * kOneDegree), 0));
    CountPtr<MathFeat> arc = empty<MathArc>();
    ASSERT_TRUE(constructLSBFArc(list, arc));
    const MathArc& fitted = static_cast<const MathArc&>(*arc);
    EXPECT_TRUE(near(fitted.getCenterPos(), PosVec(2, 1, 0), 1e-6));
    EXPECT_NEAR(fitted.GetDisplayedRadius(), 5.0, 1e-6);
    EXPECT_EQ(arc->getProjectionCode(), Projection::kXY);

    // The points that just gave an arc are refused under k3D. The checks before the reset to kNone
    // are non-fatal, so a failure there cannot carry k3D into the rest of the test.
    gSystemProjection.setCode(Projection::k3D);
    LogCapture log;
    CountPtr<MathFeat> refused = empty<MathArc>();
    EXPECT_FALSE(constructLSBFArc(list, refused));
    EXPECT_TRUE(log.contains("3d Arc not implemented"));
    gSystemProjection.setCode(Projection::kNone);

    MathDistance* d = new MathDistance;
    d->setStartPos(PosVec(0, 0, 0));
    d->setEndPos(PosVec(1, 2, 3));
    // Under kXY the arc moves by x and y alone: (2, 1, 0) plus (1, 2, 3) gives (3, 3, 0), with the
    // 3 in z dropped.
    d->setProjection(Projection::kXY);
    ParentResults pair = parents({CountPtr<MathFeat>(d), arc});
    CountPtr<MathFeat> moved = empty<MathArc>();
    ASSERT_TRUE(constructOffArc(pair, moved));
    const MathArc& m = static_cast<const MathArc&>(*moved);
    EXPECT_TRUE(near(m.getCenterPos(), PosVec(3, 3, 0), 1e-6)) << "x and y only";
    EXPECT_TRUE(near(m.getStartPos(), fitted.getStartPos() + Vec3(1, 2, 0)));
    EXPECT_TRUE(near(m.getEndPos(), fitted.getEndPos() + Vec3(1, 2, 0)));
}

TEST_F(SurfaceTest, midPlanesOfParallelAndCrossingPlanes)
{
    // The centres average to (10, 0, 5). Corners reach 5 to either side of each centre, so x spans
    // -5 to 25 and y -5 to 5. The normals are opposed, and the result has the first plane's.
    ParentResults parallel =
        parents({plane(PosVec(0, 0, 0), UnitVec(0, 0, 1), 5), plane(PosVec(20, 0, 10), UnitVec(0, 0, -1), 5)});
    CountPtr<MathFeat> mid = empty<MathPlane>();
    ASSERT_TRUE(constructMidPlane(parallel, mid));
    const MathPlane& p = planeOf(mid);
    EXPECT_TRUE(near(p.getCenterPos(), PosVec(10, 0, 5)));
    EXPECT_TRUE(near(p.getNormal(), UnitVec(0, 0, 1)));
    EXPECT_TRUE(near(p.m_ll, PosVec(-5, -5, 5))) << "spanning both planes' corners";
    EXPECT_TRUE(near(p.m_ur, PosVec(25, 5, 5)));
    EXPECT_EQ(mid->getProjectionCode(), Projection::k3D);
    CountPtr<MathFeat> square = empty<MathPlane>();
    // Parallel planes do not meet, so there is no second bisector to return.
    EXPECT_FALSE(constructPerpMidPlane(parallel, square));

    // The planes x = 0 and y = 0 meet in the z axis. Their two bisectors have normals along (1, 1,
    // 0) and (1, -1, 0), one for each function.
    ParentResults crossing =
        parents({plane(PosVec(0, 3, 3), UnitVec(1, 0, 0)), plane(PosVec(3, 0, 3), UnitVec(0, 1, 0))});
    ASSERT_TRUE(constructMidPlane(crossing, mid));
    EXPECT_TRUE(near(planeOf(mid).getNormal(), UnitVec(1, 1, 0)));
    EXPECT_NEAR(planeOf(mid).getCenterPos().x(), 0.0, 1e-9) << "on the z axis";
    EXPECT_NEAR(planeOf(mid).getCenterPos().y(), 0.0, 1e-9);
    ASSERT_TRUE(constructPerpMidPlane(crossing, square));
    EXPECT_NEAR(std::fabs(planeOf(square).getNormal().dot(UnitVec(1, -1, 0))), 1.0, 1e-9) << "the other bisector";
}

TEST_F(SurfaceTest, aPlaneThroughAPointSquareToALine)
{
    // The parents may come in either order, so the function has to tell the point from the line.
    for (bool pointFirst : {true, false}) {
        CountPtr<MathFeat> p = point(1, 2, 3, 0), l = line(PosVec(5, 5, 0), PosVec(5, 5, 9), 0);
        ParentResults list = pointFirst ? parents({p, l}) : parents({l, p});
        CountPtr<MathFeat> result = empty<MathPlane>();
        ASSERT_TRUE(constructPointAxisPlane(list, result));
        const MathPlane& plane = planeOf(result);
        EXPECT_TRUE(near(plane.getCenterPos(), PosVec(1, 2, 3)));
        EXPECT_TRUE(near(plane.getNormal(), UnitVec(0, 0, 1)));
        // The corners lie 10 from the point along x and y: 1 - 10 = -9, 1 + 10 = 11, 2 - 10 = -8,
        // 2 + 10 = 12.
        EXPECT_TRUE(near(plane.m_ll, PosVec(-9, -8, 3)));
        EXPECT_TRUE(near(plane.m_lr, PosVec(11, -8, 3)));
        EXPECT_TRUE(near(plane.m_ul, PosVec(-9, 12, 3)));
        EXPECT_TRUE(near(plane.m_ur, PosVec(11, 12, 3)));
    }
}

}  // namespace
