/*
 * Checks which line stamps get queued for probed points, both when the points are drawn alone and
 * when they are drawn against a fitted feature. Each test builds a point list from plain numbers,
 * lets FStampTix walk it, and reads the queued primitives back as start, end and colour in
 * view-plane coordinates. The checks rest on the queue, which is shared state, so a test sets the
 * view again before each further drawing it wants to count. Expected positions are projected
 * through the same drawer, so they must be compared while the view used for drawing is still set.
 */
#include "graphicsapi/partview/FStamp.h"

#include "graphicsapi/partview/PartView.h"

#include "PartViewFixture.h"
#include "geometry/core/MathArc.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/MathCone.h"
#include "geometry/core/MathCylinder.h"
#include "geometry/core/MathLine.h"
#include "geometry/core/MathPlane.h"
#include "geometry/core/MathPoint.h"
#include "geometry/core/MathSlot.h"
#include "geometry/core/MathSphere.h"
#include "geometry/core/SettingsSandbox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace partviewtest;

// Plain numbers for one probed point. The defaults let a test give just a position and still get a
// valid direction along X and no tip.
struct Pt {
    Data3 position;
    Data3 direction{1, 0, 0};
    // Zero means that no ProbeTip is created at all, rather than a tip of radius zero.
    double tip = 0.0;
};

// Builds the counted list that the stamps walk. Both groups keep the order they are given in, and
// the tests depend on it: marks are indexes into the points in use, and the saved points' stamps
// are expected after those.
CountPtr<ProbedPointList> pointList(const std::vector<Pt>& inUse, const std::vector<Pt>& saved = {})
{
    CountPtr<ProbedPointList> list(new ProbedPointList);
    auto make = [](const Pt& p) {
        CountPtr<ProbeTip> tip;
        // The pointer stays null unless the radius is positive, so most cases also cover points
        // without a tip.
        if (p.tip > 0) {
            tip = new ProbeTip;
            tip->setMajorRadius(p.tip);
        }
        return ProbedPt(PosVec(p.position.x(), p.position.y(), p.position.z()), UnitVec(p.direction), tip);
    };
    for (const Pt& p : inUse)
        list->addPoint(make(p));
    for (const Pt& p : saved)
        list->addSavedPoint(make(p));
    return list;
}

// Gives each test a metric setting, a view down Z and helpers that turn the queue into comparable
// numbers. The helpers use mDrawer's current view, so a test that changes the view also changes
// what expectAt expects.
class StampTest : public testing::Test {
protected:
    void SetUp() override
    {
        gDisplaySettings->setInch(false);
        // The magnification cases depend on this value: a deviation of 0.0005 lies below it and is
        // expected to keep its true length, while 0.02 lies above it and is enlarged.
        gDisplaySettings->setMmDisplayRes(0.001);
        lookDownZ(mDrawer);
    }

    // The stamps as (from, to) in view-plane coordinates with their colours.
    struct Stamp {
        double x0, y0, x1, y1;
        uint16_t color;
        // Measured in the view plane, so an offset along the viewing direction counts as zero.
        // Tests that care about such an offset must look from another side.
        double length() const { return std::hypot(x1 - x0, y1 - y0); }
    };
    // Copies the queue in drawing order, start point from data[0] and data[1], end point from
    // data[2] and data[3]. A primitive of another type fails the test but is still copied, so the
    // size checks that follow see it too.
    static std::vector<Stamp> stamps()
    {
        std::vector<Stamp> out;
        for (const DrawPrimitive& p : queued()) {
            EXPECT_EQ(p.type, kViewStamp);
            out.push_back({p.data[0], p.data[1], p.data[2], p.data[3], p.color});
        }
        return out;
    }
    // Takes model coordinates and projects them as the drawing did. The check is directed:
    // swapping the start on the geometry with the end at the point fails it.
    void expectAt(const Stamp& s, const Data3& from, const Data3& to, double tolerance = 1e-9) const
    {
        auto [fx, fy] = projected(from, mDrawer);
        auto [tx, ty] = projected(to, mDrawer);
        EXPECT_NEAR(s.x0, fx, tolerance);
        EXPECT_NEAR(s.y0, fy, tolerance);
        EXPECT_NEAR(s.x1, tx, tolerance);
        EXPECT_NEAR(s.y1, ty, tolerance);
    }

