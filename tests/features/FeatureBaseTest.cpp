#include "FeatureFixture.h"

#include "tolerances/BiDir2Tol.h"
#include "tolerances/BiDirTol.h"

#include <cmath>
#include <string>

namespace {

TEST_F(FeatureTest, aFeatureWithoutResultAnswersTheEmptyValues)
{
    CountPtr<Feature> f = feature(3, "3");
    EXPECT_EQ(f->getType(), 15);
    EXPECT_EQ(f->getTypeCode(), 15);
    double (Feature::*getters[])() = {
        &Feature::getX,         &Feature::getY,       &Feature::getZ,     &Feature::getR,        &Feature::getA,
        &Feature::getForm,      &Feature::getRadius,  &Feature::getAngle, &Feature::getWidth,    &Feature::getLength,
        &Feature::getAxisAngle, &Feature::getAzimuth, &Feature::getTaper, &Feature::getArcLength};
    for (auto getter : getters)
        EXPECT_EQ(((*f).*getter)(), 0.0);
    EXPECT_EQ(f->getProjectionCode(), 0);
    EXPECT_TRUE(f->getProjectionText().isEmpty());
    f->setProjection(Projection(3));
    EXPECT_EQ(f->getProjectionCode(), 0);
    EXPECT_EQ(&*f->finishMeasurement(f), &*f);
    EXPECT_FALSE(f->getMathFeat().isValid());
    EXPECT_THROW(f->getParentNames(), char*);
    EXPECT_THROW(f->addProbedPoint(ProbedPt()), char*);
}

TEST_F(FeatureTest, finishingHandsThePointListToTheResult)
{
    CountPtr<Feature> f = feature(1, "1", new MathCircle);
    CountPtr<ProbedPointList> points(new ProbedPointList);
    f->setProbedPointList(points);
    f->addProbedPoint(ProbedPt());
    EXPECT_EQ(&*f->finishMeasurement(f), &*f);
    EXPECT_EQ(&*f->getMathFeat()->getProbedPoints(), &*points);
    EXPECT_EQ(f->getMathFeat()->getPointCount(), 1);
    f->setProjection(Projection(2));
    EXPECT_EQ(f->getProjectionCode(), 2);
    EXPECT_EQ(std::string(f->getProbeAllPrompt().c_str()), "ProbeCircles");
}

TEST_F(FeatureTest, assignmentSharesTheResultAndKeepsTheTargetsOwnFlagsAndPoints)
{
    CountPtr<Feature> source = feature(4, "Four", new MathPoint);
    source->setPointCount(6);
    source->setFitType(2);
    source->setOffset(1, 2, 3, 7);
    source->setMagic(true);
    source->setDrel();
    source->setConstructionName("ConA");
    source->tolerances().add(CountPtr<Tol>(new BiDir2Tol(4, 7)));
    CountPtr<ProbedPointList> targetPoints(new ProbedPointList);
    Feature target;
    target.setProbedPointList(targetPoints);
    target.setConstructionName("Mine");
    target = *source;
    EXPECT_EQ(target.getId(), 4);
    EXPECT_TRUE(target.getName() == String("Four"));
    EXPECT_EQ(target.getPointCount(), 6);
    EXPECT_EQ(target.getFitType(), 2);
    EXPECT_TRUE(target.hasOffset());
    EXPECT_EQ(&*target.getMathFeat(), &*source->getMathFeat());
    EXPECT_EQ(&*target.tolerances().current(), &*source->tolerances().current());
    EXPECT_EQ(&*target.getProbedPoints(), &*targetPoints);
    EXPECT_FALSE(target.isMagic());
    EXPECT_FALSE(target.isDrel());
    EXPECT_TRUE(target.getConstructionName() == String("Mine"));
    Feature copy(*source);
    EXPECT_EQ(&*copy.getMathFeat(), &*source->getMathFeat());
    EXPECT_FALSE(copy.getProbedPoints().isValid());
}

TEST_F(FeatureTest, markingPutsTheLatestFirstAndUnmarkingRemovesOnlyThatId)
{
    CountPtr<Feature> a = feature(1, "1"), b = feature(2, "2"), c = feature(3, "3");
    a->setMarked(true);
    b->setMarked(true);
    EXPECT_EQ(markedIds(), (std::vector<long>{2, 1}));
    a->setMarked(false);
    EXPECT_EQ(markedIds(), (std::vector<long>{2}));
    EXPECT_FALSE(a->isMarked());
    c->setMarked(false);
    EXPECT_EQ(markedIds(), (std::vector<long>{2}));
    EXPECT_EQ(getMarkedFeatureCount(), 1);
}

TEST_F(FeatureTest, originPrefersConstructedOverMeasured)
{
    CountPtr<Feature> f = feature(1, "1");
    EXPECT_EQ(f->getOrigin(), Feature::kTypedIn);
    f->setPointCount(1);
    EXPECT_EQ(f->getOrigin(), Feature::kMeasured);
    f->setFeatureCount(2);
    EXPECT_EQ(f->getOrigin(), Feature::kConstructed);
}

TEST_F(FeatureTest, magicCandidatesFollowThePointCountAndTheMachineClass)
{
    struct Case {
        const char* name;
        int32_t points;
        bool full3D;
        std::vector<int32_t> types;
        bool answer;
    };
    const Case cases[] = {
        {"one point clears the recognition", 1, true, {15}, false},
        {"two points", 2, false, {7, 5}, true},
        {"five points, 2D", 5, false, {7, 5, 1, 10, 8, 11}, true},
        {"four points, 3D", 4, true, {7, 5, 1, 10, 6, 9}, true},
        {"five points, 3D", 5, true, {7, 5, 1, 10, 8, 11, 6, 9}, true},
        {"six points, 3D", 6, true, {7, 5, 1, 10, 6, 9, 3, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gSystemConfig.setFull3D(c.full3D);
        CountPtr<Feature> f = feature(1, "1");
        f->setMagic(true);
        f->setPointCount(c.points);
        Array<int32_t> types;
        EXPECT_EQ(f->getMagicCandidates(types), c.answer);
        std::vector<int32_t> got;
        for (uint32_t i = 0; i < types.count(); ++i) {
            int32_t t = 0;
            types.get(i, t);
            got.push_back(t);
        }
        EXPECT_EQ(got, c.types);
        EXPECT_EQ(f->isMagic(), c.answer);
    }
    // A toleranced feature can no longer change its type.
    CountPtr<Feature> f = feature(1, "1", new MathPoint);
    f->setMagic(true);
    f->setPointCount(6);
    f->tolerances().add(CountPtr<Tol>(new BiDir2Tol(1, 7)));
    Array<int32_t> types;
    EXPECT_FALSE(f->getMagicCandidates(types));
    EXPECT_EQ(types.count(), 1u);
}

TEST_F(FeatureTest, zRowDependsOnTheZAxisTheMachineClassAndTheProjection)
{
    struct Case {
        const char* name;
        bool zAxis;
        bool full3D;
        MathFeat* (*make)();
        int32_t projection;
        bool zRow;
    };
    const Case cases[] = {
        {"2D point in XY", true, false, [] { return static_cast<MathFeat*>(new MathPoint); }, 3, true},
        {"3D class point in XY", true, true, [] { return static_cast<MathFeat*>(new MathPoint); }, 3, false},
        {"3D class point in 3D", true, true, [] { return static_cast<MathFeat*>(new MathPoint); }, 0, true},
        {"circle in 3D", true, false, [] { return static_cast<MathFeat*>(new MathCircle); }, 0, true},
        {"line in 3D", true, true, [] { return static_cast<MathFeat*>(new MathLine); }, 0, false},
        {"no Z axis", false, false, [] { return static_cast<MathFeat*>(new MathPoint); }, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gSystemConfig.setZAxisEnabled(c.zAxis);
        gSystemConfig.setFull3D(c.full3D);
        CountPtr<Feature> f = feature(1, "1", c.make());
        f->setProjection(Projection(c.projection));
        EXPECT_EQ(f->hasZRow(), c.zRow);
    }
}

TEST_F(FeatureTest, tolerancesKeepTheCurrentOneAndFindTheirGroup)
{
    CountPtr<Feature> f = feature(1, "1", new MathLine);
    f->tolerances().add(CountPtr<Tol>());
    EXPECT_FALSE(f->tolerances().any());
    EXPECT_FALSE(f->tolerances().current().isValid());

    CountPtr<Tol> older(new BiDir2Tol(1, 5)), angle(new AngleTol(1, 5)), newer(new BiDir2Tol(1, 5));
    f->tolerances().add(older);
    f->tolerances().add(angle);
    EXPECT_EQ(&*f->getToleranceOfGroup(kTolGroupPosition), &*older) << "the current one is of another group";
    f->tolerances().add(newer);
    EXPECT_EQ(&*f->getToleranceOfGroup(kTolGroupPosition), &*newer) << "the current one when of the group";
    EXPECT_FALSE(f->getToleranceOfGroup(kTolGroupFlatness).isValid());
    TextArray names;
    f->getToleranceNames(names);
    EXPECT_EQ(names.count(), 1u);

    // The current tolerance stays through a re-application while it is still bound; once it is
    // gone the first one left takes its place.
    ToleranceList copy;
    ASSERT_TRUE(f->tolerances().copyTo(copy));
    f->reapplyTolerances(copy);
    EXPECT_EQ(&*f->tolerances().current(), &*newer);
    f->tolerances().removeNewestOfGroup(kTolGroupPosition);
    f->tolerances().removeNewestOfGroup(kTolGroupPosition);
    EXPECT_EQ(&*f->tolerances().current(), &*newer) << "removing leaves the current one";
    f->reapplyTolerances(copy);
    EXPECT_EQ(&*f->tolerances().current(), &*angle);
    EXPECT_EQ(f->getOverallResult(), 0) << "the base lists no groups";
}

}  // namespace
