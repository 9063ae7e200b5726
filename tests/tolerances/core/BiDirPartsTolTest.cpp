/*
 * Checks the tolerances built from three axis parts plus a length, and from those plus a width, in
 * their position and distance kinds. Static helpers make set and unset parts and join them into a
 * slot or a distance tolerance, which the tests then evaluate, query, copy or write. Evaluation
 * stores a result in each part and in the whole, and a record carries these results, so a
 * tolerance read back answers them without being evaluated again. Both classes share a base
 * through which their common parts can be read.
 */
#include "ToleranceFixture.h"

#include "support/TestSupport.h"
#include "tolerances/core/BiDirPartsTol.h"
#include "tolerances/core/ToleranceKinds.h"

namespace {

using namespace toltest;

class BiDirPartsTolTest : public ToleranceTest {
protected:
    // The actual comes before the nominal, and the last two numbers are zones around the nominal,
    // as the final 0 says.
    static BiDirTol part(int16_t axis, double act, double nom, double lower, double upper)
    {
        return BiDirTol(3, 11, axis, act, nom, lower, upper, 0);
    }
    // The nominal equals the actual and both zones are missing, so the part sets no limits and
    // passes whatever it measures.
    static BiDirTol unset(int16_t axis, double act) { return part(axis, act, act, kTolMissing, kTolMissing); }
    // A slot's tolerance: position, length and width within their zones unless told otherwise.
    static BiDir4Tol slot(const BiDirTol& width)
    {
        // z is left unset, so tests of a slot always cover a mix of set and unset parts.
        return BiDir4Tol(3, 11, part(0, 1.0, 1.0, 0.1, 0.1), part(1, 2.0, 2.0, 0.1, 0.1), unset(2, 0.0),
                         part(7, 30.0, 30.0, 0.1, 0.1), width, kTolTypeBiDir4, kTolGroupPosition, 3);
    }
    // Has no width part, and its projection is 1, which the record test relies on to see that a
    // refused record changed nothing.
    static BiDir3Tol distance(const BiDirTol& length)
    {
        return BiDir3Tol(3, 11, part(0, 1.0, 1.0, 0.1, 0.1), part(1, 2.0, 2.0, 0.1, 0.1), unset(2, 0.0), length,
                         kTolTypeBiDir3Distance, kTolGroupDistance, 1);
    }
};

TEST_F(BiDirPartsTolTest, combinesThePartsResults)
{
    // X, Y and length passing, Z unset: pass.
    BiDir3Tol passing = distance(part(5, 20.0, 20.0, 0.1, 0.1));
    EXPECT_EQ(passing.evaluate(), kTolPass);
    EXPECT_EQ(passing.getResult(), kTolPass);
    // A failing width alone fails the whole, each part keeping its own result.
    BiDir4Tol failing = slot(part(8, 10.2, 10.0, 0.1, 0.1));
    // The width is 10.2 against an upper limit of 10.1, the only part outside its limits.
    EXPECT_EQ(failing.evaluate(), kTolFail);
    EXPECT_EQ(failing.getWidthTol().getResult(), kTolFail);
    EXPECT_EQ(failing.getLengthTol().getResult(), kTolPass);
    // Fresh: nominals equal to actuals, zones missing.
    BiDir4Tol fresh(3, 11, unset(0, 1.0), unset(1, 2.0), unset(2, 3.0), unset(7, 30.0), unset(8, 10.0), kTolTypeBiDir4,
                    kTolGroupPosition, 3);
    // Construction does not judge anything; the result stays "not evaluated" until evaluate()
    // runs, which then passes because no part has limits.
    EXPECT_EQ(fresh.getResult(), kTolNotEvaluated);
    EXPECT_EQ(fresh.evaluate(), kTolPass);
}

TEST_F(BiDirPartsTolTest, answersTheGettersFromTheirParts)
{
    BiDir4Tol four = slot(part(8, 10.05, 10.0, 0.1, 0.2));
    // xDist answers from the same x part as x does.
    EXPECT_DOUBLE_EQ(four.values().xDist.nominal, four.values().x.nominal);
    EXPECT_DOUBLE_EQ(four.values().length.nominal, 30.0);
    EXPECT_DOUBLE_EQ(four.values().width.nominal, 10.0);
    EXPECT_DOUBLE_EQ(four.values().width.upper, 10.2);
    EXPECT_DOUBLE_EQ(four.values().width.lower, 9.9);
    // 10.05 - 10.0 = 0.05, with the unequal zones 0.1 and 0.2 giving the limits 9.9 and 10.2.
    EXPECT_NEAR(four.values().width.deviation, 0.05, 1e-12);
    EXPECT_DOUBLE_EQ(four.values().length.actual, 30.0);
    EXPECT_DOUBLE_EQ(four.values().x.upper, 1.1);
    EXPECT_DOUBLE_EQ(four.values().z.upper, kTolMissing);
    EXPECT_DOUBLE_EQ(four.values().lDist.nominal, 30.0);
    EXPECT_EQ(four.getProjection(), 3);

    BiDir3Tol three = distance(part(5, 20.0, 20.5, 0.1, 0.1));
    // This tolerance leaves length and width missing and answers its length part through lDist
    // alone, whereas the slot above answers it through both length and lDist.
    EXPECT_DOUBLE_EQ(three.values().length.nominal, kTolMissing);
    EXPECT_DOUBLE_EQ(three.values().width.actual, kTolMissing);
    EXPECT_DOUBLE_EQ(three.values().lDist.nominal, 20.5);
    EXPECT_DOUBLE_EQ(three.values().lDist.deviation, -0.5);
    EXPECT_DOUBLE_EQ(three.values().xDist.nominal, three.values().x.nominal);
    EXPECT_DOUBLE_EQ(three.values().angle.nominal, kTolMissing);
    EXPECT_FALSE(three.isUnset());

    // Which parts hold a tolerance: one part, all of them, nothing past the parts.
    EXPECT_TRUE(four.isUnsetAt(2));
    // Index 4 is the width, which is set here; 5 is past the parts. Index -1 is false because not
    // all parts are unset.
    EXPECT_FALSE(four.isUnsetAt(4));
    EXPECT_FALSE(four.isUnsetAt(5));
    EXPECT_FALSE(four.isUnsetAt(-1));
    // False for another reason than above: with four parts the last index is 3, so 4 names
    // nothing.
    EXPECT_FALSE(three.isUnsetAt(4));
    EXPECT_TRUE(three.isUnsetAt(2));
    BiDir3Tol none(3, 11, unset(0, 1.0), unset(1, 1.0), unset(2, 1.0), unset(5, 1.0), kTolTypeBiDir3, kTolGroupPosition,
                   3);
    EXPECT_TRUE(none.isUnsetAt(-1));
    // An index past the parts stays false even when all the parts are unset.
    EXPECT_FALSE(none.isUnsetAt(4));
}

TEST_F(BiDirPartsTolTest, theLengthPartsAxisNamesTheTolerance)
{
    struct Case {
        int16_t lengthAxis;
        const char* name;
        const char* abbrev;
    };
    // Length axis 5 gives "Width"; 7 and 0 give the general name.
    for (const Case& c :
         {Case{5, "Width", "Width"}, Case{7, "Bidirectional", "BiDir"}, Case{0, "Bidirectional", "BiDir"}}) {
        SCOPED_TRACE(c.lengthAxis);
        BiDir3Tol three = distance(unset(c.lengthAxis, 1.0));
        // This one has a width part on axis 8 as well, yet its name still follows the axis of the
        // length part.
        BiDir4Tol four(3, 11, unset(0, 1), unset(1, 1), unset(2, 1), unset(c.lengthAxis, 1), unset(8, 1),
                       kTolTypeBiDir4Distance, kTolGroupDistance, 0);
        EXPECT_EQ(narrow(three.getNameText()), c.name);
        EXPECT_EQ(narrow(three.getAbbrevText()), c.abbrev);
        EXPECT_EQ(narrow(four.getNameText()), c.name);
        EXPECT_EQ(narrow(four.getAbbrevText()), c.abbrev);
    }
}

// Each code builds its class with its own group, ready for the record of a saved feature.
TEST_F(BiDirPartsTolTest, recordsRoundTripThroughTheClassOfTheirTypeCode)
{
    struct Case {
        int32_t type;
        ToleranceGroup group;
        bool four;
    };
    for (const Case& c : {Case{3, kTolGroupPosition, false}, Case{4, kTolGroupPosition, true},
                          Case{16, kTolGroupDistance, false}, Case{17, kTolGroupDistance, true}}) {
        SCOPED_TRACE(c.type);
        CountPtr<Tol> made = createToleranceOfType(c.type, 3, 11);
        ASSERT_TRUE(made.isValid());
        EXPECT_EQ(made->getToleranceType(), c.type);
        EXPECT_EQ(made->getToleranceGroup(), c.group);
        // The two classes are told apart by cast: neither counts as the other, so exactly one of
        // these casts succeeds.
        EXPECT_EQ(tolAs<BiDir4Tol>(made) != nullptr, c.four);
        EXPECT_EQ(tolAs<BiDir3Tol>(made) != nullptr, !c.four);
        // x passes, 1.5 within 0.75 to 1.75. y fails, -2.0 being above -2.5 + 0.2 = -2.3. z has no
        // nominal and so passes, and the length, 30 within 28 to 31, passes. The whole therefore
        // fails, whichever class is built.
        const BiDirTol parts[5] = {part(0, 1.5, 1.0, 0.25, 0.75), part(1, -2.0, -2.5, 0.1, 0.2),
                                   part(2, 3.0, kTolMissing, kTolMissing, 0.3), part(7, 30.0, 29.0, 1.0, 2.0),
                                   part(8, 10.0, 10.0, 0.1, 0.1)};
        if (c.four) {
            BiDir4Tol source(3, 11, parts[0], parts[1], parts[2], parts[3], parts[4], c.type, c.group, 2);
            // Evaluated before writing so that the results of the parts and of the whole are in
            // the record.
            source.evaluate();
            ASSERT_TRUE(roundTrip(source, *made));
        } else {
            BiDir3Tol source(3, 11, parts[0], parts[1], parts[2], parts[3], c.type, c.group, 2);
            source.evaluate();
            ASSERT_TRUE(roundTrip(source, *made));
        }
        // The shared base gives x, y, z and length for both classes, so one loop can compare them.
        auto* composite = tolAs<BiDirPartsTol>(made);
        ASSERT_NE(composite, nullptr);
        EXPECT_EQ(made->getProjection(), 2);
        EXPECT_EQ(made->getResult(), kTolFail);
        const BiDirTol read[4] = {composite->getXTol(), composite->getYTol(), composite->getZTol(),
                                  composite->getLengthTol()};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(read[i].getAxisId(), parts[i].getAxisId());
            EXPECT_DOUBLE_EQ(read[i].storedAct(), parts[i].storedAct());
            EXPECT_DOUBLE_EQ(read[i].storedNom(), parts[i].storedNom());
            EXPECT_DOUBLE_EQ(read[i].storedLowerZone(), parts[i].storedLowerZone());
            EXPECT_DOUBLE_EQ(read[i].storedUpperZone(), parts[i].storedUpperZone());
        }
        // made itself was never evaluated, so these part results were read from the record.
        EXPECT_EQ(read[0].getResult(), kTolPass);
        EXPECT_EQ(read[1].getResult(), kTolFail);
        if (c.four) {
            // The loop above stops at the length, so the fifth part is compared here.
            EXPECT_EQ(tolAs<BiDir4Tol>(made)->getWidthTol().getAxisId(), 8);
            EXPECT_DOUBLE_EQ(tolAs<BiDir4Tol>(made)->getWidthTol().storedUpperZone(), 0.1);
        }
    }
}

