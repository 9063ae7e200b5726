/*
 * Runs the nine constructDup algorithms on a list holding one parent and compares the feature they
 * fill with that parent. The caller creates the result with the matching class beforehand; the
 * algorithm writes into it and returns whether it did. The first test covers arcs and circles, the
 * second drives the other seven shapes through one table, and the third checks the calls that must
 * return false. Results are given a marker form or projection before the call, so a copied member
 * can be told from one left alone.
 */
#include "constructions/DuplicateConstructions.h"
#include "geometry/core/MathArc.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/MathCone.h"
#include "geometry/core/MathCylinder.h"
#include "geometry/core/MathLine.h"
#include "geometry/core/MathPlane.h"
#include "geometry/core/MathRectangle.h"
#include "geometry/core/MathSlot.h"
#include "geometry/core/MathSphere.h"
#include "geometry/core/MathVideoImage.h"

#include <gtest/gtest.h>

namespace {

ParentResults oneParent(const CountPtr<MathFeat>& parent)
{
    ParentResults list;
    list.append(parent);
    return list;
}

ParentResults oneParent(MathFeat* parent) { return oneParent(CountPtr<MathFeat>(parent)); }

// The radius of the shapes that have one, else -1.
double radiusOf(const MathFeat& shape)
{
    // Shapes outside the three casts keep -1, so comparing two planes or two cones by radius
    // compares -1 with -1 and passes.
    double r = -1.0;
    if (const MathSphere* sphere = dynamic_cast<const MathSphere*>(&shape))
        sphere->getRadius(r);
    else if (const MathCylinder* cylinder = dynamic_cast<const MathCylinder*>(&shape))
        cylinder->getRadius(r);
    else if (const MathSlot* slot = dynamic_cast<const MathSlot*>(&shape))
        slot->getRadius(r);
    return r;
}

void expectSame(const Data3& actual, const Data3& expected, const char* what)
{
    // The expectations below are shared by all callers, so the trace is what tells which vector
    // differed.
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.x(), expected.x(), 1e-12);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-12);
    EXPECT_NEAR(actual.z(), expected.z(), 1e-12);
}

// An XY arc of radius 5 about (1, 2, 3), a quarter turn from +x.
MathArc* quarterArc()
{
    MathArc* arc = new MathArc;
    arc->setCenterPos(PosVec(1, 2, 3));
    // No radius is set; it follows from the points: 6 - 1 = 5 along x for the start and 7 - 2 = 5
    // along y for the end.
    arc->setStartPos(PosVec(6, 2, 3));
    arc->setEndPos(PosVec(1, 7, 3));
    // The normal points along -z, so a copy that assumed +z for an XY arc would fail the normal
    // checks.
    arc->setProjectionVec(UnitVec(0, 0, -1));
    arc->setProjection(Projection::kXY);
    return arc;
}

