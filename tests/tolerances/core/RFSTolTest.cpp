/*
 * Pins down how RFSTol turns an actual and a nominal position into a true position, twice the
 * distance between them, and judges it against a zone. The tests on points and cylinders fill the
 * fixture's feature table first, because a tolerance looks its feature up by id, then compare
 * values() and the pass or fail code. The display step and unit are shared state that decides how
 * values read, so a test that depends on them sets them before reading. The rest covers copying
 * and stored records.
 */
#include "tolerances/core/RFSTol.h"

#include "ReferenceFixture.h"
#include "geometry/core/RefFrame.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace toltest;

// Stands for an absent nominal or zone going in, and for a value that could not be had coming out.
constexpr double kRfsMissing = kTolMissing;

class RFSTolTest : public ReferenceTest {
protected:
    void SetUp() override
    {
        ReferenceTest::SetUp();
        // Has to follow the base SetUp, which sets 0.0001 mm. At this coarser step a zone of 0.009
        // lies exactly one step under a value of 0.010.
        display().setMmDisplayRes(0.001);
    }
    // A cylinder measured and shown in the same frame, its axis across XY.
    void addCylinder(int32_t id, const PosVec& s, const PosVec& e)
    {
        MathCylinder* c = cylinder(s, e);
        CountPtr<RefFrame> frame(new RefFrame);
        c->setMeasureFrame(frame);
        c->setRefFrame(frame);
        // add resets the whole view for the id, so the axis projection can only be set afterwards,
        // through the returned reference into the table. The view's counted pointer takes over the
        // cylinder.
        TolFeatureView& view = add(id, kCylinder, 0, c);
        view.hasAxisProjection = true;
        view.axisProjection = Projection::kXY;
    }
};