    static MathCircle circle(double r = 10, const PosVec& centre = PosVec(0, 0, 0))
    {
        MathCircle c;
        c.setCenterPos(centre);
        c.setRadius(r);
        c.setProjection(3);
        return c;
    }
    // Points around the circle of radius 10 at the given distances from it, probed inwards.
    static std::vector<Pt> aroundCircle(const std::vector<double>& deviations, double z = 0)
    {
        std::vector<Pt> pts;
        for (size_t i = 0; i < deviations.size(); ++i) {
            // The offset of 0.4 keeps the points off the X and Y axes, so a mix-up of the two
            // coordinates cannot cancel out. Five points, for example, are 72 degrees apart
            // starting at about 23 degrees.
            double a = 0.4 + i * 2 * M_PI / deviations.size();
            double r = 10 + deviations[i];
            // The direction is the negated radial vector, so it points at the centre whatever the
            // sign of the deviation.
            pts.push_back({Data3(r * std::cos(a), r * std::sin(a), z), Data3(-std::cos(a), -std::sin(a), 0)});
        }
        return pts;
    }

    SettingsSandbox mSettings;
    RecordingDraw mDrawer;
};

TEST_F(StampTest, PlainStampsShowPointsInUseAndSavedPointsWithoutTouchingTheBounds)
{
    std::vector<Pt> inUse = {{{1, 2, 3}}, {{4, 5, 6}}, {{7, 8, 9}}, {{-1, -2, 0}}, {{0, 3, 0}}};
    FStampTix tix(pointList(inUse, {{{2, 2, 2}}, {{9, 9, 9}}}));
    tix.drawPoints(mDrawer, false);
    std::vector<Stamp> s = stamps();
    ASSERT_EQ(s.size(), 7u);
    for (size_t i = 0; i < s.size(); ++i) {
        // Five points in use come first, then the two saved ones, so index 5 is (2, 2, 2) and
        // index 6 is (9, 9, 9). Start and end are the same point because there is no geometry to
        // measure from.
        const Data3& p = i < 5 ? inUse[i].position : (i == 5 ? Data3(2, 2, 2) : Data3(9, 9, 9));
        expectAt(s[i], p, p);
        EXPECT_EQ(s[i].color, i < 5 ? kViewDarkGrey : kViewLightYellow) << i;
    }
    // Stamps must not widen the view's bounds, or a few stray points would change the scale of the
    // feature drawn with them.
    EXPECT_FALSE(gViewBounds.valid);

    lookDownZ(mDrawer);
    tix.drawPoints(mDrawer, true);
    s = stamps();
    // The flag drops the first three points in use but no saved ones: 5 - 3 + 2 = 4. The first
    // stamp is therefore inUse[3], and the saved points start at s[2].
    ASSERT_EQ(s.size(), 4u);
    expectAt(s[0], inUse[3].position, inUse[3].position);
    EXPECT_EQ(s[2].color, kViewLightYellow);
}

TEST_F(StampTest, MarkedPointsAreRed)
{
    FStampTix tix(pointList({{{1, 0, 0}}, {{2, 0, 0}}, {{3, 0, 0}}, {{4, 0, 0}}}, {{{5, 0, 0}}}));
    tix.drawPointsMarked(mDrawer, 1, 3);
    std::vector<uint16_t> colors;
    for (const Stamp& s : stamps())
        colors.push_back(s.color);
    EXPECT_EQ(colors, (std::vector<uint16_t>{kViewDarkGrey, kViewRed, kViewDarkGrey, kViewRed, kViewLightYellow}));

    lookDownZ(mDrawer);
    // An index of -1 matches no point, which is how a caller asks for no marks.
    tix.drawPointsMarked(mDrawer, -1, -1);
    for (const Stamp& s : stamps())
        EXPECT_NE(s.color, kViewRed);
}

TEST_F(StampTest, EmptyOrUnboundWalksDrawNothing)
{
    // Without a list both walks must return early, even though the marks 0 and 1 look valid.
    FStampTix unbound;
    unbound.drawPoints(mDrawer, false);
    unbound.drawDeviations(circle(), mDrawer, 0, 1, false);
    // Here a list exists but holds no points, so neither the marks nor the skip of three may read
    // past its end.
    FStampTix empty(pointList({}));
    empty.drawPointsMarked(mDrawer, 0, 1);
    empty.drawDeviations(circle(), mDrawer, 0, 1, true);
    EXPECT_TRUE(queued().empty());
}

