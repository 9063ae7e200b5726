/*
 * Checks a position tolerance that carries a size: how far the size lies from its material limit
 * sets a bonus, the bonus widens the zone the position is judged in, and the size has a verdict of
 * its own that can fail the whole. make() builds one of three classes around the same off-centre
 * point and a BiDirTol from size(), so a table can vary the size while the position stays put.
 * SetUp() registers the point with id 1 that make() refers to. Further tests cover unset values, a
 * cylinder evaluated in space, and records, which are taken whole or not at all.
 */
#include "tolerances/core/BossBoreTol.h"

#include "ReferenceFixture.h"
#include "geometry/core/RefFrame.h"
#include "support/TestSupport.h"
#include "tolerances/core/ToleranceKinds.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

using namespace toltest;

constexpr double kBossMissing = kTolMissing;

// A point feature in "XY" (id 1) holds every tolerance here; lengths in steps of 0.0001 mm.
class BossBoreTolTest : public ReferenceTest {
protected:
    // The base fixture is set up first because add() registers the point in the state it prepares.
    // The id 1 matches the first constructor argument used by size() and make().
    void SetUp() override
    {
        ReferenceTest::SetUp();
        add(1, kPoint, 3, point(PosVec(0, 0, 0)));
    }
    // Size nominal 10 with the zones given, the actual as given; axis 4, a diameter.
    static BiDirTol size(double actual, double lower = 0.02, double upper = 0.03, double nominal = 10.0)
    {
        // The zones are distances from the nominal, both given as positive numbers. With the
        // defaults the limits are 10 - 0.02 = 9.98 and 10 + 0.03 = 10.03, a band of 0.05. The
        // unequal halves show which limit a bonus was measured from.
        return BiDirTol(1, 1, 4, actual, nominal, lower, upper, 0);
    }
    enum Kind { kMmc, kLmc, kRfsWithSize };
    // Centre (0.01, 0) against nominal (0, 0) in "XY": a true position of 0.02.
    static std::unique_ptr<BossBoreTol> make(Kind kind, const BiDirTol& sizeTol, bool boss, double zone = 0.05,
                                             bool radius = false)
    {
        // The true position is twice the distance from the nominal, 2 * 0.01 = 0.02. That is
        // inside the default zone of 0.05 even without a bonus, so with this point a failure can
        // come only from the size.
        const double a[3] = {0.01, 0.0, 0.0};
        switch (kind) {
        case kMmc:
            return std::make_unique<MMCTol>(1, 1, a[0], a[1], a[2], 0.0, 0.0, 0.0, zone, sizeTol, boss, radius, 3);
        case kLmc:
            return std::make_unique<LMCTol>(1, 1, a[0], a[1], a[2], 0.0, 0.0, 0.0, zone, sizeTol, boss, radius, 3);
        default:
            return std::make_unique<RFSWithSizeTol>(1, 1, a[0], a[1], a[2], 0.0, 0.0, 0.0, zone, sizeTol, boss, radius,
                                                    3);
        }
    }
};

