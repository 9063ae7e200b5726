#include "FeatureFixture.h"

#include "features/CircleFeature.h"
#include "features/LineFeature.h"
#include "features/MagicFeature.h"
#include "features/PointFeature.h"
#include "geometry/MathCircle.h"
#include "geometry/ProbedPointList.h"
#include "misc/SystemProjection.h"
#include "support/TestSupport.h"
#include "text/TextList.h"

#include <cmath>
#include <string>

namespace {

std::string magicStr(const String& s) { return QuickString(s).c_str(); }

std::string magicKey(const char* key)
{
    return magicStr(gCurrentText.isValid() ? gCurrentText->getText(key) : String(key));
}

CountPtr<Feature> magicWith(const CountPtr<ProbedPointList>& points)
{
    CountPtr<Feature> f(new MagicFeature);
    f->setProbedPointList(points);
    f->setPointCount(points.isValid() ? points->count() : 0);
    return f;
}

// n hits round a bore of radius 25 about (10, 5), probed outwards from the centre.
CountPtr<ProbedPointList> ringHits(int n)
{
    CountPtr<ProbedPointList> list(new ProbedPointList);
    for (int i = 0; i < n; ++i) {
        const double t = 2 * M_PI * i / n + 0.1;
        list->addPoint(ProbedPt(PosVec(10 + 25 * std::cos(t), 5 + 25 * std::sin(t), 2),
                                UnitVec(std::cos(t), std::sin(t), 0), CountPtr<ProbeTip>()));
    }
    return list;
}

}  // namespace

class MagicFeatureTest : public FeatureTest {
protected:
    void SetUp() override
    {
        FeatureTest::SetUp();
        mProjection = gSystemProjection.getCode();
        gSystemProjection.setCode(Projection::kXY);
    }
    void TearDown() override
    {
        gSystemProjection.setCode(mProjection);
        FeatureTest::TearDown();
    }
    int32_t mProjection = 0;
};

TEST_F(MagicFeatureTest, aMagicFeatureHasNoTypeOfItsOwn)
{
    MagicFeature magic;
    EXPECT_EQ(magic.getTypeCode(), 15);
    EXPECT_FALSE(magic.hasKnownType());
    EXPECT_EQ(std::string(magic.getProbePrompt().c_str()), "ProbeMagic");
    EXPECT_EQ(magic.getMinPoints(), 1);
    EXPECT_EQ(magic.getIcon(), nullptr);
    EXPECT_EQ(magicStr(magic.getTypeText()), magicKey("TypeMagic"));
    EXPECT_EQ(magicStr(magic.getPrintedTypeText()), magicKey("PrintedTypeMagic"));
    EXPECT_TRUE(CircleFeature().hasKnownType());
}

TEST_F(MagicFeatureTest, finishingHandsBackTheRecognisedFeature)
{
    CountPtr<Feature> magic = magicWith(ringHits(8));
    CountPtr<Feature> found = magic->finishMeasurement(magic);
    ASSERT_TRUE(found.isValid());
    EXPECT_NE(&*found, &*magic) << "not the magic feature";
    ASSERT_NE(dynamic_cast<CircleFeature*>(&*found), nullptr);
    EXPECT_TRUE(found->hasKnownType());
    EXPECT_TRUE(found->isMagic());
    EXPECT_EQ(found->getTypeCode(), 1);
    EXPECT_EQ(found->getPointCount(), 8);
    double radius = 0.0;
    static_cast<MathCircle&>(*found->getMathFeat()).getRadius(radius);
    EXPECT_NEAR(radius, 25.0, 1e-6);
    EXPECT_NEAR(found->getX(), 10.0, 1e-6);
    EXPECT_EQ(gSystemProjection.getCode(), Projection::kXY) << "the system projection is back";

    // A straight edge becomes a line feature, one point a point feature without the flag.
    CountPtr<ProbedPointList> edge(new ProbedPointList);
    for (int i = 0; i < 6; ++i)
        edge->addPoint(ProbedPt(PosVec(3.0 * i, 1.0 + 0.001 * (i % 2), 0), UnitVec(0, 1, 0), CountPtr<ProbeTip>()));
    magic = magicWith(edge);
    found = magic->finishMeasurement(magic);
    ASSERT_TRUE(found.isValid());
    EXPECT_NE(dynamic_cast<LineFeature*>(&*found), nullptr);
    EXPECT_TRUE(found->isMagic());
    CountPtr<ProbedPointList> one(new ProbedPointList);
    one->addPoint(ProbedPt(PosVec(1, 2, 3), UnitVec(0, 0, -1), CountPtr<ProbeTip>()));
    magic = magicWith(one);
    found = magic->finishMeasurement(magic);
    ASSERT_TRUE(found.isValid());
    EXPECT_NE(dynamic_cast<PointFeature*>(&*found), nullptr);
    EXPECT_FALSE(found->isMagic());

    LogCapture log;
    for (const CountPtr<ProbedPointList>& none :
         {CountPtr<ProbedPointList>(), CountPtr<ProbedPointList>(new ProbedPointList)}) {
        magic = magicWith(none);
        EXPECT_FALSE(magic->finishMeasurement(magic).isValid());
    }
    EXPECT_TRUE(log.contains("MagicFeature::finishMeasurement failed"));
}
