/*
 * Builds small sets of probed points on known shapes and checks which shape recognizeMagicFeature
 * picks for them and what the MathFeat behind the candidate reports. Besides the points, the
 * answer depends on the full-3D switch and the projection, so the table rows carry both next to
 * their hits. The switch and the system projection are globals: the fixture sets the projection to
 * none before a test and resets both afterwards, while the table tests set the switch just before
 * they recognise.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "FitTestPoints.h"
#include "fitting/Recognition.h"
#include "geometry/core/MathFeat.h"
#include "geometry/core/RefFrame.h"
#include "misc/SystemConfig.h"
#include "misc/SystemProjection.h"
#include "support/TestSupport.h"

namespace {

using Shape = CandidateFeature::Shape;

class RecognitionTest : public ::testing::Test {
protected:
    // The automatic projection asks the system projection on the 3D class.
    void SetUp() override
    {
        installStartupRefFrames();
        mSavedProjection = gSystemProjection.getCode();
        gSystemProjection.setCode(Projection::kNone);
    }
    void TearDown() override
    {
        // The switch goes back to false, not to a value read before the test, so the next test
        // starts on the 2D class; only the projection is put back to a saved code.
        gSystemConfig.setFull3D(false);
        gSystemProjection.setCode(mSavedProjection);
    }
    int32_t mSavedProjection = Projection::kXY;
};

// The angle runs from -0.3 rad over the whole span with both ends included, since i is divided by
// n - 1; n must therefore be at least 2. arcHits(8, 90) steps by 90 / 7, about 12.9 degrees. The
// approach points towards the centre, as when probing a shaft from outside.
std::vector<TestHit> arcHits(int n, double spanDegrees, double tip = 0.0)
{
    std::vector<TestHit> hits;
    for (int i = 0; i < n; ++i) {
        double t = spanDegrees * std::numbers::pi / 180 * i / (n - 1) - 0.3;
        hits.push_back({10 + 25 * std::cos(t), 5 + 25 * std::sin(t), 2, -std::cos(t), -std::sin(t), 0, tip});
    }
    return hits;
}

// Two rings of a bore, the first three and the next three points on different rings.
std::vector<TestHit> rings(double r1, double r2, double tip)
{
    std::vector<TestHit> hits;
    for (int ring = 0; ring < 2; ++ring)
        for (int i = 0; i < 6; ++i) {
            double t = 2 * std::numbers::pi * i / 6 + 0.2 * ring;
            // With radii 10 and 6 the wall closes by 4 over the 25 of depth, a half angle of about
            // 9 degrees, which must be told from the equal rings of a cylinder.
            double r = ring == 0 ? r1 : r2;
            hits.push_back({r * std::cos(t), r * std::sin(t), ring * -25.0, std::cos(t), std::sin(t), 0, tip});
        }
    // Probing order: three of ring 0, three of ring 1, then the rest.
    std::vector<TestHit> ordered = {hits[0], hits[2], hits[4], hits[6], hits[8], hits[10],
                                    hits[1], hits[3], hits[5], hits[7], hits[9], hits[11]};
    return ordered;
}

std::vector<TestHit> sphereHits()
{
    std::vector<TestHit> hits;
    // A ring near the equator, then one through the poles: ring normals far from parallel.
    const double dirs[][3] = {{1, 0, 0.1},       {0, 1, -0.1},   {-1, 0, 0.05},   {0.02, 0.7, 0.7},
                              {0.01, -0.7, 0.7}, {-0.03, 0, -1}, {0.6, 0.6, 0.5}, {-0.7, -0.6, 0.3}};
    for (auto& d : dirs) {
        // The directions are not of unit length; dividing by l puts each point 12 from the origin
        // and gives the approach length 1.
        double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        hits.push_back({12 * d[0] / l, 12 * d[1] / l, 12 * d[2] / l, -d[0] / l, -d[1] / l, -d[2] / l, 0});
    }
    return hits;
}

struct Case {
    const char* name;
    bool full3D;
    int32_t projection;
    std::vector<TestHit> hits;
    Shape shape;
    // Compared with getType() of the result; a negative value skips that comparison.
    int32_t resultType;
};

}  // namespace

TEST_F(RecognitionTest, recognisesTheShapeOfThePoints)
{
    std::vector<TestHit> line, plate;
    // Every second point is 0.001 off, here in y and for the plate in z, so the shapes must be
    // recognised from points that do not fit exactly.
    for (int i = 0; i < 6; ++i)
        line.push_back({3.0 * i, 1.0 + 0.001 * (i % 2), 0, 0, 1, 0, 0});
    for (int i = 0; i < 9; ++i)
        plate.push_back({10.0 * (i % 3), 10.0 * (i / 3), 4.0 + 0.001 * (i % 2), 0, 0, -1, 0});
    const Case cases[] = {
        {"one point", false, Projection::kXY, {{1, 2, 3}}, Shape::kPoint, 7},
        {"an edge in XY", false, Projection::kXY, line, Shape::kLine, 5},
        {"an edge, automatic on the 3D class", true, Projection::kNone, line, Shape::kLine, 5},
        {"automatic on the 2D class", false, Projection::kNone, line, Shape::kPoint, 7},
        {"a ring beyond 195 degrees", false, Projection::kXY, arcHits(12, 300), Shape::kCircle, 1},
        {"a quarter ring", false, Projection::kXY, arcHits(8, 90), Shape::kArc, 10},
        {"a face on the 3D class", true, Projection::k3D, plate, Shape::kPlane, 6},
        {"a bore of two equal rings", true, Projection::k3D, rings(10, 10, 1.0), Shape::kCylinder, -1},
        {"a taper of two rings", true, Projection::k3D, rings(10, 6, 1.0), Shape::kCone, -1},
        {"a ball", true, Projection::k3D, sphereHits(), Shape::kSphere, -1},
    };
    for (const Case& c : cases) {
        gSystemConfig.setFull3D(c.full3D);
        Projection projection(c.projection);
        CountPtr<CandidateFeature> feature;
        ASSERT_TRUE(recognizeMagicFeature(projection, makeList(c.hits), feature)) << c.name;
        ASSERT_TRUE(feature.isValid()) << c.name;
        EXPECT_EQ(feature->getShape(), c.shape) << c.name;
        // The single point is the only row expected not to be magic.
        EXPECT_EQ(feature->isMagic(), c.hits.size() > 1) << c.name;
        CountPtr<MathFeat> result;
        feature->getMathFeat(result);
        ASSERT_TRUE(result.isValid());
        if (c.resultType >= 0) {
            EXPECT_EQ(result->getType(), c.resultType) << c.name;
        }
    }
}

TEST_F(RecognitionTest, twoPointsDependOnTheirApproach)
{
    struct Row {
        const char* name;
        bool full3D;
        int32_t projection;
        double j2;  // approach of the second point along x
        Shape shape;
    } rows[] = {
        {"opposite sides, automatic", true, Projection::kNone, -1.0, Shape::kPoint},
        {"same side, automatic", true, Projection::kNone, 1.0, Shape::kLine},
        {"in space on the 3D class", true, Projection::k3D, 1.0, Shape::kPoint},
    };
    for (const Row& r : rows) {
        // Set afresh for each row, because the switch would otherwise carry over from the row
        // before.
        gSystemConfig.setFull3D(r.full3D);
        // Probed along the line joining them: from opposite sides that is a width, not an edge.
        std::vector<TestHit> hits = {{0, 0, 0, 1, 0, 0}, {10, 0.5, 0, r.j2, 0, 0}};
        Projection projection(r.projection);
        CountPtr<CandidateFeature> feature;
        ASSERT_TRUE(recognizeMagicFeature(projection, makeList(hits), feature)) << r.name;
        EXPECT_EQ(feature->getShape(), r.shape) << r.name;
    }
}

TEST_F(RecognitionTest, circleFromAnArcKeepsTheArcGeometry)
{
    // The 320 degrees lie beyond the 195 at which an arc becomes a circle. The hits keep the
    // default tip of 0, so the expected radius is the 25 of the points themselves.
    Projection projection(Projection::kXY);
    CountPtr<CandidateFeature> feature;
    ASSERT_TRUE(recognizeMagicFeature(projection, makeList(arcHits(16, 320)), feature));
    CountPtr<MathFeat> result;
    feature->getMathFeat(result);
    EXPECT_NEAR(result->GetDisplayedRadius(), 25.0, 1e-9);
    EXPECT_NEAR(result->GetDisplayedX(), 10.0, 1e-9);
}

TEST_F(RecognitionTest, emptyListIsNoFeature)
{
    Projection projection(Projection::kXY);
    CountPtr<CandidateFeature> feature;
    // Having no points is answered by false, and the candidate must stay unset with it.
    EXPECT_FALSE(recognizeMagicFeature(projection, CountPtr<ProbedPointList>(new ProbedPointList), feature));
    EXPECT_FALSE(feature.isValid());
}