// The bonus runs from nothing at one size limit to the whole band at the other and beyond, measured
// from the maximum material size (MMC) or the least (LMC), which sit at opposite limits of a boss
// and a bore.
TEST_F(BossBoreTolTest, theBonusFollowsTheSizeFromTheMaterialConditionsLimit)
{
    struct Case {
        const char* name;
        Kind kind;
        bool boss;
        double actual;
        double bonus;
        int32_t result;
    };
    // An MMC boss is measured down from its upper limit: 10.03 - 10.00 = 0.03 at the nominal. At
    // 9.97 the distance is 0.06, but the bonus stops at the band of 0.05. An LMC boss is measured
    // up from its lower limit, so the same nominal size gives 10.00 - 9.98 = 0.02. For a bore the
    // two swap limits.
    const Case cases[] = {
        {"MMC boss at its upper limit", kMmc, true, 10.03, 0.0, kTolPass},
        {"MMC boss at the nominal", kMmc, true, 10.00, 0.03, kTolPass},
        {"MMC boss at its lower limit", kMmc, true, 9.98, 0.05, kTolPass},
        {"MMC boss below the limits: the whole band, failing on size", kMmc, true, 9.97, 0.05, kTolFail},
        {"MMC bore at its lower limit", kMmc, false, 9.98, 0.0, kTolPass},
        {"MMC bore at the nominal", kMmc, false, 10.00, 0.02, kTolPass},
        {"MMC bore at its upper limit", kMmc, false, 10.03, 0.05, kTolPass},
        {"MMC bore above the limits", kMmc, false, 10.04, 0.05, kTolFail},
        {"LMC boss at its lower limit", kLmc, true, 9.98, 0.0, kTolPass},
        {"LMC boss at the nominal", kLmc, true, 10.00, 0.02, kTolPass},
        {"LMC boss at its upper limit", kLmc, true, 10.03, 0.05, kTolPass},
        {"LMC boss above the limits", kLmc, true, 10.05, 0.05, kTolFail},
        {"LMC bore at its upper limit", kLmc, false, 10.03, 0.0, kTolPass},
        {"LMC bore at the nominal", kLmc, false, 10.00, 0.03, kTolPass},
        {"LMC bore at its lower limit", kLmc, false, 9.98, 0.05, kTolPass},
        {"regardless of size", kRfsWithSize, true, 9.98, 0.0, kTolPass},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<BossBoreTol> tol = make(c.kind, size(c.actual), c.boss);
        // The bonus and the zones are read before evaluate() is called, so they must come from the
        // stored values and not from a previous evaluation. The three zone getters have to agree,
        // as each reports the stated 0.05 plus the bonus.
        EXPECT_NEAR(tol->values().bonus, c.bonus, 1e-9);
        EXPECT_NEAR(tol->getAllowedZone(), 0.05 + c.bonus, 1e-9);
        EXPECT_NEAR(tol->values().truePositionUpper, 0.05 + c.bonus, 1e-9);
        EXPECT_NEAR(tol->getEvaluationZone(), 0.05 + c.bonus, 1e-9);
        // A size outside its limits fails the whole tolerance although its bonus is at the
        // maximum: at 9.97 the position 0.02 is well inside 0.10, yet the size is below 9.98.
        EXPECT_EQ(tol->evaluate(), c.result);
        EXPECT_EQ(tol->getResult(), c.result);
    }

    struct Other {
        const char* name;
        Kind kind;
        BiDirTol sizeTol;
        bool radius;
        double bonus;
    };
    // The symmetric rows have the limits 9.98 and 10.02. At 9.95 the MMC distance of 0.07 is cut
    // to the band of 0.04, and the LMC distance of -0.03 becomes 0 instead of shrinking the zone.
    // The radius rows have the limits 4.99 and 5.015, so the MMC distance of 0.025 counts twice
    // and gives 0.05.
    const Other others[] = {
        {"MMC symmetric, boss below its limits", kMmc, size(9.95, 0.02, 0.02), false, 0.04},
        {"LMC symmetric, boss below its limits", kLmc, size(9.95, 0.02, 0.02), false, 0.0},
        {"MMC radius at its lower limit, twice the distance", kMmc, size(4.99, 0.01, 0.015, 5.0), true, 0.05},
        {"LMC radius at its lower limit", kLmc, size(4.99, 0.01, 0.015, 5.0), true, 0.0},
    };
    for (const Other& o : others) {
        SCOPED_TRACE(o.name);
        // size() passes axis 4 for the radius rows too, so the doubling follows the radius flag
        // handed to the constructor and not the axis of the size.
        EXPECT_NEAR(make(o.kind, o.sizeTol, true, 0.05, o.radius)->values().bonus, o.bonus, 1e-9);
    }
}

