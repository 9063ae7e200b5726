/*
 * Checks runout and concentricity tolerances side by side, mostly on circles placed by hand. Both
 * look up a feature and a reference by id: runout takes the spread of the probed radii about the
 * reference and, for a feature without points, falls back to concentricity, twice the distance
 * between the centres. The tests fill the feature table first, since evaluate depends on it, then
 * compare the result code and the actual. The shared datum comes in when the reference is gone.
 */
#include "tolerances/core/RunoutTol.h"

#include "ReferenceFixture.h"
#include "geometry/core/MathCone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace toltest;

// Points on a circle about (cx, cy) at depth z, one radius each, probed from outside inwards (as
// on a boss) unless told otherwise, without tips.
std::vector<Touch> ring(double cx, double cy, double z, std::initializer_list<double> radii)
{
    std::vector<Touch> out;
    int i = 0;
    for (double r : radii) {
        // Each radius sits a quarter turn on from the last, starting on the +x side: {5, 5.01,
        // 4.99, 5} lie at 0, 90, 180 and 270 degrees.
        const double a = i++ * 3.14159265358979323846 / 2.0;
        const UnitVec inwards(-std::cos(a), -std::sin(a), 0.0);
        out.push_back({PosVec(cx + r * std::cos(a), cy + r * std::sin(a), z), inwards, 0.0});
    }
    return out;
}

class RunoutTolTest : public ReferenceTest {
protected:
    void SetUp() override
    {
        ReferenceTest::SetUp();
        // Replaces the 0.0001 mm step that the base SetUp has just set, so the order of the two
        // calls matters.
        display().setMmDisplayRes(0.001);
    }
};

