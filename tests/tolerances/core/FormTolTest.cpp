/*
 * Checks the four form tolerances, which compare one measured deviation with one zone, through a
 * table that runs the same tests on each class. Values are stored in millimetres as given and are
 * rounded to the display's unit and step when they are compared or read back, so a test sets the
 * display before it relies on rounded numbers. The tests also pin down what copies keep, which
 * records are accepted, and which class createToleranceOfType() builds for a type code, including
 * classes outside this family.
 */
#include "tolerances/core/FormTol.h"

#include "ToleranceFixture.h"
#include "support/TestSupport.h"
#include "tolerances/core/BiDir2WithSizeTol.h"
#include "tolerances/core/BossBoreTol.h"
#include "tolerances/core/OrientTol.h"
#include "tolerances/core/RFSTol.h"
#include "tolerances/core/RunoutTol.h"
#include "tolerances/core/ToleranceKinds.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

namespace {

using namespace toltest;

// One row per class, holding what differs between them, so a new form tolerance is covered by
// adding a row to kFormKinds.
struct FormKind {
    const char* name;
    int32_t type;
    ToleranceGroup group;
    const char* text;
    // True for a class that reports itself unset when its zone is missing and then passes without
    // a comparison.
    bool unsetWithoutZone;
    // Returns a new object that the caller owns; the tests put it straight into a unique_ptr.
    std::function<FormZoneTol*(double act, double zone)> make;
};

// All rows build on feature 3, which the record test relies on when it checks that a refused
// record left the feature id alone.
const FormKind kFormKinds[] = {
    {"circularity", kTolTypeCircularity, kTolGroupCircularity, "Roundness", true,
     [](double a, double z) { return new FormTol(3, 1, a, z); }},
    {"straightness", kTolTypeStraightness, kTolGroupStraightness, "Straightness", false,
     [](double a, double z) { return new StraightnessTol(3, 5, a, z); }},
    {"cylindricity", kTolTypeCylindricity, kTolGroupCylindricity, "Cylindricity", false,
     [](double a, double z) { return new CylindricityTol(3, 3, a, z); }},
    {"flatness", kTolTypeFlatness, kTolGroupFlatness, "Flatness", false,
     [](double a, double z) { return new FlatnessTol(3, 6, a, z); }},
};

class FormTolTest : public ToleranceTest {};

TEST_F(FormTolTest, eachKindPassesWhenItsRoundedZoneHoldsItsRoundedActual)
{
    struct Case {
        const char* name;
        bool inch;
        double step;
        double act, zone;
        int32_t result;
    };
    // At a step of 0.01 the actual 0.014 becomes 0.01 and equals the zone, which passes, while
    // 0.016 becomes 0.02 and fails. The pair 0.038 and 0.0254 depends on the unit: in millimetres
    // it is 0.038 against 0.025, but in inches 0.001496 rounds to 0.001 and meets a zone of 0.001.
    const Case cases[] = {
        {"same digits pass", false, 0.01, 0.014, 0.01, kTolPass},
        {"next step fails", false, 0.01, 0.016, 0.01, kTolFail},
        {"0.0254 against 0.038 in mm", false, 0.001, 0.038, 0.0254, kTolFail},
        {"0.001 in against 0.0015 in", true, 0.001, 0.038, 0.0254, kTolPass},
        {"negative zone", false, 0.001, 0.001, -0.01, kTolFail},
        {"zero actual on zero zone", false, 0.001, 0.0, 0.0, kTolPass},
        {"actual not a number", false, 0.001, std::numeric_limits<double>::quiet_NaN(), 0.01, kTolFail},
    };
    for (const FormKind& kind : kFormKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ": " + c.name);
            // Both resolutions get the step of the row, so it applies whichever unit is switched
            // on. The display outlives a single row, so every row sets all three values and
            // inherits nothing from the one before.
            display().setInch(c.inch);
            display().setMmDisplayRes(c.step);
            display().setInchDisplayRes(c.step);
            std::unique_ptr<FormZoneTol> tol(kind.make(c.act, c.zone));
            // Building a tolerance judges nothing; the result appears only once evaluate() has
            // run, and getResult() then repeats what it returned.
            EXPECT_EQ(tol->getResult(), kTolNotEvaluated);
            EXPECT_EQ(tol->evaluate(), c.result);
            EXPECT_EQ(tol->getResult(), c.result);
        }
    }
}