TEST_F(StampTest, CirclePointsOnTheCircleHaveNoDeviationLines)
{
    MathCircle c = circle(10, PosVec(1, 2, 0));
    std::vector<Pt> pts = aroundCircle({0, 0, 0, 0, 0, 0}, 7);  // z is dropped in XY
    for (Pt& p : pts)
        p.position += Data3(1, 2, 0);
    FStampTix tix(pointList(pts));
    tix.drawDeviations(c, mDrawer, 0, 3, false);
    std::vector<Stamp> s = stamps();
    ASSERT_EQ(s.size(), 6u);
    for (size_t i = 0; i < s.size(); ++i) {
        EXPECT_NEAR(s[i].length(), 0.0, 1e-9);
        // This view shows model X and Y with reversed signs, so the centre (1, 2) lands on (-1,
        // -2). Adding 1 and 2 gives the distance from the projected centre.
        EXPECT_NEAR(std::hypot(s[i].x1 + 1, s[i].y1 + 2), 10.0, 1e-9);
        EXPECT_EQ(s[i].color, (i == 0 || i == 3) ? kViewRed : kViewDarkGrey);
    }
    EXPECT_FALSE(gViewBounds.valid);
}

struct MagnificationCase {
    const char* name;
    // Indexes into the whole list of points in use, counting skipped ones; -1 stands for no mark.
    int32_t a, b;
    bool skipFirstThree;
    std::vector<double> lengths;  // drawn length of each stamp in use
};

TEST_F(StampTest, CircleDeviationsAreMagnifiedSoTheLargestMarkedOneIsATenthOfTheSize)
{
    // F = 2 r = 20; marked deviations 0.1 and -0.05 give m = 20 / 10 / 0.1 = 20.
    const std::vector<double> devs = {0.1, -0.05, 0.02, 0.0005, 0.0};
    // In "markedSmallerOnly" the largest marked deviation is 0.05, so m = 20 / 10 / 0.05 = 40 and
    // the unmarked 0.1 grows to 4.0, longer than a tenth of the size. The 0.0005 stays as it is in
    // every case, since it is below the display resolution, and a mark on it alone leaves the
    // whole plot at true scale.
    const MagnificationCase cases[] = {
        {"marked", 0, 1, false, {2.0, 1.0, 0.4, 0.0005, 0.0}},
        {"markedSmallerOnly", 1, 4, false, {4.0, 2.0, 0.8, 0.0005, 0.0}},
        {"noMarksTrueScale", -1, -1, false, {0.1, 0.05, 0.02, 0.0005, 0.0}},
        {"markBelowResolution", 3, -1, false, {0.1, 0.05, 0.02, 0.0005, 0.0}},
        // Three larger deviations in front are passed over and do not set the scale.
        {"skipFirstThreeCountsFromTheFeaturesFirstPoint", 3, 4, true, {2.0, 1.0, 0.4, 0.0005, 0.0}},
    };
    for (const MagnificationCase& c : cases) {
        SCOPED_TRACE(c.name);
        lookDownZ(mDrawer);
        std::vector<double> d = devs;
        // Putting three points in front moves the original deviations to indexes 3 to 7, which is
        // why that case marks 3 and 4 and still expects m = 20. Had 0.3 set the scale, m would be
        // about 6.7.
        if (c.skipFirstThree)
            d.insert(d.begin(), {0.3, 0.3, 0.3});
        FStampTix tix(pointList(aroundCircle(d)));
        tix.drawDeviations(circle(), mDrawer, c.a, c.b, c.skipFirstThree);
        std::vector<Stamp> s = stamps();
        ASSERT_EQ(s.size(), c.lengths.size());
        for (size_t i = 0; i < s.size(); ++i) {
            EXPECT_NEAR(s[i].length(), c.lengths[i], 1e-9) << i;
            // Each line starts on the circle and runs radially.
            EXPECT_NEAR(std::hypot(s[i].x0, s[i].y0), 10.0, 1e-9) << i;
            // Stamps are numbered from the first point drawn, marks from the first point in the
            // list, so the skipped three are added back before comparing.
            int32_t featureIndex = static_cast<int32_t>(i) + (c.skipFirstThree ? 3 : 0);
            EXPECT_EQ(s[i].color, (featureIndex == c.a || featureIndex == c.b) ? kViewRed : kViewDarkGrey) << i;
        }
    }
}

