/*
 * Checks the arithmetic, plane orders, tolerance and errors of the three-component vectors, mostly
 * through Data3 itself. Results go through expectVec, which compares exactly unless a test gives a
 * tolerance, and failing calls through expectError, which runs them in catchError and compares the
 * code and function name of what was thrown. After a failing call the tests look at the vector or
 * the outputs again, because a refused call must leave them as they were.
 */
#include "posvec/Data3.h"
#include "posvec/PosVec.h"
#include "posvec/UnitVec.h"
#include "posvec/Vec3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;

// With the default tolerance of 0 the components must be equal; results with rounding, such as a
// rotation's, need a tolerance of their own.
void expectVec(const Data3& v, double x, double y, double z, double tol = 0.0)
{
    EXPECT_NEAR(v.x(), x, tol);
    EXPECT_NEAR(v.y(), y, tol);
    EXPECT_NEAR(v.z(), z, tol);
}

// Runs the call and returns the Error it throws; fails when it throws nothing.
Error catchError(const std::function<void()>& call)
{
    try {
        call();
    } catch (const Error& e) {
        return e;
    }
    // Notes the failure without ending the test; the blank Error after it gives the caller
    // something to compare, so its checks fail as well.
    ADD_FAILURE() << "no Error thrown";
    return Error("", 0, "", 0, "");
}

void expectError(const std::function<void()>& call, int32_t code, const char* function)
{
    Error e = catchError(call);
    EXPECT_EQ(e.mCode, code);
    EXPECT_STREQ(e.mFunction, function);
}

}  // namespace

TEST(Data3, defaultsOfEachKind)
{
    expectVec(Data3(), 0, 0, 0);
    expectVec(PosVec(), 0, 0, 0);
    expectVec(Vec3(), 0, 0, 0);
    // A zero vector has no direction, so the unit vector starts along z instead.
    expectVec(UnitVec(), 0, 0, 1);
}

TEST(Data3, errorCarriesWhereAndWhenItWasThrown)
{
    Data3 v(1, 2, 3);
    Error e = catchError([&] { v.getComponent(3); });
    EXPECT_EQ(e.mCode, Error::kBadIndex);
    EXPECT_STREQ(e.mFunction, "getComponent");
    EXPECT_NE(std::strstr(e.mFile, "Data3.h"), nullptr);
    EXPECT_GT(e.mLine, 0);
    // The compiler's date form: "Mmm dd yyyy".
    EXPECT_EQ(std::strlen(e.mDate), 11u);
}

TEST(Data3, componentIndexOutsideRangeThrowsAndChangesNothing)
{
    Data3 v(1, 2, 3);
    EXPECT_EQ(v.getComponent(2), 3);
    v.setComponent(1, 7);
    expectVec(v, 1, 7, 3);
    // One past the end, below zero and far outside: a check of the upper bound alone would let -1
    // through.
    for (int32_t bad : {3, -1, 1000}) {
        SCOPED_TRACE(bad);
        expectError([&] { v.getComponent(bad); }, 3, "getComponent");
        expectError([&] { v.setComponent(bad, 9); }, 3, "setComponent");
        expectVec(v, 1, 7, 3);
    }
}

TEST(Data3, planeOrderAndItsInverse)
{
    struct Row {
        int32_t plane;
        double h, v, d;
    };
    // Each row gives horizontal, vertical and depth for the vector (1, 2, 3), so the values name
    // the axes: plane 1 reads y, z, x and plane 2 reads z, x, y. Plane 0 gives the same order as
    // 3.
    const Row rows[] = {{0, 1, 2, 3}, {1, 2, 3, 1}, {2, 3, 1, 2}, {3, 1, 2, 3}};
    const Data3 v(1, 2, 3);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.plane);
        double h = 0, vv = 0, d = 0;
        v.getComponents(row.plane, h, vv, d);
        EXPECT_EQ(h, row.h);
        EXPECT_EQ(vv, row.v);
        EXPECT_EQ(d, row.d);
        double h2 = 0, v2 = 0;
        v.getComponents(Projection(row.plane), h2, v2);
        EXPECT_EQ(h2, row.h);
        EXPECT_EQ(v2, row.v);
        Data3 back;
        // The setter takes the plane last, the getter takes it first; both are numbers, so a
        // mix-up would compile.
        back.setComponents(row.h, row.v, row.d, row.plane);
        expectVec(back, 1, 2, 3);
    }
}

