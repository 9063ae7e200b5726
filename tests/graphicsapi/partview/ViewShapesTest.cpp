/*
 * Checks what the shape builders, the parent outlines and the vector helpers produce, mostly by
 * reading the queued primitives rather than pixels. A shape is broken down into ellipses, lines,
 * dots and barbs in a fixed order, and the tests rely on that order when they pick entries by
 * index. Expected coordinates are in the view plane, where looking along +z turns a part point (x,
 * y, z) into (-x, -y). Queue and bounds are global, so a new view is set before each shape or
 * group of shapes that is examined.
 */
#include "graphicsapi/partview/ViewShapes.h"

#include "graphicsapi/partview/ParentOutlines.h"
#include "graphicsapi/partview/PartView.h"
#include "graphicsapi/partview/ViewVectors.h"

#include "PartViewFixture.h"
#include "geometry/core/MathAngle.h"
#include "geometry/core/MathArc.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/MathCone.h"
#include "geometry/core/MathCylinder.h"
#include "geometry/core/MathLine.h"
#include "geometry/core/MathPlane.h"
#include "geometry/core/MathPoint.h"
#include "geometry/core/MathRectangle.h"
#include "geometry/core/MathSlot.h"
#include "geometry/core/MathSphere.h"
#include "string/QuickString.h"
#include "string/String.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace partviewtest;
using Types = std::vector<int>;

constexpr int L = kViewLine;
constexpr int E = kViewEllipse;

// A builder call to run on a view that is already set, and the primitive types it must queue, in
// order.
struct BuilderCase {
    const char* name;
    std::function<void(Draw&)> build;
    Types types;
};

TEST(ViewShapesTest, EachBuilderQueuesItsPrimitives)
{
    // Types(8, L) needs its parentheses: they make eight lines, while braces would make a list of
    // the two numbers 8 and L.
    const BuilderCase cases[] = {
        {"circle", [](Draw& d) { addViewCircle(Data3(0, 1, 1), Data3(1, 2, 3), 4, kViewBlue, d); }, {E}},
        {"arcThrough",
         [](Draw& d) { addViewArcThrough(Data3(0, 0, 0), Data3(1, 0, 0), Data3(0, 1, 0), Data3(-1, 0, 0), 1, 0, d); },
         Types(8, L)},
        {"cone",
         [](Draw& d) { addViewCone(Data3(0, 0, 0), Data3(0, 0, 1), Data3(0, 0, 3), 0.5, d, 0); },
         {E, E, L, L, L, L}},
        {"cylinder", [](Draw& d) { addViewCylinder(Data3(0, 0, 0), Data3(1, 1, 5), 2, d, 0); }, {E, E, L, L, L, L}},
        {"quad",
         [](Draw& d) { addViewQuad(Data3(0, 0, 0), Data3(1, 0, 0), Data3(1, 1, 0), Data3(0, 1, 0), d, 0); },
         {L, L, L, L}},
        {"sphere", [](Draw& d) { addViewSphere(Data3(0, 0, 0), 3, d, 0); }, {E, E, E}},
        {"distance",
         [](Draw& d) { addViewDistance(Data3(0, 0, 0), Data3(5, 0, 0), d, 0); },
         {kViewDashedLine, kViewDashedBarb, kViewDashedBarb}},
        {"vector",
         [](Draw& d) { addViewVector(Data3(0, 0, 0), Data3(5, 0, 0), d, 0); },
         {kViewCross, kViewLine, kViewBarb, kViewBarb}},
    };
    for (const BuilderCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDraw drawer;
        // A slanted direction, parallel to none of the coordinate axes.
        Data3 d(0.2, -0.3, 1);
        setViewDirection(drawer, d, 0, 0, 100, 100);
        c.build(drawer);
        EXPECT_EQ(queuedTypes(), c.types);
        // Queueing alone is not enough: a builder that left the bounds invalid would give
        // rendering nothing to scale by.
        EXPECT_TRUE(gViewBounds.valid);
    }
}