TEST_F(StampTest, SkipFirstThreeMakesMarkedIndexFiveTheThirdPointDrawn)
{
    FStampTix tix(pointList(aroundCircle({0, 0, 0, 0, 0, 0, 0, 0})));
    // Three of the eight points are passed over, leaving five stamps, and index 5 becomes drawn
    // position 5 - 3 = 2.
    tix.drawDeviations(circle(), mDrawer, 5, -1, true);
    std::vector<Stamp> s = stamps();
    ASSERT_EQ(s.size(), 5u);
    for (size_t i = 0; i < s.size(); ++i)
        EXPECT_EQ(s[i].color, i == 2 ? kViewRed : kViewDarkGrey) << i;
}

TEST_F(StampTest, SavedCirclePointsRunAlongTheirDirection)
{
    std::vector<Pt> saved = aroundCircle({0.3, -0.2});
    FStampTix tix(pointList(aroundCircle({0.0, 0.0, 0.0}), saved));
    tix.drawDeviations(circle(), mDrawer, -1, -1, false);
    std::vector<Stamp> s = stamps();
    ASSERT_EQ(s.size(), 5u);
    // Probed inwards, the saved points' nominal points lie on the circle.
    for (size_t i = 0; i < 2; ++i) {
        const Data3& p = saved[i].position;
        // Scales the saved point back onto the circle along its radius. For the first one the
        // length is 10.3, so k = 10 / 10.3.
        double k = 10 / p.length();
        expectAt(s[3 + i], Data3(p.x() * k, p.y() * k, 0), p);
        EXPECT_EQ(s[3 + i].color, kViewLightYellow);
    }
    // Probed outwards, the nominal point is pushed away by the deviation instead.
    lookDownZ(mDrawer);
    // The nominal point is the position plus the direction times the deviation: 10.3 + 0.3 = 10.6.
    // With the direction reversed the same sum gives 10.
    Pt outward = {{10.3, 0, 0}, {1, 0, 0}};
    FStampTix(pointList({}, {outward})).drawDeviations(circle(), mDrawer, -1, -1, false);
    s = stamps();
    ASSERT_EQ(s.size(), 1u);
    expectAt(s[0], Data3(10.6, 0, 0), Data3(10.3, 0, 0));
}