TEST_F(RunoutTolTest, runoutIsTheSpreadOfTheCompensatedRadiiAboutTheReferenceCentre)
{
    add(1, kCircle, 3, circle(PosVec(10, 20, 0)));
    // Probe directions for points on the +x side of the centre: out leads away from it, in leads
    // back to it, square runs along the tangent.
    const UnitVec out(1, 0, 0), in(-1, 0, 0), square(0, 1, 0);
    struct Case {
        const char* name;
        std::vector<Touch> points;
        double runout;
    };
    // The spread is the largest compensated radius less the smallest: 5.01 - 4.99 is 0.02. A 1 mm
    // tip moving away turns radius 5 into 6, which is 0.5 from 5.5; moving inwards or square to
    // the radius it gives 4, which is 1.5 away. A single point has no spread, whatever its tip.
    const Case cases[] = {
        {"four radii", ring(10, 20, 0, {5, 5.01, 4.99, 5}), 0.020},
        // Beside a point at radius 5.5 without a tip, one at 5 with a tip of 1 mm.
        {"tip pointing away adds", {{PosVec(15.5, 20, 0), out, 0}, {PosVec(15, 20, 0), out, 1}}, 0.5},
        {"tip pointing toward subtracts", {{PosVec(15.5, 20, 0), out, 0}, {PosVec(15, 20, 0), in, 1}}, 1.5},
        {"tip square to the radius subtracts", {{PosVec(15.5, 20, 0), out, 0}, {PosVec(15, 20, 0), square, 1}}, 1.5},
        {"one point", {{PosVec(15, 20, 0), out, 1}}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces feature 5 for each case. The count goes in along with the list, as a count
        // without points would give no runout.
        add(5, kCircle, 3, circle(PosVec(10, 20, 0)), int32_t(c.points.size()), c.points);
        RunoutTol tol(5, 1, 0.02, 0, 1);
        EXPECT_EQ(tol.evaluate(), c.runout <= 0.02 ? kTolPass : kTolFail);
        EXPECT_NEAR(tol.values().runout.actual, c.runout, 1e-12);
    }
}

// Without points the runout is the concentricity: twice the distance of the centres.
TEST_F(RunoutTolTest, aConstructedCircleHasItsConcentricityAsItsRunout)
{
    add(1, kCircle, 3, circle(PosVec(10, 20, 0)));
    // Offsets of 0.003 and 0.004 make 0.005, doubled 0.010; the depth of 7 is left out under
    // projection code 3.
    add(5, kCircle, 3, circle(PosVec(10.003, 20.004, 7)));
    RunoutTol runout(5, 1, 0.01, 0, 1);
    ConcentricityTol concentricity(5, 1, 0.01, 0, 1);
    EXPECT_EQ(runout.evaluate(), kTolPass);
    EXPECT_EQ(concentricity.evaluate(), kTolPass);
    EXPECT_NEAR(runout.values().runout.actual, 0.010, 1e-12);
    EXPECT_NEAR(concentricity.values().concentricity.actual, 0.010, 1e-12);
    // In space the depth counts.
    add(6, kCircle, 0, circle(PosVec(0, 0, 0)));
    // With code 0 the offsets 0.003 in y and 0.004 in z count 0.010 and fail the zone of 0.009;
    // without the depth the value would be 0.006 and pass.
    add(7, kCircle, 0, circle(PosVec(0, 0.003, 0.004)));
    ConcentricityTol spatial(7, 1, 0.009, 0, 6);
    EXPECT_EQ(spatial.evaluate(), kTolFail);
    EXPECT_NEAR(spatial.values().concentricity.actual, 0.010, 1e-12);
    // Its own reference: measured against itself.
    ConcentricityTol itself(5, 1, 0.0, 0, 5);
    // A value of exactly 0 meets a zone of 0, so the limit itself counts as inside.
    EXPECT_EQ(itself.evaluate(), kTolPass);
    EXPECT_EQ(itself.getAct(), 0.0);
}

// A deleted reference: runout takes the secondary datum feature unless it is newer than the
// feature; concentricity fails. Neither text names the stand-in.
TEST_F(RunoutTolTest, aDeletedReferenceLeavesRunoutTheSecondaryDatumFeature)
{
    // Features 2 and 9 share one centre, so as secondary feature only their ids tell them apart: 2
    // is below 5 and is taken, 9 is above it and is not.
    add(2, kCircle, 3, circle(PosVec(10, 20, 0)));
    add(5, kCircle, 3, circle(PosVec(10.003, 20.004, 0)));
    add(9, kCircle, 3, circle(PosVec(10, 20, 0)));
    struct Case {
        const char* name;
        int32_t prim, sec;
        int32_t runout;
    };
    // In the last two rows the primary feature 2 is earlier and well placed, yet the runout fails:
    // the primary is not tried.
    const Case cases[] = {
        {"secondary earlier", 9, 2, kTolPass},
        {"secondary newer", 2, 9, kTolFail},
        {"no secondary", 2, 0, kTolFail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setDatum(c.prim, c.sec);
        // Id 30 is not in the table, which is how a deleted reference looks to both tolerances.
        RunoutTol runout(5, 1, 0.01, 0, 30);
        ConcentricityTol concentricity(5, 1, 0.01, 0, 30);
        EXPECT_EQ(runout.evaluate(), c.runout);
        EXPECT_EQ(concentricity.evaluate(), kTolFail);
        EXPECT_STREQ(runout.values().runout.reference, "DNA");
        EXPECT_STREQ(concentricity.values().concentricity.reference, "DNA");
    }
}

TEST_F(RunoutTolTest, whatGivesNoValueFailsAndKeepsTheActual)
{
    add(1, kCircle, 3, circle(PosVec(0, 0, 0)));
    TolFeatureView& refused = add(2, kCircle, 3, nullptr);
    // Feature 2 has a result, a bare MathFeat, that cannot serve as a reference, whereas feature 3
    // has no result at all.
    refused.result = new MathFeat;
    add(3, kCircle, 3, nullptr);
    add(5, kCircle, 3, circle(PosVec(0, 0, 0)), 4);  // points counted, an empty list
    add(6, kCircle, 3, circle(PosVec(0, 0, 0)), 4);
    // Feature 5 keeps an empty list; here the list itself goes while the count stays at 4. In
    // neither case may runout fall back to the centres.
    mFeatures.views[6].points = CountPtr<ProbedPointList>();
    add(7, kCircle, 3, circle(PosVec(0, 0, 0)));
    add(8, kCylinder, 0, cylinder(PosVec(1, 1, 0), PosVec(1, 1, 0)));  // an axis without length
    add(9, kCircle, 0, circle(PosVec(0, 0, 0)));
    struct Case {
        const char* name;
        int32_t feature, reference;
        bool runoutOnly;
    };
    // The flagged cases lack points, not centres, so only the runout is expected to have no value.
    // With both centres at the origin, a fallback to concentricity would give 0 and pass.
    const Case cases[] = {
        {"conversion refused", 7, 2, false},     {"reference without a result", 7, 3, false},
        {"feature gone", 30, 1, false},          {"points counted, none listed", 5, 1, true},
        {"points counted, no list", 6, 1, true}, {"axis without a length in space", 9, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The zone of 1000 would take the 0.5 set below, so a fail can come only from the missing
        // value, and an actual still at 0.5 means evaluate did not write one.
        RunoutTol runout(c.feature, 1, 1000, 0, uint16_t(c.reference));
        ConcentricityTol concentricity(c.feature, 1, 1000, 0, uint16_t(c.reference));
        runout.setAct(0.5);
        concentricity.setAct(0.5);
        EXPECT_EQ(runout.evaluate(), kTolFail);
        EXPECT_EQ(runout.getAct(), 0.5);
        if (!c.runoutOnly) {
            EXPECT_EQ(concentricity.evaluate(), kTolFail);
            EXPECT_EQ(concentricity.getAct(), 0.5);
        }
    }
    // A missing zone passes whatever else is absent: neither 30 nor 31 is in the table, and the
    // actual set beforehand stays.
    RunoutTol unset(30, 1, kTolMissing, 0, 31);
    unset.setAct(0.25);
    EXPECT_EQ(unset.evaluate(), kTolPass);
    EXPECT_EQ(unset.getAct(), 0.25);
    ConcentricityTol unsetToo(30, 1, kTolMissing, 0, 31);
    EXPECT_EQ(unsetToo.evaluate(), kTolPass);
}

TEST_F(RunoutTolTest, bothKindsAnswerTheirCodesTextsAndGettersAndCopyWithoutTheActual)
{
    // add builds the label from the id, so another name has to be set through the returned view;
    // it is the text both tolerances report as their reference.
    add(1, kCircle, 3, circle(PosVec(0, 0, 0))).label = String("Circle 1");
    add(5, kCircle, 3, circle(PosVec(0.003, 0.004, 0)));
    RunoutTol runout(5, 1, 0.02, 2, 1);
    ConcentricityTol concentricity(5, 1, 0.02, 2, 1);
    EXPECT_EQ(runout.getToleranceType(), kTolTypeRunout);
    EXPECT_EQ(runout.getToleranceGroup(), kTolGroupRunout);
    EXPECT_EQ(concentricity.getToleranceType(), kTolTypeConcentricity);
    EXPECT_EQ(concentricity.getToleranceGroup(), kTolGroupConcentricity);
    EXPECT_EQ(narrow(runout.getNameText()), "Runout");
    EXPECT_EQ(narrow(runout.getAbbrevText()), "") << "the language tables have no runout abbreviation";
    EXPECT_EQ(narrow(concentricity.getNameText()), "Concentricity");
    EXPECT_EQ(narrow(concentricity.getAbbrevText()), "Concentricity");
    EXPECT_STREQ(runout.values().runout.reference, "Circle 1");
    EXPECT_STREQ(concentricity.values().concentricity.reference, "Circle 1");
    EXPECT_EQ(runout.values().runout.zone, 0.02);
    EXPECT_EQ(concentricity.values().concentricity.zone, 0.02);
    // Each kind leaves the other's entry in values() missing.
    EXPECT_EQ(runout.values().concentricity.actual, kTolMissing);
    EXPECT_EQ(concentricity.values().runout.actual, kTolMissing);

    EXPECT_EQ(concentricity.evaluate(), kTolPass);
    // The concentricity is reported under form as well: 0.005 between the centres, doubled.
    EXPECT_EQ(concentricity.values().form.actual, 0.010);
    ConcentricityTol copy(concentricity);
    // A copy carries the result and the reference type but starts its actual at 0, so it needs a
    // new evaluation before that number is used.
    EXPECT_EQ(copy.getAct(), 0.0);
    EXPECT_EQ(copy.getResult(), kTolPass);
    EXPECT_EQ(copy.getRefType(), 2);

    RunoutTol back(5, 1);
    // Has to run before the record is written, so that there is an actual of 0.010 to store;
    // unlike a copy, a record keeps it.
    runout.evaluate();
    ASSERT_TRUE(roundTrip(runout, back));
    EXPECT_EQ(back.getAct(), 0.010);
    EXPECT_EQ(back.getRefId(), 1);
    ConcentricityTol wrong(5, 1);
    EXPECT_FALSE(roundTrip(runout, wrong)) << "a runout record is not a concentricity";
}

// Fault mended: a line, cylinder or cone has no centre of its own (a cylinder's is the
// placeholder (999, 999, 999), a line's its midpoint); distances are taken from its axis.
TEST_F(RunoutTolTest, aLineCylinderOrConeReferenceIsMeasuredFromItsAxis)
{
    // The three axes all run along z through (10, 20), while the circles below lie at depth 70,
    // beyond the cylinder's end at 30 and the cone's at 10. The axis therefore counts as a line
    // without ends, and depth along it adds nothing even in space.
    add(1, kCylinder, 0, cylinder(PosVec(10, 20, -30), PosVec(10, 20, 30)));
    add(2, kLine, 0, line(PosVec(10, 20, 0), PosVec(10, 20, 100)));
    MathCone* cone = new MathCone;
    cone->setStartPos(PosVec(10, 20, 0));
    cone->setEndPos(PosVec(10, 20, 10));
    add(3, kCone, 0, cone);
    struct Case {
        const char* name;
        int32_t reference;
        int32_t code;
    };
    const Case cases[] = {
        {"cylinder, circle in XY", 1, 3},
        {"cylinder, circle in space", 1, 0},
        {"line in space", 2, 0},
        {"cone, circle in XY", 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The ring is centred on the axis, not on the circle's own centre 0.005 beside it, so the
        // 0.020 comes from the radii about the reference: 5.01 - 4.99.
        add(5, kCircle, c.code, circle(PosVec(10.003, 20.004, 70)), 4, ring(10, 20, 70, {5, 5.01, 4.99, 5}));
        // The same circle without points, for the concentricity: 0.003 and 0.004 off the axis make
        // 0.005, doubled 0.010.
        add(6, kCircle, c.code, circle(PosVec(10.003, 20.004, 70)));
        RunoutTol runout(5, 1, 0.02, 0, uint16_t(c.reference));
        ConcentricityTol concentricity(6, 1, 0.01, 0, uint16_t(c.reference));
        EXPECT_EQ(runout.evaluate(), kTolPass);
        EXPECT_NEAR(runout.getAct(), 0.020, 1e-12);
        EXPECT_EQ(concentricity.evaluate(), kTolPass);
        EXPECT_NEAR(concentricity.getAct(), 0.010, 1e-12);
    }
    // An axis across the plane's normal: within XY the distance is to the axis' trace.
    add(4, kLine, 3, line(PosVec(0, 20, 0), PosVec(100, 20, 0)));
    // The axis runs along x at y = 20, so this centre is 0.005 from its trace and counts 0.010;
    // the 3 in depth is dropped.
    add(7, kCircle, 3, circle(PosVec(50, 20.005, 3)));
    ConcentricityTol acrossX(7, 1, 0.01, 0, 4);
    EXPECT_EQ(acrossX.evaluate(), kTolPass);
    EXPECT_NEAR(acrossX.getAct(), 0.010, 1e-12);
}

}  // namespace
