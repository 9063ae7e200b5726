/*
 * Checks the single tolerance part, a nominal with a zone below and above it, together with its
 * angle, line angle and cone angle classes. A part stores exact numbers and rounds them to the
 * display step when they are asked for or judged, so the fixture fixes that step first and some
 * tests change it midway. Most tests run a table of cases through freshly built parts. The last
 * two cover records: values come back as stored, and a record with an unsound value or of another
 * kind leaves the object as it was.
 */
#include "tolerances/core/BiDirTol.h"

#include "ToleranceFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using namespace toltest;

constexpr double kMissing = kTolMissing;

// Millimetres in steps of 0.001.
class BiDirTolTest : public ToleranceTest {
protected:
    // The step is set after the base set-up, so that nothing done there can replace it.
    void SetUp() override
    {
        ToleranceTest::SetUp();
        display().setMmDisplayRes(0.001);
    }
};

TEST_F(BiDirTolTest, judgesTheRoundedActualAgainstInclusiveLimits)
{
    struct Case {
        const char* name;
        double nominal, lower, upper, actual;
        int32_t expected;
    };
    // The limits are 10 - 0.05 = 9.95 and 10 + 0.1 = 10.1, both still passing. The actual is
    // rounded first: 10.1004 becomes 10.100 and passes, while 10.101 is a full step above and
    // fails. A missing zone or nominal lets even 50.0 pass, but a missing actual fails when the
    // limits are set. A lower zone of -0.05 moves the lower limit above the nominal, to 10.05.
    const Case cases[] = {
        {"on the lower limit", 10.0, 0.05, 0.1, 9.95, kTolPass},
        {"on the upper limit", 10.0, 0.05, 0.1, 10.1, kTolPass},
        {"below", 10.0, 0.05, 0.1, 9.949, kTolFail},
        {"above", 10.0, 0.05, 0.1, 10.101, kTolFail},
        {"above but shown on the limit", 10.0, 0.05, 0.1, 10.1004, kTolPass},
        {"actual missing", 10.0, 0.05, 0.1, kMissing, kTolFail},
        {"upper zone missing", 10.0, 0.05, kMissing, 50.0, kTolPass},
        {"nominal missing", kMissing, 0.05, 0.1, 50.0, kTolPass},
        {"negative lower zone, below its limit", 10.0, -0.05, 0.1, 10.0, kTolFail},
        {"negative lower zone, on its limit", 10.0, -0.05, 0.1, 10.05, kTolPass},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BiDirTol tol(3, 7, 0, c.actual, c.nominal, c.lower, c.upper, 0);
        EXPECT_EQ(tol.evaluate(), c.expected);
        EXPECT_EQ(tol.getResult(), c.expected);
    }
}

TEST_F(BiDirTolTest, limitsAndMarginsFollowTheZonesAndGoMissingWithThem)
{
    struct Case {
        const char* name;
        double nominal, lower, upper, actual;
        bool unset;
        double lowerLimit, upperLimit, lowerMargin, upperMargin;
    };
    // Each limit needs the nominal and its own zone, so one missing zone leaves the other limit in
    // place. The margins need everything: if one limit is missing, both margins are. For the first
    // row they are 10.02 - 9.95 = 0.07 and 10.1 - 10.02 = 0.08.
    const Case cases[] = {
        {"set", 10.0, 0.05, 0.1, 10.02, false, 9.95, 10.1, 0.07, 0.08},
        {"upper zone missing", 10.0, 0.05, kMissing, 10.02, true, 9.95, kMissing, kMissing, kMissing},
        {"lower zone missing", 10.0, kMissing, 0.1, 10.02, true, kMissing, 10.1, kMissing, kMissing},
        {"nominal missing", kMissing, 0.05, 0.1, 10.02, true, kMissing, kMissing, kMissing, kMissing},
        {"negative lower zone", 10.0, -0.05, 0.1, 10.07, false, 10.05, 10.1, 0.02, 0.03},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BiDirTol tol(3, 7, 0, c.actual, c.nominal, c.lower, c.upper, 0);
        EXPECT_EQ(tol.isUnset(), c.unset);
        // A single part has no parts to choose from, so the index is ignored and the answer is
        // that of isUnset().
        EXPECT_EQ(tol.isUnsetAt(5), c.unset);
        EXPECT_NEAR(tol.getLowerLimit(), c.lowerLimit, 1e-9);
        EXPECT_NEAR(tol.getUpperLimit(), c.upperLimit, 1e-9);
        EXPECT_NEAR(tol.getLowerMargin(), c.lowerMargin, 1e-6);
        EXPECT_NEAR(tol.getUpperMargin(), c.upperMargin, 1e-6);
    }
}