TEST_F(StampTest, TipRadiusMovesThePointOutToTheSurface)
{
    struct Case {
        const char* name;
        Data3 direction;
        // The point lies at 9 with a tip of radius 1, so the shift gives 9 + 1 = 10 when probed
        // outwards and 9 - 1 = 8 when probed inwards. The direction (1, 0, 5) must lose its Z part
        // before it is normalised; otherwise the shift in X would be only about 0.196.
        double radiusDrawn;
    };
    const Case cases[] = {
        {"probedOutwards", {1, 0, 0}, 10.0},
        {"probedInwardsReversesTheNormal", {-1, 0, 0}, 8.0},
        {"directionOutOfPlaneIsFlattened", {1, 0, 5}, 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lookDownZ(mDrawer);
        Pt p{{9, 0, 0}, c.direction, 1.0};
        FStampTix(pointList({p})).drawDeviations(circle(), mDrawer, -1, -1, false);
        std::vector<Stamp> s = stamps();
        ASSERT_EQ(s.size(), 1u);
        expectAt(s[0], Data3(10, 0, 0), Data3(c.radiusDrawn, 0, 0));
    }
}

TEST_F(StampTest, TypesWithoutAPlotDrawNothingAndUnclassifiedOnesShowDots)
{
    for (int32_t type : {0, 4, 8, 11, 14, 13}) {
        lookDownZ(mDrawer);
        MathLine result;
        // Replaces the type the line was created with, so the outcome follows the type number and
        // not the class of the object.
        result.setType(type);
        FStampTix(pointList({{{1, 2, 3}}, {{4, 5, 6}}})).drawDeviations(result, mDrawer, 0, 1, false);
        EXPECT_TRUE(queued().empty()) << type;
    }
    MathSlot slot;
    FStampTix(pointList({{{1, 2, 3}}})).drawDeviations(slot, mDrawer, 0, -1, false);
    EXPECT_TRUE(queued().empty());

    for (int32_t type : {12, 15}) {
        lookDownZ(mDrawer);
        MathFeat result;
        result.setType(type);
        FStampTix(pointList({{{1, 2, 3}, {0, 0, 1}, 0.5}, {{4, 5, 6}}}, {{{7, 8, 9}}}))
            .drawDeviations(result, mDrawer, 0, 1, false);
        std::vector<Stamp> s = stamps();
        // Both points in use and the saved one appear, each as a dot, because there is no nominal
        // point to draw a line from.
        ASSERT_EQ(s.size(), 3u) << type;
        for (const Stamp& st : s)
            EXPECT_NEAR(st.length(), 0.0, 1e-12);
        // The tip moves the point along the default normal (0, 0, 1), invisible in this view.
        expectAt(s[0], Data3(1, 2, 3.5), Data3(1, 2, 3.5));
    }
}

// One fitted feature with one point, and the two ends expected of its stamp. The view is chosen
// for each case so that the deviation lies across the line of sight and shows its full length.
struct NominalCase {
    const char* name;
    // A factory instead of an object, so that each feature is built inside the loop and released
    // at the end of its turn.
    std::function<CountPtr<MathFeat>()> make;
    Data3 view;
    Pt point;
    Data3 nominal;
    Data3 drawnTo;  // where the line ends: the point at true scale, or magnified
    bool marked;
};

// Takes over a newly created feature and returns it as a pointer to the base class, which gives
// all the factories the same return type.
template <class T>
CountPtr<MathFeat> held(T* result)
{
    return CountPtr<MathFeat>(result);
}

TEST_F(StampTest, DeviationLinesStartOnTheFittedGeometry)
{
    const NominalCase cases[] = {
        {"lineInXY",
         [] {
             MathLine* l = new MathLine;
             l->setStartPos(PosVec(0, 0, 0));
             l->setEndPos(PosVec(10, 0, 0));
             l->setProjection(3);
             return held(l);
         },
         {0, 0, 1},
         {{2, 0.3, 4}},
         {2, 0, 0},
         {2, 0.3, 0},
         false},
        {"lineMagnified",
         [] {
             MathLine* l = new MathLine;
             l->setStartPos(PosVec(0, 0, 0));
             l->setEndPos(PosVec(10, 0, 0));
             l->setProjection(3);
             return held(l);
         },
         {0, 0, 1},
         {{2, 0.3, 0}},
         {2, 0, 0},
         {2, 1.0, 0},
         true},  // F = 10: 0.3 is drawn 1 long
        {"plane",
         [] {
             // The plane keeps its default position, which the expected nominal point (1, 2, 0)
             // takes to be z = 0. Looking along X makes the 0.2 in Z visible.
             MathPlane* p = new MathPlane;
             p->setProjection(0);
             return held(p);
         },
         {1, 0, 0},
         {{1, 2, 0.2}},
         {1, 2, 0},
         {1, 2, 0.2},
         false},
        {"cylinder",
         [] {
             // The axis runs along Z, so the nominal point keeps the height 5 and only its
             // distance from the axis changes, from 2.5 to 2.
             MathCylinder* c = new MathCylinder;
             c->setStartPos(PosVec(0, 0, 0));
             c->setEndPos(PosVec(0, 0, 10));
             c->setRadius(2);
             c->setProjection(0);
             return held(c);
         },
         {0, 1, 0},
         {{2.5, 0, 5}},
         {2, 0, 5},
         {2.5, 0, 5},
         false},
        {"sphere",
         [] {
             MathSphere* s = new MathSphere;
             s->setCenterPos(PosVec(0, 0, 0));
             s->setRadius(5);
             s->setProjection(0);
             return held(s);
         },
         {1, 0, 0},
         {{0, 0, 5.5}},
         {0, 0, 5},
         {0, 0, 5.5},
         false},
        {"arcIn3DIsMovedIntoItsPlane",
         [] {
             // Looking along X shows Z, so the test would notice if the 3 were kept at either end
             // of the line. Within the plane the point is at 10.5 and the arc at 10.
             MathArc* a = new MathArc;
             a->setCenterPos(PosVec(0, 0, 0));
             a->setStartPos(PosVec(10, 0, 0));
             a->setEndPos(PosVec(0, 10, 0));
             a->setProjection(0);
             return held(a);
         },
         {1, 0, 0},
         {{0, 10.5, 3}},
         {0, 10, 0},
         {0, 10.5, 0},
         false},
        {"pointIsNeverMagnified",
         [] {
             // The point is marked, so it turns red, yet the line keeps its true length of 0.2.
             MathPoint* p = new MathPoint;
             p->setPos(PosVec(1, 1, 1));
             p->setProjection(0);
             return held(p);
         },
         {0, 0, 1},
         {{1.2, 1, 1}},
         {1, 1, 1},
         {1.2, 1, 1},
         true},
        {"coneLinesHaveNoLength",
         [] {
             // Both ends fall on the measured point, so a cone gets dots whatever the deviation
             // is.
             MathCone* c = new MathCone;
             c->setProjection(0);
             return held(c);
         },
         {0, 0, 1},
         {{3, 2, 5}},
         {3, 2, 5},
         {3, 2, 5},
         false},
    };
    for (const NominalCase& c : cases) {
        SCOPED_TRACE(c.name);
        Data3 d = c.view;
        setViewDirection(mDrawer, d, 0, 0, 100, 100);
        CountPtr<MathFeat> result = c.make();
        FStampTix(pointList({c.point})).drawDeviations(*result, mDrawer, c.marked ? 0 : -1, -1, false);
        std::vector<Stamp> s = stamps();
        ASSERT_EQ(s.size(), 1u);
        expectAt(s[0], c.nominal, c.drawnTo);
        EXPECT_EQ(s[0].color, c.marked ? kViewRed : kViewDarkGrey);
    }
}

// A feature's drawing binds the stamp to its list and picks the walk: against the result, alone, or
// alone with two points marked.
TEST_F(StampTest, aFeaturesStampCallsBindTheListAndColourThePoints)
{
    const std::vector<Pt> inUse = {
        {{10, 0, 0}}, {{0, 10, 0}}, {{-10, 0, 0}}, {{0, -10, 0}}, {{7.0710678, 7.0710678, 0}}};
    // Both saved points lie half a millimetre outside the circle, but the checks below look only
    // at colours and counts.
    const std::vector<Pt> saved = {{{0, 10.5, 0}}, {{-10.5, 0, 0}}};
    CountPtr<ProbedPointList> list = pointList(inUse, saved);
    // Sets the counters back to zero first, since the same three variables serve every drawing in
    // this test.
    auto colourCounts = [](int& grey, int& red, int& yellow) {
        grey = red = yellow = 0;
        for (const Stamp& s : stamps()) {
            grey += s.color == kViewDarkGrey;
            red += s.color == kViewRed;
            yellow += s.color == kViewLightYellow;
        }
    };
    int grey, red, yellow;
    CountPtr<MathFeat> result(new MathCircle(circle()));
    FStampTix tix;
    tix.drawPointsWithResult(result, list, mDrawer, 1, 4, false);
    colourCounts(grey, red, yellow);
    EXPECT_EQ(grey + red, 5);
    EXPECT_EQ(red, 2);
    EXPECT_EQ(yellow, 2);

    lookDownZ(mDrawer);
    FStampTix alone;
    alone.drawPoints(list, mDrawer, false);
    colourCounts(grey, red, yellow);
    EXPECT_EQ(grey, 5);
    EXPECT_EQ(yellow, 2);

    // Indexes outside the list mark nothing; with the skip flag they still count every point.
    for (auto ab : {std::pair<int, int>{5, -1}, std::pair<int, int>{-3, 99}}) {
        lookDownZ(mDrawer);
        FStampTix marked;
        marked.drawPointsWithExtremes(list, mDrawer, ab.first, ab.second, false);
        colourCounts(grey, red, yellow);
        EXPECT_EQ(red, 0) << ab.first;
        EXPECT_EQ(grey, 5);
    }
    lookDownZ(mDrawer);
    FStampTix skipping;
    // The skip leaves the points 3 and 4. Index 4 is therefore the second stamp and red, while
    // index 0 belongs to a skipped point and marks nothing.
    skipping.drawPointsWithExtremes(list, mDrawer, 4, 0, true);
    std::vector<uint16_t> colors;
    for (const Stamp& s : stamps())
        colors.push_back(s.color);
    EXPECT_EQ(colors, (std::vector<uint16_t>{kViewDarkGrey, kViewRed, kViewLightYellow, kViewLightYellow}));

    // Results without a deviation plot get no marks from the call with a result.
    for (int32_t type : {0, 4, 8, 11, 14}) {
        lookDownZ(mDrawer);
        CountPtr<MathFeat> other(new MathFeat);
        other->setType(type);
        FStampTix none;
        // The list has points in use, saved points and valid marks, so an empty queue can only
        // come from the type of the result.
        none.drawPointsWithResult(other, list, mDrawer, 0, 1, false);
        EXPECT_TRUE(queued().empty()) << type;
    }
}

}  // namespace