TEST(DuplicateConstructions, anArcBecomesItsFullCircleOrStaysAnArc)
{
    ParentResults parents = oneParent(quarterArc());
    CountPtr<MathFeat> circle(new MathCircle);
    // A marker set before the call; the construction must leave it, and 0.125 is exact in binary,
    // so it can be compared with EXPECT_EQ.
    circle->setForm(0.125);
    ASSERT_TRUE(constructDupCircle(parents, circle));
    const MathCircle& c = static_cast<const MathCircle&>(*circle);
    double radius = 0.0;
    c.getRadius(radius);
    // The arc was given only points, so its radius is computed and gets a tolerance; the circle's
    // 2.5 further down is set directly and compared exactly.
    EXPECT_NEAR(radius, 5.0, 1e-12);
    expectSame(c.getCenterPos(), PosVec(1, 2, 3), "centre");
    expectSame(c.getProjectionVec(), Vec3(0, 0, -1), "normal");
    EXPECT_EQ(c.getProjectionCode(), Projection::kXY);
    EXPECT_EQ(c.getForm(), 0.125) << "only the defining members are copied";

    CountPtr<MathFeat> arc(new MathArc);
    // Reusing the same parent list also shows that the circle construction left the arc's points
    // as they were.
    ASSERT_TRUE(constructDupArc(parents, arc));
    const MathArc& a = static_cast<const MathArc&>(*arc);
    expectSame(a.getStartPos(), PosVec(6, 2, 3), "arc start");
    expectSame(a.getEndPos(), PosVec(1, 7, 3), "arc end");
    expectSame(a.getCenterPos(), PosVec(1, 2, 3), "arc centre");
    expectSame(a.getProjectionVec(), Vec3(0, 0, -1), "arc normal");
    EXPECT_EQ(a.getProjectionCode(), Projection::kXY);

    MathCircle* source = new MathCircle;
    source->setRadius(2.5);
    // A circle is accepted as parent too, and kZX shows that the code comes from the parent and is
    // not fixed at kXY.
    source->setProjection(Projection::kZX);
    ParentResults circles = oneParent(source);
    CountPtr<MathFeat> copy(new MathCircle);
    ASSERT_TRUE(constructDupCircle(circles, copy));
    static_cast<const MathCircle&>(*copy).getRadius(radius);
    EXPECT_EQ(radius, 2.5);
    EXPECT_EQ(copy->getProjectionCode(), Projection::kZX);
}

