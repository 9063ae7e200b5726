/*
 * Pins down what the base Feature does whatever its class: the answers without a result, the
 * hand-over of probed points, copying, marking, origin, type candidates, the Z row and the
 * tolerance list. Most behaviour hinges on the math feature passed as the third argument of
 * feature(); without one, values stay zero and a projection cannot be set. Several tests compare
 * addresses, since sharing the object rather than its contents is what counts. Tests that depend
 * on the machine set the flags in gSystemConfig before asking the feature.
 */
#include "FeatureFixture.h"

#include "features/core/FeaturePoints.h"
#include "features/core/FeatureRows.h"
#include "features/core/MagicFeature.h"
#include "features/core/ToleranceBinding.h"
#include "tolerances/core/BiDir2Tol.h"
#include "tolerances/core/BiDirTol.h"

#include <cmath>
#include <string>

namespace {

TEST_F(FeatureTest, aFeatureWithoutResultAnswersTheEmptyValues)
{
    CountPtr<Feature> f = feature(3, "3");
    EXPECT_EQ(f->getType(), 15);
    EXPECT_EQ(f->getTypeCode(), 15);
    // A table of member function pointers lets one loop check that each of these getters gives 0.0
    // when there is no result.
    double (FeatureValues::*getters[])() const = {
        &FeatureValues::getX,     &FeatureValues::getY,        &FeatureValues::getZ,         &FeatureValues::getR,
        &FeatureValues::getA,     &FeatureValues::getForm,     &FeatureValues::getRadius,    &FeatureValues::getAngle,
        &FeatureValues::getWidth, &FeatureValues::getLength,   &FeatureValues::getAxisAngle, &FeatureValues::getAzimuth,
        &FeatureValues::getTaper, &FeatureValues::getArcLength};
    for (auto getter : getters)
        EXPECT_EQ((f->values().*getter)(), 0.0);
    EXPECT_EQ(f->values().getProjectionCode(), 0);
    EXPECT_TRUE(f->values().getProjectionText().isEmpty());
    // The projection is kept in the result, so without one the call has no effect and the code
    // stays 0.
    f->setProjection(Projection(3));
    EXPECT_EQ(f->values().getProjectionCode(), 0);
    // Finishing succeeds without a result and does not create one.
    EXPECT_EQ(&*f->finishMeasurement(f).feature, &*f);
    EXPECT_FALSE(f->getMathFeat().isValid());
    // The thrown type has to be char* exactly; a thrown string literal would be const char* and
    // would not match.
    EXPECT_THROW(f->getParentNames(), char*);
    EXPECT_THROW(featurePoints::addProbedPoint(*f, ProbedPt()), char*);
}

TEST_F(FeatureTest, finishingHandsThePointListToTheResult)
{
    CountPtr<Feature> f = feature(1, "1", new MathCircle);
    CountPtr<ProbedPointList> points(new ProbedPointList);
    featurePoints::setProbedPointList(*f, points);
    featurePoints::addProbedPoint(*f, ProbedPt());
    EXPECT_EQ(&*f->finishMeasurement(f).feature, &*f);
    // The result holds the same list object as the feature, not a copy, so later changes to the
    // list are visible through both.
    EXPECT_EQ(&*f->getMathFeat()->getProbedPoints(), &*points);
    EXPECT_EQ(f->getMathFeat()->getPointCount(), 1);
    // Unlike in the test above, a result exists now, so the projection takes hold.
    f->setProjection(Projection(2));
    EXPECT_EQ(f->values().getProjectionCode(), 2);
    EXPECT_EQ(std::string(featureRows::getProbeAllPrompt(*f).c_str()), "ProbeCircles");
}

TEST_F(FeatureTest, assignmentSharesTheResultAndKeepsTheTargetsOwnFlagsAndPoints)
{
    CountPtr<Feature> source = feature(4, "Four", new MathPoint);
    source->counts().setPointCount(6);
    source->setFitType(2);
    source->offset().setOffset(1, 2, 3, 7);
    source->flags().setMagic(true);
    source->flags().setDrel();
    source->binding().setConstructionName("ConA");
    source->tolerances().add(CountPtr<Tol>(new BiDir2Tol(4, 7)));
    CountPtr<ProbedPointList> targetPoints(new ProbedPointList);
    Feature target;
    // The target gets its own list and construction name first, so that the assignment has
    // something it could wrongly overwrite.
    featurePoints::setProbedPointList(target, targetPoints);
    target.binding().setConstructionName("Mine");
    target = *source;
    EXPECT_EQ(target.getId(), 4);
    EXPECT_TRUE(target.getName() == String("Four"));
    EXPECT_EQ(target.counts().getPointCount(), 6);
    EXPECT_EQ(target.getFitType(), 2);
    EXPECT_TRUE(target.offset().hasOffset());
    // Result and current tolerance are the same objects afterwards. A change made through one
    // feature therefore shows in the other.
    EXPECT_EQ(&*target.getMathFeat(), &*source->getMathFeat());
    EXPECT_EQ(&*target.tolerances().current(), &*source->tolerances().current());
    EXPECT_EQ(&*target.getProbedPoints(), &*targetPoints);
    // The source has both flags set, so a plain memberwise copy would fail here.
    EXPECT_FALSE(target.flags().isMagic());
    EXPECT_FALSE(target.flags().isDrel());
    EXPECT_TRUE(target.binding().getConstructionName() == String("Mine"));
    Feature copy(*source);
    EXPECT_EQ(&*copy.getMathFeat(), &*source->getMathFeat());
    EXPECT_FALSE(copy.getProbedPoints().isValid());
}

TEST_F(FeatureTest, markingPutsTheLatestFirstAndUnmarkingRemovesOnlyThatId)
{
    CountPtr<Feature> a = feature(1, "1"), b = feature(2, "2"), c = feature(3, "3");
    a->setMarked(true);
    b->setMarked(true);
    // The list runs from the latest mark to the oldest: 1 is marked first, then 2, giving 2, 1.
    EXPECT_EQ(markedIds(), (std::vector<long>{2, 1}));
    a->setMarked(false);
    EXPECT_EQ(markedIds(), (std::vector<long>{2}));
    EXPECT_FALSE(a->isMarked());
    // Unmarking a feature that was never marked must leave the other marks alone.
    c->setMarked(false);
    EXPECT_EQ(markedIds(), (std::vector<long>{2}));
    EXPECT_EQ(getMarkedFeatureCount(), 1);
}

TEST_F(FeatureTest, originPrefersConstructedOverMeasured)
{
    CountPtr<Feature> f = feature(1, "1");
    EXPECT_EQ(f->counts().getOrigin(), Feature::kTypedIn);
    f->counts().setPointCount(1);
    EXPECT_EQ(f->counts().getOrigin(), Feature::kMeasured);
    // The point count is still 1 here, so this shows that the feature count is looked at first.
    f->counts().setFeatureCount(2);
    EXPECT_EQ(f->counts().getOrigin(), Feature::kConstructed);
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
    // The order of the types is part of the check. Types 8 and 11 are offered at exactly five
    // points, 6 and 9 just in the 3D class, 3 and 2 with six points. With one point the list holds
    // 15, which is also the type reported by a feature without a result.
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
        f->flags().setMagic(true);
        f->counts().setPointCount(c.points);
        Array<int32_t> types;
        EXPECT_EQ(getMagicCandidates(*f, types), c.answer);
        std::vector<int32_t> got;
        for (uint32_t i = 0; i < types.count(); ++i) {
            int32_t t = 0;
            types.get(i, t);
            got.push_back(t);
        }
        EXPECT_EQ(got, c.types);
        // A refusal also switches the magic flag off, so flag and answer agree in each case.
        EXPECT_EQ(f->flags().isMagic(), c.answer);
    }
    // A toleranced feature can no longer change its type.
    CountPtr<Feature> f = feature(1, "1", new MathPoint);
    f->flags().setMagic(true);
    // Six points gave eight candidates above; with a tolerance bound the list shrinks to one entry
    // and the answer is false.
    f->counts().setPointCount(6);
    f->tolerances().add(CountPtr<Tol>(new BiDir2Tol(1, 7)));
    Array<int32_t> types;
    EXPECT_FALSE(getMagicCandidates(*f, types));
    EXPECT_EQ(types.count(), 1u);
}

