/*
 * Checks how parents become a point cloud and how a line is fitted to them. gatherMultipointPoints
 * fills a ProbedPointList and reports one projection code for the whole list, while
 * constructLSBFLine and constructISOLine write a fitted line into a result made beforehand. The
 * fits also depend on the globals gSystemProjection and gSetupSettings, so the tests set these
 * before the call. A LogCapture likewise has to exist before the call whose log text is checked.
 */
#include "ConstructionFixture.h"

#include "constructions/FittedLines.h"
#include "constructions/MultipointCloud.h"
#include "geometry/core/ProbedPointList.h"

#include <vector>

namespace {

struct CloudPoint {
    PosVec position;
    UnitVec direction;
    double radius;
};

// Copies the points into plain values that can be indexed. The loop ends when getAt returns false
// for the index past the last point; the pointer must hold a list.
std::vector<CloudPoint> cloud(const CountPtr<ProbedPointList>& points)
{
    std::vector<CloudPoint> out;
    ProbedPt p;
    for (int32_t i = 0; points->getAt(i, p); ++i)
        out.push_back({p.getPosition(), p.getDirection(), p.getRadius()});
    return out;
}

using CloudTest = ConstructionTest;

TEST_F(CloudTest, measuredPointsGiveTheirProbedPointsInParentOrder)
{
    // All parents are measured, so their hits are gathered: 1 + 2 + 4 = 7 points, with x running
    // from 1 to 7 in parent order.
    ParentResults list = parents({measuredPoint({PosVec(1, 0, 0)}), measuredPoint({PosVec(2, 0, 0), PosVec(3, 0, 0)}),
                                  measuredPoint({PosVec(4, 0, 0), PosVec(5, 0, 0), PosVec(6, 0, 0), PosVec(7, 0, 0)})});
    // The pointer starts out empty; the gathering creates the list.
    CountPtr<ProbedPointList> points;
    int32_t code = -1;
    LogCapture log;
    ASSERT_TRUE(gatherMultipointPoints(list, points, code));
    const std::vector<CloudPoint> got = cloud(points);
    ASSERT_EQ(got.size(), 7u);
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_TRUE(near(got[i].position, PosVec(double(i + 1), 0, 0)));
        EXPECT_TRUE(near(got[i].direction, UnitVec(1, 0, 0))) << "each keeps its probe direction";
        EXPECT_DOUBLE_EQ(got[i].radius, 0.5);
    }
    EXPECT_EQ(code, Projection::kXY);
    EXPECT_TRUE(log.contains("multipoint construction...  can fail if probed pts of point features not taken in "
                             "current ref"));
    // These values belong to the last of the seven points.
    EXPECT_TRUE(log.contains("point data: pos: 7 0 0"));
    EXPECT_TRUE(log.contains("point data: dir: 1 0 0"));
    EXPECT_TRUE(log.contains("point data: siz: 0.5"));
}

TEST_F(CloudTest, anyOtherParentMakesOnePointPerParentAtItsPosition)
{
    struct Case {
        const char* name;
        ParentResults list;
        std::vector<PosVec> expected;
    };
    // In the first row one constructed point switches the whole list to feature positions: the
    // measured points give their own position, here the origin, and not their hits, so three
    // parents make three points although there are three hits besides the constructed point.
    Case cases[] = {
        {"two measured, one constructed",
         parents({measuredPoint({PosVec(1, 1, 1), PosVec(9, 9, 9)}), measuredPoint({PosVec(2, 2, 2)}),
                  constructedPoint(5, 6, 7)}),
         {PosVec(0, 0, 0), PosVec(0, 0, 0), PosVec(5, 6, 7)}},
        {"a point and a circle",
         parents({point(1, 2, 3), circle(PosVec(4, 5, 6), 2)}),
         {PosVec(1, 2, 3), PosVec(4, 5, 6)}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountPtr<ProbedPointList> points;
        int32_t code = -1;
        ASSERT_TRUE(gatherMultipointPoints(c.list, points, code));
        const std::vector<CloudPoint> got = cloud(points);
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_TRUE(near(got[i].position, c.expected[i]));
            // Points made from a position have no probe data; they get direction +z and radius 0,
            // unlike the (1, 0, 0) and 0.5 of measured hits.
            EXPECT_TRUE(near(got[i].direction, UnitVec(0, 0, 1)));
            EXPECT_DOUBLE_EQ(got[i].radius, 0.0);
        }
    }
}

