// What a report shows of the feature itself: identity, captions, coordinates turned by the
// projection, sizes and angles, and the actuals that a tolerance computes.
#include "ReportFixture.h"

#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "tolerances/core/RFSTol.h"

namespace {

// The builders are handed to run() as functions rather than as finished features, so a row that
// needs its own name or tolerance adds it to the circle its maker has just returned.
class FeatureValueFormulaTest : public ReportFormulaTest {
protected:
    // The three centre coordinates differ, so a formula that picks the wrong axis returns a
    // visibly wrong number.
    static CountPtr<Feature> yzCircle() { return circle(PosVec(1.0, 2.0, 3.0), 4.0, Projection::kYZ); }
    static CountPtr<Feature> xyCircle() { return circle(PosVec(1.0, 2.0, 3.0), 4.0); }
    // With a bidirectional position tolerance that gives an X nominal.
    static CountPtr<Feature> circleWithX()
    {
        // Only part 0 is filled. The two blank parts leave the tolerance without a Y nominal,
        // which is what the polar rows for rptx rely on.
        CountPtr<Feature> f = xyCircle();
        f->tolerances().add(share(new BiDir2Tol(1, 1, part(0, 1.0, 1.0), blankPart(1), blankPart(2), Projection::kXY)));
        return f;
    }
    static CountPtr<Feature> named(const char* name)
    {
        CountPtr<Feature> f = xyCircle();
        f->setName(String(name));
        return f;
    }
};

TEST_F(FeatureValueFormulaTest, identityAndCaptionsAreTextsOfTheFeatureAndTheDisplay)
{
    // A row holds a label, the maker, the formula's name, whether the formula applies, and then
    // the expected value, text, format and caption. The rptid0 rows show the padding: "7" becomes
    // " 007", "123" stays as it is, and an empty name gives a single blank instead of zeros.
    run({
        {"no tolerance evaluated", xyCircle, "FeatOverallPass", true, 0.0, "", kReportText},
        {"printed label", xyCircle, "name", true, 0.0, "Cir 1", kReportText},
        {"type", xyCircle, "rpttype", true, 0.0, "Circle", kReportText},
        {"id", [] { return named("12"); }, "rptid", true, 0.0, "12", kReportText},
        {"id after a blank", [] { return named("12"); }, "rptid2", true, 0.0, " 12"},
        {"one character", [] { return named("7"); }, "rptid0", true, 0.0, " 007"},
        {"two characters", [] { return named("12"); }, "rptid0", true, 0.0, " 012"},
        {"three characters", [] { return named("123"); }, "rptid0", true, 0.0, " 123"},
        {"no name", [] { return named(""); }, "rptid0", true, 0.0, " "},
        {"millimetres", xyCircle, "FeatInfo1", true, 0.0, " mm"},
        {"DMS angles", xyCircle, "FeatInfo2", true, 0.0, " DMS"},
        {"blank", xyCircle, "blank", true, 0.0, " ", kReportText, ""},
    });
    // The display settings are global, and the table above expects millimetres and DMS to be in
    // force on entry. Both are switched here before the same formulas run again.
    gDisplaySettings->setInch(true);
    gDisplaySettings->setDms(false);
    run({{"inch", xyCircle, "FeatInfo1", true, 0.0, " inch"},
         {"decimal degrees", xyCircle, "FeatInfo2", true, 0.0, " DD"}});

    // One feature is kept for both verdicts, and tp still refers to the tolerance after the list
    // has it, so its result can be changed between two evaluations.
    CountPtr<Feature> judged = xyCircle();
    CountPtr<Tol> tp = share(new RFSTol(1, 1, 1.0, 2.0, 0.0, 1.0, 2.0, 0.0, 0.1, Projection::kXY));
    judged->tolerances().add(tp);
    // The verdict is set by hand. The actual position equals the nominal, so the later "F" can
    // only come from the stored result and not from the numbers.
    tp->setResult(kTolPass);
    EXPECT_EQ(eval(judged, "FeatOverallPass").text, "P");
    tp->setResult(kTolFail);
    EXPECT_EQ(eval(judged, "FeatOverallPass").text, "F");
}

// The report's first axis is the projection plane's first axis: Y in YZ, and the third its normal.
TEST_F(FeatureValueFormulaTest, axisValuesFollowTheProjectionPlane)
{
    // With the centre at 1, 2, 3 the YZ circle must give 2, 3 and 1 for rptx, rpty and rptz, and
    // the caption has to move along with the value.
    run({
        {"YZ first axis", yzCircle, "rptx", true, 2.0, "", kReportLength, "Y"},
        {"YZ second axis", yzCircle, "rpty", true, 3.0, "", kReportLength, "Z"},
        {"YZ normal", yzCircle, "rptz", true, 1.0, "", kReportLength, "X"},
        {"XY", xyCircle, "rptx", true, 1.0, "", kReportLength, "X"},
        {"XY normal", xyCircle, "rptz", true, 3.0, {}, 0, "Z"},
        {"Cartesian mode", xyCircle, "rptr", false},
        {"a distance's components", [] { return distance(PosVec(0.0, 0.0, 0.0), PosVec(3.0, 4.0, 0.0)); }, "rptxdist",
         true, kAny, "", kReportLength, "dx"},
        {"a circle has no distance", xyCircle, "rptxdist", false},
    });
    // Polar display: R and A, unless a position tolerance gives the X (and then Y) nominal.
    gDisplaySettings->setDisplayMode(1);
    // The expected radius is read from the feature's own values, so the row checks that the
    // formula passes it on, not how it is computed.
    const double r = xyCircle()->values().getR();
    // rptx and rptr exclude each other: without an X nominal only rptr applies, and with one only
    // rptx does. rptz is the same as in Cartesian display.
    run({
        {"polar", xyCircle, "rptx", false},
        {"polar", xyCircle, "rptr", true, r},
        {"polar", xyCircle, "rpta", true, kAny, {}, kReportAngle},
        {"polar, X nominal", circleWithX, "rptx", true, 1.0},
        {"polar, X nominal", circleWithX, "rptr", false},
        {"polar ignores Z", xyCircle, "rptz", true, 3.0},
    });
    // Only the machine's Z is gone, not the report's third axis. The XY circle's normal is Z and
    // drops out with the caption "DNA", while the YZ circle's normal is X and still gives 1.0.
    gSystemConfig.setZAxisEnabled(false);
    gDisplaySettings->setDisplayMode(0);
    run({{"no Z axis", xyCircle, "rptz", false, kAny, {}, 0, "DNA"}, {"no Z axis", yzCircle, "rptz", true, 1.0}});
}

TEST_F(FeatureValueFormulaTest, sizesFollowTheRadiusSettingAndAnglesTheFeatureType)
{
    // With true, rptrad applies and rptdia does not. The names ending in 2 ignore the setting and
    // give 4.0 and 8.0 either way.
    gSetupSettings->setCircleRadDiam(true);
    // The line and the plane are held outside the table because the expected angles are read from
    // the same objects. The makers capture them by reference, so both must live until run()
    // returns.
    const CountPtr<Feature> inclined = line(PosVec(0.0, 0.0, 0.0), PosVec(1.0, 1.0, 0.0));
    const CountPtr<Feature> tilted = plane(UnitVec(0.0, 0.6, 0.8));
    // rptangle2 is a full turn less getAngle(): an angle of 0.5 rad would give about 5.7832. For
    // the plane, rptangle uses getAxisAngle() instead, so there the two formulas are not
    // complements of one value.
    run({
        {"radius shown", xyCircle, "rptrad", true, 4.0},
        {"radius shown", xyCircle, "rptdia", false},
        {"whatever the setting", xyCircle, "rptdia2", true, 8.0},
        {"whatever the setting", xyCircle, "rptrad2", true, 4.0},
        {"a line", [&] { return inclined; }, "rptangle", true, inclined->values().getAngle(), {}, kReportLineAngle},
        {"a line",
         [&] { return inclined; },
         "rptangle2",
         true,
         6.283185307179586 - inclined->values().getAngle(),
         {},
         kReportLineAngle},
        {"a plane's axis angle",
         [&] { return tilted; },
         "rptangle",
         true,
         tilted->values().getAxisAngle(),
         {},
         kReportAngle},
        {"a plane",
         [&] { return tilted; },
         "rptangle2",
         true,
         6.283185307179586 - tilted->values().getAngle(),
         {},
         kReportAngle},
        {"never", [&] { return tilted; }, "rptangu", false},
        {"a circle has no angle", xyCircle, "rptangle", false},
        {"form", xyCircle, "rptform", true, 0.0},
        {"a circle has no length", xyCircle, "rptlength", false},
    });
    gSetupSettings->setCircleRadDiam(false);
    run({{"diameter shown", xyCircle, "rptdia", true, 8.0}, {"diameter shown", xyCircle, "rptrad", false}});
}

TEST_F(FeatureValueFormulaTest, actualsThatOnlyAToleranceComputes)
{
    // The tolerance's actual X is 1.015 against a nominal of 1.0 and Y is exact, so the true
    // position is 2 * 0.015 = 0.03. The circle itself lies at X 1.0, which shows that the value
    // comes from the tolerance.
    const auto truePosition = [] {
        CountPtr<Feature> f = xyCircle();
        f->tolerances().add(share(new RFSTol(1, 1, 1.015, 2.0, 0.0, 1.0, 2.0, 0.0, 0.1, Projection::kXY)));
        return f;
    };
    run({
        {"true position", truePosition, "rptacttp", true, 0.03, "", kReportLength},
        {"not at MMC", truePosition, "rptactmmc", false},
        {"no runout tolerance", truePosition, "rptrunout", false},
        {"no tolerance", xyCircle, "rptacttp", false},
    });
}

}  // namespace
