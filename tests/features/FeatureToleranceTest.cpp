// The tolerances judged on the real feature model: features in gFeatureList found through the
// feature model's tolerance lookup, the datum of the part programs' fixture, records read back by
// the feature reader.
#include "FeatureFixture.h"

#include "features/core/CircleFeature.h"
#include "features/core/CylinderFeature.h"
#include "features/core/FeaturePoints.h"
#include "features/core/LineFeature.h"
#include "features/core/PlaneFeature.h"
#include "features/core/SlotFeature.h"
#include "geometry/core/Datum.h"
#include "geometry/core/MathCylinder.h"
#include "geometry/core/MathPlane.h"
#include "geometry/core/MathSlot.h"
#include "geometry/core/ProbedPointList.h"
#include "misc/DisplaySettings.h"
#include "storage/TokenFile.h"
#include "string/QuickString.h"
#include "tolerances/core/FormTol.h"
#include "tolerances/core/OrientTol.h"
#include "tolerances/core/RFSTol.h"
#include "tolerances/core/RunoutTol.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Used for labels, which are compared as text because the tolerances keep the reference label as
// plain characters.
std::string tolLabelText(const String& s) { return std::string(QuickString(s).c_str()); }

// The tolerances find their features by id in the global list at the time they are evaluated, so a
// test can remove or add features between two evaluations of the same tolerance. The datum and the
// display settings are shared in the same way.
class FeatureToleranceTest : public FeatureTest {
protected:
    void SetUp() override
    {
        FeatureTest::SetUp();
        // Actual values come out rounded to this resolution, so it decides the expected numbers.
        // Tests that work in whole microns set 0.001 themselves.
        gDisplaySettings->setMmDisplayRes(0.0001);
    }
    void TearDown() override
    {
        // The datum refers to features by id, so the ids are cleared before the next test lists
        // other features under the same numbers.
        gDatum->setDatumFeatureIds(0, 0, 0, 0, 0);
        FeatureTest::TearDown();
    }

    // A feature of the class, listed under the id, with its result in the projection.
    template <class F>
    static CountPtr<Feature> listed(int32_t id, MathFeat* result, int32_t code, int32_t pointCount = 0)
    {
        // The new feature takes over the raw result through a counted pointer, so callers pass a
        // fresh object and do not delete it. The point count is set on its own and adds no probed
        // points.
        CountPtr<Feature> f(new F);
        f->setId(id);
        f->setName(String(std::to_string(id).c_str()));
        result->setProjection(code);
        f->setMathFeat(CountPtr<MathFeat>(result));
        f->counts().setPointCount(pointCount);
        list().add(f);
        return f;
    }
    static MathLine* lineFrom(const PosVec& s, const PosVec& e)
    {
        MathLine* l = new MathLine;
        l->setStartPos(s);
        l->setEndPos(e);
        return l;
    }
    static MathCylinder* cylinderFrom(const PosVec& s, const PosVec& e)
    {
        MathCylinder* c = new MathCylinder;
        c->setStartPos(s);
        c->setEndPos(e);
        return c;
    }
    static MathCircle* circleAt(const PosVec& c)
    {
        MathCircle* circle = new MathCircle;
        circle->setCenterPos(c);
        return circle;
    }
    // Points at the radii about (cx, cy), a quarter turn apart, probed inwards without a tip.
    static void probeRing(Feature& f, double cx, double cy, double z, std::initializer_list<double> radii)
    {
        CountPtr<ProbedPointList> points(new ProbedPointList);
        int i = 0;
        for (double r : radii) {
            // The angle steps through 0, 90, 180 and 270 degrees. Radii 5, 5.01, 4.99, 5 about
            // (10, 20) give (15, 20), (10, 25.01), (5.01, 20) and (10, 15), each with its normal
            // pointing at the centre.
            const double a = i++ * 3.14159265358979323846 / 2.0;
            points->addPoint(ProbedPt(PosVec(cx + r * std::cos(a), cy + r * std::sin(a), z),
                                      UnitVec(-std::cos(a), -std::sin(a), 0), CountPtr<ProbeTip>()));
        }
        featurePoints::setProbedPointList(f, points);
        // Replaces whatever count the feature had, so a test that wants another number sets it
        // after this call.
        f.counts().setPointCount(int32_t(points->count()));
    }
};