// Circularity without a zone is unset and passes whatever its actual; the other three are never
// unset and pass by the comparison with the missing value.
TEST_F(FormTolTest, withoutAZoneCircularityPassesUncomparedTheOthersByComparison)
{
    for (const FormKind& kind : kFormKinds) {
        SCOPED_TRACE(kind.name);
        // The missing value is an ordinary number far above 5.0, so the classes that are never
        // unset compare 5.0 with it and pass.
        std::unique_ptr<FormZoneTol> tol(kind.make(5.0, kTolMissing));
        EXPECT_EQ(tol->isUnset(), kind.unsetWithoutZone);
        EXPECT_EQ(tol->isUnsetAt(0), kind.unsetWithoutZone);
        EXPECT_EQ(tol->values().form.zone, kTolMissing);
        EXPECT_EQ(tol->evaluate(), kTolPass);
        // Above the missing value only the unset kind still passes.
        tol->setAct(2 * kTolMissing);
        // The actual is now twice the missing value and exceeds the zone in a plain comparison.
        // This separates the two ways of passing, which looked the same in the first evaluation.
        EXPECT_EQ(tol->evaluate(), kind.unsetWithoutZone ? kTolPass : kTolFail);
    }
}

TEST_F(FormTolTest, eachKindAnswersItsCodesTextsAndFormGettersOnly)
{
    // The step decides the numbers read back below: 0.01234 shows as 0.012 and 0.0456 as 0.046.
    display().setMmDisplayRes(0.001);
    for (const FormKind& kind : kFormKinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<FormZoneTol> fresh(kind.make(0.0, 0.0));
        EXPECT_EQ(fresh->getZone(), 0.0) << "a new tolerance has the zone 0, not the missing value";
        std::unique_ptr<FormZoneTol> tol(kind.make(0.01234, 0.0456));
        EXPECT_EQ(tol->getToleranceType(), kind.type);
        EXPECT_EQ(tol->getToleranceGroup(), kind.group);
        EXPECT_EQ(narrow(tol->getNameText()), kind.text);
        EXPECT_EQ(narrow(tol->getAbbrevText()), kind.text);
        EXPECT_DOUBLE_EQ(tol->values().form.actual, 0.012);
        EXPECT_DOUBLE_EQ(tol->values().form.zone, 0.046);
        // Value sets that do not belong to a form tolerance answer the missing value, and the
        // reference text has a fixed placeholder, so a caller can read any set without asking for
        // the type first.
        EXPECT_EQ(tol->values().runout.actual, kTolMissing);
        EXPECT_EQ(tol->values().parallelism.zone, kTolMissing);
        EXPECT_EQ(tol->values().truePosition.actual, kTolMissing);
        EXPECT_STREQ(tol->values().runout.reference, "DNA");
        EXPECT_EQ(tol->getFeatureId(), 3);
    }
}

TEST_F(FormTolTest, aCopyKeepsTheActualAndTheResult)
{
    // 0.02 is beyond 0.01, so the copy has a failure to take over. A form tolerance hands on its
    // actual together with its result, unlike the orientation tolerances, whose copies start again
    // from an actual of 0.
    FormTol tol(3, 1, 0.02, 0.01);
    EXPECT_EQ(tol.evaluate(), kTolFail);
    FormTol copy(tol);
    EXPECT_DOUBLE_EQ(copy.getAct(), 0.02);
    EXPECT_EQ(copy.getResult(), kTolFail);
    FlatnessTol flat(4, 6, 0.5, 1.0);
    flat.evaluate();
    // Built on another feature, so the id 4 found after the assignment shows that the base values
    // were taken over too.
    FlatnessTol assigned(1, 6);
    assigned = flat;
    EXPECT_DOUBLE_EQ(assigned.getAct(), 0.5);
    EXPECT_EQ(assigned.getResult(), kTolPass);
    EXPECT_EQ(assigned.getFeatureId(), 4);
    assignToItself(assigned);
    EXPECT_DOUBLE_EQ(assigned.getZone(), 1.0);
}

// Values are held in millimetres as given: storing while the display shows inches and switching
// back shows the millimetre digits again.
TEST_F(FormTolTest, storedValuesDoNotDriftWhenTheDisplayUnitChanges)
{
    display().setMmDisplayRes(0.0001);
    display().setInchDisplayRes(0.0001);
    display().setInch(true);
    FormTol tol(3, 1);
    // In inches 0.0123 mm is about 0.000484, which rounds to 0.0005 in and reads back as 0.0127
    // mm. If that rounded value were what is stored, the copy would still show 0.0127 after the
    // switch to millimetres.
    tol.setActAndZone(0.0123, 0.0456);
    EXPECT_NEAR(tol.getAct(), 0.0127, 1e-12);  // 0.0005 in
    FormTol copy(tol);
    display().setInch(false);
    EXPECT_NEAR(copy.getAct(), 0.0123, 1e-12);
    EXPECT_NEAR(copy.getZone(), 0.0456, 1e-12);
}