TEST_F(BiDirPartsTolTest, aRecordIsTakenOnlyWhenAllOfItIsSound)
{
    const Keys parts = partKeys(1, 1, 0.1, 0.1, 0) + partKeys(2, 2, 0.1, 0.1, 1) + partKeys(3, 3, 0.1, 0.1, 2) +
                       partKeys(20, 20, 0.1, 0.1, 5);
    // Type 16 with group 8 is the pair that the target from distance() accepts; type 3 with group
    // 0 is refused below.
    const Keys good = baseKeys(16, 8) + parts + Keys{{"m_projection", i32(3)}};
    struct Case {
        const char* what;
        Keys keys;
        bool ok;
        int32_t projection;
    };
    // Three of the faulty records leave out the projection, which is allowed, so they are refused
    // for the fault they name. The part of another type stands before four sound ones, so it is
    // read in the place of x.
    const Case cases[] = {
        {"whole record", good, true, 3},
        {"no projection reads as 0", baseKeys(16, 8) + parts, true, 0},
        {"projection out of range", with(good, "m_projection", i32(5)), false, 1},
        {"negative projection", with(good, "m_projection", i32(-1)), false, 1},
        {"a part missing", baseKeys(16, 8) + partKeys(1, 1, 0.1, 0.1, 0) + Keys{{"m_projection", i32(3)}}, false, 1},
        {"a part of another type", baseKeys(16, 8) + partKeys(1, 1, 0.1, 0.1, 0, 1, 1) + parts, false, 1},
        {"a position record behind code 16", baseKeys(3, 0) + parts, false, 1},
        {"a value not finite", baseKeys(16, 8) + with(parts, "m_nom", f64(std::nan(""))), false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts with values unlike those in the records, length 9.0 and projection 1, so that
        // anything taken from a refused record would show.
        BiDir3Tol target = distance(part(5, 9.0, 9.0, 0.5, 0.5));
        EXPECT_EQ(readKeys(target, c.keys), c.ok);
        EXPECT_EQ(target.getProjection(), c.projection);
        // Nothing of a refused record is taken.
        EXPECT_DOUBLE_EQ(target.getLengthTol().storedNom(), c.ok ? 20.0 : 9.0);
    }
}

TEST_F(BiDirPartsTolTest, setValuesCopiesThePartsAndTheProjectionWithoutEvaluating)
{
    BiDir4Tol four(3, 11, kTolTypeBiDir4, kTolGroupPosition);
    BiDirTol width = part(8, 10.5, 10.0, 0.1, 0.1);
    // Judged on its own first: 10.5 is above 10.1, so the part carries a failure into setValues().
    width.evaluate();
    four.setValues(unset(0, 1), unset(1, 2), unset(2, 3), unset(7, 4), width, 1);
    // The whole does not derive a result from its parts' results; it stays "not evaluated"
    // although the width already failed.
    EXPECT_EQ(four.getResult(), kTolNotEvaluated);
    EXPECT_EQ(four.getWidthTol().getResult(), kTolFail);
    EXPECT_EQ(four.getProjection(), 1);
    BiDir4Tol copy(four);
    EXPECT_DOUBLE_EQ(copy.values().width.actual, 10.5);
    assignToItself(copy);
    EXPECT_EQ(copy.getProjection(), 1);
}

}  // namespace
