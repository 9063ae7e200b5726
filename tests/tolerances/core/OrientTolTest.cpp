#include "tolerances/core/OrientTol.h"

#include "ReferenceFixture.h"
#include "geometry/core/MathSlot.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace toltest;

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// A point at the given length and angle from the X axis in the plane z = 0, so a line from the
// origin to it has that angle to a reference along X.
PosVec polar(double length, double degrees)
{
    return PosVec(length * std::cos(degrees * kDegree), length * std::sin(degrees * kDegree), 0.0);
}

// Points without tips: the position and a probing direction.
std::vector<Touch> touches(std::initializer_list<PosVec> positions, const UnitVec& direction = UnitVec(0, 0, 1))
{
    std::vector<Touch> out;
    for (const PosVec& p : positions)
        out.push_back({p, direction, 0.0});
    return out;
}

class OrientTolTest : public ReferenceTest {};

// A constructed line in space (no points) is judged from its ends: along the reference for
// perpendicularity to a line, across it for parallelism; against a plane the other way round.
TEST_F(OrientTolTest, aLineInSpaceIsJudgedFromItsEnds)
{
    add(1, kLine, 0, line(PosVec(0, 0, 0), PosVec(100, 0, 0)));
    add(2, kPlane, 0, plane(PosVec(0, 0, 0), UnitVec(0, 0, 1)));
    struct Case {
        const char* name;
        int32_t reference;
        PosVec end;
        double perpendicularity, parallelism;
    };
    const Case cases[] = {
        {"89.9 degrees to a line", 1, polar(50, 89.9), 0.0873, 49.9999},
        {"0.1 degrees to a line", 1, polar(50, 0.1), 49.9999, 0.0873},
        {"0.1 degrees off a plane's normal", 2, PosVec(0, 50 * std::sin(0.1 * kDegree), 50 * std::cos(0.1 * kDegree)),
         0.0873, 49.9999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        add(5, kLine, 0, line(PosVec(0, 0, 0), c.end));
        PerpendicularityTol perpendicularity(5, 5, 1.0, 0, uint16_t(c.reference));
        ParallelismTol parallelism(5, 5, 1.0, 0, uint16_t(c.reference));
        // The verdict is derived from the expected width and the zone of 1.0, so a row needs no
        // separate result.
        EXPECT_EQ(perpendicularity.evaluate(), c.perpendicularity <= 1.0 ? kTolPass : kTolFail);
        EXPECT_EQ(parallelism.evaluate(), c.parallelism <= 1.0 ? kTolPass : kTolFail);
        // The table holds four decimals but the check allows just 1e-12, which works because the
        // actual is read back rounded to the display step.
        EXPECT_NEAR(perpendicularity.values().perpendicularity.actual, c.perpendicularity, 1e-12);
        EXPECT_NEAR(parallelism.values().parallelism.actual, c.parallelism, 1e-12);
    }
}

// Between two planes the width is the spread of the feature's points along its normal turned
// into the reference plane; planes within about 8 degrees of parallel have none.
TEST_F(OrientTolTest, planesNearlyParallelFailBeforeAWidthIsComputed)
{
    add(1, kPlane, 0, plane(PosVec(0, 0, 0), UnitVec(0, 0, 1)));
    // Puts a plane with the given angle to the reference under id 5. The four points lie in it:
    // (0, 10c, -10s) is at right angles to the normal (0, s, c).
    auto tilted = [&](double degrees) {
        const double c = std::cos(degrees * kDegree), s = std::sin(degrees * kDegree);
        add(5, kPlane, 0, plane(PosVec(0, 0, 0), UnitVec(0, s, c)), 4,
            touches({PosVec(0, 0, 0), PosVec(10, 0, 0), PosVec(0, 10 * c, -10 * s), PosVec(10, 10 * c, -10 * s)}));
    };
    // The zone of 100 is far wider than the points, so a failure below can come only from the
    // angle being too small. One object serves both evaluations, since the second must find the
    // actual of the first.
    PerpendicularityTol tol(5, 6, 100.0, 0, 1);
    tilted(9.0);
    EXPECT_EQ(tol.evaluate(), kTolPass);
    // The normal turned into the reference plane points along Y, and the points span 10 * cos(9°)
    // = 9.8769 in that direction.
    EXPECT_NEAR(tol.getAct(), 9.8769, 1e-12);
    tilted(8.0);
    EXPECT_EQ(tol.evaluate(), kTolFail);
    // At 8 degrees the spread would have been 10 * cos(8°) = 9.9027, so the unchanged value shows
    // that no width was stored.
    EXPECT_NEAR(tol.getAct(), 9.8769, 1e-12) << "a failure keeps the last actual";
}

// Every point is moved by its tip radius to the side the first point was probed from; points
// without a tip stay where they are.
TEST_F(OrientTolTest, tipsMoveEveryPointToTheFirstPointsSide)
{
    add(1, kPlane, 0, plane(PosVec(0, 0, 0), UnitVec(0, 0, 1)));
    // The first point was probed along -Z, so the two points with tips move down by 2 to -2 and
    // -1.5, while the third stays at 0.2. The spread is 0.2 - (-2) = 2.2. Moving them up instead
    // would give 2.3, and moving each along its own direction 4.5.
    add(5, kPlane, 0, plane(PosVec(0, 0, 0), UnitVec(0, 0, 1)), 3,
        {{PosVec(0, 0, 0), UnitVec(0, 0, -1), 2.0},
         {PosVec(5, 0, 0.5), UnitVec(0, 0, 1), 2.0},
         {PosVec(0, 5, 0.2), UnitVec(0, 0, 1), 0.0}});
    CoplanarityTol tol(5, 6, 10.0, 0, 1);
    EXPECT_EQ(tol.evaluate(), kTolPass);
    EXPECT_NEAR(tol.values().parallelism.actual, 2.2, 1e-12);
}

// A line measured in a plane: perpendicularity is its points' extent along the reference,
// parallelism across it within the plane; equal tips cannot change a spread, mixed ones do.
TEST_F(OrientTolTest, aLineMeasuredInAPlaneIsJudgedByTheSpreadOfItsPoints)
{
    // The reference runs along X in the same projection as the measured line, so perpendicularity
    // reads the spread in x and parallelism the spread in y.
    add(1, kLine, 3, line(PosVec(0, 0, 0), PosVec(100, 0, 0)));
    const UnitVec up(0, 1, 0);
    struct Case {
        const char* name;
        std::vector<Touch> points;
        double perpendicularity, parallelism;
    };
    // In the wavy row x runs from 2.999 to 3.002, a width of 0.003. Equal tips lift every y by 1
    // and leave the spread at 0.003. With mixed tips the heights become 1, 0.502 and 0.999, so the
    // spread is 1 - 0.502 = 0.498. A single point has no spread, so both widths are 0.
    const Case cases[] = {
        {"ideal across the reference",
         {{PosVec(3, 0, 0), up, 0}, {PosVec(3, 5, 0), up, 0}, {PosVec(3, 10, 0), up, 0}},
         0.0,
         10.0},
        {"wavy across it",
         {{PosVec(3, 0, 0), up, 0}, {PosVec(3.002, 5, 0), up, 0}, {PosVec(2.999, 10, 0), up, 0}},
         0.003,
         10.0},
        {"along it with equal tips",
         {{PosVec(0, 0, 0), up, 1}, {PosVec(5, 0.002, 0), up, 1}, {PosVec(10, -0.001, 0), up, 1}},
         10.0,
         0.003},
        {"along it with mixed tips",
         {{PosVec(0, 0, 0), up, 1}, {PosVec(5, 0.002, 0), up, 0.5}, {PosVec(10, -0.001, 0), up, 1}},
         10.0,
         0.498},
        {"one point", {{PosVec(3, 0, 0), up, 1}}, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The line's own ends run along Y in every row, even where the points run along X. A width
        // taken from the ends would be the same in all rows, so the differing results show that
        // the points are used.
        add(5, kLine, 3, line(PosVec(0, 0, 0), PosVec(0, 10, 0)), int32_t(c.points.size()), c.points);
        // The zone of 100 lets every width pass, which leaves the actual as the thing under test.
        PerpendicularityTol perpendicularity(5, 5, 100.0, 0, 1);
        ParallelismTol parallelism(5, 5, 100.0, 0, 1);
        EXPECT_EQ(perpendicularity.evaluate(), kTolPass);
        EXPECT_EQ(parallelism.evaluate(), kTolPass);
        EXPECT_NEAR(perpendicularity.getAct(), c.perpendicularity, 1e-12);
        EXPECT_NEAR(parallelism.getAct(), c.parallelism, 1e-12);
    }
}

// A reference id of no feature: a datum feature stands in (the primary in space and for
// coplanarity, the secondary in a plane) unless it is missing or newer than the feature.
TEST_F(OrientTolTest, aDatumFeatureStandsInForAReferenceThatIsGone)
{
    // Ids stand for age here: 1 to 3 are older than the judged features 5, 6 and 7, and 9 is newer
    // than all of them.
    add(1, kLine, 0, line(PosVec(0, 0, 0), PosVec(100, 0, 0)));
    add(2, kLine, 3, line(PosVec(0, 0, 0), PosVec(0, 100, 0)));
    add(3, kPlane, 0, plane(PosVec(0, 0, 0), UnitVec(0, 0, 1)));
    add(5, kLine, 0, line(PosVec(0, 0, 0), PosVec(0, 50, 0)));
    add(6, kLine, 3, line(PosVec(0, 0, 0), PosVec(50, 0, 0)));
    add(7, kPlane, 0, plane(PosVec(0, 0, 0), UnitVec(0, 0, 1)), 2, touches({PosVec(0, 0, 0), PosVec(1, 1, 0.001)}));
    add(9, kLine, 0, line(PosVec(0, 0, 0), PosVec(100, 0, 0)));
    struct Case {
        const char* name;
        int32_t prim, sec;
        int32_t space, plane, coplanar;  // results of the three tolerances
    };
    const Case cases[] = {
        {"primary in space, secondary in a plane", 1, 2, kTolPass, kTolPass, kTolFail},
        {"coplanarity with the primary", 3, 2, kTolFail, kTolPass, kTolPass},
        {"no datum features", 0, 0, kTolFail, kTolFail, kTolFail},
        {"datum features newer than the feature", 9, 9, kTolFail, kTolFail, kTolFail},
        // The feature itself: a line along its own direction is as long as it is.
        {"the feature's own id", 5, 6, kTolFail, kTolFail, kTolFail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setDatum(c.prim, c.sec);
        // No feature has the id 40, which is what sends the lookup to the datum features.
        PerpendicularityTol space(5, 5, 0.01, 0, 40);
        PerpendicularityTol inPlane(6, 5, 0.01, 0, 40);
        CoplanarityTol coplanar(7, 6, 0.01, 0, 40);
        EXPECT_EQ(space.evaluate(), c.space);
        EXPECT_EQ(inPlane.evaluate(), c.plane);
        EXPECT_EQ(coplanar.evaluate(), c.coplanar);
        // The text follows the stored reference id, so it keeps its placeholder even in the rows
        // where a datum feature was used for the judgement.
        EXPECT_STREQ(space.values().perpendicularity.reference, "DNA");
        EXPECT_STREQ(coplanar.values().parallelism.reference, "DNA");
    }
    // An equal id is taken: the feature against itself has its whole length as the width.
    setDatum(5, 6);
    PerpendicularityTol itself(5, 5, 0.01, 0, 40);
    EXPECT_EQ(itself.evaluate(), kTolFail);
    // The 50 tells this failure from a refusal: a new tolerance that finds no width would still
    // have an actual of 0.
    EXPECT_NEAR(itself.getAct(), 50.0, 1e-12);
}

TEST_F(OrientTolTest, whatGivesNoWidthFailsAndKeepsTheActual)
{
    add(1, kLine, 0, line(PosVec(0, 0, 0), PosVec(100, 0, 0)));
    add(2, kLine, 3, line(PosVec(0, 0, 0), PosVec(100, 0, 0)));
    add(3, kCircle, 0, circle(PosVec(0, 0, 0)));
    add(4, kPoint, 0, point(PosVec(1, 2, 3)));
    // A plane in projection 3, used as a reference for features in space to show whether the
    // projections are compared.
    add(6, kPlane, 3, plane(PosVec(0, 0, 0), UnitVec(0, 0, 1)));
    // A reference whose result cannot be brought into the feature's frame.
    TolFeatureView& refused = add(7, kLine, 0, nullptr);
    refused.result = new MathFeat;
    add(8, kLine, 0, nullptr);
    add(10, kLine, 0, line(PosVec(0, 0, 0), PosVec(0, 50, 0)));
    add(11, kLine, 3, line(PosVec(0, 0, 0), PosVec(0, 50, 0)), 3);  // points counted, none listed
    // Three points are counted but none is listed, so there is nothing to take a spread from even
    // though the plane itself exists.
    add(12, kPlane, 0, plane(PosVec(0, 0, 0), UnitVec(0, 0, 1)), 3);
    struct Case {
        const char* name;
        int32_t feature, reference;
        std::function<OrientTol*(int32_t, int32_t)> make;
    };
    // The zone of 1000 is far beyond the size of these features, so any width that was computed
    // would pass. A failure therefore means that no width was found.
    auto perpendicularity = [](int32_t f, int32_t r) { return new PerpendicularityTol(f, 5, 1000, 0, uint16_t(r)); };
    auto parallelism = [](int32_t f, int32_t r) { return new ParallelismTol(f, 5, 1000, 0, uint16_t(r)); };
    auto coplanarity = [](int32_t f, int32_t r) { return new CoplanarityTol(f, 6, 1000, 0, uint16_t(r)); };
    const Case cases[] = {
        {"perpendicularity in another projection", 10, 2, perpendicularity},
        {"parallelism in another projection", 10, 2, parallelism},
        {"a circle gives no direction", 10, 3, perpendicularity},
        {"a point gives no direction", 10, 4, parallelism},
        {"conversion refused", 10, 7, perpendicularity},
        {"reference without a result", 10, 8, parallelism},
        {"feature gone", 30, 1, perpendicularity},
        {"points counted but not listed", 11, 2, perpendicularity},
        {"points counted but not listed, parallel", 11, 2, parallelism},
        {"coplanarity with a line", 12, 1, coplanarity},
        {"coplanarity without points", 12, 6, coplanarity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<OrientTol> tol(c.make(c.feature, c.reference));
        // A marker no evaluation here would produce; finding 0.5 afterwards proves that the
        // failing path did not write to the actual.
        tol->setAct(0.5);
        EXPECT_EQ(tol->evaluate(), kTolFail);
        EXPECT_EQ(tol->getResult(), kTolFail);
        EXPECT_EQ(tol->getAct(), 0.5);
    }
    // Coplanarity does not compare projections.
    add(13, kPlane, 0, plane(PosVec(0, 0, 0), UnitVec(0, 0, 1)), 2, touches({PosVec(0, 0, 0), PosVec(0, 0, 0.25)}));
    // Feature 13 is in projection 0 and reference 6 in projection 3, a pairing the other two
    // tolerances refuse. The points lie at z = 0 and z = 0.25, which gives the width.
    CoplanarityTol across(13, 6, 1.0, 0, 6);
    EXPECT_EQ(across.evaluate(), kTolPass);
    EXPECT_EQ(across.getAct(), 0.25);
}

TEST_F(OrientTolTest, anUnsetToleranceLooksAtNothingAndACopyStartsFromZero)
{
    // Neither 30 nor 31 is registered, so any lookup would end in a failure. The pass and the
    // untouched 0.25 show that the missing zone is tested first.
    PerpendicularityTol unset(30, 5, kTolMissing, 0, 31);
    unset.setAct(0.25);
    EXPECT_TRUE(unset.isUnset());
    EXPECT_TRUE(unset.isUnsetAt(1));
    EXPECT_EQ(unset.evaluate(), kTolPass);
    EXPECT_EQ(unset.getAct(), 0.25);
    EXPECT_EQ(unset.values().perpendicularity.zone, kTolMissing);

    PerpendicularityTol fresh(30, 5);
    EXPECT_FALSE(fresh.isUnset()) << "a new tolerance has the zone 0";
    EXPECT_EQ(fresh.getRefId(), 0);

    add(1, kLine, 0, line(PosVec(0, 0, 0), PosVec(100, 0, 0)));
    add(5, kLine, 0, line(PosVec(0, 0, 0), PosVec(0.01, 50, 0)));
    // The line runs almost at right angles to the reference and reaches 50 across it, far beyond
    // the zone of 0.02. The source thus has both an actual and a failure to hand on.
    ParallelismTol tol(5, 5, 0.02, 3, 1);
    EXPECT_EQ(tol.evaluate(), kTolFail);
    ParallelismTol copy(tol);
    // The copy takes over the result, zone and reference but not the actual, so until it is
    // evaluated its verdict stands beside an actual of 0.
    EXPECT_EQ(copy.getAct(), 0.0);
    EXPECT_EQ(copy.getResult(), kTolFail);
    EXPECT_EQ(copy.getZone(), 0.02);
    EXPECT_EQ(copy.getRefType(), 3);
    EXPECT_EQ(copy.getRefId(), 1);
    // Evaluating first puts 50 into the actual. Without that the check after the self-assignment
    // would see 0 either way and could not show that an ordinary assignment's reset is skipped.
    copy.evaluate();
    assignToItself(copy);
    EXPECT_EQ(copy.getAct(), 50.0) << "assigning itself changes nothing";
    ParallelismTol assigned(9, 12);
    assigned = tol;
    EXPECT_EQ(assigned.getAct(), 0.0);
    EXPECT_EQ(assigned.getFeatureId(), 5);
}

TEST_F(OrientTolTest, eachKindAnswersItsCodesTextsAndGetters)
{
    PerpendicularityTol perpendicularity(5, 5, 0.5, 0, 1);
    ParallelismTol parallelism(5, 5, 0.5, 0, 1);
    CoplanarityTol coplanarity(5, 6, 0.5, 0, 1);
    struct Case {
        const char* name;
        // A reference to the objects above, so setAct() in the loop changes them and nothing is
        // copied, which would reset the actual.
        OrientTol& tol;
        int32_t type;
        ToleranceGroup group;
        const char* text;
        // Tells which value set carries the numbers; the other one must answer the missing value.
        // Coplanarity reports through the parallelism set and shares its group, though it has its
        // own type code.
        bool perpendicular;
    };
    const Case cases[] = {
        {"perpendicularity", perpendicularity, kTolTypePerpendicularity, kTolGroupPerpendicularity, "Perpendicularity",
         true},
        {"parallelism", parallelism, kTolTypeParallelism, kTolGroupParallelism, "Parallelism", false},
        {"coplanarity", coplanarity, kTolTypeCoplanarity, kTolGroupParallelism, "Co-planarity", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.tol.setAct(0.25);
        EXPECT_EQ(c.tol.getToleranceType(), c.type);
        EXPECT_EQ(c.tol.getToleranceGroup(), c.group);
        EXPECT_EQ(narrow(c.tol.getNameText()), c.text);
        EXPECT_EQ(narrow(c.tol.getAbbrevText()), c.text);
        // The form values answer for orientation tolerances as well, alongside the set of their
        // own kind.
        EXPECT_EQ(c.tol.values().form.actual, 0.25);
        EXPECT_EQ(c.tol.values().form.zone, 0.5);
        EXPECT_EQ(c.tol.values().perpendicularity.actual, c.perpendicular ? 0.25 : kTolMissing);
        EXPECT_EQ(c.tol.values().parallelism.zone, c.perpendicular ? kTolMissing : 0.5);
        EXPECT_EQ(c.tol.values().runout.actual, kTolMissing);
    }
}

// Every reference text comes from one buffer of 32 bytes.
TEST_F(OrientTolTest, referenceTextsAreTheLabelInOneSharedBuffer)
{
    add(1, kLine, 0, line(PosVec(0, 0, 0), PosVec(1, 0, 0))).label = String("Line 1");
    add(2, kLine, 0, line(PosVec(0, 0, 0), PosVec(1, 0, 0))).label =
        String("Line with a name longer than thirty-one characters");
    PerpendicularityTol first(5, 5, 0.5, 0, 1);
    ParallelismTol second(5, 5, 0.5, 0, 2);
    CoplanarityTol gone(5, 6, 0.5, 0, 3);
    // The pointer stays valid but its text lasts only until the next values() call that writes a
    // reference, so the label has to be compared before second is asked. Code that needs the text
    // for longer must copy it.
    const char* text = first.values().perpendicularity.reference;
    EXPECT_STREQ(text, "Line 1");
    // 31 characters and the terminating zero fill the 32 bytes; the rest of the label is cut off.
    EXPECT_STREQ(second.values().parallelism.reference, "Line with a name longer than th");
    EXPECT_EQ(std::string(text).size(), 31u) << "the next call overwrote the shared text";
    EXPECT_EQ(second.values().parallelism.reference, text);
    // No feature has the id 3, so the placeholder is given in place of a label.
    EXPECT_STREQ(gone.values().parallelism.reference, "DNA");
}

TEST_F(OrientTolTest, recordsRoundTripAndNeedEveryKey)
{
    // 40000 and 65535 do not fit a signed 16-bit number. The record keeps both fields in two
    // bytes, so reading them back with a sign would give -25536 and -1.
    ParallelismTol source(5, 5, 0.125, 40000, 65535);
    // Actual and result are set by hand, so the round trip needs no registered features. The
    // target starts with zeros and no failure.
    source.setAct(0.0625);
    source.setResult(kTolFail);
    ParallelismTol back(5, 5);
    ASSERT_TRUE(roundTrip(source, back));
    EXPECT_EQ(back.getAct(), 0.0625);
    EXPECT_EQ(back.getZone(), 0.125);
    EXPECT_EQ(back.getRefType(), 40000);
    EXPECT_EQ(back.getRefId(), 65535);
    EXPECT_EQ(back.getResult(), kTolFail);

    const Keys good = baseKeys(kTolTypePerpendicularity, kTolGroupPerpendicularity) +
                      Keys{{"m_act", f64(0.5)}, {"m_zone", f64(0.75)}, {"m_refType", i16(0)}, {"m_refId", i16(9)}};
    struct Case {
        const char* name;
        Keys keys;
        bool accepted;
    };
    // The size of a stored value counts as well as its name: the id 9 would fit, but it is refused
    // when it comes in four bytes. A parallelism record has the same keys, so the type code is
    // what keeps it out.
    const Case cases[] = {
        {"whole", good, true},
        {"without the reference id", without(good, "m_refId"), false},
        {"reference id of four bytes", with(good, "m_refId", i32(9)), false},
        {"without the reference type", without(good, "m_refType"), false},
        {"a parallelism record", with(good, "m_toleranceType", i32(kTolTypeParallelism)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts on feature 1 with reference 0 and actual 0, so anything kept from a refused
        // record would show.
        PerpendicularityTol tol(1, 5);
        EXPECT_EQ(readKeys(tol, c.keys), c.accepted);
        EXPECT_EQ(tol.getRefId(), c.accepted ? 9 : 0);
        EXPECT_EQ(tol.getAct(), c.accepted ? 0.5 : 0.0);
        EXPECT_EQ(tol.getFeatureId(), c.accepted ? 7 : 1);
    }
}

// Faults mended. A parallelism on a feature without an axis segment (a plane read from a file,
// whose points count) would compare two placeholder ends, find 0 and pass: it fails.
TEST_F(OrientTolTest, parallelismOnAFeatureWithoutEndsFails)
{
    add(1, kPlane, 0, plane(PosVec(0, 0, 0), UnitVec(0, 0, 1)));
    // The points climb from z = 5 to z = 10, far more than the zone of 0.01, so the plane is
    // plainly not parallel to the reference.
    add(5, kPlane, 0, plane(PosVec(0, 0, 5), UnitVec(0, 0.5, 1)), 4,
        touches({PosVec(0, 0, 5), PosVec(10, 0, 5), PosVec(0, 10, 10), PosVec(10, 10, 10)}));
    ParallelismTol tol(5, 6, 0.01, 0, 1);
    EXPECT_EQ(tol.evaluate(), kTolFail);
}

// Every reference but a plane gives a direction from its start to its end and is judged as a
// line; a slot typed in as the reference was judged as a plane with that direction as its normal.
TEST_F(OrientTolTest, aSlotAsReferenceIsJudgedAsALine)
{
    MathSlot* slot = new MathSlot;
    slot->setStartPos(PosVec(0, 0, 0));
    slot->setEndPos(PosVec(40, 0, 0));
    // The slot is in projection 3 like both lines; otherwise the comparison of projections would
    // fail the tolerances before the direction mattered.
    add(1, kSlot, 3, slot);
    add(5, kLine, 3, line(PosVec(0, 0, 0), PosVec(0, 50, 0)));
    add(6, kLine, 3, line(PosVec(0, 0, 0), PosVec(50, 0, 0)));
    PerpendicularityTol perpendicularity(5, 5, 0.01, 0, 1);
    EXPECT_EQ(perpendicularity.evaluate(), kTolPass);
    EXPECT_EQ(perpendicularity.getAct(), 0.0) << "not the line's length";
    ParallelismTol parallelism(6, 5, 0.01, 0, 1);
    EXPECT_EQ(parallelism.evaluate(), kTolPass);
    EXPECT_EQ(parallelism.getAct(), 0.0);
}

}  // namespace