TEST_F(FeatureToleranceTest, theLinksShowAListedFeatureAsTheTolerancesSeeIt)
{
    CountPtr<Feature> cylinder =
        listed<CylinderFeature>(3, cylinderFrom(PosVec(1, 2, 0), PosVec(1, 2.5, 40)), Projection::k3D, 12);
    probeRing(*cylinder, 1, 2, 5, {3, 3, 3});
    // The ring left the count at 3. Setting 12 again shows that the view reports the feature's
    // count and not the length of its point list.
    cylinder->counts().setPointCount(12);
    TolFeatureView view;
    ASSERT_TRUE(partModel().findFeature(3, view));
    EXPECT_EQ(view.id, 3);
    EXPECT_EQ(view.type, 3);
    EXPECT_EQ(view.projectionCode, Projection::k3D);
    EXPECT_EQ(view.pointCount, 12);
    EXPECT_TRUE(view.hasAxisProjection);
    // The axis moves 0.5 in Y but 40 in Z, so it runs mainly along Z and XY is the plane across
    // it.
    EXPECT_EQ(view.axisProjection, Projection::kXY);
    EXPECT_EQ(tolLabelText(view.label), tolLabelText(cylinder->getLabel()));
    // Addresses are compared here and below: the view shares the feature's result and points.
    EXPECT_EQ(&*view.result, &*cylinder->getMathFeat());
    EXPECT_EQ(&*view.points, &*cylinder->getProbedPoints());

    // An axis without length has no plane across it; the lookup still answers.
    listed<CylinderFeature>(4, cylinderFrom(PosVec(1, 2, 0), PosVec(1, 2, 0)), Projection::k3D);
    ASSERT_TRUE(partModel().findFeature(4, view));
    EXPECT_FALSE(view.hasAxisProjection);
    listed<LineFeature>(5, lineFrom(PosVec(0, 0, 0), PosVec(1, 0, 0)), Projection::kXY);
    ASSERT_TRUE(partModel().findFeature(5, view));
    EXPECT_EQ(view.projectionCode, Projection::kXY);
    EXPECT_FALSE(view.hasAxisProjection) << "only a 3D result has an axis plane";
    EXPECT_FALSE(partModel().findFeature(9, view));
    EXPECT_EQ(view.id, 5) << "a failed lookup leaves the view";
}

TEST_F(FeatureToleranceTest, aCylinderInSpaceIsJudgedAtTheWorseEndOfItsAxis)
{
    gDisplaySettings->setMmDisplayRes(0.001);
    // The start lies 0.005 from the nominal (0, 0) and the end 0.010, as 0.006 and 0.008 are the
    // legs of a right triangle. Doubled to a diameter, the worse end gives 0.020, which still
    // passes at a zone of 0.02.
    listed<CylinderFeature>(3, cylinderFrom(PosVec(0.003, 0.004, 0), PosVec(0.006, 0.008, 50)), Projection::k3D);
    RFSTol tol(3, 3, 0, 0, 25, 0, 0, 0, 0.02, 0);
    EXPECT_EQ(tol.evaluate(), kTolPass);
    EXPECT_NEAR(tol.values().truePosition.actual, 0.020, 1e-12);
    EXPECT_NEAR(tol.values().x.actual, 0.006, 1e-12);
    EXPECT_NEAR(tol.values().y.actual, 0.008, 1e-12);
    // The coordinates are those of the worse end. Its Z of 50 does not enter the true position,
    // which stays at 0.020.
    EXPECT_NEAR(tol.values().z.actual, 50.0, 1e-12);
    // The tolerance keeps no hold on the feature: the next evaluation looks up id 3 again and
    // finds nothing.
    list().removeById(3);
    EXPECT_EQ(tol.evaluate(), kTolFail) << "a 3D tolerance whose feature is gone";
}

TEST_F(FeatureToleranceTest, orientationIsJudgedAgainstAListedReferenceOrTheDatumFeature)
{
    const double a = 89.9 * 3.14159265358979323846 / 180.0;
    CountPtr<Feature> reference = listed<LineFeature>(1, lineFrom(PosVec(0, 0, 0), PosVec(100, 0, 0)), Projection::k3D);
    listed<LineFeature>(2, lineFrom(PosVec(0, 0, 0), PosVec(0, 100, 0)), Projection::k3D);
    listed<LineFeature>(5, lineFrom(PosVec(0, 0, 0), PosVec(50 * std::cos(a), 50 * std::sin(a), 0)), Projection::k3D);
    PerpendicularityTol tol(5, 5, 0.1, 0, 1);
    EXPECT_EQ(tol.evaluate(), kTolPass);
    EXPECT_NEAR(tol.values().perpendicularity.actual, 0.0873, 1e-12);
    EXPECT_EQ(std::string(tol.values().perpendicularity.reference), tolLabelText(reference->getLabel()));

    // Deleted: the primary datum feature stands in; the text says the reference is gone.
    gDatum->setDatumFeatureIds(1, 0, 0, 0, 0);
    list().removeById(1);
    EXPECT_EQ(tol.evaluate(), kTolFail) << "the datum lost its deleted primary feature";
    EXPECT_STREQ(tol.values().perpendicularity.reference, "DNA");
    // The datum line now runs along Y, nearly parallel to the judged line, so almost its whole
    // length counts as error: 50 * sin(89.9 degrees) = 49.99992, rounded to 49.9999.
    gDatum->setDatumFeatureIds(2, 0, 0, 0, 0);
    EXPECT_EQ(tol.evaluate(), kTolFail);
    EXPECT_NEAR(tol.getAct(), 49.9999, 1e-12) << "along the datum line's direction";
}