TEST(ViewShapesTest, CircleProjectsByTheCosineBetweenNormalAndView)
{
    struct Case {
        const char* name;
        Data3 normal;
        double b;
        double rotation;
    };
    // The half axis b is the radius times the absolute cosine between normal and view direction.
    // For (0, 1, 1) that is 5 * sqrt(0.5), about 3.54. The length and the sign of the normal have
    // no effect, as facingAway shows.
    const Case cases[] = {
        {"facingTheViewer", {0, 0, 1}, 5.0, M_PI / 2},
        {"facingAway", {0, 0, -2}, 5.0, M_PI / 2},
        // The a axis lies across the projected normal: upright for a normal along x ...
        {"edgeOn", {1, 0, 0}, 0.0, M_PI / 2},
        // ... and level for one whose projection points up the screen.
        {"tilted", {0, 1, 1}, 5.0 * std::sqrt(0.5), 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDraw drawer;
        lookDownZ(drawer);
        addViewCircle(c.normal, Data3(1, 2, 0), 5, kViewBlue, drawer);
        std::vector<DrawPrimitive> q = queued();
        ASSERT_EQ(q.size(), 1u);
        EXPECT_EQ(q[0].color, kViewBlue);
        EXPECT_DOUBLE_EQ(q[0].data[0], 5.0);
        EXPECT_NEAR(q[0].data[1], c.b, 1e-12);
        // An ellipse turned by half a turn is the same ellipse, so angles are compared modulo pi.
        // Adding 4 pi first keeps a negative angle from giving a negative remainder.
        EXPECT_NEAR(std::fmod(q[0].data[2] + 4 * M_PI, M_PI), std::fmod(c.rotation, M_PI), 1e-12);
        EXPECT_DOUBLE_EQ(q[0].data[3], -1.0);
        EXPECT_DOUBLE_EQ(q[0].data[4], -2.0);
    }
}

TEST(ViewShapesTest, CircleBoundsAreTheCornersOfItsBox)
{
    RecordingDraw drawer;
    lookDownZ(drawer);
    addViewCircle(Data3(0, 0, 1), Data3(0, 0, 0), 5, 0, drawer);
    EXPECT_NEAR(gViewBounds.minX, -5, 1e-9);
    EXPECT_NEAR(gViewBounds.maxX, 5, 1e-9);
    EXPECT_NEAR(gViewBounds.minY, -5, 1e-9);
    EXPECT_NEAR(gViewBounds.maxY, 5, 1e-9);
}

TEST(ViewShapesTest, ZeroCircleNormalThrows)
{
    RecordingDraw drawer;
    lookDownZ(drawer);
    // Without a length the normal has no angle to the view direction, so b cannot be formed. The
    // thrown type is char*, and the macro needs exactly that type.
    EXPECT_THROW(addViewCircle(Data3(0, 0, 0), Data3(0, 0, 0), 5, 0, drawer), char*);
}

TEST(ViewShapesTest, CircleEdgeOnRendersAsALineOfTwiceTheRadius)
{
    RecordingDraw drawer;
    lookDownZ(drawer, 0, 0, 100);
    addViewCircle(Data3(0, 1, 0), Data3(0, 0, 0), 5, 0, drawer);
    renderPartView(drawer);
    // The box is 10 wide and 0 high: 10 units span the 100 pixels.
    std::set<int32_t> rows, columns;
    for (const Plot& p : drawer.plots) {
        rows.insert(p.y);
        columns.insert(p.x);
    }
    EXPECT_EQ(rows.size(), 1u);
    EXPECT_GE(columns.size(), 99u);
    EXPECT_LE(columns.size(), 101u);
}

TEST(ViewShapesTest, ArcThroughIsAChainOfChordsOnTheCircle)
{
    RecordingDraw drawer;
    lookDownZ(drawer);
    const Data3 c(1, 1, 0);
    // The middle point is 4 from the centre although the radius is 2. Only its direction counts:
    // the arc passes through (1, 3, 0), not (1, 5, 0).
    addViewArcThrough(c, Data3(3, 1, 0), Data3(1, 5, 0), Data3(-1, 1, 0), 2, kViewBlue, drawer);
    std::vector<DrawPrimitive> q = queued();
    ASSERT_EQ(q.size(), 8u);
    for (size_t i = 0; i < q.size(); ++i) {
        EXPECT_EQ(q[i].color, kViewBlue);
        // The centre (1, 1, 0) projects to (-1, -1), so adding 1 gives the offset from it.
        EXPECT_NEAR(std::hypot(q[i].data[0] + 1, q[i].data[1] + 1), 2.0, 1e-12);
        EXPECT_NEAR(std::hypot(q[i].data[2] + 1, q[i].data[3] + 1), 2.0, 1e-12);
        if (i > 0) {
            // Each chord must start exactly where the one before ended, otherwise the drawn arc
            // would show gaps.
            EXPECT_DOUBLE_EQ(q[i].data[0], q[i - 1].data[2]);
            EXPECT_DOUBLE_EQ(q[i].data[1], q[i - 1].data[3]);
        }
    }
    // Start, the middle (between chords 4 and 5) and the end, in view-plane coordinates.
    EXPECT_NEAR(q[0].data[0], -3, 1e-12);
    EXPECT_NEAR(q[3].data[2], -1, 1e-12);
    EXPECT_NEAR(q[3].data[3], -3, 1e-12);
    // The half circle is split into 8 chords of pi / 8 each, so the length expected below is 2 * r
    // * sin(pi / 16), about 0.78 for r = 2.
    EXPECT_NEAR(q[7].data[2], 1, 1e-12);
    // Equal halving: every chord is as long as the others.
    for (const DrawPrimitive& p : q)
        EXPECT_NEAR(std::hypot(p.data[2] - p.data[0], p.data[3] - p.data[1]), 2 * 2 * std::sin(M_PI / 16), 1e-12);
}

TEST(ViewShapesTest, ConeAlongZTakesItsGeneratorsFromX)
{
    RecordingDraw drawer;
    Data3 d(0, 1, 0);
    setViewDirection(drawer, d, 0, 0, 100, 100);
    const double t = 0.3;
    // The arguments are the apex, the centres of the two end circles and the half angle. A
    // circle's radius is its distance from the apex times tan(t), so about 0.62 at 2 and 1.86 at
    // 6.
    addViewCone(Data3(0, 0, 0), Data3(0, 0, 2), Data3(0, 0, 6), t, drawer, kViewBlack);
    std::vector<DrawPrimitive> q = queued();
    ASSERT_EQ(q.size(), 6u);
    EXPECT_NEAR(q[0].data[0], 2 * std::tan(t), 1e-12);
    EXPECT_NEAR(q[1].data[0], 6 * std::tan(t), 1e-12);
    // k = (1, 0, 0), then z x x = (0, 1, 0), then -x and -y; u is -x, v is z here.
    auto [x1, y1] = projected(Data3(2 * std::tan(t), 0, 2), drawer);
    // A generator joins points at the same angle on both circles, so its two ends differ in scale
    // and height but not in direction from the axis.
    auto [x2, y2] = projected(Data3(6 * std::tan(t), 0, 6), drawer);
    EXPECT_NEAR(q[2].data[0], x1, 1e-12);
    EXPECT_NEAR(q[2].data[1], y1, 1e-12);
    EXPECT_NEAR(q[2].data[2], x2, 1e-12);
    EXPECT_NEAR(q[2].data[3], y2, 1e-12);
    auto [x3, y3] = projected(Data3(0, 2 * std::tan(t), 2), drawer);
    EXPECT_NEAR(q[3].data[0], x3, 1e-12);
    EXPECT_NEAR(q[3].data[1], y3, 1e-12);
    auto [x4, y4] = projected(Data3(-2 * std::tan(t), 0, 2), drawer);
    EXPECT_NEAR(q[4].data[0], x4, 1e-12);
    EXPECT_NEAR(q[4].data[1], y4, 1e-12);
}

TEST(ViewShapesTest, CylinderGeneratorsRunAtTheRadiusFromTheAxis)
{
    RecordingDraw drawer;
    Data3 d(0.3, 0.4, 0.5);
    setViewDirection(drawer, d, 0, 0, 100, 100);
    const Data3 p1(1, 2, 3), p2(4, -2, 8);
    addViewCylinder(p1, p2, 1.5, drawer, kViewBlack);
    std::vector<DrawPrimitive> q = queued();
    ASSERT_EQ(q.size(), 6u);
    EXPECT_DOUBLE_EQ(q[0].data[0], 1.5);
    // Both end circles have the axis as normal, so they are foreshortened equally and share the
    // same b.
    EXPECT_DOUBLE_EQ(q[1].data[1], q[0].data[1]);
    // The generators are the axis moved by the radius: each is parallel to the projected axis.
    auto [ax, ay] = projected(p1, drawer);
    auto [bx, by] = projected(p2, drawer);
    // Comparing only the differences between the ends makes the check independent of which four
    // generators are chosen.
    for (int i = 2; i < 6; ++i) {
        EXPECT_NEAR(q[i].data[2] - q[i].data[0], bx - ax, 1e-9);
        EXPECT_NEAR(q[i].data[3] - q[i].data[1], by - ay, 1e-9);
    }
}

TEST(ViewShapesTest, SphereAlongAnAxisHasTwoEllipsesEdgeOn)
{
    RecordingDraw drawer;
    lookDownZ(drawer);
    addViewSphere(Data3(0, 0, 0), 3, drawer, 0);
    std::vector<DrawPrimitive> q = queued();
    ASSERT_EQ(q.size(), 3u);
    // The sphere is three circles at right angles to each other. Looking along z, two are seen
    // edge-on with b = 0 and the third faces the viewer with b equal to the radius.
    EXPECT_NEAR(q[0].data[1], 0.0, 1e-12);
    EXPECT_NEAR(q[1].data[1], 0.0, 1e-12);
    EXPECT_NEAR(q[2].data[1], 3.0, 1e-12);
}

TEST(ViewShapesTest, ArrowBarbsPointBackAtTwentyDegreesAndStayOutOfTheBounds)
{
    struct Case {
        const char* name;
        Data3 p, q;
        double w;       // direction from q back to p, in the view plane
        double length;  // barb length in view-plane units
    };
    // An arrow of 20 units gets barbs of 2, while 3 units and no length at all get the least
    // length, 1. In the last case the points differ only in depth and project onto each other, so
    // there is no direction and pi is used.
    const Case cases[] = {
        {"long", {0, 0, 0}, {-20, 0, 0}, M_PI, 2.0},
        {"shortHasLengthOne", {0, 0, 0}, {0, -3, 0}, 3 * M_PI / 2, 1.0},
        {"samePointPointsAtPi", {2, 2, 0}, {2, 2, 5}, M_PI, 1.0},
    };
    for (const Case& c : cases) {
        for (bool dashed : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (dashed ? " distance" : " vector"));
            RecordingDraw drawer;
            lookDownZ(drawer);
            if (dashed)
                addViewDistance(c.p, c.q, drawer, kViewRed);
            else
                addViewVector(c.p, c.q, drawer, kViewRed);
            // Copied now, because the plain line drawn below starts a new view and resets the
            // global bounds.
            ViewBounds bounds = gViewBounds;
            std::vector<DrawPrimitive> q = queued();
            ASSERT_GE(q.size(), 3u);
            auto [qx, qy] = projected(c.q, drawer);
            std::vector<double> angles;
            // The barbs are the last two entries for both builders, although a vector queues four
            // primitives and a distance three.
            for (size_t i = q.size() - 2; i < q.size(); ++i) {
                EXPECT_EQ(q[i].type, dashed ? kViewDashedBarb : kViewBarb);
                EXPECT_EQ(q[i].color, kViewRed);
                EXPECT_DOUBLE_EQ(q[i].data[0], qx);
                EXPECT_DOUBLE_EQ(q[i].data[1], qy);
                double dx = q[i].data[2] - qx, dy = q[i].data[3] - qy;
                EXPECT_NEAR(std::hypot(dx, dy), c.length, 1e-12);
                angles.push_back(std::atan2(dy, dx));
            }
            // atan2 gives angles from -pi to pi, while w goes up to 3 pi / 2. For w = 270 degrees
            // the first barb is at 290, reported as -70; the difference of -340 wraps to the
            // expected 20.
            auto wrap = [](double a) { return std::remainder(a, 2 * M_PI); };
            EXPECT_NEAR(wrap(angles[0] - c.w), 20 * M_PI / 180, 1e-12);
            EXPECT_NEAR(wrap(angles[1] - c.w), -20 * M_PI / 180, 1e-12);
            // Only the line's ends are in the bounds.
            RecordingDraw plain;
            lookDownZ(plain);
            // The same two points as a bare line give the reference bounds. Equality shows that
            // neither the barbs nor the vector's cross marker widen the box.
            addViewLine(c.p, c.q, 0, plain);
            EXPECT_DOUBLE_EQ(bounds.minX, gViewBounds.minX);
            EXPECT_DOUBLE_EQ(bounds.maxX, gViewBounds.maxX);
            EXPECT_DOUBLE_EQ(bounds.minY, gViewBounds.minY);
            EXPECT_DOUBLE_EQ(bounds.maxY, gViewBounds.maxY);
        }
    }
}

