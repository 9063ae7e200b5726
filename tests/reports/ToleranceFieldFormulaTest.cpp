// The tolerance field formulas of the Tolerance Report: for each quantity a feature's tolerances
// carry, one line in each of the seven columns (name, identifier, actual, nominal, minus, plus,
// deviation), all decided by the quantity's one lookup.
#include "ReportFixture.h"

#include "geometry/core/MathSlot.h"
#include "misc/SystemConfig.h"
#include "tolerances/core/BiDirPartsTol.h"
#include "tolerances/core/BiDirTol.h"
#include "tolerances/core/BossBoreTol.h"
#include "tolerances/core/OrientTol.h"
#include "tolerances/core/RFSTol.h"

#include <string>
#include <vector>

namespace {

// The order is shared with the expected arrays in the tests, which are indexed by the same
// position: 2 is the actual value and 6 the deviation. A family added or moved here has to be
// added or moved there too.
const char* const kFamilies[] = {"GTF_name", "GTF_coef", "GTF_act", "GTF_nom", "GTF_minus", "GTF_plus", "GTF_dev"};

// The helpers build a feature with chosen tolerances and evaluate formulas on it by name, so a
// test states only the geometry and the expected results.
class ToleranceFieldFormulaTest : public ReportFormulaTest {
protected:
    // The tolerances are added in the order given, which matters where a test checks which of
    // several is picked. The feature passed in is itself changed and returned.
    static CountPtr<Feature> carrying(CountPtr<Feature> f, std::initializer_list<Tol*> tolerances)
    {
        for (Tol* t : tolerances)
            f->tolerances().add(share(t));
        return f;
    }
    // Each call builds a new feature. Its actual X is 1.015 against a nominal 1.0, with Y and Z
    // exact and a tolerance of 0.1.
    static CountPtr<Feature> trueOnly()
    {
        return carrying(circle(PosVec(1.0, 2.0, 0.0), 4.0),
                        {new RFSTol(1, 1, 1.015, 2.0, 0.0, 1.0, 2.0, 0.0, 0.1, Projection::kXY)});
    }
    // The seven columns' results of one quantity.
    static std::vector<Evaluated> columns(const CountPtr<Feature>& f, const std::string& quantity)
    {
        std::vector<Evaluated> out;
        // A formula name is the family followed by the quantity, so "GTF_act" and "tp" give
        // "GTF_acttp". Results keep the order of the families.
        for (const char* family : kFamilies)
            out.push_back(eval(f, (family + quantity).c_str()));
        return out;
    }
};

TEST_F(ToleranceFieldFormulaTest, aTruePositionGivesOneLineInEveryColumn)
{
    const std::vector<Evaluated> tp = columns(trueOnly(), "tp");
    const char* const texts[] = {"Cir 1", "TP", "", "", "", "", ""};
    // The deviation is a diameter, twice the distance from the nominal point: 2 * 0.015 = 0.03.
    // The actual column reports that same number, since a true position has no measured coordinate
    // of its own, while nominal and minus are zero and plus is the tolerance.
    const double values[] = {0.0, 0.0, 0.03, 0.0, 0.0, 0.1, 0.03};
    for (size_t i = 0; i < tp.size(); ++i) {
        SCOPED_TRACE(kFamilies[i]);
        EXPECT_TRUE(tp[i].valid);
        EXPECT_EQ(tp[i].text, texts[i]);
        EXPECT_NEAR(tp[i].value, values[i], 1e-9);
        EXPECT_EQ(tp[i].kind, i < 2 ? kReportText : kReportLength);
        EXPECT_EQ(tp[i].label, "");
    }
    // A quantity that the feature's tolerances do not carry must give no line in any column;
    // otherwise the columns of a row would no longer match.
    for (const char* quantity : {"x", "y", "z", "mmc", "dia", "form"})
        for (const Evaluated& e : columns(trueOnly(), quantity))
            EXPECT_FALSE(e.valid) << quantity;
}

TEST_F(ToleranceFieldFormulaTest, eachFamilyReportsItsFieldOfTheServingTolerance)
{
    const auto atMmc = [] {
        return carrying(circle(PosVec(1.0, 2.0, 0.0), 4.0),
                        {new MMCTol(1, 1, 1.015, 2.0, 0.0, 1.0, 2.0, 0.0, 0.1, part(3, 10.05, 10.0), false, false,
                                    Projection::kXY)});
    };
    // The bonus is read from an equally built feature rather than written as a number. It must be
    // above zero, or the MMC plus case could not tell 0.1 + bonus from the bare tolerance.
    const double bonus = atMmc()->tolerances().current()->values().bonus;
    ASSERT_GT(bonus, 0.0);
    // Y nominal 2.5 within 2.4 and 2.6 in YZ, whose first axis is Y; its second field blank.
    const auto yz = [] {
        return carrying(circle(PosVec(1.0, 2.0, 3.0), 4.0, Projection::kYZ),
                        {new BiDir2Tol(1, 1, part(0, 2.0, 2.5), blankPart(1), part(2, 1.0, 1.0), Projection::kYZ)});
    };
    const auto byDiameter = [] {
        return carrying(circle(PosVec(1.0, 2.0, 0.0), 4.0),
                        {new RFSWithSizeTol(1, 1, 1.0, 2.0, 0.0, 1.0, 2.0, 0.0, 0.1, part(3, 8.0, 8.0), false, false,
                                            Projection::kXY)});
    };
    // The coplanarity tolerance stands first and has a different value, so 0.05 is found only if
    // the lookup goes by kind and not by position in the list.
    const auto parallel = [] {
        return carrying(plane(UnitVec(0.0, 0.0, 1.0)),
                        {new CoplanarityTol(1, 6, 0.02, 6, 2), new ParallelismTol(1, 6, 0.05, 6, 2)});
    };
    // Here the feature has no projection although its tolerance has one. The line then stays valid
    // but holds kReportMissing, and the identifier is of the length kind instead of text because
    // no axis can be named.
    const auto unprojected = [] {
        return carrying(circle(PosVec(1.0, 2.0, 0.0), 4.0, Projection::kNone),
                        {new BiDir2Tol(1, 1, part(0, 1.0, 1.0), blankPart(1), blankPart(2), Projection::kXY)});
    };
    // Length nominal 6 and width nominal 2 on a slot, and the same tolerance on a circle.
    const auto fourValues = [](CountPtr<Feature> f) {
        return carrying(
            f, {new BiDir4Tol(1, f->getType(), part(0, 1.0, 1.0), part(1, 2.0, 2.0), blankPart(2), part(3, 6.0, 6.0),
                              part(4, 2.1, 2.0), kTolTypeBiDir4, kTolGroupPosition, Projection::kXY)});
    };
    const auto slot = [&] {
        MathSlot* s = new MathSlot;
        s->setRadius(1.0);
        return fourValues(named<SlotFeature>(s, Projection::kXY));
    };
    const auto round = [&] { return fourValues(circle(PosVec(1.0, 2.0, 0.0), 4.0)); };
    // A row gives a description, a builder, the formula, whether it is valid, and then value, text
    // and kind as far as they matter. The minus column holds a limit for a coordinate, 2.5 - 0.1 =
    // 2.4, and the deviation keeps its sign, 2.0 - 2.5 = -0.5. In YZ the x quantity is named Y and
    // the z quantity X, because identifiers follow the projection.
    run({
        {"slot length", slot, "GTF_nomlength", true, 6.0},
        {"slot width", slot, "GTF_devwidth", true, 0.1},
        {"slot width identifier", slot, "GTF_coefwidth", true, 0.0, "W"},
        {"no length on a circle", round, "GTF_nomlength", false},
        {"but its X", round, "GTF_nomx", true, 1.0},
        {"MMC plus", atMmc, "GTF_plusmmc", true, 0.1 + bonus},
        {"MMC minus", atMmc, "GTF_minusmmc", true, 0.0},
        {"YZ identifier", yz, "GTF_coefx", true, 0.0, "Y", kReportText},
        {"YZ actual", yz, "GTF_actx", true, 2.0},
        {"YZ nominal", yz, "GTF_nomx", true, 2.5},
        {"YZ lower limit", yz, "GTF_minusx", true, 2.4},
        {"YZ deviation", yz, "GTF_devx", true, -0.5},
        {"blank second field", yz, "GTF_namey", false},
        {"third identifier", yz, "GTF_coefz", true, 0.0, "X", kReportText},
        {"diameter", byDiameter, "GTF_actdia", true, 8.0},
        {"diameter identifier", byDiameter, "GTF_coefdia", true, 0.0, "D"},
        {"not radius", byDiameter, "GTF_actrad", false},
        {"parallelism, not coplanarity", parallel, "GTF_pluspara", true, 0.05},
        {"no projection", unprojected, "GTF_coefx", true, kReportMissing, "", kReportLength},
        {"no projection", unprojected, "GTF_actx", true, kReportMissing},
    });
    // This comes after the table because the table expects a valid third identifier on the same
    // kind of feature. With the axis off, the z quantity gives no line.
    gSystemConfig.setZAxisEnabled(false);
    for (const char* name : {"GTF_actz", "GTF_nomz", "GTF_devz", "GTF_coefz"})
        EXPECT_FALSE(eval(yz(), name).valid) << name;
}

TEST_F(ToleranceFieldFormulaTest, angleKindsFollowTheFeatureType)
{
    // The line and the circle get the same tolerance numbers, so the kinds can differ only through
    // the feature and its tolerance class.
    const CountPtr<Feature> inclined = carrying(line(PosVec(0.0, 0.0, 0.0), PosVec(1.0, 1.0, 0.0)),
                                                {new LineAngleTol(1, 5, 0, 0.8, 0.78, 0.1, 0.1, 0)});
    const CountPtr<Feature> round = carrying(circle(PosVec(), 4.0), {new AngleTol(1, 1, 0, 0.8, 0.78, 0.1, 0.1, 0)});
    // The four value columns use the line angle kind on a line and the plain angle kind elsewhere.
    // The deviation is signed in both lists and has the same kind.
    const int32_t lineKinds[] = {kReportText,      kReportText,      kReportLineAngle,      kReportLineAngle,
                                 kReportLineAngle, kReportLineAngle, kReportLineAngleSigned};
    const int32_t otherKinds[] = {kReportText,  kReportText,  kReportAngle,          kReportAngle,
                                  kReportAngle, kReportAngle, kReportLineAngleSigned};
    const std::vector<Evaluated> onLine = columns(inclined, "angle");
    const std::vector<Evaluated> onCircle = columns(round, "angle");
    for (size_t i = 0; i < onLine.size(); ++i) {
        SCOPED_TRACE(kFamilies[i]);
        EXPECT_TRUE(onLine[i].valid);
        EXPECT_EQ(onLine[i].kind, lineKinds[i]);
        EXPECT_EQ(onCircle[i].kind, otherKinds[i]);
    }
    // The actual value is compared with the feature's own angle, not with a number repeated from
    // the setup.
    EXPECT_DOUBLE_EQ(onLine[2].value, inclined->values().getAngle());
    EXPECT_EQ(onLine[1].text, "<");
}

}  // namespace
