/*
 * Checks a rectangle feature in two ways. The fitting test sends a five-point pattern through
 * measured() and finishMeasurement() and reads the projection, log and rows. The drawing test
 * skips the fit: rectangleOf() writes the ends and half width straight into the shape, so the
 * expected corners are known exactly, and the queued lines and the screen pixels are compared with
 * them.
 */
#include "ShapeFixture.h"

#include "features/core/FeaturePoints.h"
#include "features/core/RectangleFeature.h"
#include "features/view/FeatureView.h"
#include "geometry/core/MathRectangle.h"
#include "support/TestSupport.h"

namespace {

// The slot's pattern on a block: centre line (-5, 4) to (30, 4), half width 4.
CountPtr<ProbedPointList> blockPattern(int count = 5)
{
    // Two points lie on the side y = 0, one on the end x = 30, one on the side y = 8 and one on
    // the end x = -5. That makes the length 30 + 5 = 35 and the width 8. The table has five rows,
    // so count must not exceed 5.
    const double hv[5][2] = {{0, 0}, {10, 0}, {30, 3}, {15, 8}, {-5, 4}};
    CountPtr<ProbedPointList> list(new ProbedPointList);
    for (int i = 0; i < count; ++i)
        list->addPoint(ProbedPt(PosVec(hv[i][0], hv[i][1], 0), UnitVec(1, 0, 0), CountPtr<ProbeTip>()));
    return list;
}

}  // namespace

class RectangleFeatureTest : public ShapeFeatureTest {
protected:
    CountPtr<Feature> rectangleOf(const PosVec& start, const PosVec& end, double halfWidth,
                                  int32_t projection = Projection::kXY)
    {
        CountPtr<Feature> f(new RectangleFeature);
        MathRectangle& shape = static_cast<MathRectangle&>(*f->getMathFeat());
        shape.setStartPos(start);
        shape.setEndPos(end);
        shape.setHalfWidth(halfWidth);
        shape.setProjection(projection);
        // Needs mFrame, which the base fixture's SetUp() fills.
        inCurrentFrame(*f);
        return f;
    }
};

TEST_F(RectangleFeatureTest, finishingFitsTheFivePointPatternAndEveryRowTogglesThePositions)
{
    LogCapture log;
    // The projection is left automatic; the points all have z = 0, and XY is the plane expected.
    CountPtr<Feature> f = measured<RectangleFeature>(blockPattern(), Projection::kNone);
    ASSERT_TRUE(f->finishMeasurement(f).feature.isValid());
    EXPECT_EQ(f->getTypeCode(), 11);
    EXPECT_EQ(f->values().getProjectionCode(), Projection::kXY);
    EXPECT_TRUE(log.contains("The projection is: **"));
    EXPECT_TRUE(log.contains("After GetProjection(): XY"));
    EXPECT_TRUE(log.contains("Rectangle Result = 0"));
    EXPECT_EQ(str(f->getTypeText()), textOf("TypeRectangle"));
    EXPECT_EQ(qstr(f->getProbePrompt()), "ProbeRectangle");

    std::vector<std::string> rows = resultRows(*f);
    // An assert, because the lines below index rows 2 and 3.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2], textOf("LengthAxisLabel") + "||" + linear(35.0) + "||0|PositionDisplay");
    EXPECT_EQ(rows[3], textOf("WidthAxisLabel") + "||" + linear(8.0) + "||0|PositionDisplay");

    log.clear();
    // Dropping the last point leaves the end x = -5 without a hit, and the fit is refused with
    // result 1.
    CountPtr<Feature> four = measured<RectangleFeature>(blockPattern(4));
    EXPECT_FALSE(four->finishMeasurement(four).feature.isValid());
    EXPECT_TRUE(log.contains("Rectangle Result = 1"));
}

TEST_F(RectangleFeatureTest, theRectangleIsDrawnAsItsFourSidesWithUnmarkedPoints)
{
    // The axis runs along x from 0 to 10 with half width 2, so the corners are (0, -2), (0, 2),
    // (10, -2) and (10, 2).
    CountPtr<Feature> f = rectangleOf(PosVec(0, 0, 0), PosVec(10, 0, 0), 2);
    featurePoints::setProbedPointList(
        *f, hitsAt({PosVec(1, 2, 0), PosVec(8, 2, 0), PosVec(10, 0, 0), PosVec(5, -2, 0), PosVec(0, 1, 0)}));
    // Points 1 and 3 are named as extreme points, yet the stamps below must keep the plain colour.
    f->getMathFeat()->traits().setExtremePoints(1, 3);
    // A known background first, so the blue pixels counted later were drawn by this test.
    fillScreen(kViewBackground);
    ScrContext dc;
    const ScrRect pane(100, 100, 499, 399);
    drawFeatureView(*f, dc, pane, nullptr, false);
    EXPECT_EQ(mView.frames, 1);
    std::vector<DrawPrimitive> lines = queued(kViewLine);
    ASSERT_EQ(lines.size(), 4u);
    // The order is fixed: the side at minus the half width, the side at plus, then the start end
    // and the far end.
    EXPECT_TRUE(isLine(lines[0], PosVec(0, -2, 0), PosVec(10, -2, 0)));
    EXPECT_TRUE(isLine(lines[1], PosVec(0, 2, 0), PosVec(10, 2, 0)));
    EXPECT_TRUE(isLine(lines[2], PosVec(0, -2, 0), PosVec(0, 2, 0)));
    EXPECT_TRUE(isLine(lines[3], PosVec(10, -2, 0), PosVec(10, 2, 0)));
    std::vector<DrawPrimitive> stamps = queued(kViewStamp);
    ASSERT_EQ(stamps.size(), 5u);
    for (const DrawPrimitive& stamp : stamps)
        EXPECT_EQ(stamp.color, kViewDarkGrey) << "no point is marked";
    int inside = 0, outside = 0;
    countPixels(kViewBlue, pane, inside, outside);
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
    EXPECT_TRUE(writeScreenPng("RectangleFeatureView.png"));

    // Without a coordinate plane, or with coinciding ends, the frame alone.
    for (CountPtr<Feature> flat : {rectangleOf(PosVec(0, 0, 0), PosVec(10, 0, 0), 2, Projection::kNone),
                                   rectangleOf(PosVec(3, 3, 0), PosVec(3, 3, 0), 2)}) {
        // Reset for each shape, so exactly one new frame is expected.
        mView.frames = 0;
        drawFeatureView(*flat, dc, pane, nullptr, false);
        EXPECT_EQ(mView.frames, 1);
        // The queue is not emptied in between, so these four lines are still those of the first
        // rectangle.
        EXPECT_EQ(queued(kViewLine).size(), 4u) << "the part view keeps the last drawing";
    }
}