TEST_F(BiDirTolTest, aNewPartOfZerosIsSetAndPassesZero)
{
    // Zero is a value and not the missing marker, so a new part has real limits, both at 0.
    BiDirTol tol(3, 7);
    EXPECT_FALSE(tol.isUnset());
    EXPECT_EQ(tol.getLowerLimit(), 0.0);
    EXPECT_EQ(tol.getUpperLimit(), 0.0);
    EXPECT_EQ(tol.evaluate(), kTolPass);
    // One display step above zero is already outside limits of 0 to 0.
    tol.setValues(0, 0.001, 0.0, 0.0, 0.0, 0);
    EXPECT_EQ(tol.evaluate(), kTolFail);
}

TEST_F(BiDirTolTest, limitsGivenTurnIntoZonesAroundTheNominal)
{
    struct Case {
        const char* name;
        double nominal, lowerLimit, upperLimit;
        double lowerZone, upperZone;
    };
    // The zones are distances from the nominal: 10.0 - 9.9 = 0.1 and 10.2 - 10.0 = 0.2. Without a
    // nominal neither can be formed, while a missing limit loses just its own zone. With both
    // limits above the nominal the lower zone turns negative, 10.0 - 10.1 = -0.1.
    const Case cases[] = {
        {"both limits", 10.0, 9.9, 10.2, 0.1, 0.2},
        {"nominal missing", kMissing, 9.9, 10.2, kMissing, kMissing},
        {"lower limit missing", 10.0, kMissing, 10.2, kMissing, 0.2},
        {"upper limit missing", 10.0, 9.9, kMissing, 0.1, kMissing},
        {"limits on the same side", 10.0, 10.1, 10.2, -0.1, 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BiDirTol tol(3, 7);
        // The final 1 makes the two numbers before it limits; with 0 they would be taken as zones.
        tol.setValues(4, 10.05, c.nominal, c.lowerLimit, c.upperLimit, 1);
        EXPECT_EQ(tol.getAxisId(), 4);
        EXPECT_NEAR(tol.getLowerZone(), c.lowerZone, 1e-12);
        EXPECT_NEAR(tol.getUpperZone(), c.upperZone, 1e-12);
        // With no lower zone there is no lower limit to give back, so the comparison applies only
        // to rows where the zone could be formed.
        if (c.lowerZone != kMissing) {
            EXPECT_NEAR(tol.getLowerLimit(), c.lowerLimit, 1e-12);
        }
    }
}

TEST_F(BiDirTolTest, deviationGoesMissingWithTheNominalAndForAnglesAlsoWithAZone)
{
    struct Case {
        const char* name;
        double nominal, lower, upper;
        double lengthDeviation, angleDeviation;
    };
    // In the last row a length still answers 10.02 - 10.0 = 0.02, while an angle with the same
    // numbers answers missing because one of its zones is.
    const Case cases[] = {
        {"set", 10.0, 0.05, 0.1, 0.02, 0.02},
        {"nominal missing", kMissing, 0.05, 0.1, kMissing, kMissing},
        {"zone missing", 10.0, kMissing, 0.1, 0.02, kMissing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        display().setDms(false);
        display().setDdDisplayRes(1e-6);
        BiDirTol length(3, 7, 0, 10.02, c.nominal, c.lower, c.upper, 0);
        AngleTol angle(3, 0, 6, 10.02, c.nominal, c.lower, c.upper, 0);
        EXPECT_NEAR(length.getDeviation(), c.lengthDeviation, 1e-9);
        EXPECT_NEAR(angle.getDeviation(), c.angleDeviation, 1e-9);
        EXPECT_NEAR(angle.values().angle.deviation, c.angleDeviation, 1e-9);
        // A length part does not answer through the angle values, even when its own deviation is
        // known.
        EXPECT_EQ(length.values().angle.deviation, kMissing);
    }
}

TEST_F(BiDirTolTest, eachClassHasItsCodeGroupUnitsAndTexts)
{
    struct Case {
        const char* name;
        // Held through the base class, so the checks below show what each class answers when it is
        // used as a plain part.
        std::unique_ptr<BiDirTol> tol;
        int32_t type;
        ToleranceGroup group;
        int16_t units;
        const char* abbrev;
        const char* text;
        // The size of the actual class, which must be right even when asked through a base
        // pointer.
        int32_t size;
    };
    Case cases[] = {
        {"part", std::make_unique<BiDirTol>(3, 7), kTolTypeNone, kTolGroupPosition, 1, "BiDir", "Bidirectional",
         int32_t(sizeof(BiDirTol))},
        {"angle", std::make_unique<AngleTol>(3, 0), kTolTypeAngle, kTolGroupAngle, 0, "Angle", "Angle",
         int32_t(sizeof(AngleTol))},
        {"line angle", std::make_unique<LineAngleTol>(3, 5, 6, 0.5, 0.5, 0.1, 0.1, 0), kTolTypeLineAngle,
         kTolGroupAngle, 0, "Angle", "Angle", int32_t(sizeof(LineAngleTol))},
        {"cone angle", std::make_unique<ConeAngleTol>(3, 2), kTolTypeConeAngle, kTolGroupAngle, 0, "Angle", "Angle",
         int32_t(sizeof(ConeAngleTol))},
    };
    // Taken by reference because a case owns its tolerance through a unique_ptr and cannot be
    // copied.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.tol->getToleranceType(), c.type);
        EXPECT_EQ(c.tol->getToleranceGroup(), c.group);
        EXPECT_EQ(c.tol->getLinearUnits(), c.units);
        EXPECT_EQ(c.tol->getFeatureId(), 3);
        EXPECT_EQ(narrow(c.tol->getAbbrevText()), c.abbrev);
        EXPECT_EQ(narrow(c.tol->getNameText()), c.text);
        EXPECT_EQ(c.tol->getObjectSize(), c.size);
        // A copy is the same class with the same values.
        BiDirTol copy = *c.tol;
        // The copy is declared as the base type, so these units come from a value kept in the base
        // and copied with it.
        EXPECT_EQ(copy.getLinearUnits(), c.units);
    }
}

TEST_F(BiDirTolTest, angleClassesAnswerTheAngleGetters)
{
    display().setDms(false);
    display().setDdDisplayRes(0.0001);
    ConeAngleTol tol(3, 2, 6, 0.52, 0.5, 0.01, 0.03, 0);
    EXPECT_NEAR(tol.values().angle.nominal, 0.5, 1e-12);
    EXPECT_NEAR(tol.values().angle.actual, 0.52, 1e-12);
    EXPECT_NEAR(tol.values().angle.lower, 0.49, 1e-12);
    EXPECT_NEAR(tol.values().angle.upper, 0.53, 1e-12);
    EXPECT_EQ(tol.evaluate(), kTolPass);
    // The upper limit is 0.5 + 0.03 = 0.53, so 0.5301 lies just past it.
    tol.setValues(6, 0.5301, 0.5, 0.01, 0.03, 0);
    EXPECT_EQ(tol.evaluate(), kTolFail);

    // The same numbers in a plain part: what makes the angle values answer is the class, not the
    // numbers.
    BiDirTol part(3, 7, 0, 0.52, 0.5, 0.01, 0.03, 0);
    EXPECT_EQ(part.values().angle.nominal, kMissing);
    EXPECT_EQ(part.values().angle.upper, kMissing);
}

TEST_F(BiDirTolTest, recordsRoundTripExactlyAsStored)
{
    // The values are finer than the display step and come back unrounded.
    BiDirTol part(21, 1, 4, 25.00049, 25.0001234, 0.0123456, kMissing, 0);
    // Set by hand: with its upper zone missing this part would evaluate to a pass, so a failure
    // after reading can only have come from the record.
    part.setResult(kTolFail);
    BiDirTol readPart(0, 0);
    ASSERT_TRUE(roundTrip(part, readPart));
    LineAngleTol angle(21, 5, 6, 0.123456789, 0.12, 0.001, 0.002, 0);
    LineAngleTol readAngle(0, 0);
    ASSERT_TRUE(roundTrip(angle, readAngle));

    // Made finer after reading, so that digits hidden by the 0.001 step become visible. In the new
    // step 25.0001234 shows as 25.000123 and 0.0123456 as 0.012346; had the record kept values
    // rounded to 0.001, these digits would be gone.
    display().setMmDisplayRes(0.000001);
    EXPECT_EQ(readPart.getAxisId(), 4);
    EXPECT_EQ(readPart.getFeatureId(), 21);
    EXPECT_EQ(readPart.getFeatureType(), 1);
    EXPECT_EQ(readPart.getResult(), kTolFail);
    EXPECT_DOUBLE_EQ(readPart.getAct(), 25.00049);
    EXPECT_DOUBLE_EQ(readPart.getNom(), 25.000123);
    EXPECT_DOUBLE_EQ(readPart.getLowerZone(), 0.012346);
    EXPECT_EQ(readPart.getUpperZone(), kMissing);
    EXPECT_EQ(readAngle.getLinearUnits(), 0);
    EXPECT_EQ(readAngle.getAxisId(), 6);
    // Both sides go through the same rounding, so equal stored values must give exactly equal
    // answers.
    EXPECT_EQ(readAngle.values().angle.actual, angle.values().angle.actual);
    EXPECT_EQ(readAngle.values().angle.upper, angle.values().angle.upper);
    EXPECT_EQ(readAngle.values().angle.lower, angle.values().angle.lower);
}

TEST_F(BiDirTolTest, aRecordWithABadValueOrOfAnotherKindIsRefusedWhole)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const Keys length = partKeys(10.02, 10.0, 0.05, 0.1, 2);
    const Keys angle = partKeys(0.5, 0.5, 0.01, 0.01, 6, 0, kTolTypeAngle, kTolGroupAngle);
    struct Case {
        const char* name;
        bool asAngle;
        Keys keys;
        bool accepted;
    };
    // The kind must match exactly: an angle refuses a line angle's type code and units of 1, and a
    // plain part refuses an angle. A key of the wrong width counts as unsound, as does a missing
    // one.
    const Case cases[] = {
        {"length part", false, length, true},
        {"angle", true, angle, true},
        {"actual not a number", false, with(length, "m_act", f64(kNaN)), false},
        {"nominal infinite", false, with(length, "m_nom", f64(-kInf)), false},
        {"upper zone infinite", false, with(length, "m_upperZone", f64(kInf)), false},
        {"axis id missing", false, without(length, "m_axis_id"), false},
        {"nominal of four bytes", false, with(length, "m_nom", i32(10)), false},
        {"angle claiming to be a length", true, with(angle, "m_linearUnits", i16(1)), false},
        {"line angle record into an angle", true, with(angle, "m_toleranceType", i32(kTolTypeLineAngle)), false},
        {"angle record into a part", false, angle, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<BiDirTol> tol;
        if (c.asAngle)
            tol = std::make_unique<AngleTol>(1, 0);
        else
            tol = std::make_unique<BiDirTol>(1, 7);
        // Called through the base class for both kinds, so the checks on type and units have to
        // follow the object's own class.
        EXPECT_EQ(readKeys(*tol, c.keys), c.accepted);
        EXPECT_EQ(tol->getFeatureId(), c.accepted ? 7 : 1);
        // getNom() rounds to the display step, so the expected value is put through the same
        // rounding. A refused record leaves the initial 0.
        EXPECT_EQ(tol->getNom(), c.accepted ? tol->roundToDisplay(c.asAngle ? 0.5 : 10.0) : 0.0);
        // The units stay those of the class even after a record that claimed others was refused.
        EXPECT_EQ(tol->getLinearUnits(), c.asAngle ? 0 : 1);
    }
}

}  // namespace