TEST(DuplicateConstructions, solidsAreThreeDimensionalFlatShapesKeepTheirPlane)
{
    // Each parent gets values for only some of its members; the loop compares the others too, at
    // whatever defaults they have.
    MathPlane* plane = new MathPlane;
    plane->setCenterPos(PosVec(1, 1, 1));
    plane->setNormal(UnitVec(0, 1, 0));
    plane->m_ur = PosVec(4, 1, 4);
    MathSphere* sphere = new MathSphere;
    sphere->setRadius(3.0);
    sphere->setCenterPos(PosVec(-1, 0, 2));
    MathCylinder* cylinder = new MathCylinder;
    cylinder->setRadius(4.0);
    cylinder->setStartPos(PosVec(0, 0, 0));
    cylinder->setEndPos(PosVec(0, 0, 9));
    MathCone* cone = new MathCone;
    cone->setTaper(0.25);
    cone->setApex(PosVec(0, 0, 7));
    cone->setEndPos(PosVec(0, 0, 1));
    MathSlot* slot = new MathSlot;
    slot->setRadius(1.5);
    slot->setEndPos(PosVec(8, 0, 0));
    MathRectangle* rectangle = new MathRectangle;
    rectangle->setHalfWidth(2.5);
    rectangle->setStartPos(PosVec(0, 3, 0));
    MathVideoImage* image = new MathVideoImage;
    image->setPos(PosVec(5, 6, 0));

    struct Case {
        const char* name;
        ConstructionAlgorithm algorithm;
        CountPtr<MathFeat> parent;
        CountPtr<MathFeat> result;
        int32_t projection;
    };
    // The row order matters: the checks after the loop pick the plane, cone and rectangle by the
    // indices 0, 3 and 5.
    const Case cases[] = {
        {"plane", constructDupPlane, CountPtr<MathFeat>(plane), CountPtr<MathFeat>(new MathPlane), Projection::k3D},
        {"sphere", constructDupSphere, CountPtr<MathFeat>(sphere), CountPtr<MathFeat>(new MathSphere), Projection::k3D},
        {"cylinder", constructDupCylinder, CountPtr<MathFeat>(cylinder), CountPtr<MathFeat>(new MathCylinder),
         Projection::k3D},
        {"cone", constructDupCone, CountPtr<MathFeat>(cone), CountPtr<MathFeat>(new MathCone), Projection::k3D},
        {"slot", constructDupSlot, CountPtr<MathFeat>(slot), CountPtr<MathFeat>(new MathSlot), Projection::kYZ},
        {"rectangle", constructDupRectangle, CountPtr<MathFeat>(rectangle), CountPtr<MathFeat>(new MathRectangle),
         Projection::kYZ},
        {"image", constructDupImage, CountPtr<MathFeat>(image), CountPtr<MathFeat>(new MathVideoImage),
         Projection::kYZ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Parent kYZ and result kXY differ from each other and from k3D, so the final code shows
        // which rule applied: k3D for the plane and the solids, the parent's code for slot,
        // rectangle and image.
        c.parent->setProjection(Projection::kYZ);
        ParentResults parents = oneParent(c.parent);
        // This pointer refers to the same feature as the table row, which is why the checks after
        // the loop can read the copied values through cases.
        CountPtr<MathFeat> result = c.result;
        result->setProjection(Projection::kXY);
        // A failed assertion ends the whole test, so the rows after it are not run.
        ASSERT_TRUE(c.algorithm(parents, result));
        EXPECT_EQ(result->getProjectionCode(), c.projection);
        PosVec a, b;
        // The return values are compared as well as the positions, so a shape for which a getter
        // fails must fail the same way in its copy.
        EXPECT_EQ(result->getCenter(a), c.parent->getCenter(b));
        expectSame(a, b, "centre");
        EXPECT_EQ(result->getStart(a), c.parent->getStart(b));
        expectSame(a, b, "start");
        EXPECT_EQ(result->getEnd(a), c.parent->getEnd(b));
        expectSame(a, b, "end");
        EXPECT_EQ(radiusOf(*result), radiusOf(*c.parent));
    }
    // The loop uses only getters common to the shapes plus the radius; normal, corner, taper, apex
    // and half width need the concrete class.
    const MathPlane& planeCopy = static_cast<const MathPlane&>(*cases[0].result);
    expectSame(planeCopy.getNormal(), Vec3(0, 1, 0), "plane normal");
    expectSame(planeCopy.m_ur, PosVec(4, 1, 4), "plane corner");
    double taper = 0.0;
    static_cast<const MathCone&>(*cases[3].result).getTaper(taper);
    EXPECT_EQ(taper, 0.25);
    expectSame(static_cast<const MathCone&>(*cases[3].result).getApex(), PosVec(0, 0, 7), "apex");
    double half = 0.0;
    static_cast<const MathRectangle&>(*cases[5].result).getHalfWidth(half);
    EXPECT_EQ(half, 2.5);
}

TEST(DuplicateConstructions, anotherParentOrNoResultIsRefused)
{
    const ConstructionAlgorithm all[] = {constructDupCircle,    constructDupArc,      constructDupSlot,
                                         constructDupRectangle, constructDupImage,    constructDupPlane,
                                         constructDupSphere,    constructDupCylinder, constructDupCone};
    for (ConstructionAlgorithm algorithm : all) {
        // None of the nine accepts a line. The result is a circle throughout, so for
        // constructDupCircle the refusal can only come from the parent.
        ParentResults lines = oneParent(new MathLine);
        CountPtr<MathFeat> result(new MathCircle);
        result->setForm(0.5);
        EXPECT_FALSE(algorithm(lines, result));
        // A refused call must not have touched the result, so the marker is still there.
        EXPECT_EQ(result->getForm(), 0.5);
        // With no parent at all the algorithms must return false instead of reading a first entry.
        ParentResults none;
        EXPECT_FALSE(algorithm(none, result));
    }
    // The right parent but an empty result, or a result of another class.
    ParentResults arcs = oneParent(quarterArc());
    // A default CountPtr holds no feature, and the algorithms do not create one; they refuse.
    CountPtr<MathFeat> empty;
    EXPECT_FALSE(constructDupCircle(arcs, empty));
    EXPECT_FALSE(constructDupArc(arcs, empty));
    // Here the parent fits and only the class of the result is wrong.
    CountPtr<MathFeat> line(new MathLine);
    EXPECT_FALSE(constructDupArc(arcs, line));
    ParentResults spheres = oneParent(new MathSphere);
    EXPECT_FALSE(constructDupSphere(spheres, empty));
}

}  // namespace