TEST(Data3, badPlaneThrowsCode4FromGetAndCode3FromSetLeavingOutputs)
{
    Data3 v(1, 2, 3);
    for (int32_t bad : {4, -1}) {
        SCOPED_TRACE(bad);
        // Recognisable values, so that an output written before the plane is checked would show.
        double h = 11, vv = 12, d = 13;
        expectError([&] { v.getComponents(bad, h, vv, d); }, 4, "getComponents");
        expectError([&] { v.getComponents(Projection(bad), h, vv); }, 4, "getComponents");
        EXPECT_EQ(h, 11);
        EXPECT_EQ(vv, 12);
        EXPECT_EQ(d, 13);
        expectError([&] { v.setComponents(7, 8, 9, bad); }, 3, "setComponents");
        expectVec(v, 1, 2, 3);
    }
}

TEST(Data3, products)
{
    Data3 a(1, 2, 3), b(4, -5, 6);
    EXPECT_EQ(a.dot(b), 4 - 10 + 18);
    Data3 c;
    c.cross(Data3(1, 0, 0), Data3(0, 1, 0));
    expectVec(c, 0, 0, 1);
    // The result may be one of the operands.
    Data3 self(1, 2, 3);
    // Gives (27, 6, -13). Storing x before y is worked out would use 27 in place of 1 in the
    // second component.
    self.cross(self, b);
    expectVec(self, 2 * 6 - 3 * -5, 3 * 4 - 1 * 6, 1 * -5 - 2 * 4);
    Data3 m(1, 1, 1);
    m.midpoint(m, Data3(3, -1, 2));
    expectVec(m, 2, 0, 1.5);
}

TEST(Data3, inPlaceArithmetic)
{
    Data3 v(1, 2, 3);
    v += Data3(1, 1, 1);
    expectVec(v, 2, 3, 4);
    v -= Data3(0.5, 0.5, 0.5);
    expectVec(v, 1.5, 2.5, 3.5);
    v *= 2;
    expectVec(v, 3, 5, 7);
    v.negate();
    expectVec(v, -3, -5, -7);
    // Adding a vector to itself must double each component.
    v += v;
    expectVec(v, -6, -10, -14);
    v.zero();
    expectVec(v, 0, 0, 0);
}

TEST(Data3, normalizeDividesByLengthAndRefusesShortVectors)
{
    Data3 v(3, 0, 4);
    v.normalize();
    expectVec(v, 0.6, 0, 0.8);
    // Division by the length, not multiplication by its reciprocal: 3 * (1 / 5) is
    // 0.6000000000000001, 3 / 5 is 0.6.
    EXPECT_EQ(v.x(), 3.0 / 5.0);
    EXPECT_EQ(v.z(), 4.0 / 5.0);

    Data3 shortOne(1e-9, 0, 0);
    expectError([&] { shortOne.normalize(); }, 1, "normalize");
    expectVec(shortOne, 1e-9, 0, 0);
    // The length limit itself is still accepted: 1e-8 is divided to 1, while 1e-9 above is refused
    // and left unchanged.
    Data3 atLimit(1e-8, 0, 0);
    atLimit.normalize();
    expectVec(atLimit, 1, 0, 0);
}