TEST_F(FeatureToleranceTest, runoutAndConcentricityAboutListedReferences)
{
    gDisplaySettings->setMmDisplayRes(0.001);
    CountPtr<Feature> bore = listed<CircleFeature>(1, circleAt(PosVec(10, 20, 0)), Projection::kXY);
    // The centre is off by 0.003 and 0.004, a distance of 0.005 that doubles to 0.010. This equals
    // the zone of 0.01, and the limit itself passes.
    CountPtr<Feature> boss = listed<CircleFeature>(5, circleAt(PosVec(10.003, 20.004, 0)), Projection::kXY);
    ConcentricityTol concentricity(5, 1, 0.01, 0, 1);
    EXPECT_EQ(concentricity.evaluate(), kTolPass);
    EXPECT_NEAR(concentricity.values().concentricity.actual, 0.010, 1e-12);
    // Without probed points the runout comes from the two centres and agrees with the
    // concentricity.
    RunoutTol constructed(5, 1, 0.01, 0, 1);
    EXPECT_EQ(constructed.evaluate(), kTolPass);
    EXPECT_NEAR(constructed.values().runout.actual, 0.010, 1e-12);
    // Probed about the centre of the bore, not of the boss, so the distances from the reference
    // are the radii themselves and the runout is 5.01 - 4.99 = 0.020.
    probeRing(*boss, 10, 20, 0, {5, 5.01, 4.99, 5});
    RunoutTol measured(5, 1, 0.02, 0, 1);
    EXPECT_EQ(measured.evaluate(), kTolPass);
    EXPECT_NEAR(measured.values().runout.actual, 0.020, 1e-12);

    // Sits exactly where the bore was, so the runout keeps its value when this feature stands in
    // for it.
    listed<CircleFeature>(3, circleAt(PosVec(10, 20, 0)), Projection::kXY);
    gDatum->setDatumFeatureIds(0, 3, 0, 0, 0);
    list().removeById(1);
    EXPECT_EQ(measured.evaluate(), kTolPass) << "the secondary datum feature stands in";
    EXPECT_EQ(concentricity.evaluate(), kTolFail);
    EXPECT_STREQ(measured.values().runout.reference, "DNA");
    (void)bore;
}

// The mended faults on the real classes: the cylinder's centre is the placeholder (999, 999, 999),
// a plane has no ends, and a slot typed in as reference gives a direction like a line.
TEST_F(FeatureToleranceTest, theMendedCasesHoldOnTheRealFeatureClasses)
{
    gDisplaySettings->setMmDisplayRes(0.001);
    listed<CylinderFeature>(1, cylinderFrom(PosVec(10, 20, -30), PosVec(10, 20, 30)), Projection::k3D);
    CountPtr<Feature> ring = listed<CircleFeature>(5, circleAt(PosVec(10, 20, 7)), Projection::kXY);
    // The spread of 0.020 comes out only if the reference axis is taken from the cylinder's ends
    // at (10, 20); distances from the placeholder centre would differ by far more.
    probeRing(*ring, 10, 20, 7, {5, 5.01, 4.99, 5});
    RunoutTol runout(5, 1, 0.02, 0, 1);
    EXPECT_EQ(runout.evaluate(), kTolPass);
    EXPECT_NEAR(runout.getAct(), 0.020, 1e-12);

    MathPlane* base = new MathPlane;
    base->setNormal(UnitVec(0, 0, 1));
    listed<PlaneFeature>(2, base, Projection::k3D);
    MathPlane* top = new MathPlane;
    // Leans 0.5 in Y for each 1 in Z, about 26.6 degrees from the base plane's normal, so no zone
    // as small as 0.01 can hold it.
    top->setNormal(UnitVec(0, 0.5, 1));
    listed<PlaneFeature>(6, top, Projection::k3D, 4);
    ParallelismTol parallelism(6, 6, 0.01, 0, 2);
    EXPECT_EQ(parallelism.evaluate(), kTolFail);

    MathSlot* slot = new MathSlot;
    // The ends give the slot a direction along X. The line judged against it runs along Y, so the
    // error is exactly 0 and is compared without a margin.
    slot->setStartPos(PosVec(0, 0, 0));
    slot->setEndPos(PosVec(40, 0, 0));
    listed<SlotFeature>(3, slot, Projection::kXY);
    listed<LineFeature>(7, lineFrom(PosVec(0, 0, 0), PosVec(0, 50, 0)), Projection::kXY);
    PerpendicularityTol perpendicularity(7, 5, 0.01, 0, 3);
    EXPECT_EQ(perpendicularity.evaluate(), kTolPass);
    EXPECT_EQ(perpendicularity.getAct(), 0.0);
}