// The position is judged against the allowed zone: 0.06 is beyond the stated 0.05 but within the
// zone with its bonus.
TEST_F(BossBoreTolTest, theBonusLetsAPositionBeyondTheStatedZonePass)
{
    const BiDirTol sized = size(10.00);
    // An actual of 0.03 gives a true position of 0.06. The size 10.00 is 0.03 below the upper
    // limit of the boss, so the allowed zone is 0.05 + 0.03 = 0.08 and the position fits.
    MMCTol tol(1, 1, 0.03, 0.0, 0.0, 0.0, 0.0, 0.0, 0.05, sized, true, false, 3);
    EXPECT_NEAR(tol.values().truePosition.actual, 0.06, 1e-9);
    EXPECT_NEAR(tol.getTruePosition(), 0.06, 1e-9);
    EXPECT_EQ(tol.evaluate(), kTolPass);
    EXPECT_EQ(tol.evaluatePositionPart(), kTolPass);
    // The same numbers without a bonus leave the zone at 0.05, so 0.06 fails. Only the class
    // differs from the tolerance above.
    RFSWithSizeTol regardless(1, 1, 0.03, 0.0, 0.0, 0.0, 0.0, 0.0, 0.05, sized, true, false, 3);
    EXPECT_EQ(regardless.evaluate(), kTolFail);
    EXPECT_EQ(regardless.getSizeTol().getResult(), kTolPass) << "the size is judged whatever the position gives";
    EXPECT_EQ(regardless.evaluatePositionPart(), kTolFail);
}

TEST_F(BossBoreTolTest, anUnsetSizeOrPositionTakesNoBonus)
{
    // Actual and nominal are present but both zones are missing, so there are no limits to measure
    // a bonus from. Such a size must not fail the tolerance either, which leaves the position 0.02
    // against 0.05 to decide.
    const BiDirTol noSize(1, 1, 4, 10.0, 10.0, kBossMissing, kBossMissing, 0);
    for (Kind kind : {kMmc, kLmc, kRfsWithSize}) {
        SCOPED_TRACE(kind);
        std::unique_ptr<BossBoreTol> tol = make(kind, noSize, true);
        EXPECT_EQ(tol->values().bonus, 0.0);
        EXPECT_NEAR(tol->getAllowedZone(), 0.05, 1e-12);
        EXPECT_EQ(tol->evaluate(), kTolPass);

        // Position unset: passes at once, the size not judged.
        std::unique_ptr<BossBoreTol> held = make(kind, size(11.0), true, kBossMissing);
        BossBoreTol& unset = *held;
        // The size 11.0 is far above 10.03, so a pass here proves that evaluation returned before
        // reaching the size. The size's own result therefore stays at not evaluated. The missing
        // zone is also reported as missing and not as the missing value plus a bonus.
        unset.setValues(0.01, 0, 0, kBossMissing, kBossMissing, kBossMissing, kBossMissing, size(11.0), true, false, 3);
        ASSERT_TRUE(unset.isUnset());
        EXPECT_EQ(unset.evaluate(), kTolPass);
        EXPECT_EQ(unset.getSizeTol().getResult(), kTolNotEvaluated);
        EXPECT_EQ(unset.values().truePositionUpper, kBossMissing);
        EXPECT_EQ(unset.values().bonus, 0.0);
        EXPECT_EQ(unset.getEvaluationZone(), kBossMissing);
    }
    // With the position in its zone and the size out, regardless of size fails.
    EXPECT_EQ(make(kRfsWithSize, size(10.05), true)->evaluate(), kTolFail);
}