TEST_F(CloudTest, theCommonCodeAppendingAndAParentWithoutPosition)
{
    struct Case {
        int32_t a, b, c, code;
    };
    // The code survives only if all parents share it: 3, 3, 3 gives 3, while one differing parent,
    // first or last, gives 0.
    const Case cases[] = {{3, 3, 1, 0}, {3, 3, 3, 3}, {1, 3, 3, 0}};
    for (const Case& c : cases) {
        ParentResults list = parents({point(0, 0, 0, c.a), point(1, 0, 0, c.b), point(2, 0, 0, c.c)});
        CountPtr<ProbedPointList> points;
        int32_t code = -1;
        ASSERT_TRUE(gatherMultipointPoints(list, points, code));
        EXPECT_EQ(code, c.code) << c.a << c.b << c.c;
    }

    // A list passed in is extended, not replaced: one point plus two parents makes 3.
    CountPtr<ProbedPointList> points(new ProbedPointList);
    points->addPoint(ProbedPt());
    ParentResults two = parents({point(1, 0, 0), point(2, 0, 0)});
    int32_t code = -1;
    ASSERT_TRUE(gatherMultipointPoints(two, points, code));
    EXPECT_EQ(points->count(), 3) << "appended after the point already there";

    // A bare result has no position.
    ParentResults broken = parents({point(1, 0, 0), CountPtr<MathFeat>(new MathFeat), point(2, 0, 0)});
    CountPtr<ProbedPointList> partial;
    // Points are added as the parents are visited and not taken back on failure: (1, 0, 0) is in,
    // the bare feature fails, and the third parent is not added. After false the list may be
    // partly filled.
    EXPECT_FALSE(gatherMultipointPoints(broken, partial, code));
    EXPECT_EQ(partial->count(), 1) << "the points before the failing parent stay";
    ParentResults none;
    // A marker value: an empty parent list counts as success and must not overwrite the code.
    code = 2;
    EXPECT_TRUE(gatherMultipointPoints(none, partial, code));
    EXPECT_EQ(code, 2) << "no parents leave the code";
}

using FittedLineTest = ConstructionTest;

ParentResults threeXyPoints()
{
    // The middle point lies 0.1 off, symmetrically between the others, so the best line has slope
    // 0 at y = 0.1 / 3 and leaves a form above zero. The differing z values play no part in an XY
    // fit.
    return ParentResults(ConstructionTest::parents({ConstructionTest::constructedPoint(0, 0, 1),
                                                    ConstructionTest::constructedPoint(5, 0.1, 2),
                                                    ConstructionTest::constructedPoint(10, 0, 3)}));
}

