/*
 * Checks a tolerance made of an x, a y and a z part: how the parts' results combine, how each
 * coordinate's values are answered, how its record is stored and when a record is refused. The
 * tests build parts through one helper, hand them to the composite, and then evaluate it or send
 * it through a stream. The display settings are state shared with the tolerances: the step and
 * unit in force when a value is asked for decide its rounding, so the fixture sets a step before
 * each test and the last test switches units on purpose.
 */
#include "tolerances/core/BiDir2Tol.h"

#include "ToleranceFixture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using namespace toltest;

constexpr double kM = kTolMissing;

// Parts of nominal 10 and zones 0.05 / 0.1, judged in steps of 0.001 mm.
enum PartState { kPasses, kFails, kUnset };

BiDirTol part(int16_t axis, PartState state)
{
    const double actual = state == kFails ? 10.2 : 10.01;
    return BiDirTol(4, 7, axis, actual, 10.0, 0.05, state == kUnset ? kM : 0.1, 0);
}

class BiDir2TolTest : public ToleranceTest {
protected:
    void SetUp() override
    {
        ToleranceTest::SetUp();
        display().setMmDisplayRes(0.001);
    }
};

TEST_F(BiDir2TolTest, combinesThePartsAndAnswersWhichAreUnset)
{
    struct Case {
        const char* name;
        PartState x, y, z;
        int32_t result;
        bool unsetAll, unsetX, unsetY, unsetZ;
    };
    // One failing part fails the whole, while an unset part counts as passing, so a tolerance with
    // nothing set passes too.
    const Case cases[] = {
        {"x passes, y fails, z unset", kPasses, kFails, kUnset, kTolFail, false, false, false, true},
        {"all unset", kUnset, kUnset, kUnset, kTolPass, true, true, true, true},
        {"only z unset", kPasses, kPasses, kUnset, kTolPass, false, false, false, true},
        {"all pass", kPasses, kPasses, kPasses, kTolPass, false, false, false, false},
        {"z fails", kPasses, kPasses, kFails, kTolFail, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BiDir2Tol tol(4, 7, part(0, c.x), part(1, c.y), part(2, c.z), 3);
        EXPECT_EQ(tol.evaluate(), c.result);
        EXPECT_EQ(tol.getResult(), c.result);
        // Stays false even in the row where all three parts are unset; index -1 is the way to ask
        // that question.
        EXPECT_FALSE(tol.isUnset());
        EXPECT_EQ(tol.isUnsetAt(-1), c.unsetAll);
        EXPECT_EQ(tol.isUnsetAt(0), c.unsetX);
        EXPECT_EQ(tol.isUnsetAt(1), c.unsetY);
        EXPECT_EQ(tol.isUnsetAt(2), c.unsetZ);
        // Indexes outside -1 to 2 name no part and answer false.
        EXPECT_FALSE(tol.isUnsetAt(3));
        EXPECT_FALSE(tol.isUnsetAt(-2));
        // Each part keeps its own result.
        EXPECT_EQ(tol.getYTol().getResult(), c.y == kFails ? kTolFail : kTolPass);
    }
}

TEST_F(BiDir2TolTest, answersEachCoordinateFromItsPart)
{
    // The y part has both zones but no nominal, so nothing that is measured from the nominal can
    // be answered for it.
    BiDirTol y(4, 7, 1, 20.03, kM, 0.05, 0.1, 0);
    BiDir2Tol tol(4, 7, part(0, kPasses), y, BiDirTol(4, 7, 2, 29.99, 30.0, 0.02, 0.03, 0), 2);
    EXPECT_EQ(tol.getToleranceType(), kTolTypeBiDir2);
    EXPECT_EQ(tol.getToleranceGroup(), kTolGroupPosition);
    EXPECT_EQ(tol.getProjection(), 2);
    EXPECT_EQ(narrow(tol.getNameText()), "Bidirectional");
    EXPECT_EQ(narrow(tol.getAbbrevText()), "BiDir");
    EXPECT_NEAR(tol.values().x.nominal, 10.0, 1e-12);
    EXPECT_NEAR(tol.values().x.actual, 10.01, 1e-12);
    EXPECT_NEAR(tol.values().x.deviation, 0.01, 1e-12);
    // The lower zone is subtracted from the nominal and the upper one added: 10.0 - 0.05 = 9.95
    // and 10.0 + 0.1 = 10.1.
    EXPECT_NEAR(tol.values().x.lower, 9.95, 1e-12);
    EXPECT_NEAR(tol.values().x.upper, 10.1, 1e-12);
    EXPECT_EQ(tol.values().y.nominal, kM);
    EXPECT_EQ(tol.values().y.deviation, kM);  // zones set, nominal missing
    EXPECT_EQ(tol.values().y.upper, kM);
    // The actual needs neither nominal nor zones, so it is still answered.
    EXPECT_NEAR(tol.values().y.actual, 20.03, 1e-12);
    // The deviation is actual minus nominal and keeps its sign: 29.99 - 30.0 = -0.01.
    EXPECT_NEAR(tol.values().z.deviation, -0.01, 1e-12);
    EXPECT_NEAR(tol.values().z.lower, 29.98, 1e-12);
    EXPECT_NEAR(tol.values().z.upper, 30.03, 1e-12);
    EXPECT_EQ(tol.values().angle.nominal, kM);

    BiDir2Tol copy(tol);
    EXPECT_EQ(copy.getProjection(), 2);
    EXPECT_NEAR(copy.values().z.nominal, 30.0, 1e-12);
    // Assigning an object to itself must leave the parts intact.
    assignToItself(tol);
    EXPECT_NEAR(tol.values().z.nominal, 30.0, 1e-12);
}

// Two tolerances framed as a feature frames its tolerances, read back as the feature reader does:
// the class made from "toltype", then its record.
TEST_F(BiDir2TolTest, recordsRoundTripInOneListAndComeBackInTheOrderWritten)
{
    // Only this one is evaluated before writing, so the two records carry different results: a
    // stored failure and "not evaluated".
    BiDir2Tol first(4, 7, part(0, kPasses), part(1, kFails), part(2, kUnset), 1);
    first.evaluate();
    // 1.25, 0.125 and 0.5 have exact binary forms, so the limits 1.125 and 1.75 can be compared
    // without a margin further down.
    BiDir2Tol second(4, 7, BiDirTol(4, 7, 0, 1.5, 1.25, 0.125, 0.5, 0), part(1, kUnset), part(2, kPasses), 3);
    Bytes bytes = writeStream([&](TokenFile& f) {
        TokenScope scope(f, "Feature");
        EXPECT_TRUE(f.writeInt("numtols", int32_t(2)));
        for (const BiDir2Tol* tol : {&first, &second}) {
            EXPECT_TRUE(f.writeInt("toltype", tol->getToleranceType()));
            EXPECT_TRUE(tol->write(f));
        }
        // A field after the list shows whether reading the records leaves the reader in the right
        // place for what follows.
        EXPECT_TRUE(f.writeInt("curtoltype", second.getToleranceType()));
    });

    TokenFile file;
    ASSERT_TRUE(openStream(file, bytes));
    TokenScope scope(file, "Feature");
    ASSERT_TRUE(scope.entered());
    int32_t count = 0, type = 0;
    ASSERT_TRUE(file.readInt("numtols", count, 0));
    ASSERT_EQ(count, 2);
    // Ids 0 and 15 differ from the written 4 and 7, so the checks below can be met only by values
    // from the record.
    BiDir2Tol readFirst(0, 15), readSecond(0, 15);
    for (BiDir2Tol* tol : {&readFirst, &readSecond}) {
        ASSERT_TRUE(file.readInt("toltype", type, 0));
        EXPECT_EQ(type, kTolTypeBiDir2);
        EXPECT_TRUE(tol->read(file));
    }
    ASSERT_TRUE(file.readInt("curtoltype", type, 0));
    // Released while the file is still open; left to its destructor, the scope would end after
    // close().
    scope.release();
    file.close();

    EXPECT_EQ(readFirst.getProjection(), 1);
    // Nothing has been evaluated since reading, so this failure comes from the record.
    EXPECT_EQ(readFirst.getResult(), kTolFail);
    EXPECT_EQ(readFirst.getFeatureId(), 4);
    EXPECT_EQ(readFirst.getFeatureType(), 7);
    EXPECT_EQ(readFirst.getYTol().getResult(), kTolFail);
    EXPECT_EQ(readFirst.getYTol().getAxisId(), 1);
    EXPECT_TRUE(readFirst.isUnsetAt(2));
    EXPECT_NEAR(readFirst.values().y.actual, 10.2, 1e-12);
    EXPECT_EQ(readSecond.getProjection(), 3);
    EXPECT_EQ(readSecond.getResult(), kTolNotEvaluated);
    EXPECT_EQ(readSecond.values().x.nominal, 1.25);
    EXPECT_EQ(readSecond.values().x.lower, 1.125);
    EXPECT_EQ(readSecond.values().x.upper, 1.75);
    EXPECT_TRUE(readSecond.isUnsetAt(1));
    // x is 1.5 within 1.125 to 1.75, y is unset and z is 10.01 within 9.95 to 10.1, so the whole
    // passes.
    EXPECT_EQ(readSecond.evaluate(), kTolPass);
}

TEST_F(BiDir2TolTest, aRecordIsTakenOnlyWhenAllOfItIsSound)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const Keys good = baseKeys(kTolTypeBiDir2, kTolGroupPosition) + partKeys(10.01, 10.0, 0.05, 0.1, 0) +
                      partKeys(20.0, 20.0, 0.05, 0.1, 1) + partKeys(30.0, 30.0, 0.05, 0.1, 2) +
                      Keys{{"m_feat_projection", i32(2)}};
    // Keys 0-6 are the base, then twelve per part: x from 7, y from 19, z from 31.
    struct Case {
        const char* name;
        Keys keys;
        bool accepted;
        int32_t projection;
    };
    // A projection may be 0 to 4 and reads as 0 when its key is absent, but a value outside that
    // range or of another width refuses the record. The parts repeat the same key names, so a
    // fault in one part is placed by index: 31 + 9 is key 40, the lower zone of z.
    const Case cases[] = {
        {"whole record", good, true, 2},
        {"without projection", without(good, "m_feat_projection"), true, 0},
        {"projection 4", with(good, "m_feat_projection", i32(4)), true, 4},
        // A true position record behind "toltype" 1.
        {"claims type 5", with(good, "m_toleranceType", i32(kTolTypeRfs)), false, 0},
        {"claims group 1", with(good, "m_toleranceGroup", i32(kTolGroupConcentricity)), false, 0},
        {"projection 5", with(good, "m_feat_projection", i32(5)), false, 0},
        {"projection -1", with(good, "m_feat_projection", i32(-1)), false, 0},
        {"projection of two bytes", with(good, "m_feat_projection", i16(2)), false, 0},
        {"z part's lower zone not finite", withAt(good, 31 + 9, f64(kNaN)), false, 0},
        {"y part of another type", withAt(good, 19, i32(kTolTypeAngle)), false, 0},
        {"y part's result out of range", withAt(good, 19 + 2, i32(7)), false, 0},
        {"z part missing", Keys(good.begin(), good.begin() + 7 + 24) + Keys{{"m_feat_projection", i32(2)}}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Feature id 1 differs from the 7 in the record, which shows whether the base keys were
        // taken.
        BiDir2Tol tol(1, 5);
        EXPECT_EQ(readKeys(tol, c.keys), c.accepted);
        EXPECT_EQ(tol.getProjection(), c.projection);
        // The type belongs to the object and does not change, even when the record claims another.
        EXPECT_EQ(tol.getToleranceType(), kTolTypeBiDir2);
        // Nothing of a refused record is taken, not even the parts read before the fault.
        EXPECT_EQ(tol.getFeatureId(), c.accepted ? 7 : 1);
        EXPECT_EQ(tol.values().x.nominal, c.accepted ? 10.0 : 0.0);
        EXPECT_EQ(tol.getResult(), c.accepted ? kTolPass : kTolNotEvaluated);
    }
}

// A nominal stored in millimetres keeps its value through inch display: only what is shown is in
// inch steps. Rounding at the store would keep 0.00508 mm and show 0.0051 mm back in millimetres.
TEST_F(BiDir2TolTest, storedNominalsDoNotDriftWhenTheDisplayUnitChanges)
{
    struct Case {
        const char* name;
        // Runs while the display is in inches, between the two switches of the unit.
        std::function<void(BiDir2Tol&)> inInch;
    };
    const Case cases[] = {
        {"parts copied out and set back",
         [](BiDir2Tol& tol) { tol.setValues(tol.getXTol(), tol.getYTol(), tol.getZTol(), tol.getProjection()); }},
        {"part stored again",
         [](BiDir2Tol& tol) {
             BiDirTol x = tol.getXTol();
             // Numbers passed in are millimetres even though the display is in inches.
             x.setValues(x.getAxisId(), 0.0, 0.0050, 0.001, 0.001, 0);
             tol.setValues(x, tol.getYTol(), tol.getZTol(), tol.getProjection());
         }},
        {"part given by limits",
         [](BiDir2Tol& tol) {
             BiDirTol x = tol.getXTol();
             // The final 1 marks the two numbers as limits; 0.0040 and 0.0060 around 0.0050 give
             // zones of 0.001 each.
             x.setValues(x.getAxisId(), 0.0, 0.0050, 0.0040, 0.0060, 1);
             tol.setValues(x, tol.getYTol(), tol.getZTol(), tol.getProjection());
         }},
        {"record written and read",
         [](BiDir2Tol& tol) {
             BiDir2Tol copy(0, 15);
             // A failed assertion leaves just this lambda, so the assignment is skipped and the
             // checks after it still run.
             ASSERT_TRUE(roundTrip(tol, copy));
             tol = copy;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        display().setInch(false);
        display().setMmDisplayRes(0.0001);
        display().setInchDisplayRes(0.00001);
        BiDir2Tol tol(4, 7, BiDirTol(4, 7, 0, 0.0, 0.0050, 0.001, 0.001, 0), part(1, kUnset), part(2, kUnset), 3);
        // Switched after construction, so the part was built under millimetre display and is
        // handled under inch display.
        display().setInch(true);
        c.inInch(tol);
        // 0.0050 mm is about 0.000197 in, which rounds to 20 steps of 0.00001 in; the answer is
        // given in millimetres, 0.00020 * 25.4 = 0.00508.
        EXPECT_NEAR(tol.values().x.nominal, 0.00508, 1e-12);  // 0.00020 in
        display().setInch(false);
        EXPECT_NEAR(tol.values().x.nominal, 0.0050, 1e-12);
        EXPECT_NEAR(tol.values().x.lower, 0.0040, 1e-12);
        EXPECT_NEAR(tol.values().x.upper, 0.0060, 1e-12);
    }
}

}  // namespace