// Outlines of parents, each by its own routine.
struct OutlineCase {
    const char* name;
    // The routine under test; it gets the parent through its base class together with the drawer.
    ParentOutline outline;
    // Makes a new parent for the case, so that changes to its type or settings do not carry over
    // to another.
    std::function<CountPtr<MathFeat>()> make;
    Types types;
    std::vector<uint16_t> colors;  // one per primitive, or one for all
};

// Puts a new shape of any class into a pointer to the base class, so the lambdas in the table
// share the one return type that make requires.
template <class T>
CountPtr<MathFeat> heldShape(T* result)
{
    return CountPtr<MathFeat>(result);
}

TEST(ParentOutlinesTest, EachTypeOutlinesItsShape)
{
    // The counts come from the parts: a slot is 2 sides and 2 half circles of 8 chords, 18 lines;
    // an angle is 2 legs and 8 chords, 10 lines. Angle type 1 adds a dashed ray, and a parallel
    // angle has a single line in place of the arc.
    const OutlineCase cases[] = {
        {"circle", outlineCircle, [] { return heldShape(new MathCircle); }, {E}, {kViewBlack}},
        {"cone", outlineCone, [] { return heldShape(new MathCone); }, {E, E, L, L, L, L}, {kViewBlack}},
        {"cylinder", outlineCylinder, [] { return heldShape(new MathCylinder); }, {E, E, L, L, L, L}, {kViewBlack}},
        {"distance",
         outlineDistance,
         [] {
             MathLine* line = new MathLine;
             // The distance outline is tested on a MathLine whose type is set to 4.
             line->setType(4);
             return heldShape(line);
         },
         {kViewDashedLine, kViewDashedBarb, kViewDashedBarb},
         {kViewBlack}},
        {"line", outlineLine, [] { return heldShape(new MathLine); }, {L}, {kViewBlack}},
        {"plane", outlinePlane, [] { return heldShape(new MathPlane); }, {L, L, L, L}, {kViewBlack}},
        {"point", outlinePoint, [] { return heldShape(new MathPoint); }, {kViewDot}, {kViewBlack}},
        {"slot", outlineSlot, [] { return heldShape(new MathSlot); }, Types(18, L), {kViewBlack}},
        {"sphere", outlineSphere, [] { return heldShape(new MathSphere); }, {E, E, E}, {kViewBlack}},
        {"arc", outlineArc, [] { return heldShape(new MathArc); }, Types(8, L), {kViewBlue}},
        {"rectangle", outlineRectangle, [] { return heldShape(new MathRectangle); }, {L, L, L, L}, {kViewBlack}},
        {"angle",
         outlineAngle,
         [] { return heldShape(new MathAngle); },
         Types(10, L),
         {kViewMidGrey, kViewMidGrey, kViewBlue, kViewBlue, kViewBlue, kViewBlue, kViewBlue, kViewBlue, kViewBlue,
          kViewBlue}},
        {"angleOfTypeOne",
         outlineAngle,
         [] {
             MathAngle* angle = new MathAngle;
             angle->setAngleType(1);
             return heldShape(angle);
         },
         {L, L, L, L, L, L, L, L, L, L, kViewDashedLine},
         {kViewMidGrey, kViewMidGrey, kViewBlue, kViewBlue, kViewBlue, kViewBlue, kViewBlue, kViewBlue, kViewBlue,
          kViewBlue, kViewBlue}},
        {"parallelAngle",
         outlineAngle,
         [] {
             MathAngle* angle = new MathAngle;
             angle->setParallel(true);
             return heldShape(angle);
         },
         {L, L, L},
         {kViewMidGrey, kViewMidGrey, kViewBlue}},
    };
    for (const OutlineCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDraw drawer;
        Data3 d(0.1, 0.2, 1);
        setViewDirection(drawer, d, 0, 0, 100, 100);
        // The pointer keeps the parent alive while the outline routine works on the plain
        // reference.
        CountPtr<MathFeat> parent = c.make();
        c.outline(*parent, drawer);
        EXPECT_EQ(queuedTypes(), c.types);
        std::vector<DrawPrimitive> q = queued();
        for (size_t i = 0; i < q.size(); ++i)
            EXPECT_EQ(q[i].color, c.colors.size() == 1 ? c.colors[0] : c.colors[i]) << i;
    }
}

