/*
 * Checks the lines built from planes: where two planes meet, the perpendicular through a point,
 * the projection of a line and the axis of a plane. Each list of parents goes through make, which
 * gives the algorithm an empty line and returns its ends and code by value. The planes' half sizes
 * matter, because the lengths of several results come from them. Cases that change the system
 * projection have to clear it before the next check.
 */
#include "ConstructionFixture.h"

#include "constructions/PlaneLines.h"

#include <cmath>

namespace {

using PlaneLineTest = ConstructionTest;

struct Line {
    bool ok;
    PosVec start;
    PosVec end;
    int32_t code;
};

Line make(ConstructionAlgorithm algorithm, ParentResults list)
{
    CountPtr<MathFeat> result = ConstructionTest::empty<MathLine>();
    const bool ok = algorithm(list, result);
    return {ok, ConstructionTest::startOf(result), ConstructionTest::endOf(result), result->getProjectionCode()};
}

TEST_F(PlaneLineTest, twoPlanesMeetInALineOverTheirExtents)
{
    // The planes z = 0 and x = 0 share the y axis. The ends are half the larger plane's diagonal
    // from the origin, 10 * sqrt 2 = 14.14, and the second centre's y of 3 does not shift them.
    Line axis =
        make(constructPlnPlnInt,
             parents({plane(PosVec(0, 0, 0), UnitVec(0, 0, 1), 10), plane(PosVec(0, 3, 4), UnitVec(1, 0, 0), 5)}));
    ASSERT_TRUE(axis.ok);
    EXPECT_NEAR(axis.start.x(), 0.0, 1e-9);
    EXPECT_NEAR(axis.start.z(), 0.0, 1e-9);
    EXPECT_NEAR(axis.start.y(), -10 * std::sqrt(2.0), 1e-9) << "along y, over the larger plane's half size";
    EXPECT_NEAR(axis.end.y(), 10 * std::sqrt(2.0), 1e-9);
    EXPECT_EQ(axis.code, Projection::k3D) << "both normals and the line along axes";

    struct Case {
        const char* name;
        UnitVec second;
        int32_t system;
        int32_t code;
    };
    // The normal (0, 1, 1) gives a line along x, which stays three-dimensional. With (1, -1, 1)
    // the line runs along (1, 1, 0), off every axis, and gets XY. A system projection that is set
    // takes precedence over both.
    const Case cases[] = {
        {"tilted about x", UnitVec(0, 1, 1), Projection::kNone, Projection::k3D},
        {"tilted about (1, 1, 0)", UnitVec(1, -1, 1), Projection::kNone, Projection::kXY},
        {"any with the system in ZX", UnitVec(1, -1, 1), Projection::kZX, Projection::kZX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gSystemProjection.setCode(c.system);
        Line l = make(constructPlnPlnInt,
                      parents({plane(PosVec(0, 0, 0), UnitVec(0, 0, 1)), plane(PosVec(0, 0, 1), c.second)}));
        ASSERT_TRUE(l.ok);
        EXPECT_EQ(l.code, c.code);
        if (c.code == Projection::kXY) {
            EXPECT_NEAR(l.start.z(), l.end.z(), 1e-12) << "both ends at their mean z";
        }
    }
    // The last case left ZX set. The planes below are parallel with opposite normals, so they
    // share no line.
    gSystemProjection.setCode(Projection::kNone);
    EXPECT_FALSE(make(constructPlnPlnInt,
                      parents({plane(PosVec(0, 0, 0), UnitVec(0, 0, 1)), plane(PosVec(0, 0, 5), UnitVec(0, 0, -1))}))
                     .ok);
}

TEST_F(PlaneLineTest, perpendicularProjectionAndAxis)
{
    CountPtr<MathFeat> floor = plane(PosVec(0, 0, 0), UnitVec(0, 0, 1));
    // Diagonal 40: a square of half side 10 sqrt 2.
    CountPtr<MathFeat> wide = plane(PosVec(0, 0, 0), UnitVec(0, 0, 1), 20 / std::sqrt(2.0));
    Line above = make(constructPerpToPlnLine, parents({point(3, 4, 5, 0), floor}));
    ASSERT_TRUE(above.ok);
    EXPECT_TRUE(near(above.start, PosVec(3, 4, 0))) << "from the foot to the point";
    EXPECT_TRUE(near(above.end, PosVec(3, 4, 5)));
    // A point in the plane is its own foot, so the direction comes from the normal. The length is
    // half the diagonal, 20, laid 10 to each side of the point.
    Line in = make(constructPerpToPlnLine, parents({wide, point(3, 4, 0, 0)}));
    ASSERT_TRUE(in.ok);
    EXPECT_TRUE(near(in.start, PosVec(3, 4, -10)));
    EXPECT_TRUE(near(in.end, PosVec(3, 4, 10)));
    EXPECT_EQ(in.code, Projection::k3D);

    Line shadow = make(constructProjLineOnPln, parents({line(PosVec(1, 2, 3), PosVec(4, 6, 9), 0), floor}));
    ASSERT_TRUE(shadow.ok);
    EXPECT_TRUE(near(shadow.start, PosVec(1, 2, 0)));
    EXPECT_TRUE(near(shadow.end, PosVec(4, 6, 0)));
    EXPECT_FALSE(make(constructProjLineOnPln, parents({floor, line(PosVec(1, 2, 3), PosVec(1, 2, 9), 0)})).ok)
        << "a line square to the plane leaves a point";

    // The axis runs along the normal through the plane's centre and reaches half the diagonal,
    // 14.14, to each side.
    Line normal = make(constructPlnAxis, parents({plane(PosVec(1, 1, 1), UnitVec(0, 1, 0), 10)}));
    ASSERT_TRUE(normal.ok);
    EXPECT_TRUE(near(normal.start, PosVec(1, 1 - 10 * std::sqrt(2.0), 1)));
    EXPECT_TRUE(near(normal.end, PosVec(1, 1 + 10 * std::sqrt(2.0), 1)));
    ParentResults none;
    CountPtr<MathFeat> result = empty<MathLine>();
    EXPECT_FALSE(constructPlnAxis(none, result));
}

}  // namespace
