/*
 * Checks how probed points are laid onto a feature's computed result and how the feature views
 * draw them. The point tests build a result and a point list, project, and compare positions and
 * directions. The drawing tests read either the shared queue gDrawPrimitives or the screen's
 * pixels. Reading the queue does not empty it, so a test that draws twice must clear it in
 * between. The globals gPointsEntered and gAngleSecondLeg choose the next target and outlive a
 * test, which is why the fixture resets them on both sides.
 */
#include "FeatureClassFixture.h"
#include "FeatureFixture.h"

#include "features/core/FeatureNeighbours.h"
#include "features/core/FeaturePoints.h"
#include "features/view/FeatureView.h"
#include "geometry/core/MathAngle.h"
#include "graphicsapi/core/ScrRect.h"
#include "graphicsapi/partview/FsDraw.h"
#include "graphicsapi/partview/ParentOutlines.h"
#include "graphicsapi/partview/PartView.h"
#include "misc/DisplaySettings.h"
#include "platform/host/PngDump.h"
#include "services/ScopedService.h"
#include "support/fakes/RecordingFeatureViewClient.h"
#include "support/fakes/VideoFake.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

// The point has no probe tip. Its direction defaults to +z, so an in-plane direction after
// projecting must have come from the result.
ProbedPt pointAt(double x, double y, double z, const UnitVec& d = UnitVec(0, 0, 1))
{
    return ProbedPt(PosVec(x, y, z), d, CountPtr<ProbeTip>());
}

std::vector<ProbedPt> pointsOf(ProbedPointList& list)
{
    std::vector<ProbedPt> out;
    for (int32_t i = 0; i < list.count(); ++i) {
        ProbedPt p;
        list.getAt(i, p);
        out.push_back(p);
    }
    return out;
}

// Copies the queue in drawing order and leaves it as it is, so primitives of earlier draws show up
// again.
std::vector<DrawPrimitive> queued()
{
    std::vector<DrawPrimitive> out;
    for (auto* node = gDrawPrimitives.firstPos(); gDrawPrimitives.validPos(node);
         node = gDrawPrimitives.nextPos(node)) {
        DrawPrimitive p;
        gDrawPrimitives.getPos(node, p);
        out.push_back(p);
    }
    return out;
}

// A feature whose class holds an angle's first leg and draws a circle's outline.
class ClassFeature : public Feature {
public:
    // How many points at the front of the list belong to the first leg; the rest belong to the
    // second.
    int32_t legs = 0;
    int32_t getLegCount() override { return legs; }
};

// Fits the class view to the signature that ScopedFeatureDrawing registers, adding a fixed +z
// vector and the circle outline.
void drawClassFeature(Feature& f, DeviceContext& dc, const ScrRect& area, const Vec3* direction, bool live)
{
    featureView::drawClassView(f, dc, area, direction, live, Vec3(0, 0, 1), outlineCircle);
}

class PointsTest : public FeatureTest {
protected:
    void SetUp() override
    {
        FeatureTest::SetUp();
        // The program fixture answers the video for the programs' optics; these tests need the camera's.
        mVideoInstalled.emplace(&mVideo, video, setVideo);
        gPointsEntered = 0;
        featureNeighbours::gAngleSecondLeg = false;
        gDisplaySettings->setOeProbe(0);
        Data3 z(0, 0, 1);
        setViewDirection(gFsDraw, z, 0, 0, 100, 100);
    }
    void TearDown() override
    {
        gPointsEntered = 0;
        featureNeighbours::gAngleSecondLeg = false;
        gFsDraw.eraseAll();
        gDrawPrimitives.removeAll();
        // The fake video is taken out before the base fixture ends, the reverse of the order in
        // SetUp.
        mVideoInstalled.reset();
        FeatureTest::TearDown();
    }
    static CountPtr<ProbedPointList> listOf(std::initializer_list<ProbedPt> points)
    {
        CountPtr<ProbedPointList> list(new ProbedPointList);
        for (const ProbedPt& p : points)
            list->addPoint(p);
        return list;
    }
    RecordingFeatureViewClient mView;
    VideoFake mVideo;
    // Optional, so that the fake goes in after the base SetUp and comes out before its TearDown; a
    // plain member would be installed when the fixture is constructed. It is declared after mVideo
    // and is therefore destroyed before it.
    std::optional<ScopedService<Video>> mVideoInstalled;
};