TEST_F(FeatureTest, zRowDependsOnTheZAxisTheMachineClassAndTheProjection)
{
    struct Case {
        const char* name;
        bool zAxis;
        bool full3D;
        // A function rather than an object, so each case gets a fresh math feature. The casts give
        // the lambdas the return type that the pointer needs.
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
        // Has to follow the creation with a result, otherwise the projection would be dropped.
        f->setProjection(Projection(c.projection));
        EXPECT_EQ(f->values().hasZRow(), c.zRow);
    }
}

TEST_F(FeatureTest, tolerancesKeepTheCurrentOneAndFindTheirGroup)
{
    CountPtr<Feature> f = feature(1, "1", new MathLine);
    // An empty pointer is ignored: nothing is added and no current tolerance appears.
    f->tolerances().add(CountPtr<Tol>());
    EXPECT_FALSE(f->tolerances().any());
    EXPECT_FALSE(f->tolerances().current().isValid());

    // Two tolerances of the position group with an angle between them, so that "current", "newest"
    // and "of the group" can be told apart.
    CountPtr<Tol> older(new BiDir2Tol(1, 5)), angle(new AngleTol(1, 5)), newer(new BiDir2Tol(1, 5));
    f->tolerances().add(older);
    f->tolerances().add(angle);
    EXPECT_EQ(&*f->tolerances().getToleranceOfGroup(kTolGroupPosition), &*older)
        << "the current one is of another group";
    f->tolerances().add(newer);
    EXPECT_EQ(&*f->tolerances().getToleranceOfGroup(kTolGroupPosition), &*newer) << "the current one when of the group";
    EXPECT_FALSE(f->tolerances().getToleranceOfGroup(kTolGroupFlatness).isValid());
    TextArray names;
    f->getToleranceNames(names);
    // Three tolerances are bound, yet a single name comes back.
    EXPECT_EQ(names.count(), 1u);

    // The current tolerance stays through a re-application while it is still bound; once it is
    // gone the first one left takes its place.
    ToleranceList copy;
    // The copy lists older, angle, newer, and is used for both re-applications below.
    ASSERT_TRUE(f->tolerances().copyTo(copy));
    toleranceBinding::reapplyTolerances(*f, copy);
    EXPECT_EQ(&*f->tolerances().current(), &*newer);
    // Two calls take both position tolerances away and leave the angle bound.
    f->tolerances().removeNewestOfGroup(kTolGroupPosition);
    f->tolerances().removeNewestOfGroup(kTolGroupPosition);
    EXPECT_EQ(&*f->tolerances().current(), &*newer) << "removing leaves the current one";
    // The copy starts with older, but that one is no longer bound, so the angle becomes current.
    toleranceBinding::reapplyTolerances(*f, copy);
    EXPECT_EQ(&*f->tolerances().current(), &*angle);
    EXPECT_EQ(toleranceBinding::getOverallResult(*f), 0) << "the base lists no groups";
}

}  // namespace