TEST_F(FittedLineTest, bothFitInThePointsPlaneUnlessTheSystemProjectionDiffers)
{
    const ConstructionAlgorithm algorithms[] = {constructLSBFLine, constructISOLine};
    for (ConstructionAlgorithm algorithm : algorithms) {
        // Must be set in each pass, because the second half of the previous one leaves kYZ behind.
        gSystemProjection.setCode(Projection::kNone);
        ParentResults list = threeXyPoints();
        CountPtr<MathFeat> result = empty<MathLine>();
        LogCapture log;
        ASSERT_TRUE(algorithm(list, result));
        EXPECT_EQ(result->getProjectionCode(), Projection::kXY);
        const PosVec s = startOf(result), e = endOf(result);
        // The absolute value leaves open which end is the start; the feet lie at x = 0 and x = 10.
        EXPECT_NEAR(std::fabs(e.x() - s.x()), 10.0, 1e-6) << "from the first point's foot to the last's";
        EXPECT_NEAR(s.y(), e.y(), 1e-9) << "parallel to x";
        EXPECT_GT(result->getForm(), 0.0);
        EXPECT_TRUE(log.contains("compare fp.getProjection() with pp?"));
        // The message must appear for the iso line and be absent for the other, hence the
        // comparison of two booleans.
        EXPECT_EQ(log.contains("Need iso line fit here...  Curently calling LSBF line"), algorithm == constructISOLine);

        // The points are in XY, so a YZ system contradicts them and the fit is refused before it
        // logs the comparison.
        gSystemProjection.setCode(Projection::kYZ);
        ParentResults again = threeXyPoints();
        CountPtr<MathFeat> refused = empty<MathLine>();
        // Without this the text logged by the successful fit would still be found below.
        log.clear();
        EXPECT_FALSE(algorithm(again, refused));
        EXPECT_FALSE(log.contains("compare fp.getProjection() with pp?"));
        EXPECT_TRUE(messages().empty()) << "refused silently";
    }
}

TEST_F(FittedLineTest, tooFewPointsShowTheNumberMissing)
{
    // Five points are required and three single-hit parents are given, so the message must ask for
    // 5 - 3 = 2.
    gSetupSettings->setFwdLine(5);
    const ConstructionAlgorithm algorithms[] = {constructLSBFLine, constructISOLine};
    for (ConstructionAlgorithm algorithm : algorithms) {
        // Drops the message of the previous algorithm, so that exactly one is counted per pass.
        mLinks.texts.clear();
        ParentResults list = parents(
            {measuredPoint({PosVec(0, 0, 0)}), measuredPoint({PosVec(1, 0, 0)}), measuredPoint({PosVec(2, 0, 0)})});
        CountPtr<MathFeat> result = empty<MathLine>();
        // The message is shown during the call, so its answer has to be ready beforehand.
        answerEnter();
        EXPECT_FALSE(algorithm(list, result));
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0], "2 more points are required to complete this measurement.");
    }
}

TEST_F(FittedLineTest, inSpaceTheLeastSquaresLineRefusesMeasuredPointsAndTheIsoLineAThreeDimensionalSystem)
{
    gSystemProjection.setCode(Projection::kNone);
    ParentResults measured = parents({measuredPoint({PosVec(0, 0, 0)}, 0), measuredPoint({PosVec(1, 1, 1)}, 0),
                                      measuredPoint({PosVec(2, 2, 2)}, 0)});
    CountPtr<MathFeat> result = empty<MathLine>();
    EXPECT_FALSE(constructLSBFLine(measured, result));

    gSystemProjection.setCode(Projection::k3D);
    // The codes 3, 1, 3 have no common value, yet the 3D system lets the least squares fit go
    // ahead in space.
    ParentResults mixed =
        parents({constructedPoint(0, 0, 0, 3), constructedPoint(1, 1, 1, 1), constructedPoint(2, 2, 2.1, 3)});
    ASSERT_TRUE(constructLSBFLine(mixed, result));
    EXPECT_EQ(result->getProjectionCode(), Projection::k3D);
    // From (0, 0, 0) to (2, 2, 2.1) is about 3.52, within 0.1 of sqrt(12) = 3.46; a line flattened
    // into XY would be only about 2.83 long.
    EXPECT_NEAR(projectedDistance(0, startOf(result), endOf(result)), std::sqrt(12.0), 0.1) << "fitted in space";
    CountPtr<MathFeat> iso = empty<MathLine>();
    // The same parents and system that the least squares line accepts are refused here.
    EXPECT_FALSE(constructISOLine(mixed, iso));
}

}  // namespace