TEST_F(PointsTest, circleAndLinePointsGoOntoTheResult)
{
    MathCircle* circle = new MathCircle;
    circle->setCenterPos(PosVec(1, 1, 0));
    circle->setRadius(10.0);
    CountPtr<Feature> round = feature(1, "1", circle);
    // The point lies 10.2 from the centre along (0.6, 0.8), at (7.12, 9.16). Pulled in to radius
    // 10 it lands on (1 + 6, 1 + 8) = (7, 9), and its direction becomes the outward radius.
    featurePoints::setProbedPointList(*round, listOf({pointAt(1 + 10.2 * 0.6, 1 + 10.2 * 0.8, 0)}));
    ProbedPointList out;
    ASSERT_TRUE(featurePoints::projectPointsOntoResult(*round, out));
    std::vector<ProbedPt> p = pointsOf(out);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_NEAR(p[0].getPosition().x(), 7.0, 1e-9);
    EXPECT_NEAR(p[0].getPosition().y(), 9.0, 1e-9);
    EXPECT_NEAR(p[0].getDirection().x(), 0.6, 1e-9);
    EXPECT_NEAR(p[0].getDirection().y(), 0.8, 1e-9);

    MathLine* line = new MathLine;
    line->setStartPos(PosVec(0, 0, 0));
    line->setEndPos(PosVec(10, 0, 0));
    CountPtr<Feature> straight = feature(2, "2", line);
    // One point on each side of the line. Both drop to y = 0 and keep their x, and both get the
    // line's direction (1, 0) turned a quarter to (0, 1).
    featurePoints::setProbedPointList(*straight, listOf({pointAt(3, 2, 0), pointAt(6, -2, 0)}));
    ProbedPointList onLine;
    ASSERT_TRUE(featurePoints::projectPointsOntoResult(*straight, onLine));
    p = pointsOf(onLine);
    ASSERT_EQ(p.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(p[i].getPosition().y(), 0.0, 1e-9);
        EXPECT_NEAR(p[i].getDirection().x(), 0.0, 1e-9) << "a quarter turn, whatever side";
        EXPECT_NEAR(p[i].getDirection().y(), 1.0, 1e-9);
    }
    EXPECT_NEAR(p[1].getPosition().x(), 6.0, 1e-9);

    // Other kinds keep their points, still copied; no points or no result: nothing.
    CountPtr<Feature> plain = feature(3, "3", new MathPoint);
    featurePoints::setProbedPointList(*plain, listOf({pointAt(4, 5, 6)}));
    ProbedPointList kept;
    ASSERT_TRUE(featurePoints::projectPointsOntoResult(*plain, kept));
    EXPECT_EQ(pointsOf(kept)[0].getPosition().z(), 6.0);
    ProbedPointList none;
    EXPECT_FALSE(featurePoints::projectPointsOntoResult(*feature(4, "4", new MathPoint), none));
    EXPECT_FALSE(featurePoints::projectPointsOntoResult(*feature(5, "5"), none));
}

TEST_F(PointsTest, anAnglesFirstLegPointsGoToTheLegTheReferencePicks)
{
    MathAngle* angle = new MathAngle;
    // The first line runs along x, the second along y. The reference direction set next, not the
    // order of the lines, decides which one is the first leg.
    angle->setLineSegments(PosVec(0, 0, 0), PosVec(10, 0, 0), PosVec(0, 0, 0), PosVec(0, 10, 0));
    angle->setFirstSegment(UnitVec(0, 1, 0));  // the second line is the first leg
    CountPtr<ClassFeature> f(new ClassFeature);
    // Splits the five points below into three for the first leg and two for the second.
    f->legs = 3;
    f->setMathFeat(CountPtr<MathFeat>(angle));
    featurePoints::setProbedPointList(
        *f, listOf({pointAt(1, 2, 0), pointAt(-1, 4, 0), pointAt(2, 6, 0), pointAt(3, 1, 0), pointAt(5, -1, 0)}));
    ProbedPointList out;
    ASSERT_TRUE(featurePoints::projectPointsOntoResult(*f, out));
    std::vector<ProbedPt> p = pointsOf(out);
    ASSERT_EQ(p.size(), 5u);
    // The first leg is the y axis: x becomes 0, y stays (the second point keeps its 4), and (0, 1)
    // turned a quarter gives (-1, 0).
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(p[i].getPosition().x(), 0.0, 1e-9) << i;
        EXPECT_NEAR(p[i].getDirection().x(), -1.0, 1e-9) << i;
    }
    EXPECT_NEAR(p[1].getPosition().y(), 4.0, 1e-9);
    // The remaining two go to the x axis, where the quarter turn of (1, 0) is (0, 1).
    for (size_t i = 3; i < 5; ++i) {
        EXPECT_NEAR(p[i].getPosition().y(), 0.0, 1e-9) << i;
        EXPECT_NEAR(p[i].getDirection().y(), 1.0, 1e-9) << i;
    }
}