// The feature reader builds each tolerance from its "toltype" and reads its record; a feature
// without a result gives a form tolerance the actual 0.
TEST_F(FeatureToleranceTest, aSavedFeatureReadsItsTolerancesBack)
{
    CountPtr<Feature> circle = listed<CircleFeature>(4, circleAt(PosVec(1, 2, 0)), Projection::kXY);
    // The circle has no probed points, so the form handed over here is the 0 expected after
    // reading.
    circle->tolerances().add(CountPtr<Tol>(new FormTol(4, 1, circle->values().getForm(), 0.05)));
    circle->tolerances().add(CountPtr<Tol>(new RunoutTol(4, 1, 0.125, 0, 2)));
    circle->tolerances().add(CountPtr<Tol>(new ConcentricityTol(4, 1, 0.25, 0, 3)));
    // One nominal is kTolMissing, which has to come back as the same marker and not as an ordinary
    // coordinate.
    circle->tolerances().add(CountPtr<Tol>(new RFSTol(4, 1, 1, 2, 0, 1.5, 2.5, kTolMissing, 0.5, 3)));
    TokenFile out;
    ASSERT_TRUE(out.open("feature", "wb", File::kHeap));
    ASSERT_TRUE(circle->write(out));
    out.close();
    // Copied after close(), so the reader works on bytes of its own.
    const std::vector<uint8_t> bytes(out.getData(), out.getData() + out.getSize());

    // The reader needs a feature with an empty result of the stored kind. It stays out of the
    // list, so the original remains the one found under id 4.
    CountPtr<Feature> back(new CircleFeature);
    back->setMathFeat(CountPtr<MathFeat>(new MathCircle));
    TokenFile in;
    ASSERT_TRUE(in.open("feature", "rb", File::kHeap, bytes.data(), uint32_t(bytes.size())));
    ASSERT_TRUE(back->read(in));
    in.close();
    ToleranceList tolerances;
    ASSERT_TRUE(back->tolerances().copyTo(tolerances));
    // Must stop the test on another count, because the steps along mNext below do not check for
    // the end of the list.
    ASSERT_EQ(tolerances.count(), 4u);
    const ToleranceList::Node* n = tolerances.firstPos();
    // Each cast is checked for null before use, which also proves that the reader built the right
    // class in the order of adding.
    const FormTol* form = tolAs<FormTol>(n->mData);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->getToleranceType(), kTolTypeCircularity);
    EXPECT_EQ(form->getAct(), 0.0);
    EXPECT_EQ(form->getZone(), 0.05);
    const RunoutTol* runout = tolAs<RunoutTol>(n->mNext->mData);
    ASSERT_NE(runout, nullptr);
    EXPECT_EQ(runout->getRefId(), 2);
    const ConcentricityTol* concentricity = tolAs<ConcentricityTol>(n->mNext->mNext->mData);
    ASSERT_NE(concentricity, nullptr);
    EXPECT_EQ(concentricity->values().concentricity.zone, 0.25);
    const RFSTol* position = tolAs<RFSTol>(n->mNext->mNext->mNext->mData);
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->values().y.nominal, 2.5);
    EXPECT_EQ(position->values().z.nominal, kTolMissing);
    EXPECT_EQ(position->getProjection(), 3);

    // Unlike the circle above, this feature has no result at all, and values() must still answer
    // with a form of 0.
    Feature bare;
    EXPECT_EQ(FormTol(1, 15, bare.values().getForm(), 0.01).getAct(), 0.0);
}

}  // namespace