TEST(ParentOutlinesTest, DegenerateShapesAndAShapeOfAnotherClassDrawNothing)
{
    MathSlot* slot = new MathSlot;
    // Equal start and end leave no direction for the long side, so there is nothing to build the
    // outline from.
    slot->setEndPos(slot->getStartPos());
    MathRectangle* rectangle = new MathRectangle;
    rectangle->setEndPos(rectangle->getStartPos());
    MathLine* line = new MathLine;
    // The type number 1 says circle, but the object is a line. The routine has to go by the class
    // of the object, since the number alone would lead it to read a circle that is not there.
    line->setType(1);
    const struct {
        const char* name;
        ParentOutline outline;
        CountPtr<MathFeat> result;
    } cases[] = {
        {"slotOfZeroLength", outlineSlot, CountPtr<MathFeat>(slot)},
        {"rectangleOfZeroLength", outlineRectangle, CountPtr<MathFeat>(rectangle)},
        {"circleCodeOnALine", outlineCircle, CountPtr<MathFeat>(line)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDraw drawer;
        lookDownZ(drawer);
        c.outline(*c.result, drawer);
        EXPECT_TRUE(queued().empty());
        // The bounds must stay untouched too, or a shape that is not drawn would still change the
        // scale of the view.
        EXPECT_FALSE(gViewBounds.valid);
    }
}

TEST(ParentOutlinesTest, ArcAcrossZeroDegreesIsDrawnThroughZero)
{
    RecordingDraw drawer;
    lookDownZ(drawer);
    MathArc arc;
    arc.setCenterPos(PosVec(1, 1, 2));
    // From 350 to 10 degrees the arc spans 20 degrees. Averaging the two numbers would give 180
    // and put the middle on the far side.
    const double r = 4, a1 = 350 * M_PI / 180, a2 = 10 * M_PI / 180;
    arc.setStartPos(PosVec(1 + r * std::cos(a1), 1 + r * std::sin(a1), 2));
    arc.setEndPos(PosVec(1 + r * std::cos(a2), 1 + r * std::sin(a2), 2));
    outlineArc(arc, drawer);
    std::vector<DrawPrimitive> q = queued();
    ASSERT_EQ(q.size(), 8u);
    // The middle point, the end of the fourth chord, lies at 0 degrees: (5, 1) in part coordinates.
    EXPECT_NEAR(q[3].data[2], -5, 1e-9);
    // Chords of 2.5 degrees at radius 4 are about 0.17 long, below the limit of 0.2 that follows.
    // The long way round would give chords of about 2.9.
    EXPECT_NEAR(q[3].data[3], -1, 1e-9);
    for (const DrawPrimitive& p : q)
        EXPECT_LT(std::hypot(p.data[2] - p.data[0], p.data[3] - p.data[1]), 0.2);
}

TEST(ParentOutlinesTest, SlotSidesAndEndsLieAtItsRadius)
{
    RecordingDraw drawer;
    lookDownZ(drawer);
    MathSlot slot;
    slot.setStartPos(PosVec(0, 0, 0));
    slot.setEndPos(PosVec(10, 0, 0));
    slot.setRadius(2);
    outlineSlot(slot, drawer);
    std::vector<DrawPrimitive> q = queued();
    // Entries 0 and 1 are the sides, 2 to 9 the half circle at the start and 10 to 17 the one at
    // the end. The fourth chord of a half circle ends at its middle, hence the indices 5 and 13.
    ASSERT_EQ(q.size(), 18u);
    // h = x cross z = -y: the first side runs at y = +2 (view y = -2), the second at y = -2,
    // from x = 0 to 10 (view x = -x).
    EXPECT_NEAR(q[0].data[1], -2, 1e-12);
    EXPECT_NEAR(q[1].data[1], 2, 1e-12);
    EXPECT_NEAR(q[0].data[2], -10, 1e-12);
    // The start's half circle passes through (-2, 0), the end's through (12, 0).
    EXPECT_NEAR(q[5].data[2], 2, 1e-12);
    EXPECT_NEAR(q[13].data[2], -12, 1e-12);
    for (size_t i = 2; i < 10; ++i)
        EXPECT_NEAR(std::hypot(q[i].data[0], q[i].data[1]), 2, 1e-12);
}

TEST(ParentOutlinesTest, AngleArcHasTheXYDistanceOfItsStartAsRadius)
{
    RecordingDraw drawer;
    lookDownZ(drawer);
    MathAngle angle;  // centre (0, 0, 0), start (5, 0, 0), end (0, 5, 0)
    angle.setStartPos(PosVec(5, 0, 3));
    outlineAngle(angle, drawer);
    std::vector<DrawPrimitive> q = queued();
    ASSERT_EQ(q.size(), 10u);
    // R = 5, not the spatial distance: the middle point lies 5 along the bisector (5, 5, 3).
    EXPECT_NEAR(q[5].data[2], -25 / std::sqrt(59.0), 1e-9);
    EXPECT_NEAR(q[5].data[3], -25 / std::sqrt(59.0), 1e-9);

    // The bisector of angle type 2 is reversed: 225 degrees.
    lookDownZ(drawer);
    // Back to z = 0, so that the bisector lies in the xy plane and the middle of the arc is seen
    // at its full distance of 5.
    angle.setStartPos(PosVec(5, 0, 0));
    angle.setAngleType(2);
    outlineAngle(angle, drawer);
    q = queued();
    ASSERT_EQ(q.size(), 11u);
    // At 225 degrees the part point is (-3.54, -3.54), which the projection turns positive.
    EXPECT_NEAR(q[5].data[2], 5 * std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(q[5].data[3], 5 * std::sqrt(0.5), 1e-9);
    // The dashed ray runs 1.1 R along the end leg.
    EXPECT_EQ(q[10].type, kViewDashedLine);
    // The end leg points along +y and R is 5, so the ray reaches y = 5.5, seen as -5.5.
    EXPECT_NEAR(q[10].data[3], -5.5, 1e-9);
}

// The parents the finder below knows, by name.
std::map<std::string, CountPtr<MathFeat>> gParents;

// Looks a parent up by name in gParents. When the name is unknown it returns false and leaves out
// as it was.
bool findKnownParent(const String& name, CountPtr<MathFeat>& out)
{
    QuickString text(name);
    // c_str may return null, and a map key cannot be built from a null pointer, so null is looked
    // up as the empty name.
    auto it = gParents.find(text.c_str() != nullptr ? text.c_str() : "");
    if (it == gParents.end())
        return false;
    out = it->second;
    return true;
}

// The circle's and the line's outlines; no other type is outlined.
ParentOutline circleAndLineOutlines(int32_t type)
{
    // A null result means the type has no outline, and drawParents has to skip such a parent.
    return type == 1 ? outlineCircle : type == 5 ? outlineLine : nullptr;
}

TEST(ParentOutlinesTest, DrawParentsOutlinesEachParentThatIsFoundWithItsTypesOutline)
{
    gParents["1"] = CountPtr<MathFeat>(new MathCircle);
    gParents["2"] = CountPtr<MathFeat>(new MathLine);
    // This parent is found by name, but type 12 has no outline in the table above, so it must be
    // neither drawn nor counted.
    MathFeat* skew = new MathFeat;
    skew->setType(12);
    gParents["3"] = CountPtr<MathFeat>(skew);

    MathPoint feature;
    CountPtr<ParentNameList> names(new ParentNameList);
    for (const char* n : {"1", "missing", "2", "3"})
        names->append(CountPtr<String>(new String(n)));
    feature.setParentNames(names);
    RecordingDraw drawer;
    lookDownZ(drawer);
    // Of the four names one is not found and one has no outline, which leaves 2. The queue then
    // shows the circle before the line, in the order of the names.
    EXPECT_EQ(drawParents(feature, findKnownParent, circleAndLineOutlines, drawer), 2);
    EXPECT_EQ(queuedTypes(), (Types{E, L}));

    // With no parents known the same names must give 0. Clearing also keeps these entries from
    // reaching later tests, as the map is global.
    gParents.clear();
    lookDownZ(drawer);
    EXPECT_EQ(drawParents(feature, findKnownParent, circleAndLineOutlines, drawer), 0);
}

TEST(ViewVectorsTest, HelpersOfTheFeatureViews)
{
    double v[3] = {3, 0, 4};
    normalizeVec3(v);
    EXPECT_DOUBLE_EQ(v[0], 0.6);
    EXPECT_DOUBLE_EQ(v[2], 0.8);
    // A vector this short is left as it is rather than divided by a length close to zero.
    double tiny[3] = {1e-13, 0, 0};
    normalizeVec3(tiny);
    EXPECT_DOUBLE_EQ(tiny[0], 1e-13);
    double a[3] = {1, 2, 3}, b[3] = {1, 1, 1}, out[3];
    // Computes a + 2 * b, so the last component is 3 + 2 * 1.
    addScaledVec3(a, 2, b, out);
    EXPECT_DOUBLE_EQ(out[2], 5);
    addVec3(a, b, out);
    EXPECT_DOUBLE_EQ(out[1], 3);
    copyVec3(b, out);
    EXPECT_DOUBLE_EQ(out[0], 1);

    // The points differ by (3, 4, 12). Mode 0 takes the full length 13, while modes 1, 2 and 3
    // leave out x, y and z; mode 3 gives 5.
    const Data3 p(1, 2, 3), q(4, 6, 15);
    EXPECT_DOUBLE_EQ(projectedDistance(0, p, q), 13);
    EXPECT_DOUBLE_EQ(projectedDistance(3, p, q), 5);
    EXPECT_DOUBLE_EQ(projectedDistance(1, p, q), std::hypot(4, 12));
    EXPECT_DOUBLE_EQ(projectedDistance(2, p, q), std::hypot(3, 12));
    Data3 foot;
    // The direction comes first, then a point of the line: from (0, 1, 0) along x, the foot of (5,
    // 4, 2) is (5, 1, 0).
    projectPointOnLine(Data3(1, 0, 0), Data3(0, 1, 0), Data3(5, 4, 2), foot);
    expectVec(foot, 5, 1, 0);
    // Here too the normal precedes the point: the plane is z = 1, so only the z of the projected
    // point changes.
    projectPointOnPlane(Data3(0, 0, 1), Data3(0, 0, 1), Data3(5, 4, 2), foot);
    expectVec(foot, 5, 4, 1);
    // From the foot (5, 1, 0) the offset is (0, 3, 2). Mode 3 ignores z and gives 3, mode 0 gives
    // the full length.
    EXPECT_DOUBLE_EQ(pointLineDistance(3, Data3(1, 0, 0), Data3(0, 1, 0), Data3(5, 4, 2)), 3);
    EXPECT_DOUBLE_EQ(pointLineDistance(0, Data3(1, 0, 0), Data3(0, 1, 0), Data3(5, 4, 2)), std::hypot(3, 2));
    pointAlong(p, Data3(0, 0, 1), -3, foot);
    expectVec(foot, 1, 2, 0);
}

}  // namespace
