/*
 * Checks the value types behind the geometry: a projection code, a free vector, a position and a
 * unit vector. The cases feed in small numbers whose results can be worked by hand and compare
 * them component by component through one helper. A second helper turns a thrown normalisation
 * error into its code, so failing inputs can be checked in the same style. Several cases read the
 * object again after a throw or an operation, because what is left in it is part of the contract.
 */
#include "posvec/PosVec.h"
#include "posvec/Projection.h"
#include "posvec/UnitVec.h"
#include "posvec/Vec3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// The tolerance is absolute and applies to each component; passing 0 demands exact equality.
void expectKindVec(const Data3& v, double x, double y, double z, double tol = 1e-15)
{
    EXPECT_NEAR(v.x(), x, tol);
    EXPECT_NEAR(v.y(), y, tol);
    EXPECT_NEAR(v.z(), z, tol);
}

// Gives 0 when the call throws nothing, so a missing error shows up as 0 against the expected 1.
// An exception of another type passes through and fails the test.
int32_t errorCode(const std::function<void()>& call)
{
    try {
        call();
    } catch (const Error& e) {
        EXPECT_STREQ(e.mFunction, "normalize");
        return e.mCode;
    }
    return 0;
}

}  // namespace

TEST(Projection, codesAndNames)
{
    const char* names[] = {"3D", "YZ", "ZX", "XY", "**"};
    for (int32_t code = 0; code <= 4; ++code) {
        Projection p(code);
        EXPECT_EQ(p.getCode(), code);
        EXPECT_STREQ(p.getName(), names[code]);
    }
    EXPECT_EQ(Projection().getCode(), Projection::k3D);
    EXPECT_STREQ(Projection::nameOf(9), "**");
}

TEST(Projection, vectorsTakeThePlaneFromAnOverriddenCode)
{
    // The geometry code derives from Projection; the vectors must ask the virtual getCode.
    struct Fixed : Projection {
        int32_t getCode() const override { return kZX; }
    };
    Fixed zx;
    double h, v, d;
    // In the ZX plane the horizontal is z, the vertical x and the depth y, so (1, 2, 3) comes out
    // as 3, 1, 2.
    PosVec(1, 2, 3).getComponents(zx, h, v, d);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(d, 2);
}

TEST(UnitVec, everyNonCopyConstructionNormalises)
{
    expectKindVec(UnitVec(3, 0, 4), 0.6, 0, 0.8);
    expectKindVec(UnitVec(Vec3(0, 2, 0)), 0, 1, 0);
    expectKindVec(UnitVec(PosVec(0, 0, -5)), 0, 0, -1);
    // The two-vector form takes the cross product, here (0, 0, 6), and scales it to length 1.
    expectKindVec(UnitVec(Vec3(2, 0, 0), Vec3(0, 3, 0)), 0, 0, 1);
    EXPECT_EQ(errorCode([] { UnitVec(0, 0, 0); }), 1);
    // The second vector is twice the first, so their cross product is zero and has no direction.
    EXPECT_EQ(errorCode([] { UnitVec(Vec3(1, 2, 3), Vec3(2, 4, 6)); }), 1);
}

TEST(UnitVec, settersNormaliseAndKeepTheChangeWhenTheyThrow)
{
    UnitVec u;
    u.set(0, 3, 4);
    expectKindVec(u, 0, 0.6, 0.8);
    u.assignNormalized(Vec3(0, 0, 7));
    expectKindVec(u, 0, 0, 1);
    u.setComponents(3, 4, 0, Projection::kYZ);  // y = 3, z = 4, x = 0
    expectKindVec(u, 0, 0.6, 0.8);
    u.set(0.2, -0.9, 0.3);
    // The component of largest magnitude, y at about -0.9, wins and keeps its sign.
    u.snapToAxis();
    expectKindVec(u, 0, -1, 0);
    UnitVec r(1, 0, 0);
    r.rotate(Projection::kXY, std::numbers::pi / 4);
    expectKindVec(r, std::sqrt(0.5), std::sqrt(0.5), 0);
    EXPECT_NEAR(r.length(), 1.0, 1e-15);

    UnitVec z;
    EXPECT_EQ(errorCode([&] { z.set(0, 0, 0); }), 1);
    // The zeros are stored before the throw, so the caller is left with a vector that is not of
    // unit length.
    expectKindVec(z, 0, 0, 0, 0);
}

TEST(UnitVec, projectToPlane)
{
    UnitVec u(0.6, 0, 0.8);
    u.projectToPlane(Projection::kXY);
    // Dropping z leaves (0.6, 0, 0), which is then stretched back to length 1.
    expectKindVec(u, 1, 0, 0);
    UnitVec same(0.6, 0, 0.8);
    same.projectToPlane(Projection::k3D);
    expectKindVec(same, 0.6, 0, 0.8);
    same.projectToPlane(Projection::kNone);
    expectKindVec(same, 0.6, 0, 0.8);
    UnitVec normal;
    // A default unit vector lies along Z, so nothing of it remains in the XY plane.
    EXPECT_EQ(errorCode([&] { normal.projectToPlane(Projection::kXY); }), 1);
    expectKindVec(normal, 0, 0, 0, 0);
}

TEST(UnitVec, copiesNegationAndFlipKeepTheSourceLength)
{
    UnitVec u(0, -1, 0);
    UnitVec copy(u);
    expectKindVec(copy, 0, -1, 0, 0);
    UnitVec neg = -u;
    expectKindVec(neg, 0, 1, 0, 0);
    expectKindVec(u, 0, -1, 0, 0);
    UnitVec f = UnitVec(0.6, -0.8, 0).flippedToPositive();
    expectKindVec(f, -0.6, 0.8, 0);
    Vec3 scaled = UnitVec(1, 0, 0) * 2.5;
    expectKindVec(scaled, 2.5, 0, 0, 0);
}

TEST(PosVec, arithmeticGivesTheRightKind)
{
    PosVec a(3, 4, 5), b(1, 1, 1);
    Vec3 d = a - b;
    expectKindVec(d, 2, 3, 4, 0);
    PosVec moved = b + d;
    EXPECT_TRUE(moved == a);
    PosVec back = a - d;
    EXPECT_TRUE(back == b);
    expectKindVec(a, 3, 4, 5, 0);
    EXPECT_TRUE(PosVec(1, 2, 3) == PosVec(1, 2, 3 + 5e-9));
    // Equality has a tolerance: a difference of 5e-9 still counts as equal, 1e-8 no longer does.
    EXPECT_FALSE(PosVec(0, 0, 0) == PosVec(1e-8, 0, 0));
    PosVec mid;
    mid.midpoint(a, b);
    expectKindVec(mid, 2, 2.5, 3, 0);
}

TEST(Vec3, arithmeticLeavesOperandsUnchanged)
{
    Vec3 a(1, 2, 3), b(0.5, 0.5, 0.5);
    expectKindVec(a + b, 1.5, 2.5, 3.5, 0);
    expectKindVec(a - b, 0.5, 1.5, 2.5, 0);
    expectKindVec(-a, -1, -2, -3, 0);
    expectKindVec(a, 1, 2, 3, 0);
    expectKindVec(b, 0.5, 0.5, 0.5, 0);
    Vec3 n(0, 0, 0);
    n.cross(Vec3(0, 2, 0), Vec3(0, 0, 3));  // not renormalised
    expectKindVec(n, 6, 0, 0, 0);
    n.rotate(Projection::kXY, std::numbers::pi);
    expectKindVec(n, -6, 0, 0, 1e-14);
    EXPECT_TRUE(Vec3(0, 0, 9.9e-9).isZero());
}