TEST(Data3, largestComponentSnapAndFlip)
{
    struct Row {
        const char* name;
        Data3 in;
        int32_t largest;
        Data3 snapped;
    };
    // A later component has to be larger in size to win, so ties go to the earlier one. Snapping
    // keeps the sign of the winner, as -2 in z becomes -1, and the zero vector ends on positive x.
    const Row rows[] = {
        {"x wins ties", Data3(1, -1, 1), 0, Data3(1, 0, 0)}, {"y beats z on tie", Data3(0, 2, -2), 1, Data3(0, 1, 0)},
        {"z largest", Data3(0, 1, -2), 2, Data3(0, 0, -1)},  {"negative y", Data3(0.2, -0.9, 0.3), 1, Data3(0, -1, 0)},
        {"zero", Data3(0, 0, 0), 0, Data3(1, 0, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.in.largestComponent(), row.largest);
        Data3 s(row.in);
        s.snapToAxis();
        EXPECT_TRUE(s.equals(row.snapped));
    }

    Data3 f(0.1, -0.5, 0.2);
    f.flipToPositive();
    expectVec(f, -0.1, 0.5, -0.2);
    // The sign of the largest component decides. Here x and y tie in size, x wins and is positive,
    // so nothing is flipped, whereas -0.5 alone in front turned the whole vector above.
    Data3 tie(0.5, -0.5, 0);
    tie.flipToPositive();
    expectVec(tie, 0.5, -0.5, 0);
}

TEST(Data3, toleranceIsStrictAtExactlyOneE8)
{
    // 1e-8 and the differences below are exact doubles, so the boundary itself is tested.
    const double limit = 1e-8;
    // The nearest double under the limit, so the two checks that follow differ by the smallest
    // possible step.
    const double below = std::nextafter(limit, 0.0);
    EXPECT_FALSE(Data3(0, 0, limit).isZero());
    EXPECT_TRUE(Data3(0, 0, below).isZero());
    EXPECT_TRUE(Data3(0, 0, 9.9e-9).isZero());
    EXPECT_FALSE(Data3(-limit, 0, 0).isZero());

    EXPECT_TRUE(Data3(1, 2, 3).equals(Data3(1, 2, 3 + 5e-9)));
    EXPECT_FALSE(Data3(0, 0, 0).equals(Data3(0, limit, 0)));
    EXPECT_TRUE(Data3(0, 0, 0).equals(Data3(0, below, 0)));
    // 0.5 + 2^-27 differs from 0.5 by exactly 2^-27 (about 7.45e-9): equal.
    EXPECT_TRUE(Data3(0.5, 0, 0).equals(Data3(0.5 + std::ldexp(1.0, -27), 0, 0)));
    // 2^-26 (about 1.49e-8) is beyond the tolerance.
    EXPECT_FALSE(Data3(0.5, 0, 0).equals(Data3(0.5 + std::ldexp(1.0, -26), 0, 0)));
}

TEST(Data3, rotateTurnsInPlaneCounterClockwise)
{
    Data3 a(1, 0, 5);
    // The tolerance is needed because half of kPi is not exactly a right angle and its cosine
    // comes out slightly off 0. The depth, 5, stays as it is.
    a.rotate(3, kPi / 2);
    expectVec(a, 0, 1, 5, 1e-15);
    Data3 b(7, 1, 0);
    b.rotate(1, kPi / 2);
    expectVec(b, 7, 0, 1, 1e-15);
    Data3 c(0, 2, 9);  // ZX: h = z, v = x
    c.rotate(2, kPi / 2);
    expectVec(c, 9, 2, 0, 1e-14);
    Data3 d(1, 2, 3);
    // The error bears the name getComponents, since rotate reads the plane's components through it
    // and fails there before it writes anything.
    expectError([&] { d.rotate(4, 1.0); }, 4, "getComponents");
    expectVec(d, 1, 2, 3);
}

TEST(Data3, clearNormalComponentPerPlane)
{
    struct Row {
        int32_t code;
        Data3 out;
    };
    // Codes 1 to 3 clear x, y and z, the depth axis of that plane. Other codes, including 4 and
    // negative ones, change nothing and do not throw, unlike in getComponents.
    const Row rows[] = {{0, Data3(1, 2, 3)}, {1, Data3(0, 2, 3)}, {2, Data3(1, 0, 3)},
                        {3, Data3(1, 2, 0)}, {4, Data3(1, 2, 3)}, {-7, Data3(1, 2, 3)}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        Data3 v(1, 2, 3);
        v.clearNormalComponent(row.code);
        EXPECT_TRUE(v.equals(row.out));
    }
}

TEST(Data3, copy3TakesSourceFirst)
{
    double src[3] = {1, 2, 3};
    double dst[3] = {0, 0, 0};
    // The order is the reverse of memcpy's; swapped arguments would leave dst at zero and fail
    // below.
    copy3(src, dst);
    EXPECT_EQ(dst[0], 1);
    EXPECT_EQ(dst[2], 3);
}