TEST_F(FormTolTest, recordsRoundTripAndAreTakenOnlyWhenWholeAndOfTheirOwnKind)
{
    for (const FormKind& kind : kFormKinds) {
        SCOPED_TRACE(kind.name);
        // 0.125 and 0.25 are exact in binary, so the values can be compared with EXPECT_EQ after
        // the round trip. The evaluation gives the source a pass, which the unevaluated target can
        // get only from the record.
        std::unique_ptr<FormZoneTol> source(kind.make(0.125, 0.25));
        source->evaluate();
        std::unique_ptr<FormZoneTol> back(kind.make(0.0, 0.0));
        ASSERT_TRUE(roundTrip(*source, *back));
        EXPECT_EQ(back->getAct(), 0.125);
        EXPECT_EQ(back->getZone(), 0.25);
        EXPECT_EQ(back->getResult(), kTolPass);

        // The type and group come from the table row, so the record is valid for just the kind
        // under test.
        const Keys good = baseKeys(kind.type, kind.group) + Keys{{"m_act", f64(0.5)}, {"m_zone", f64(0.75)}};
        struct Case {
            const char* name;
            Keys keys;
            bool accepted;
        };
        const Case cases[] = {
            {"whole", good, true},
            {"without the zone", without(good, "m_zone"), false},
            {"actual of four bytes", with(good, "m_act", i32(1)), false},
            {"zone not finite", with(good, "m_zone", f64(std::numeric_limits<double>::infinity())), false},
            {"another kind's record", with(good, "m_toleranceType", i32(kTolTypeAngle)), false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // A fresh target for every record: after a refusal the zeros and feature 3 must still
            // be there, which shows that nothing was stored before the whole record had been
            // checked.
            std::unique_ptr<FormZoneTol> tol(kind.make(0.0, 0.0));
            EXPECT_EQ(readKeys(*tol, c.keys), c.accepted);
            EXPECT_EQ(tol->getAct(), c.accepted ? 0.5 : 0.0);
            EXPECT_EQ(tol->getZone(), c.accepted ? 0.75 : 0.0);
            EXPECT_EQ(tol->getFeatureId(), c.accepted ? 7 : 3);
        }
    }
}

// A saved feature's "toltype" builds the class of that code, ready for its record.
TEST_F(FormTolTest, theTypeCodesOfASavedFeatureBuildTheirOwnClasses)
{
    struct Case {
        int32_t type;
        std::function<bool(const CountPtr<Tol>&)> isClass;
    };
    // The codes need not match the order or number of the classes in kFormKinds; this table covers
    // position, orientation and runout classes as well.
    const Case cases[] = {
        {kTolTypeRfs, [](const CountPtr<Tol>& t) { return tolAs<RFSTol>(t) != nullptr; }},
        {kTolTypeBiDir2WithSize, [](const CountPtr<Tol>& t) { return tolAs<BiDir2WithSizeTol>(t) != nullptr; }},
        {kTolTypeRfsWithSize, [](const CountPtr<Tol>& t) { return tolAs<RFSWithSizeTol>(t) != nullptr; }},
        {kTolTypeMmc, [](const CountPtr<Tol>& t) { return tolAs<MMCTol>(t) != nullptr; }},
        {kTolTypeLmc, [](const CountPtr<Tol>& t) { return tolAs<LMCTol>(t) != nullptr; }},
        {kTolTypeConcentricity, [](const CountPtr<Tol>& t) { return tolAs<ConcentricityTol>(t) != nullptr; }},
        {kTolTypeCircularity, [](const CountPtr<Tol>& t) { return tolAs<FormTol>(t) != nullptr; }},
        {kTolTypeRunout, [](const CountPtr<Tol>& t) { return tolAs<RunoutTol>(t) != nullptr; }},
        {kTolTypeParallelism, [](const CountPtr<Tol>& t) { return tolAs<ParallelismTol>(t) != nullptr; }},
        {kTolTypePerpendicularity, [](const CountPtr<Tol>& t) { return tolAs<PerpendicularityTol>(t) != nullptr; }},
        {kTolTypeStraightness, [](const CountPtr<Tol>& t) { return tolAs<StraightnessTol>(t) != nullptr; }},
        {kTolTypeCylindricity, [](const CountPtr<Tol>& t) { return tolAs<CylindricityTol>(t) != nullptr; }},
        {kTolTypeFlatness, [](const CountPtr<Tol>& t) { return tolAs<FlatnessTol>(t) != nullptr; }},
        {kTolTypeCoplanarity, [](const CountPtr<Tol>& t) { return tolAs<CoplanarityTol>(t) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CountPtr<Tol> tol = createToleranceOfType(c.type, 4, 1);
        ASSERT_TRUE(tol.isValid());
        EXPECT_TRUE(c.isClass(tol));
        // The cast alone is not enough, because tolAs() also accepts a derived class; the type
        // code tells such classes apart.
        EXPECT_EQ(tol->getToleranceType(), c.type);
        EXPECT_EQ(tol->getFeatureId(), 4);
    }
    // Siblings, not kinds of circularity.
    EXPECT_EQ(tolAs<FormTol>(createToleranceOfType(kTolTypeFlatness, 4, 6)), nullptr);
    // A runout does pass as a FormTol, so code that casts to FormTol to find a circularity has to
    // check the type code as well.
    EXPECT_NE(tolAs<FormTol>(createToleranceOfType(kTolTypeRunout, 4, 1)), nullptr);
}

}  // namespace
