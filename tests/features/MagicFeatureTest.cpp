/*
 * Checks that a magic feature turns a set of hits into a feature of the recognised type. The
 * builders produce hits for known shapes, magicWith puts them in a MagicFeature, and
 * finishMeasurement returns a different feature whose class, type code, point count and size are
 * compared. Recognition depends on the full 3D setting and the system projection, so both are
 * chosen before finishing, and the projection must be unchanged afterwards. The fixture starts
 * each test in XY and restores the earlier code.
 */
#include "FeatureFixture.h"

#include "features/core/ArcFeature.h"
#include "features/core/CircleFeature.h"
#include "features/core/ConeFeature.h"
#include "features/core/CylinderFeature.h"
#include "features/core/FeaturePoints.h"
#include "features/core/LineFeature.h"
#include "features/core/MagicFeature.h"
#include "features/core/PlaneFeature.h"
#include "features/core/PointFeature.h"
#include "features/core/SphereFeature.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/ProbedPointList.h"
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

// A null list is allowed and counts as no points, which lets the failure test pass one in.
CountPtr<Feature> magicWith(const CountPtr<ProbedPointList>& points)
{
    CountPtr<Feature> f(new MagicFeature);
    featurePoints::setProbedPointList(*f, points);
    f->counts().setPointCount(points.isValid() ? points->count() : 0);
    return f;
}

// n hits round a bore of radius 25 about (10, 5), probed outwards from the centre.
CountPtr<ProbedPointList> ringHits(int n)
{
    CountPtr<ProbedPointList> list(new ProbedPointList);
    for (int i = 0; i < n; ++i) {
        // The extra 0.1 radians keeps hits off the axes. For i = 0 the hit is about (34.88, 7.50,
        // 2).
        const double t = 2 * M_PI * i / n + 0.1;
        list->addPoint(ProbedPt(PosVec(10 + 25 * std::cos(t), 5 + 25 * std::sin(t), 2),
                                UnitVec(std::cos(t), std::sin(t), 0), CountPtr<ProbeTip>()));
    }
    return list;
}

// Two rings of a bore about Z, 25 apart: the first three and the next three hits on different
// rings, as the recognition's two circles need.
CountPtr<ProbedPointList> magicRings(double r1, double r2)
{
    CountPtr<ProbedPointList> list(new ProbedPointList);
    for (int i = 0; i < 12; ++i) {
        // Hits 0 to 2 and 6 to 8 fall on ring 0, hits 3 to 5 and 9 to 11 on ring 1.
        const int ring = i / 3 % 2;
        // The angle is counted in sixths of a turn. On ring 0, hits 0 to 2 take sixths 0, 2 and 4,
        // and hits 6 to 8 fill in 1, 3 and 5, so any three in a row are spread right round. Ring 1
        // does the same, turned by 0.2 radians so that its hits do not stand straight below the
        // others.
        const double r = ring == 0 ? r1 : r2, t = 2 * M_PI * (i % 3 * 2 + i / 6) / 6 + 0.2 * ring;
        list->addPoint(ProbedPt(PosVec(r * std::cos(t), r * std::sin(t), ring * -25.0),
                                UnitVec(std::cos(t), std::sin(t), 0), CountPtr<ProbeTip>()));
    }
    return list;
}

// Hits on a ball of radius 12: a ring near the equator, then one through the poles.
CountPtr<ProbedPointList> magicBall()
{
    // These are not of unit length: (1, 0, 0.1) measures about 1.005. The hits lie at radius 12
    // only because UnitVec scales them.
    const double dirs[][3] = {{1, 0, 0.1},       {0, 1, -0.1},   {-1, 0, 0.05},   {0.02, 0.7, 0.7},
                              {0.01, -0.7, 0.7}, {-0.03, 0, -1}, {0.6, 0.6, 0.5}, {-0.7, -0.6, 0.3}};
    CountPtr<ProbedPointList> list(new ProbedPointList);
    for (const auto& d : dirs) {
        UnitVec n(d[0], d[1], d[2]);
        // A ball is touched from outside, so the probing direction runs towards the centre,
        // opposite to that of the bores.
        list->addPoint(ProbedPt(PosVec(12 * n.x(), 12 * n.y(), 12 * n.z()), UnitVec(-n.x(), -n.y(), -n.z()),
                                CountPtr<ProbeTip>()));
    }
    return list;
}

// Each instance is a plain function, so the case table can hold a pointer to it. A derived class
// would pass too, which is why the type code is compared as well.
template <class F>
bool magicIs(Feature& f)
{
    return dynamic_cast<F*>(&f) != nullptr;
}

}  // namespace

