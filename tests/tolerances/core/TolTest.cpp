/*
 * Exercises rounding to a display step, the state of a plain tolerance, its stored record and the
 * checked cast between tolerance classes. Rounding is tested from the bottom up: first the free
 * function with explicit steps, then the length and angle classes, which take their step from the
 * global display settings. Those cases run in the shared fixture, which replaces the settings
 * before a test and releases them afterwards, so a changed unit or step does not reach the next
 * test. Record cases go through a real token stream, either as a round trip or from hand-made keys
 * with one thing altered.
 */
#include "tolerances/core/Tol.h"

#include "ToleranceFixture.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "tolerances/core/BiDir2Tol.h"
#include "tolerances/core/BiDirTol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace toltest;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Angle steps are in radians: this one is a second of arc, the next a thousandth of a degree.
constexpr double kDmsStep = 4.848136811095361e-06;
constexpr double kDdStep = 1.74532925199433e-05;

TEST(RoundToStep, roundsHalvesAwayFromZeroAndLeavesWhatItCannotRound)
{
    struct Case {
        const char* name;
        double value;
        double step;
        bool rounds;
        double expected;
    };
    // Rounding is done on the quotient: 1.25 / 0.5 is 2.5, which goes to 3 steps and gives 1.5,
    // and -2.5 goes to -3 steps. Rows with rounds set to false must be refused, so their expected
    // value is a filler.
    const Case cases[] = {
        {"half up", 1.25, 0.5, true, 1.5},
        {"half down", -1.25, 0.5, true, -1.5},
        {"below half", 1.24, 0.5, true, 1.0},
        // The quotient is 1000.4999... as a double, so the half test leaves it below.
        {"quotient just below half", 1.0005, 0.001, true, 1.000},
        {"quotient just above half", 1.0015, 0.001, true, 1.002},
        {"zero", 0.0, 0.001, true, 0.0},
        // More steps than a 32-bit count holds.
        {"large count", 12345678.90123456, 0.0001, true, 12345678.9012},
        {"larger count", -987654321.123456, 0.000001, true, -987654321.123456},
        {"missing", kTolMissing, 0.0001, false, 0.0},
        {"too large for its step", 1e300, 0.0001, false, 0.0},
        {"not a number", kNaN, 0.0001, false, 0.0},
        {"infinite", -kInf, 0.0001, false, 0.0},
        {"step zero", 1.23, 0.0, false, 0.0},
        {"step negative", 1.23, -0.001, false, 0.0},
        {"step not a number", 1.23, kNaN, false, 0.0},
        {"step infinite", 1.23, kInf, false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An odd starting value shows whether a refused call wrote to its output.
        double out = -7.0;
        EXPECT_EQ(roundToStep(c.value, c.step, out), c.rounds);
        // The allowance scales with the expected value. It is zero for refused rows, whose
        // expected value is 0.0, so -7.0 must still be there exactly.
        EXPECT_NEAR(out, c.rounds ? c.expected : -7.0, std::fabs(c.expected) * 1e-15);
    }
}

class TolDisplayTest : public ToleranceTest {};

TEST_F(TolDisplayTest, lengthsRoundInTheDisplayUnitAndUnroundableValuesPassUnchanged)
{
    struct Case {
        const char* name;
        bool inch;
        double step;
        double value;
        double expected;
    };
    // In inch the value is converted, rounded and converted back: 10.0 mm is 0.393700787 inch,
    // which rounds to 0.3937 and returns as 9.99998 mm.
    const Case cases[] = {
        {"mm below half", false, 0.001, 1.0005, 1.000},
        {"mm above half", false, 0.001, 1.0015, 1.002},
        {"mm negative", false, 0.001, -2.0006, -2.001},
        {"inch", true, 0.0001, 10.0, 9.99998},
        {"inch negative", true, 0.0001, -10.0, -9.99998},
        {"mm missing", false, 0.0001, kTolMissing, kTolMissing},
        {"inch missing", true, 0.00001, kTolMissing, kTolMissing},
        {"inch too large", true, 0.00001, 1e300, 1e300},
        {"mm too large", false, 0.0001, -1e300, -1e300},
    };
    Tol length(1, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        display().setInch(c.inch);
        // Millimetres and inches have separate steps, so the one belonging to the unit just
        // selected is set.
        if (c.inch)
            display().setInchDisplayRes(c.step);
        else
            display().setMmDisplayRes(c.step);
        EXPECT_DOUBLE_EQ(length.displayResolution(), c.step);
        const double rounded = length.roundToDisplay(c.value);
        // Values left unrounded come back exactly, not through 25.4 and back.
        EXPECT_NEAR(rounded, c.expected, std::fabs(c.value) > 1e6 ? 0.0 : 1e-12);
    }
    // NaN compares unequal to itself, so it cannot be a row of the table and needs its own check.
    EXPECT_TRUE(std::isnan(length.roundToDisplay(kNaN)));
}

TEST_F(TolDisplayTest, anglesRoundWithTheAngleStepInEveryUnit)
{
    AngleTol angle(1, 0);
    LineAngleTol lineAngle(1, 5);
    ConeAngleTol coneAngle(1, 2);
    // Going through Tol pointers shows that the angle step is found from a base reference, as well
    // as on the concrete class.
    const Tol* classes[] = {&angle, &lineAngle, &coneAngle};
    // 0.0100001 rad is 572.96 decimal-degree steps and 2062.66 seconds; through 25.4 and the
    // inch step it would come out as 0.009906.
    struct Mode {
        bool inch;
        bool dms;
        double step;
        double expected;
    };
    // Both notations are paired with both length units. The inch flag must make no difference:
    // 2062.66 seconds round to 2063, and 572.96 decimal steps to 573, in either unit.
    const Mode modes[] = {
        {false, true, kDmsStep, 2063 * kDmsStep},
        {true, true, kDmsStep, 2063 * kDmsStep},
        {false, false, kDdStep, 573 * kDdStep},
        {true, false, kDdStep, 573 * kDdStep},
    };
    for (const Tol* tol : classes) {
        for (const Mode& m : modes) {
            SCOPED_TRACE(testing::Message()
                         << "type " << tol->getToleranceType() << " inch " << m.inch << " dms " << m.dms);
            display().setInch(m.inch);
            display().setDms(m.dms);
            EXPECT_DOUBLE_EQ(tol->displayResolution(), m.step);
            EXPECT_DOUBLE_EQ(tol->roundToDisplay(0.0100001), m.expected);
        }
    }
}

TEST_F(TolDisplayTest, withoutDisplaySettingsTheDefaultStepsApply)
{
    // With the global settings gone, the tolerances have to fall back on built-in steps: 1.23456
    // is 12345.6 steps of 0.0001, rounds to 12346 and gives 1.2346. TearDown releases the same
    // pointer again.
    gDisplaySettings.release();
    Tol length(1, 5);
    AngleTol angle(1, 0);
    EXPECT_DOUBLE_EQ(length.displayResolution(), 0.0001);
    EXPECT_DOUBLE_EQ(angle.displayResolution(), kDmsStep);
    EXPECT_DOUBLE_EQ(length.roundToDisplay(1.23456), 1.2346);
}

TEST(TolBase, startsNotEvaluatedAnswersMissingAndEvaluatesToNothing)
{
    Tol tol(12, 3);
    EXPECT_EQ(tol.getToleranceType(), kTolTypeNone);
    EXPECT_EQ(tol.getToleranceGroup(), kTolGroupPosition);
    EXPECT_EQ(tol.getFeatureId(), 12);
    EXPECT_EQ(tol.getFeatureType(), 3);
    EXPECT_EQ(tol.getResult(), kTolNotEvaluated);
    EXPECT_EQ(tol.getLinearUnits(), 1);
    EXPECT_FALSE(tol.isPolar());

    // A stored pass is set first, so that an evaluation which wrote its own "not evaluated" answer
    // into the tolerance would show up in the last check of this group.
    tol.setResult(kTolPass);
    EXPECT_EQ(tol.evaluate(), kTolNotEvaluated);
    EXPECT_EQ(tol.evaluatePosition(), kTolNotEvaluated);
    EXPECT_EQ(tol.getResult(), kTolPass);

    EXPECT_FALSE(tol.isUnset());
    EXPECT_FALSE(tol.isUnsetAt(-1));
    EXPECT_EQ(tol.getProjection(), 0);
    EXPECT_EQ(tol.values().x.nominal, kTolMissing);
    EXPECT_EQ(tol.values().concentricity.actual, kTolMissing);
    EXPECT_EQ(tol.values().width.lower, kTolMissing);
    EXPECT_STREQ(tol.values().runout.reference, "DNA");
    EXPECT_STREQ(tol.values().angularity.reference, "DNA");
    EXPECT_EQ(tol.getObjectSize(), int32_t(sizeof(Tol)));
    EXPECT_EQ(narrow(tol.getNameText()), "");
}

class TolRecordTest : public ToleranceTest {};

TEST_F(TolRecordTest, baseRecordRoundTripsThroughTheTokenStream)
{
    Tol source(42, 9);
    source.setResult(kTolFail);
    // The target starts with other ids and no result, so matching values afterwards must have come
    // from the stream.
    Tol target(0, 0);
    ASSERT_TRUE(roundTrip(source, target));
    EXPECT_EQ(target.getFeatureId(), 42);
    EXPECT_EQ(target.getFeatureType(), 9);
    EXPECT_EQ(target.getResult(), kTolFail);
    EXPECT_EQ(target.getLinearUnits(), 1);
}

TEST_F(TolRecordTest, baseRecordsAreCheckedWholeAndABadOneChangesNothing)
{
    struct Case {
        const char* name;
        Keys keys;
        bool accepted;
        int32_t featureId;
        int32_t featureType;
    };
    // The unaltered record carries feature id 7, feature type 5 and a passing result, which is
    // what an accepted read must deliver.
    const Keys good = baseKeys(0, 0);
    // Feature id and type may be absent and then become 0 and 15; the tolerance is built with type
    // 0, so the 15 is set by the read. The other keys dropped here are required. Value sizes must
    // match exactly, and type, group and units must be those of the reading class. The feature
    // type is the last key, so a bad one there shows that the valid keys before it were not
    // applied either.
    const Case cases[] = {
        {"whole record", good, true, 7, 5},
        {"without feature id and type", without(without(good, "m_featureId"), "m_featureType"), true, 0, 15},
        {"without polar flag", without(good, "m_isPolar"), false, 0, 0},
        {"without result", without(good, "m_tolResult"), false, 0, 0},
        {"without type", without(good, "m_toleranceType"), false, 0, 0},
        {"units of four bytes", with(good, "m_linearUnits", i32(1)), false, 0, 0},
        {"feature id of two bytes", with(good, "m_featureId", i16(1)), false, 0, 0},
        {"result 3", with(good, "m_tolResult", i32(3)), false, 0, 0},
        {"result -1", with(good, "m_tolResult", i32(-1)), false, 0, 0},
        {"feature type 16", with(good, "m_featureType", i32(16)), false, 0, 0},
        {"feature type -1", with(good, "m_featureType", i32(-1)), false, 0, 0},
        {"another type code", with(good, "m_toleranceType", i32(kTolTypeRfs)), false, 0, 0},
        {"another group", with(good, "m_toleranceGroup", i32(kTolGroupParallelism)), false, 0, 0},
        {"angle units", with(good, "m_linearUnits", i16(0)), false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tol tol(0, 0);
        EXPECT_EQ(readKeys(tol, c.keys), c.accepted);
        EXPECT_EQ(tol.getFeatureId(), c.featureId);
        EXPECT_EQ(tol.getFeatureType(), c.featureType);
        // A refused record must also leave the result as it was at construction.
        EXPECT_EQ(tol.getResult(), c.accepted ? kTolPass : kTolNotEvaluated);
    }
}

TEST(TolCast, reachesAToleranceOnlyAsItsOwnClass)
{
    // The static type is Tol in both pointers, so the cast has to tell the classes apart at run
    // time. A line angle is reachable as BiDirTol but not as AngleTol, and an empty pointer gives
    // null instead of being dereferenced.
    CountPtr<Tol> position(new BiDir2Tol(1, 7));
    CountPtr<Tol> angle(new LineAngleTol(1, 5));
    EXPECT_NE(tolAs<BiDir2Tol>(position), nullptr);
    EXPECT_EQ(tolAs<BiDirTol>(position), nullptr);
    EXPECT_EQ(tolAs<AngleTol>(angle), nullptr);
    EXPECT_NE(tolAs<LineAngleTol>(angle), nullptr);
    EXPECT_NE(tolAs<BiDirTol>(angle), nullptr);
    EXPECT_EQ(tolAs<BiDir2Tol>(CountPtr<Tol>()), nullptr);
}

}  // namespace