TEST_F(RFSTolTest, theTruePositionIsTheDiameterAboutTheNominalInThePlaneOrInSpace)
{
    add(1, kPoint, 3, point(PosVec(0, 0, 0)));
    add(2, kPoint, 0, point(PosVec(0, 0, 0)));
    struct Case {
        const char* name;
        int32_t featureId;
        double act[3], nom[3], zone;
        int32_t projection;
        double value;
        int32_t result;
    };
    // With projections 1, 3 and 4 the first two coordinates decide: offsets of 0.003 and 0.004
    // make a distance of 0.005 and a true position of 0.010, and the third adds nothing.
    // Projection 0 takes all three: (1, 2, 2) is 3 away, so the value is 6. A value that cannot be
    // had fails even a zone of 100, but passes when the zone is missing as well.
    const Case cases[] = {
        {"XY within", 1, {10.003, 20.004, 5}, {10, 20, 0}, 0.01, 3, 0.010, kTolPass},
        {"XY zone one step short", 1, {10.003, 20.004, 5}, {10, 20, 0}, 0.009, 3, 0.010, kTolFail},
        {"3D in space", 2, {1, 2, 2}, {0, 0, 0}, 6.0, 0, 6.0, kTolPass},
        {"3D without the third nominal", 2, {1, 2, 2}, {0, 0, kRfsMissing}, 100.0, 0, kRfsMissing, kTolFail},
        {"3D without the third nominal or a zone",
         2,
         {1, 2, 2},
         {0, 0, kRfsMissing},
         kRfsMissing,
         0,
         kRfsMissing,
         kTolPass},
        {"YZ ignores the third coordinate", 1, {3, 4, 1e6}, {0, 0, kRfsMissing}, 10.0, 1, 10.0, kTolPass},
        {"none ignores it too", 1, {3, 4, 1e6}, {0, 0, kRfsMissing}, 9.999, 4, 10.0, kTolFail},
        {"plane without a nominal", 1, {3, 4, 0}, {kRfsMissing, 0, 0}, 10.0, 3, kRfsMissing, kTolFail},
        {"3D on a feature no longer listed", 9, {0, 0, 0}, {0, 0, 0}, 1.0, 0, kRfsMissing, kTolFail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RFSTol tol(c.featureId, 7, c.act[0], c.act[1], c.act[2], c.nom[0], c.nom[1], c.nom[2], c.zone, c.projection);
        EXPECT_NEAR(tol.values().truePosition.actual, c.value, 1e-12);
        // Has to come before evaluate, which stores its result; afterwards the check for
        // kTolNotEvaluated could not hold.
        EXPECT_EQ(tol.evaluatePosition(), c.result);
        EXPECT_EQ(tol.getResult(), kTolNotEvaluated) << "the position evaluation keeps no result";
        EXPECT_EQ(tol.evaluate(), c.result);
        EXPECT_EQ(tol.getResult(), c.result);
        // A point keeps the coordinates it was given, unlike a cylinder, whose actuals are
        // replaced by an axis end.
        EXPECT_EQ(tol.values().x.actual, c.act[0]) << "the actuals stay";
    }
}

// Unset needs all three nominals and the zone missing at once. Such a tolerance passes without its
// feature: id 9 is not added here, yet giving just a zone of 0.5 makes the same id fail.
TEST_F(RFSTolTest, withAllNominalsAndTheZoneMissingItIsUnsetAndPasses)
{
    RFSTol tol(9, 7, 1, 2, 3, kRfsMissing, kRfsMissing, kRfsMissing, kRfsMissing, 0);
    EXPECT_TRUE(tol.isUnset());
    EXPECT_TRUE(tol.isUnsetAt(2));
    EXPECT_EQ(tol.evaluate(), kTolPass);
    EXPECT_EQ(tol.evaluatePosition(), kTolPass);
    // Start values that computeTruePosition must leave alone when it has no value to give; a write
    // to one of them would move the sum away from -3.
    double x = -1, y = -1, z = -1;
    EXPECT_EQ(tol.computeTruePosition(x, y, z), kRfsMissing);
    EXPECT_EQ(x + y + z, -3.0) << "outputs untouched";
    EXPECT_EQ(tol.values().truePosition.actual, kRfsMissing);
    EXPECT_EQ(tol.getEvaluationZone(), kRfsMissing);
    RFSTol zoneOnly(9, 7, 1, 2, 3, kRfsMissing, kRfsMissing, kRfsMissing, 0.5, 0);
    EXPECT_FALSE(zoneOnly.isUnset());
    EXPECT_EQ(zoneOnly.evaluate(), kTolFail) << "its feature is gone";
}

// A cylinder in space is judged in the plane across its axis at both ends; the end with the larger
// value gives the true position and becomes the actual.
TEST_F(RFSTolTest, aCylinderIsJudgedAtTheWorseEndOfItsAxis)
{
    struct Case {
        const char* name;
        PosVec start, end;
        double value;
        double act[3];
    };
    // The nominal is the origin, so (0.006, 0.008) is 0.010 off and counts 0.020, while (0.003,
    // 0.004) counts 0.010. The depths of 0 and 50 do not enter. In the last case both ends count
    // 0.010.
    const Case cases[] = {
        {"end worse", PosVec(0.003, 0.004, 0), PosVec(0.006, 0.008, 50), 0.020, {0.006, 0.008, 50}},
        {"start worse", PosVec(0.006, 0.008, 0), PosVec(0.003, 0.004, 50), 0.020, {0.006, 0.008, 0}},
        {"a tie goes to the end", PosVec(0.003, 0.004, 0), PosVec(-0.004, 0.003, 50), 0.010, {-0.004, 0.003, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        addCylinder(4, c.start, c.end);
        // The stored actual (1, 1, 25) would count about 2.83 and fail the zone of 0.02, so the
        // pass below depends on the axis ends being used instead.
        RFSTol tol(4, 3, 1, 1, 25, 0, 0, 0, 0.02, 0);
        double x, y, z;
        EXPECT_NEAR(tol.computeTruePosition(x, y, z), c.value, 1e-12);
        EXPECT_NEAR(x, c.act[0], 1e-12);
        EXPECT_NEAR(y, c.act[1], 1e-12);
        EXPECT_NEAR(z, c.act[2], 1e-12);
        EXPECT_EQ(tol.evaluate(), kTolPass);
        EXPECT_NEAR(tol.values().x.actual, c.act[0], 1e-12);
        EXPECT_NEAR(tol.values().y.actual, c.act[1], 1e-12);
        EXPECT_NEAR(tol.values().z.actual, c.act[2], 1e-12);
        EXPECT_NEAR(tol.values().truePosition.actual, c.value, 1e-12);
    }
    // Without frames the ends cannot be had: the stored actuals are judged in the plane instead.
    TolFeatureView& bare = add(5, kCylinder, 0, cylinder(PosVec(0, 0, 0), PosVec(0, 0, 50)));
    bare.hasAxisProjection = true;
    bare.axisProjection = Projection::kXY;
    // The view still says that its axis runs across XY; only the frames are taken away, so the
    // fallback is down to them alone.
    bare.result->setMeasureFrame(CountPtr<RefFrame>());
    bare.result->setRefFrame(CountPtr<RefFrame>());
    // The third nominal is missing, which in space would leave no value, so 0.010 from the offsets
    // 0.003 and 0.004 means the plane was used. The axis ends both lie on the nominal and would
    // have counted 0.
    RFSTol fallback(5, 3, 0.003, 0.004, 99, 0, 0, kRfsMissing, 0.01, 0);
    EXPECT_NEAR(fallback.values().truePosition.actual, 0.010, 1e-12);
}

// Reading rounds to the display step: 20.0006 reads as 20.001 and 2.9996 as 3.0. Deviations round
// too, so 0.0004 reads as 0, and a deviation is missing when its nominal is.
TEST_F(RFSTolTest, gettersRoundWhileTheValuesAreKeptAsGiven)
{
    display().setMmDisplayRes(0.001);
    display().setInchDisplayRes(0.0001);
    RFSTol tol(1, 7, 10.0004, 20.0006, 3, 10, kRfsMissing, 2.9996, 0.0104, 3);
    EXPECT_EQ(tol.getToleranceType(), kTolTypeRfs);
    EXPECT_EQ(tol.getToleranceGroup(), kTolGroupPosition);
    EXPECT_EQ(tol.getProjection(), 3);
    EXPECT_EQ(narrow(tol.getNameText()), "True Position");
    EXPECT_EQ(narrow(tol.getAbbrevText()), "True Position");
    EXPECT_DOUBLE_EQ(tol.values().x.actual, 10.0);
    EXPECT_DOUBLE_EQ(tol.getYAct(), 20.001);
    EXPECT_DOUBLE_EQ(tol.values().truePosition.zone, 0.010);
    EXPECT_DOUBLE_EQ(tol.values().z.nominal, 3.0);
    EXPECT_EQ(tol.values().y.nominal, kRfsMissing);
    EXPECT_DOUBLE_EQ(tol.values().x.deviation, 0.0);
    EXPECT_EQ(tol.values().y.deviation, kRfsMissing);
    EXPECT_DOUBLE_EQ(tol.values().z.deviation, 0.0);
    EXPECT_EQ(tol.values().form.zone, kRfsMissing);

    // The copy and the self-assignment run while inches are shown and are read back in
    // millimetres, so a copy that went through the display settings instead of the stored numbers
    // could show here.
    display().setInch(true);
    RFSTol copy(tol);
    assignToItself(copy);
    display().setInch(false);
    EXPECT_DOUBLE_EQ(copy.values().x.actual, 10.0);
    EXPECT_DOUBLE_EQ(copy.getYAct(), 20.001);
    // The new x is 0.0104 off, which reads as 0.010. The zone is present, so the tolerance does
    // not count as unset and cannot pass for want of a value.
    tol.setActuals(10.0104, 0, 0);
    EXPECT_EQ(tol.getResult(), kTolFail) << "setActuals evaluates; without the Y nominal there is no value";
    EXPECT_DOUBLE_EQ(tol.values().x.deviation, 0.010);
}

TEST_F(RFSTolTest, recordsRoundTripAndMissingPositionKeysReadAsZeros)
{
    RFSTol source(4, 1, 1.5, 2.5, 3.5, 1.25, 2.25, kRfsMissing, 0.125, 2);
    // Gives the record a real result; without it both sides would be kTolNotEvaluated and the last
    // comparison would hold even if the result were never read.
    source.evaluate();
    RFSTol back(4, 1);
    ASSERT_TRUE(roundTrip(source, back));
    EXPECT_EQ(back.values().y.actual, 2.5);
    EXPECT_EQ(back.values().z.nominal, kRfsMissing);
    EXPECT_EQ(back.values().truePosition.zone, 0.125);
    EXPECT_EQ(back.getProjection(), 2);
    EXPECT_EQ(back.getResult(), source.getResult());

    const Keys base = baseKeys(kTolTypeRfs, kTolGroupPosition);
    const Keys good =
        base + Keys{{"m_xAct", f64(1)}, {"m_yAct", f64(2)}, {"m_zAct", f64(3)},         {"m_xNom", f64(4)},
                    {"m_yNom", f64(5)}, {"m_zNom", f64(6)}, {"m_diameterZone", f64(7)}, {"m_projection", i32(3)}};
    struct Case {
        const char* name;
        Keys keys;
        bool accepted;
        double xNom;
        int32_t projection;
    };
    // Position keys may be absent and then read as 0, not as missing; the feature id may be absent
    // too, the type code may not. A key that is there must be usable: projection 5, a NaN nominal
    // or a two-byte zone refuses the whole record.
    const Case cases[] = {
        {"whole", good, true, 4, 3},
        {"base alone", base, true, 0, 0},
        {"without the nominal of x", without(good, "m_xNom"), true, 0, 3},
        {"without the feature id", without(good, "m_featureId"), true, 4, 3},
        {"without the type code", without(good, "m_toleranceType"), false, 0, 0},
        {"projection 5", with(good, "m_projection", i32(5)), false, 0, 0},
        {"nominal not a number", with(good, "m_xNom", f64(std::numeric_limits<double>::quiet_NaN())), false, 0, 0},
        {"zone of two bytes", with(good, "m_diameterZone", i16(1)), false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RFSTol tol(2, 7);
        EXPECT_EQ(readKeys(tol, c.keys), c.accepted);
        // A refused record leaves nothing behind: with projection 5 the keys hold an x nominal of
        // 4, yet the tolerance still reads 0 and not evaluated.
        EXPECT_EQ(tol.values().x.nominal, c.xNom);
        EXPECT_EQ(tol.getProjection(), c.projection);
        EXPECT_EQ(tol.getResult(), c.accepted ? kTolPass : kTolNotEvaluated);
    }
}

}  // namespace