class MagicFeatureTest : public FeatureTest {
protected:
    void SetUp() override
    {
        FeatureTest::SetUp();
        mProjection = gSystemProjection.getCode();
        // Set only after the old code has been saved, or the restore would bring back XY.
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
    // The contrast: a feature of a definite class does know its type, even before it is measured.
    EXPECT_TRUE(CircleFeature().hasKnownType());
}

TEST_F(MagicFeatureTest, finishingHandsBackTheRecognisedFeature)
{
    CountPtr<Feature> magic = magicWith(ringHits(8));
    // The recognised feature arrives in the returned value; the magic feature passed in does not
    // become a circle.
    CountPtr<Feature> found = magic->finishMeasurement(magic).feature;
    ASSERT_TRUE(found.isValid());
    EXPECT_NE(&*found, &*magic) << "not the magic feature";
    // This has to stop the test on a wrong class, because the static_cast below would otherwise
    // treat another result as a circle.
    ASSERT_NE(dynamic_cast<CircleFeature*>(&*found), nullptr);
    EXPECT_TRUE(found->hasKnownType());
    EXPECT_TRUE(found->flags().isMagic());
    EXPECT_EQ(found->getTypeCode(), 1);
    EXPECT_EQ(found->counts().getPointCount(), 8);
    double radius = 0.0;
    static_cast<MathCircle&>(*found->getMathFeat()).getRadius(radius);
    EXPECT_NEAR(radius, 25.0, 1e-6);
    EXPECT_NEAR(found->values().getX(), 10.0, 1e-6);
    EXPECT_EQ(gSystemProjection.getCode(), Projection::kXY) << "the system projection is back";

    LogCapture log;
    // A missing list and a list without points must both fail and hand back no feature.
    for (const CountPtr<ProbedPointList>& none :
         {CountPtr<ProbedPointList>(), CountPtr<ProbedPointList>(new ProbedPointList)}) {
        magic = magicWith(none);
        EXPECT_FALSE(magic->finishMeasurement(magic).feature.isValid());
    }
    EXPECT_TRUE(log.contains("MagicFeature::finishMeasurement failed"));
}

TEST_F(MagicFeatureTest, eachRecognisedShapeComesBackAsTheFeatureClassThatMeasuresIt)
{
    struct Case {
        const char* name;
        bool full3D;
        int32_t projection;
        CountPtr<ProbedPointList> hits;
        bool (*isClass)(Feature&);
        int32_t typeCode;
        double radius;  // below 0: not checked
    };
    CountPtr<ProbedPointList> edge(new ProbedPointList), one(new ProbedPointList), plate(new ProbedPointList);
    // Six hits from x = 0 to 15 whose y alternates by 0.001, so recognition has to accept a
    // slightly uneven edge.
    for (int i = 0; i < 6; ++i)
        edge->addPoint(ProbedPt(PosVec(3.0 * i, 1.0 + 0.001 * (i % 2), 0), UnitVec(0, 1, 0), CountPtr<ProbeTip>()));
    one->addPoint(ProbedPt(PosVec(1, 2, 3), UnitVec(0, 0, -1), CountPtr<ProbeTip>()));
    for (int i = 0; i < 9; ++i)
        plate->addPoint(ProbedPt(PosVec(10.0 * (i % 3), 10.0 * (i / 3), 4.0 + 0.001 * (i % 2)), UnitVec(0, 0, -1),
                                 CountPtr<ProbeTip>()));
    CountPtr<ProbedPointList> quarter(new ProbedPointList);
    for (int i = 0; i < 8; ++i) {
        // Runs from -0.3 to about 1.27 radians, a quarter of a turn. The radius and centre are
        // those of ringHits, so only the covered angle makes this an arc and not a circle.
        const double t = M_PI / 2 * i / 7 - 0.3;
        quarter->addPoint(ProbedPt(PosVec(10 + 25 * std::cos(t), 5 + 25 * std::sin(t), 2),
                                   UnitVec(std::cos(t), std::sin(t), 0), CountPtr<ProbeTip>()));
    }
    // The taper narrows from radius 10 to 6 over a depth of 25, about 9.1 degrees to its axis. The
    // bore uses the same ring layout with equal radii, so the difference in radius alone separates
    // cone from cylinder.
    const Case cases[] = {
        {"a quarter ring", false, Projection::kXY, quarter, magicIs<ArcFeature>, 10, 25},
        {"one point", false, Projection::kXY, one, magicIs<PointFeature>, 7, -1},
        {"an edge", false, Projection::kXY, edge, magicIs<LineFeature>, 5, -1},
        {"a face", true, Projection::k3D, plate, magicIs<PlaneFeature>, 6, -1},
        {"a bore of two equal rings", true, Projection::k3D, magicRings(10, 10), magicIs<CylinderFeature>, 3, 10},
        {"a taper of two rings", true, Projection::k3D, magicRings(10, 6), magicIs<ConeFeature>, 2, -1},
        {"a ball", true, Projection::k3D, magicBall(), magicIs<SphereFeature>, 9, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gSystemConfig.setFull3D(c.full3D);
        gSystemProjection.setCode(c.projection);
        CountPtr<Feature> magic = magicWith(c.hits);
        CountPtr<Feature> found = magic->finishMeasurement(magic).feature;
        ASSERT_TRUE(found.isValid());
        EXPECT_TRUE(c.isClass(*found)) << "type " << found->getTypeCode();
        EXPECT_EQ(found->getTypeCode(), c.typeCode);
        // A single hit comes back as an ordinary point without the magic flag.
        EXPECT_EQ(found->flags().isMagic(), c.hits->count() > 1);
        EXPECT_EQ(found->counts().getPointCount(), int32_t(c.hits->count()));
        if (c.radius >= 0) {
            EXPECT_NEAR(found->values().getRadius(), c.radius, 1e-6);
        }
        // The last four cases start in 3D, so this also shows that the code in force before the
        // call returns, and not a fixed XY.
        EXPECT_EQ(gSystemProjection.getCode(), c.projection) << "the system projection is back";
    }
}