TEST_F(PointsTest, theNextTargetFrameCopiesAndApproachPoints)
{
    CountPtr<ClassFeature> f(new ClassFeature);
    f->setMathFeat(CountPtr<MathFeat>(new MathPoint));
    Vec3 target;
    EXPECT_FALSE(featurePoints::getNextPointTarget(*f, target)) << "no point list";
    CountPtr<ProbedPointList> list = listOf({pointAt(1, 0, 0), pointAt(2, 0, 0), pointAt(3, 0, 0)});
    // Saved points are kept apart from the list proper: past the end the target is still the point
    // at x = 3, not this one, and the copy below counts it separately.
    list->addSavedPoint(pointAt(9, 9, 9));
    featurePoints::setProbedPointList(*f, list);
    // The number of points already entered is the index of the next one: 1 gives the second point,
    // at x = 2.
    gPointsEntered = 1;
    ASSERT_TRUE(featurePoints::getNextPointTarget(*f, target));
    EXPECT_EQ(target.x(), 2.0);
    gPointsEntered = 7;
    ASSERT_TRUE(featurePoints::getNextPointTarget(*f, target));
    EXPECT_EQ(target.x(), 3.0) << "past the end: the last point";
    // On the second leg the first leg's points are added to the index: 2 + 0 = 2, the third point.
    gPointsEntered = 0;
    featureNeighbours::gAngleSecondLeg = true;
    f->legs = 2;
    ASSERT_TRUE(featurePoints::getNextPointTarget(*f, target));
    EXPECT_EQ(target.x(), 3.0) << "the second leg counts after the first";

    ProbedPointList copy;
    featurePoints::copyPointsToFrame(*f, copy, CountPtr<RefFrame>());
    EXPECT_EQ(copy.count(), 3);
    EXPECT_EQ(copy.savedCount(), 1);

    PosVec approach, end;
    // The approach starts 2.0 back against the direction, 5 - 2 = 3, and ends 0.5 beyond the
    // point, 5 + 0.5 = 5.5.
    featurePoints::getApproachPoints(pointAt(5, 0, 0, UnitVec(1, 0, 0)), 2.0, 0.5, approach, end);
    EXPECT_EQ(approach.x(), 3.0);
    EXPECT_EQ(end.x(), 5.5);
}

// Solid green (line) or red dashed sides of the edge box, at the box's height.
TEST_F(PointsTest, theEdgeBoxFollowsTheMarginAndThePosition)
{
    // Each of the two conditions is broken alone, here the margin and then the optics data, so
    // neither empty result can be due to the other.
    mVideo.hasOeData = true;
    mVideo.edgeZone = 0.0;
    featureView::drawStepFeatureBox();
    EXPECT_TRUE(queued().empty()) << "margin 0 draws no box";
    mVideo.hasOeData = false;
    mVideo.edgeZone = 0.5;
    featureView::drawStepFeatureBox();
    EXPECT_TRUE(queued().empty()) << "no magnification";

    mVideo.hasOeData = true;
    // The view client says whether the position is inside the box, and that answer picks the line
    // style and colour.
    mView.insideStepBox = true;
    featureView::drawStepFeatureBox();
    std::vector<DrawPrimitive> sides = queued();
    ASSERT_EQ(sides.size(), 4u);
    for (const DrawPrimitive& s : sides) {
        EXPECT_EQ(s.type, kViewLine);
        EXPECT_EQ(s.color, 0xE007);
    }
    // Without this the four sides of the first box would be counted with the second.
    gDrawPrimitives.removeAll();
    mView.insideStepBox = false;
    featureView::drawStepFeatureBox();
    sides = queued();
    ASSERT_EQ(sides.size(), 4u);
    for (const DrawPrimitive& s : sides) {
        EXPECT_EQ(s.type, kViewDashedLine);
        EXPECT_EQ(s.color, 0x00F8);
    }
}

TEST_F(PointsTest, theMarkerPointsFromThePositionToTheNextTarget)
{
    CountPtr<Feature> f = feature(1, "1", new MathPoint);
    featureView::drawMarker(*f);
    EXPECT_TRUE(queued().empty()) << "no replay under way";
    // With no points entered yet, the single point is the next target; before it was set, the
    // marker had nothing to point to.
    featurePoints::setProbedPointList(*f, listOf({pointAt(20, 0, 0)}));
    featureView::drawMarker(*f);
    std::vector<DrawPrimitive> marker = queued();
    ASSERT_FALSE(marker.empty());
    for (const DrawPrimitive& p : marker)
        EXPECT_EQ(p.color, kViewGreen);
    // The marker may hold other primitives too; all must be green, but only one has to be a line.
    bool line = false;
    for (const DrawPrimitive& p : marker)
        line |= p.type == kViewLine;
    EXPECT_TRUE(line);
}