TEST_F(BossBoreTolTest, theSizeGettersAnswerForTheKindOfSizeHeld)
{
    // Axis 6 holds a radius. Its limits are 5.0 - 0.01 = 4.99 and 5.0 + 0.015 = 5.015, and its
    // deviation is 5.004 - 5.0 = 0.004.
    const BiDirTol radius(1, 1, 6, 5.004, 5.0, 0.01, 0.015, 0);
    std::unique_ptr<BossBoreTol> tol = make(kMmc, radius, false, 0.05, true);
    EXPECT_TRUE(tol->isRadius());
    EXPECT_FALSE(tol->isBoss());
    EXPECT_EQ(tol->getToleranceType(), kTolTypeMmc);
    EXPECT_EQ(tol->getToleranceGroup(), kTolGroupPosition);
    EXPECT_EQ(narrow(tol->getNameText()), "MMC");
    // The set of values for the kind of size not held answers the missing value throughout, so a
    // caller can tell it from a real measurement of 0.
    for (double value : {tol->values().diameter.nominal, tol->values().diameter.actual,
                         tol->values().diameter.deviation, tol->values().diameter.upper, tol->values().diameter.lower})
        EXPECT_EQ(value, kBossMissing);
    EXPECT_NEAR(tol->values().radius.nominal, 5.0, 1e-12);
    EXPECT_NEAR(tol->values().radius.actual, 5.004, 1e-12);
    EXPECT_NEAR(tol->values().radius.deviation, 0.004, 1e-12);
    EXPECT_NEAR(tol->values().radius.lower, 4.99, 1e-12);
    EXPECT_NEAR(tol->values().radius.upper, 5.015, 1e-12);

    std::unique_ptr<BossBoreTol> diameter = make(kLmc, size(10.01), true);
    EXPECT_EQ(narrow(diameter->getAbbrevText()), "LMC");
    EXPECT_EQ(diameter->values().radius.deviation, kBossMissing);
    EXPECT_NEAR(diameter->values().diameter.deviation, 0.01, 1e-12);
    EXPECT_EQ(narrow(make(kRfsWithSize, size(10.0), true)->getNameText()), "True Position");

    // The values are kept as given: the copy rounds nothing away.
    RFSWithSizeTol given(1, 1, 0.00004, 0, 0, 0, 0, 0, 0.05, size(10.00004), true, false, 3);
    // Both actuals lie 0.00004 off a multiple of the 0.0001 step, less than half of it, so
    // rounding on the way in would turn them into 0 and 10.0. The comparisons are exact for that
    // reason, and the self-assignment must leave the values alone too.
    RFSWithSizeTol copy(given);
    assignToItself(copy);
    EXPECT_EQ(copy.storedXAct(), 0.00004);
    EXPECT_EQ(copy.getSizeTol().storedAct(), 10.00004);
    EXPECT_EQ(copy.getToleranceType(), kTolTypeRfsWithSize);
}

// A cylinder judged in "3D" takes the axis end as its actual inside the evaluation, which then
// runs the whole tolerance again. The position's own verdict is still what colours the position.
TEST_F(BossBoreTolTest, aCylinderInSpaceAnswersThePositionsOwnVerdict)
{
    // The axis end lies sqrt(0.006² + 0.008²) = 0.01 from the nominal, which doubles to 0.020. The
    // start is only 0.005 away, so the two ends would give different true positions.
    MathCylinder* c = cylinder(PosVec(0.003, 0.004, 0), PosVec(0.006, 0.008, 50));
    CountPtr<RefFrame> frame(new RefFrame);
    c->setMeasureFrame(frame);
    c->setRefFrame(frame);
    TolFeatureView& view = add(4, kCylinder, 0, c);
    view.hasAxisProjection = true;
    view.axisProjection = Projection::kXY;
    // True position 0.020 within the zone 0.03; the size far out of its limits.
    MMCTol tol(4, 3, 1, 1, 25, 0, 0, 0, 0.03, size(10.5), true, false, 0);
    EXPECT_EQ(tol.evaluatePositionPart(), kTolPass);
    EXPECT_EQ(tol.getResult(), kTolPass) << "the position's verdict is kept";
    EXPECT_NEAR(tol.getXAct(), 0.006, 1e-12) << "the axis end became the actual";
    // The calls are interleaved on purpose: the failure that evaluate() takes from the size must
    // not leak into the next position verdict, nor the position's pass into the next full
    // evaluation.
    EXPECT_EQ(tol.evaluate(), kTolFail);
    EXPECT_EQ(tol.evaluatePosition(), kTolPass);
    EXPECT_EQ(tol.evaluatePositionPart(), kTolPass);
    EXPECT_EQ(tol.evaluate(), kTolFail);
}

