// What a feature's tolerances say of each quantity: nominals, deviations, limits, bonus and the
// reference feature. The value comes from the tolerance the lookup hands back, the validity may
// come from the feature itself.
#include "ReportFixture.h"
#include "ToleranceFixture.h"

#include "geometry/core/MathSlot.h"
#include "misc/SystemConfig.h"
#include "tolerances/core/BiDirPartsTol.h"
#include "tolerances/core/BossBoreTol.h"
#include "tolerances/core/FormTol.h"
#include "tolerances/core/OrientTol.h"
#include "tolerances/core/RFSTol.h"

namespace {

// The builders are static and make a new feature on each call, so they can stand in a table row as
// they are, and one row's feature is not seen by another.
class ToleranceValueFormulaTest : public ReportFormulaTest {
protected:
    static CountPtr<Feature> bare() { return circle(PosVec(1.0, 2.0, 3.0), 4.0); }
    // Callers pass tolerances fresh from new, and share wraps each one before it joins the
    // feature's list. The same pointer must therefore not be passed twice or deleted by the
    // caller.
    static CountPtr<Feature> carrying(CountPtr<Feature> f, std::initializer_list<Tol*> tolerances)
    {
        for (Tol* t : tolerances)
            f->tolerances().add(share(t));
        return f;
    }
    // X nominal 1.0 (zones 0.1), actual 1.02; Y nominal 2.0, actual 1.95; Z blank.
    static CountPtr<Feature> bidirectional()
    {
        return carrying(bare(),
                        {new BiDir2Tol(1, 1, part(0, 1.02, 1.0), part(1, 1.95, 2.0), blankPart(2), Projection::kXY)});
    }
    static CountPtr<Feature> truePosition()
    {
        // The 0.1 before the projection is the zone that the tests expect back as the nominal of
        // the true position.
        return carrying(bare(), {new RFSTol(1, 1, 1.015, 2.0, 0.0, 1.0, 2.0, 0.0, 0.1, Projection::kXY)});
    }
    // A bore of nominal diameter 10 (-0.1 / +0.1) measured 10.05 at MMC.
    static CountPtr<Feature> atMmc()
    {
        return carrying(bare(), {new MMCTol(1, 1, 1.015, 2.0, 0.0, 1.0, 2.0, 0.0, 0.1, part(3, 10.05, 10.0), false,
                                            false, Projection::kXY)});
    }
};

TEST_F(ToleranceValueFormulaTest, valuesComeFromTheServingTolerance)
{
    // Built once and handed out by the lambdas below, so the bonus read here belongs to the very
    // tolerance that the formulas evaluate.
    const CountPtr<Feature> mmc = atMmc();
    const double bonus = mmc->tolerances().current()->values().bonus;
    // With a bonus of zero the upper limit 0.1 + bonus would equal the plain zone, and that row
    // could not show that the bonus is added.
    EXPECT_GT(bonus, 0.0);
    // The deviation is actual less nominal, 1.95 - 2.0 = -0.05 in Y. Limits are nominal and zone:
    // 1.0 - 0.1 = 0.9 for X, 2.0 + 0.1 = 2.1 for Y. A row with true and kReportMissing is a
    // quantity that applies but has no value, while false means that it does not apply at all.
    run({
        {"nominal", bidirectional, "rptnomx", true, 1.0},
        {"deviation", bidirectional, "rptdevy", true, -0.05},
        {"lower limit", bidirectional, "rptlolimx", true, 0.9},
        {"upper limit", bidirectional, "rpthilimy", true, 2.1},
        {"Cartesian limits", bidirectional, "rptlolimbx", true, 0.9},
        {"a blank field is missing", bidirectional, "rptnomz", true, kReportMissing},
        {"the zone", truePosition, "rptnomtp", true, 0.1},
        {"no lower limit of a true position", truePosition, "rptlolimtp", true, kReportMissing},
        {"no deviation of a true position", truePosition, "rptdevtp", true, kReportMissing},
        {"no Cartesian limits", truePosition, "rptlolimbx", false},
        {"the bonus", [&] { return mmc; }, "rptbonusmmc", true, bonus},
        {"MMC upper limit", [&] { return mmc; }, "rpthilimmmc", true, 0.1 + bonus},
        {"no LMC", [&] { return mmc; }, "rptbonuslmc", false},
    });
}

TEST_F(ToleranceValueFormulaTest, theFeatureMakesAQuantityValidWithoutATolerance)
{
    const auto slot = [] {
        MathSlot* s = new MathSlot;
        s->setRadius(1.0);
        return named<SlotFeature>(s, Projection::kXY);
    };
    const auto flatPlane = [] { return plane(UnitVec(0.0, 0.0, 1.0)); };
    const auto flatness = [&] {
        CountPtr<Feature> p = flatPlane();
        // The last argument is the zone, which rptnomform reports. The same plane without this
        // tolerance gives a valid but missing form.
        p->tolerances().add(share(new FlatnessTol(1, 6, 0.004, 0.01)));
        return p;
    };
    const auto inclined = [] { return line(PosVec(0.0, 0.0, 0.0), PosVec(1.0, 1.0, 0.0)); };
    // The bare features carry no tolerance, so a valid row here can only owe its validity to the
    // kind of feature, and its value stays missing. The last column is the unit: a line's
    // deviation is expected in the signed line angle, its nominal in the unsigned one.
    run({
        {"a position", bare, "rptnomx", true, kReportMissing, "", kReportLength},
        {"no true position", bare, "rptnomtp", false},
        {"no Cartesian tolerance", bare, "rptlolimbx", false},
        {"a slot's length", slot, "rptnomlength", true, kReportMissing},
        {"a circle has no length", bare, "rptnomlength", false},
        {"a plane's form", flatPlane, "rptnomform", true, kReportMissing},
        {"the flatness zone", flatness, "rptnomform", true, 0.01},
        {"a line's angle", inclined, "rptnomangle", true, kReportMissing, {}, kReportLineAngle},
        {"a line's deviation", inclined, "rptdevangle", true, kReportMissing, {}, kReportLineAngleSigned},
        {"a plane's angle", flatPlane, "rptlolimangle", true, kReportMissing, {}, kReportAngle},
        {"never angularity", flatness, "rptnomangu", false},
    });
    // The first test finds rptnomz valid but missing on this same feature. With the Z axis off the
    // six Z quantities are not even valid, whatever the tolerance holds.
    gSystemConfig.setZAxisEnabled(false);
    for (const char* name : {"rptnomz", "rptdevz", "rptlolimz", "rpthilimz", "rptlolimbz", "rpthilimbz"})
        EXPECT_FALSE(eval(bidirectional(), name).valid) << name;
}

TEST_F(ToleranceValueFormulaTest, aPolarFirstPositionToleranceGivesItsNominalButNoCartesianLimits)
{
    using namespace toltest;
    // The polar flag is set through the stored keys, and readKeys then fills a tolerance built
    // with only its first two arguments.
    Keys keys = with(baseKeys(kTolTypeBiDir2, kTolGroupPosition), "m_isPolar", i8(1));
    for (int16_t axis = 0; axis < 3; ++axis)
        keys = keys + partKeys(1.5, 1.5, 0.1, 0.1, axis);
    keys = keys + Keys{{"m_feat_projection", i32(Projection::kXY)}};
    Tol* polar = new BiDir2Tol(1, 1);
    ASSERT_TRUE(readKeys(*polar, keys));
    const CountPtr<Feature> f = carrying(bare(), {polar});
    const Evaluated nominal = eval(f, "rptnomx");
    EXPECT_TRUE(nominal.valid);
    // The circle's own centre is at X 1.0, so 1.5 can only have come from the tolerance.
    EXPECT_DOUBLE_EQ(nominal.value, 1.5);
    EXPECT_FALSE(eval(f, "rptlolimbx").valid);
}

// The reference texts share one buffer; each formula's text is its own.
TEST_F(ToleranceValueFormulaTest, referencesNameTheReferenceFeatureOrDna)
{
    // The last two arguments choose the reference: 6, 2 reads as "Pln 2" and 5, 3 as "Lin 3". With
    // both tolerances on one feature, each formula has to find its own.
    const auto referenced = [] {
        return carrying(bare(), {new PerpendicularityTol(1, 1, 0.05, 6, 2), new ParallelismTol(1, 1, 0.05, 5, 3)});
    };
    // Nothing is found under 9, yet the quantity stays valid and only its text becomes DNA.
    const auto deleted = [] { return carrying(bare(), {new PerpendicularityTol(1, 1, 0.05, 6, 9)}); };
    run({
        {"reference kept", referenced, "rptrefperp", true, 0.0, "Pln 2", kReportText},
        {"reference kept", referenced, "rptrefpara", true, 0.0, "Lin 3", kReportText},
        {"reference deleted", deleted, "rptrefperp", true, 0.0, "DNA", kReportText},
        {"no runout", referenced, "rptrefrunout", false},
        {"never angularity", referenced, "rptrefangu", false},
    });
}

}  // namespace