TEST_F(PointsTest, parentsStillInTheListAreDrawnAndADeletedOneIsSkipped)
{
    MathCircle* parent = new MathCircle;
    parent->setRadius(5.0);
    parent->setProjection(Projection::kXY);
    list().add(feature(1, "A", parent));
    // The feature itself is not in the list. Its parents are looked up by name, and the missing
    // one neither stops the drawing nor turns the result false.
    CountPtr<Feature> f = constructed(3, "C", {"A", "Deleted"});
    EXPECT_TRUE(featureView::drawParents(*f));
    const size_t withOne = queued().size();
    EXPECT_GT(withOne, 0u);
    EXPECT_FALSE(featureView::drawParents(*feature(4, "4", new MathPoint))) << "no parents";
}

// The whole class view: frame, stamps with the extreme points red, outline; written as a PNG.
TEST_F(PointsTest, aClassViewDrawsFrameStampsAndOutline)
{
    MathCircle* circle = new MathCircle;
    circle->setRadius(10.0);
    circle->setProjection(Projection::kXY);
    // Points 1 and 3 are the ones moved off the circle in the loop below.
    circle->traits().setExtremePoints(1, 3);
    CountPtr<RefFrame> current;
    ASSERT_TRUE(findCurrentRefFrame(current));
    circle->setRefFrame(current);
    circle->setMeasureFrame(current);
    CountPtr<ProbedPointList> points(new ProbedPointList);
    for (int i = 0; i < 6; ++i) {
        // Six points, 60 degrees apart: point 1 at radius 10.3, point 3 at 9.7, the others exactly
        // on the circle.
        const double a = i * M_PI / 3, r = 10.0 + (i == 1 ? 0.3 : i == 3 ? -0.3 : 0.0);
        points->addPoint(pointAt(r * std::cos(a), r * std::sin(a), 0, UnitVec(std::cos(a), std::sin(a), 0)));
    }
    // The result and the feature share one list, so stamps and guidance work on the same points.
    circle->setProbedPoints(points);
    CountPtr<ClassFeature> f(new ClassFeature);
    // Registers the drawing for exactly this class while the object lives, so it must stay in
    // scope for both drawFeatureView calls.
    const ScopedFeatureDrawing drawing(typeid(ClassFeature), drawClassFeature);
    f->setMathFeat(CountPtr<MathFeat>(circle));
    featurePoints::setProbedPointList(*f, points);
    gDisplaySettings->setMmDisplayRes(0.001);
    // Starts from a plain background, so a pixel of another colour must have been drawn by the
    // view.
    fillScreen(kViewBackground);
    ScrContext dc;
    const ScrRect pane(100, 100, 499, 399);
    drawFeatureView(*f, dc, pane, nullptr, false);
    EXPECT_EQ(mView.frames, 1);

    // Red, grey and outside are counted over the whole screen, the outline only within the pane,
    // whose edges count as inside. A single pixel beyond the pane fails the clipping check.
    int red = 0, grey = 0, outline = 0, outside = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            const uint16_t c = pixel(x, y);
            const bool in = x >= 100 && x <= 499 && y >= 100 && y <= 399;
            red += c == kViewRed;
            grey += c == kViewDarkGrey;
            outline += c != kViewBackground && c != kViewRed && c != kViewDarkGrey && in;
            outside += c != kViewBackground && !in;
        }
    }
    EXPECT_GT(red, 0) << "the two extreme points";
    EXPECT_GT(grey, 0);
    EXPECT_GT(outline, 100) << "frame and circle";
    EXPECT_EQ(outside, 0);

    EXPECT_TRUE(writeFeatureScreenPng("FeatureClassView.png"));

    // The live redraw of the guidance: plain stamps, then the marker towards the next point.
    gPointsEntered = 2;
    drawFeatureView(*f, dc, pane, nullptr, true);
    bool redStamp = false, greenLine = false, plainStamps = true;
    for (const DrawPrimitive& p : queued()) {
        redStamp |= p.type == kViewStamp && p.color == kViewRed;
        // A plain stamp has two equal coordinate pairs, so it shows no deviation; other primitives
        // pass untested.
        plainStamps &= p.type != kViewStamp || (p.data[0] == p.data[2] && p.data[1] == p.data[3]);
        greenLine |= p.type == kViewLine && p.color == kViewGreen;
    }
    EXPECT_FALSE(redStamp);
    EXPECT_TRUE(plainStamps);
    EXPECT_TRUE(greenLine);
    // The frame is drawn once per view, in the live redraw as well.
    EXPECT_EQ(mView.frames, 2);
}

}  // namespace
