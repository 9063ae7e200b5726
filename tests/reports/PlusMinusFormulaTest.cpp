// The plus/minus bars, the excess outside the limits and the blank formulas.
#include "ReportFixture.h"

#include "geometry/core/MathSlot.h"
#include "tolerances/core/BiDirTol.h"
#include "tolerances/core/OrientTol.h"
#include "tolerances/core/RFSTol.h"

namespace {

// Each builder hangs one tolerance on a feature and passes the measured value into the tolerance,
// so the feature's own coordinates play no part in the bars and excesses.
class PlusMinusFormulaTest : public ReportFormulaTest {
protected:
    // The raw pointer is wrapped by share() here, so callers pass a freshly allocated tolerance
    // and must not delete it.
    static CountPtr<Feature> carrying(CountPtr<Feature> f, Tol* tolerance)
    {
        f->tolerances().add(share(tolerance));
        return f;
    }
    // X nominal 10 within 9 and 11.
    static CountPtr<Feature> xAt(double actual)
    {
        return carrying(circle(PosVec(1.0, 2.0, 0.0), 4.0), new BiDir2Tol(1, 1, part(0, actual, 10.0, 1.0, 1.0),
                                                                          blankPart(1), blankPart(2), Projection::kXY));
    }
    // A true position of twice the X offset in a zone of 0.1.
    static CountPtr<Feature> trueAt(double offset)
    {
        // Only X is off, so 0.015 gives a true position of 0.03 inside the zone and 0.06 gives
        // 0.12 outside it.
        return carrying(circle(PosVec(1.0, 2.0, 0.0), 4.0),
                        new RFSTol(1, 1, 1.0 + offset, 2.0, 0.0, 1.0, 2.0, 0.0, 0.1, Projection::kXY));
    }
};

TEST(PlusMinusBar, marksQuartersTowardsTheNearerLimitStrictly)
{
    struct Case {
        double actual, nominal, lower, upper;
        const char* bar;
    };
    // Marks grow outwards from the dot, one for each quarter of the way to the limit that is
    // passed. 9.6 is 0.4 of the way down and gets one, 9.2 is at 0.8 and gets three, and 9.75 lies
    // exactly on the first quarter and gets none. Limits equal to the nominal give an empty bar,
    // and a missing actual or limit gives a blank instead of a bar.
    const Case cases[] = {
        {9.6, 10.0, 9.0, 11.0, "|  -.   |"},    {9.2, 10.0, 9.0, 11.0, "|---.   |"},
        {10.3, 10.0, 9.0, 11.0, "|   .+  |"},   {10.9, 10.0, 9.0, 11.0, "|   .+++|"},
        {10.0, 10.0, 9.0, 11.0, "|   .   |"},   {9.75, 10.0, 9.0, 11.0, "|   .   |"},
        {10.0, 10.0, 10.0, 10.0, "|   .   |"},  {0.03, 0.0, 0.0, 0.1, "|   .+  |"},
        {kReportMissing, 10.0, 9.0, 11.0, " "}, {10.0, 10.0, kReportMissing, 11.0, " "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plain(makePlusMinusBar(c.actual, c.nominal, c.lower, c.upper)), c.bar) << c.actual;
}

TEST_F(PlusMinusFormulaTest, anActualOutsideItsLimitsGivesTheExcess)
{
    // This returns a maker, not a feature. The inner lambda copies the actual because it runs
    // after the outer call has ended.
    const auto angleAt = [](double actual) {
        return [actual] {
            return carrying(line(PosVec(0.0, 0.0, 0.0), PosVec(1.0, 1.0, 0.0)),
                            new LineAngleTol(1, 5, 0, actual, 0.5, 0.1, 0.1, 0));
        };
    };
    // Inside the limits the text is the bar; outside, it is the signed distance to the limit
    // passed: 8.5 - 9 = -0.5 and 0.12 - 0.1 = 0.02. An angle outside returns a number with an
    // angle format instead of a text. The angle 0.57 is 0.7 of the way from 0.5 to 0.6, hence two
    // marks.
    run({
        {"inside", [] { return xAt(9.6); }, "rptpmx", true, 0.0, "|  -.   |", kReportText},
        {"below", [] { return xAt(8.5); }, "rptpmx", true, 0.0, "  -0.5000", kReportText},
        {"Cartesian", [] { return xAt(10.3); }, "rptpmbx", true, 0.0, "|   .+  |", kReportText},
        {"no actual", [] { return xAt(kReportMissing); }, "rptpmx", true, 0.0, " ", kReportText},
        {"a position without tolerance", [] { return circle(PosVec(), 1.0); }, "rptpmx", true, kReportMissing, "",
         kReportLength},
        {"true position inside", [] { return trueAt(0.015); }, "rptpmtp", true, 0.0, "|   .+  |", kReportText},
        {"true position outside", [] { return trueAt(0.06); }, "rptpmtp", true, 0.0, "   0.0200", kReportText},
        {"no bidirectional X", [] { return trueAt(0.015); }, "rptpmbx", false},
        {"an angle outside", angleAt(1.0), "rptpmangle", true, kAny, "", kReportLineAngleSigned},
        {"an angle inside", angleAt(0.57), "rptpmangle", true, 0.0, "|   .++ |", kReportText},
    });
    // The maker is called once and its feature kept, so the excess can be compared with the limits
    // of the very tolerance that produced it.
    const CountPtr<Feature> outside = angleAt(1.0)();
    const CountPtr<Tol> tol = outside->tolerances().current();
    EXPECT_DOUBLE_EQ(eval(outside, "rptpmangle").value, tol->values().angle.actual - tol->values().angle.upper);
    // The literal pins the limit itself: 0.5 + 0.1 = 0.6, so an actual of 1.0 exceeds it by 0.4.
    // The check above would pass even with a wrong upper limit.
    EXPECT_NEAR(eval(outside, "rptpmangle").value, 0.4, 1e-5);
}

TEST_F(PlusMinusFormulaTest, blanksStandWhereTheirQuantityApplies)
{
    const auto slot = [] {
        MathSlot* s = new MathSlot;
        s->setRadius(1.0);
        return named<SlotFeature>(s, Projection::kXY);
    };
    const auto span = [] { return distance(PosVec(0.0, 0.0, 0.0), PosVec(3.0, 4.0, 0.0)); };
    const auto perpendicular = [] {
        return carrying(circle(PosVec(), 1.0), new PerpendicularityTol(1, 1, 0.05, 6, 2));
    };
    // A blank does not follow from its quantity being shown: the distance gives rptxdist 3.0 but
    // no rptblankdx, since that needs a distance tolerance. rptblankx applies to a circle without
    // tolerances, and rptblankperp returns the missing value with a length format instead of a
    // blank text.
    run({
        {"a position", [] { return circle(PosVec(), 1.0); }, "rptblankx", true, 0.0, " ", kReportText},
        {"a true position", [] { return trueAt(0.015); }, "rptblanktp", true, 0.0, " ", kReportText},
        {"a distance without distance tolerance", span, "rptblankdx", false},
        {"though its component shows", span, "rptxdist", true, 3.0},
        {"only the flag", perpendicular, "rptblankperp", true, kReportMissing, "", kReportLength},
        {"a slot's length without tolerance", slot, "rptpmlength", false},
        {"but its length shows", slot, "rptlength", true},
    });
}

}  // namespace