TEST_F(BossBoreTolTest, aRecordKeepsTheTwoSetsOfBaseKeysApart)
{
    // The size limits are 3.75 and 5.0, so the actual 5.5 fails. Evaluating before the record is
    // written gives both the tolerance and its size a result worth carrying over. The last
    // argument, 2, is the projection that is read back, not the 5 near the front.
    MMCTol source(7, 5, 1.5, 2.5, 3.5, 1.25, 2.25, kBossMissing, 0.125, BiDirTol(7, 5, 6, 5.5, 4.25, 0.5, 0.75, 0),
                  true, true, 2);
    source.evaluate();
    ASSERT_EQ(source.getResult(), kTolFail);
    // The target starts with other ids, so the 7 and the 2 found afterwards can have come only
    // from the record.
    CountPtr<Tol> made = createToleranceOfType(kTolTypeMmc, 0, 15);
    MMCTol* back = tolAs<MMCTol>(made);
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(roundTrip(source, *back));
    EXPECT_EQ(back->getToleranceType(), kTolTypeMmc);
    EXPECT_EQ(back->getResult(), kTolFail);
    EXPECT_EQ(back->getFeatureId(), 7);
    EXPECT_EQ(back->getProjection(), 2);
    EXPECT_EQ(back->storedXNom(), 1.25);
    EXPECT_EQ(back->storedZNom(), kBossMissing);
    EXPECT_EQ(back->storedZone(), 0.125);
    EXPECT_TRUE(back->isBoss());
    EXPECT_TRUE(back->isRadius());
    // The size is a tolerance stored inside another, with base keys of the same names. If the two
    // sets were mixed up, it would come back with the MMC type.
    const BiDirTol sized = back->getSizeTol();
    EXPECT_EQ(sized.getToleranceType(), kTolTypeNone) << "the size keeps its own base keys";
    EXPECT_EQ(sized.getResult(), kTolFail);
    EXPECT_EQ(sized.getAxisId(), 6);
    EXPECT_EQ(sized.storedNom(), 4.25);
    EXPECT_EQ(sized.storedUpperZone(), 0.75);

    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const Keys position =
        baseKeys(kTolTypeMmc, kTolGroupPosition) +
        Keys{{"m_xAct", f64(1)}, {"m_yAct", f64(2)}, {"m_zAct", f64(3)},           {"m_xNom", f64(4)},
             {"m_yNom", f64(5)}, {"m_zNom", f64(6)}, {"m_diameterZone", f64(0.5)}, {"m_projection", i32(3)}};
    const Keys flags{{"m_isBoss", i8(1)}, {"m_isRadius", i8(0)}};
    // The order is part of the format: position, then size, then the two flags. Key names repeat
    // between position and size, so the size's keys are replaced by index: 15 is its type and 23
    // its nominal, right after its actual at 22.
    const Keys good = position + partKeys(10.0, 10.0, 0.02, 0.03, 4) + flags;
    // The position's keys are 0-14, the size's from 15 (its base), its values from 22.
    struct Case {
        const char* name;
        Keys keys;
        bool accepted;
    };
    const Case cases[] = {
        {"whole record", good, true},
        {"without the material side", without(good, "m_isBoss"), false},
        {"without the kind of size", without(good, "m_isRadius"), false},
        {"material side of two bytes", with(good, "m_isBoss", i16(1)), false},
        {"size of another type", withAt(good, 15, i32(kTolTypeRfs)), false},
        {"size's nominal not finite", withAt(good, 23, f64(kNaN)), false},
        {"without the size", position + flags, false},
        {"claims type 8", with(good, "m_toleranceType", i32(kTolTypeLmc)), false},
        {"projection 9", with(good, "m_projection", i32(9)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The target starts with feature 2 and zero values while the record carries feature 7 and
        // a nominal of 4, so a partly applied record would show in the checks below.
        MMCTol tol(2, 1);
        EXPECT_EQ(readKeys(tol, c.keys), c.accepted);
        // Nothing of a refused record is taken, not even the position read before the fault.
        EXPECT_EQ(tol.storedXNom(), c.accepted ? 4.0 : 0.0);
        EXPECT_EQ(tol.getSizeTol().storedNom(), c.accepted ? 10.0 : 0.0);
        EXPECT_EQ(tol.isBoss(), c.accepted);
        EXPECT_EQ(tol.getFeatureId(), c.accepted ? 7 : 2);
    }
}

}  // namespace
